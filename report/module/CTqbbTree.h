// The report module's page in the template box: the reports of the open
// year database as the report directory (bbInfo7) lists them, under the
// root "我的报表" one item "(number)name" per parent report and below it,
// level by level, one item "(last level of the sub-number)name" per child
// table, children in the numeric order of their last level.
//
// From it the operator opens, creates, renames, renumbers and deletes
// reports and child tables, generates month, quarter and unit child
// tables, copies reports and pastes them or their child-table structures
// (also into another year), opens report files, and reaches the report
// groups and the report-data exchange. The system administrator "101" may
// only refresh it (and use help and the calculator); other operators need
// the module's rights for the group and exchange commands. Paths are those
// of BbTreePath. The tree is rebuilt from the database on every fill and
// selects the remembered path afterwards. A derived tree may show other
// entries in the same way (the exchange dialog's preview of a load).
//
// Other workstations, SQL maintenance, loads and restores change the
// directory too. When its window is activated the tree reads the directory
// again (one select) and is rebuilt only when that differs from what it
// shows, keeping its selection and what was expanded. A command that
// writes on the selected entry (delete, modify, new child table, child
// tables made, a structure pasted over it) writes only while the entry and
// the child tables below it are as the tree listed them (BbEntryAsRead);
// otherwise it says so and the tree is read again.
// GUI thread only.
#pragma once

#include "report/model/BbEntryAsRead.h"
#include "toolkit/lists/CTqTreeCtrl.h"

#include <optional>

class CDatabase;

class CTqbbTree : public CTqTreeCtrl
{
    Q_OBJECT

public:
    static constexpr int kControlId = 2003;
    enum Image { RootImage = 0, ReportImage = 1, OpenReportImage = 2, ChildImage = 3 };

    // Works on the application's open year database.
    explicit CTqbbTree(QWidget *parent = nullptr);
    // Works on the given year database.
    CTqbbTree(CDatabase *database, QWidget *parent);

    // Rebuilds every item and selects the remembered path.
    void FillTree();
    // The item to select after the next fill.
    void RememberPath(const QStringList &path) { m_remembered = path; }
    // Selects the item of the remembered path; without `exact` a path that
    // is gone leaves the selection on the next sibling, or the last (with
    // it, on the last sibling). True when the path's own item is selected.
    bool SelectPath(bool exact);
    // Remembers the path and selects it, looking at every sibling.
    bool SelectPath(const QStringList &path);

    // Command 43112: fills again, keeping the selection.
    void OnRefresh();
    // The report tools that derived trees may replace.
    virtual void OnOpenByGroup();
    virtual void OnEditGroups();
    virtual void OnEditGroupFormats();

    QString GetClipboardFormat() const override;
    QString GetTreeIdentity() const override;
    void GetIcons(QList<IconId> &normal, QList<IconId> &selected) override;
    void OnPrepareContextMenu(QMenu *popup) override;
    bool CanDoCommand(int id) override;
    // The path of the item (the selected one when null): -1 when none is
    // selected or an item text is not "(key)name", 0 for the root, else
    // its number of elements.
    int GetItemPath(QStringList &path, QTreeWidgetItem *item) override;
    void OnDelete() override;
    void OnAdd() override;
    void OnModify() override;
    void OnOpen() override;
    // Copies the selected item's path as the report windows copy theirs.
    void OnCopy() override;
    // A copied report, whole.
    void OnPaste() override;
    // A copied child-table structure, below the selected item.
    void OnPasteStructure();
    // Month, quarter or unit child tables below the selected item.
    void MakeChildTables(int command);

protected:
    // Once its window is activated, the tree is read again (after the
    // events of the activation, and unless a modal window is up).
    bool event(QEvent *event) override;
    CDatabase *Database() const { return m_pDatabase; }
    // The directory entries to show, in any order (each child table goes
    // under its parent): here every entry of the database.
    virtual CBbDirItemArray ReadEntries();
    // A preview shows its entries in their own order, every level expanded,
    // and leaves the focus where it is; the report tree sorts child tables
    // by number.
    virtual bool IsPreview() const { return false; }
    // True while the items are being rebuilt (the selection changes then
    // mean nothing).
    bool IsFilling() const { return m_bFilling; }
    // The selected item's report number and sub-number; false for the root
    // or no selection.
    bool SelectedTable(int &number, QString &subNo);
    static bool IsAdministrator();

private:
    // Every entry of the directory; false when the select failed (its box
    // was shown).
    bool ReadDirectory(CBbDirItemArray &entries) const;
    // The items of `entries`, the remembered path selected.
    void ShowEntries(const CBbDirItemArray &entries);
    // Rebuilds the tree when the directory differs from what it shows;
    // a read that fails changes nothing and says nothing (the next command
    // tells).
    void RefreshIfChanged();
    // Rebuilds the tree from `entries`, keeping its selection (or the next
    // entry) and what was expanded.
    void ShowAgain(const CBbDirItemArray &entries);
    // The item of a path; null when there is none.
    QTreeWidgetItem *ItemOf(const QStringList &path) const;
    // The selected item as the operator reads it: "(5)月报\(2)二月".
    QString ShownPath();
    // Whether the entry is still as listed; when it changed, after telling
    // that `action` was not done, the tree is listed again.
    bool StillListed(BbEntryAsRead &entry, const QString &action);
    void TellChanged(const QString &action);
    void AddCommands();
    QTreeWidgetItem *AddItem(QTreeWidgetItem *parent, const QString &text, int image);
    // The entries under the root, level by level.
    void InsertEntries(QTreeWidgetItem *root, const CBbDirItemArray &entries);
    // The selected entry, when it is still as listed (else, after telling
    // that `action` was not done, the tree is listed again), its report's
    // header can be read and its modify password, if any, was given.
    std::optional<BbEntryAsRead> UnlockSelected(int &number, QString &subNo, const QString &action);
    // Fills again with the item of `path` selected.
    void FillShowing(const QStringList &path);
    void RunExchange(int mode);
    void OnItemExpanded(QTreeWidgetItem *item, bool expanded);

    CDatabase *m_pDatabase;
    // The entries the items show, as the last fill read them.
    CBbDirItemArray m_entries;
    QStringList m_remembered;
    bool m_bFilling = false;
};
