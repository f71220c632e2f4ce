// The list control on which every list of the program is built: rows of
// texts in columns, shown in four views (large icons, small icons, list,
// details), with a fixed right-button menu (300), a fixed keyboard map, one
// enabling rule for its commands, copy, cut and paste of the keys of the
// selected rows through the clipboard, type-ahead search on pinyin
// initials, a find dialog with a history, check boxes and print commands.
// The commands, keys, menu and clipboard text it shares with the tree
// control come from CItemCtrlBase.
//
// A derived list changes behaviour only through the virtual operations
// below; it never replaces the keyboard map or the menu. The owner calls
// Initialize() once when its window initialises, then InsertColumns() and
// AddRow() or its own filling.
//
// The rows live in one item model shown by two views that share the model
// and the selection: a tree view with a header for the details view, and a
// list view for the three others. A row is selected when its first column
// is. GUI thread only.
#pragma once

#include "CItemCtrlBase.h"
#include "res/IconIds.h"

#include <QList>
#include <QPoint>
#include <QSet>
#include <QStringList>
#include <QWidget>

class CListItemModel;
class QAbstractItemView;
class QKeyEvent;
class QListView;
class QModelIndex;
class QStackedLayout;
class QTreeView;

class CTqListCtrl : public QWidget, public CItemCtrlBase
{
    Q_OBJECT

public:
    // The view types, numbered as the control's style bits number them.
    enum ViewType { LVS_ICON = 0, LVS_REPORT = 1, LVS_SMALLICON = 2, LVS_LIST = 3 };
    // Extended styles. Check boxes show the state images 1 (unchecked) and
    // 2 (checked); the details view always selects whole rows and draws no
    // grid, the other two bits are only kept.
    enum ExtendedStyle : quint32 { LVS_EX_GRIDLINES = 0x1, LVS_EX_CHECKBOXES = 0x4, LVS_EX_FULLROWSELECT = 0x20 };

    static constexpr int kContextMenuId = 300;
    static constexpr int kLargeIconSize = 32;
    static constexpr int kSmallIconSize = 16;

    explicit CTqListCtrl(QWidget *parent = nullptr);
    ~CTqListCtrl() override;

    // Reads the clipboard format and identity, builds menu 300 (offered
    // once to OnPrepareContextMenu) and creates the image lists.
    void Initialize();
    // Asks GetIcons for icon numbers and, when there are any, loads the
    // image list again from them.
    void CreateImageLists();
    // One column per name, with its width in pixels and the alignment
    // GetColumnFormat(i).
    void InsertColumns(const QStringList &names, const QList<int> &widths);
    // Removes the column with its texts; the columns after it move left.
    void DeleteColumn(int column);
    // Appends a row: the first text in column 0 with an unchecked check
    // box and, when image >= 0, that image; the others in columns 1, 2, ...
    // Nothing without texts.
    void AddRow(const QStringList &texts, int image);
    void AddExtendedStyle(quint32 styles);
    quint32 GetExtendedStyle() const { return m_nExtendedStyle; }
    void SetCheck(int item, bool check);
    bool GetCheck(int item) const;
    // Draws the row as one that cannot be used now: its texts and icon
    // greyed. It is still selected, opened and told about as the others.
    void SetItemGreyed(int item, bool greyed);
    // The first selected row; -1 when none.
    int GetSelectedItem() const;
    // Selects the first row whose column-0 text equals the key or, with
    // bNearest, the first not below it (GBK byte order) or else the last
    // row; -1 when the list is empty or nothing is equal.
    int SelectItemByText(const QString &key, bool bNearest);
    // Selects that row alone, focused and scrolled into view.
    void SelectOnly(int item);
    // Selects every row whose column-0 text is one of the keys; returns how
    // many of the keys were found. Other rows keep their selection.
    int SelectItemsByText(const QStringList &keys);
    // GetPrintKey, else the caption and dialog id of the dialog holding the
    // list; false when neither gives one.
    bool FindPrintKey(int *pnKey, QString *pTitle);

    int GetViewType() const { return m_nViewType; }
    void SetViewType(int viewType);
    bool IsSingleSelection() const { return m_bSingleSelection; }
    void SetSingleSelection(bool single);

    int GetItemCount() const;
    int GetColumnCount() const { return m_nColumns; }
    QString GetItemText(int item, int column) const;
    void SetItemText(int item, int column, const QString &text);
    void DeleteItem(int item);
    void DeleteAllItems();
    int GetColumnWidth(int column) const;
    int GetSelectedCount() const;
    bool IsItemSelected(int item) const;
    // In a list of single selection selecting a row deselects the others.
    void SetItemSelected(int item, bool selected);
    int GetFocusedItem() const;
    int GetIconCount() const;

    // The find target and the column it is searched in.
    QString GetFindTarget() const { return m_strFindTarget; }
    int GetSearchColumn() const { return m_nSearchColumn; }

    // Keeps the screen point, where find looks for its column, and shows
    // the menu there.
    void ShowContextMenu(const QPoint &globalPos) override;
    // The view now shown (the details view or the list view).
    QAbstractItemView *CurrentView() const;
    // Takes the list's identity again (GetListIdentity), for a list whose
    // identity changes after Initialize.
    void RefreshIdentity() { SetIdentity(GetListIdentity()); }

    // The virtual operations of a list, with their defaults.
    virtual int GetSelectedKeys(QStringList &keys);
    // Puts the selected keys on the clipboard; nothing without any.
    void CopyToClipboard(bool bCut) override;
    virtual int GetClipboardItems(QStringList &keys, bool *pbCut);
    virtual QString GetListIdentity() const { return QString(); }
    // 0 left, 1 right, 2 centre.
    virtual int GetColumnFormat(int column) const { return 0; }
    // Appends one icon per image index.
    virtual void GetIcons(QList<IconId> &ids) {}
    virtual bool GetPrintKey(int *pnKey, QString *pTitle);
    virtual void OnSelectAll();
    virtual void OnInvertSelection();
    virtual void OnBack() {}
    virtual void OnForward() {}
    // Prints the list as a table with its own page settings, kept in the
    // year database under the list's print key; nothing without a key.
    virtual void OnPrint();
    // The page setup dialog of the list's printing.
    virtual void OnPageSetup();
    // The application's printer setup.
    virtual void OnPrintSetup();

protected:
    // Adds the list's own commands (moving, selecting, finding, printing)
    // to the shared rule.
    bool AllowedNow(int id) override;
    bool HasSelection() const override { return GetSelectedCount() > 0; }

private:
    void RegisterCommands();
    void BuildViews();
    void SetFocusedItem(int item);
    void ClearSelection();
    void SelectAndShow(int item);
    QModelIndex IndexOf(int item, int column = 0) const;

    void OnFind();
    void OnFindNext();
    int ColumnAtMenuPoint() const;

    // What the views pass on before and after their own handling.
    bool OnKeyDown(QKeyEvent *event);
    void OnCharacters(const QString &text);
    void OnCharacter(QChar c);
    void OnCtrlPress();
    void OnCtrlClick(int row);

    bool m_bTypeAhead = true;
    QString m_strFindTarget;
    int m_nSearchColumn = 1;
    int m_nLastHit = 0;
    int m_nColumns = 0;
    QPoint m_menuPoint;
    bool m_bOpenedFromMenu = false;
    QSet<int> m_ctrlClickSet;

    int m_nViewType = LVS_ICON;
    bool m_bSingleSelection = false;
    quint32 m_nExtendedStyle = 0;
    CListItemModel *m_model = nullptr;
    QTreeView *m_details = nullptr;
    QListView *m_iconView = nullptr;
    QStackedLayout *m_stack = nullptr;
};
