// The tree control on which every tree of the program is built: a
// right-button menu (302) whose items are greyed by the same rule that
// guards the keyboard shortcuts, shortcuts for new, open, modify, delete,
// cut, copy, paste and the calculator, a clipboard text that carries the
// path of the selected item, two icon lists, and label editing when a tree
// asks for it.
//
// The base never changes the tree's items: what new, open, modify, delete,
// paste and an edited label do is the derived trees' business, through the
// virtual operations below. The owner calls Initialize() once after the
// control exists. GUI thread only.
#pragma once

#include "ui/CommandTarget.h"

#include <QIcon>
#include <QList>
#include <QStringList>
#include <QTreeWidget>

#include <memory>

class QMenu;

class CTqTreeCtrl : public QTreeWidget, public CommandTarget
{
    Q_OBJECT

public:
    static constexpr int kContextMenuId = 302;
    static constexpr int kDefaultClipboardFormat = 512;
    static constexpr int kIconSize = 16;

    explicit CTqTreeCtrl(QWidget *parent = nullptr);
    ~CTqTreeCtrl() override;

    // The icons of an image index: the normal one, and the selected one
    // shown while the item is selected. Derived trees give them to items.
    QIcon ItemIcon(int image) const;
    int GetIconCount() const { return int(m_normalIcons.size()); }

    // Label editing (off by default): F2 or a click on the selected item
    // opens its label for editing, if OnBeginLabelEdit allows it.
    void SetLabelEditing(bool on);

    // The first selected item; null when none.
    QTreeWidgetItem *GetSelectedItem() const;
    // Greys the items of the menu that IsCommandEnabled refuses, shows it
    // at the screen point and runs the chosen command.
    void ShowContextMenu(const QPoint &globalPos);
    // The menu built by Initialize; null before.
    QMenu *GetContextMenu() const { return m_contextMenu.get(); }
    // The identity at the head of the clipboard text read last.
    QString GetClipboardIdentity() const { return m_strClipboardIdentity; }
    // Asks GetTreeIdentity again, for a tree whose identity changes with
    // what it lists.
    void RefreshIdentity() { m_strIdentity = GetTreeIdentity(); }

    // The virtual operations of a tree, with their defaults.
    virtual void OnCalculator();
    // Reads the clipboard format and identity, builds menu 302 (offered
    // once to OnPrepareContextMenu) and creates the image lists.
    virtual void Initialize();
    // Asks GetIcons for the icon numbers and, when there are normal ones,
    // loads both lists again; the selected list must be as long.
    virtual void CreateImageList();
    virtual QString GetClipboardFormat() const;
    virtual QString GetTreeIdentity() const { return QString(); }
    virtual void GetIcons(QList<int> &normal, QList<int> &selected) {}
    virtual void OnPrepareContextMenu(QMenu *popup) {}
    virtual bool IsCommandEnabled(int id);
    virtual bool CanDoCommand(int id) { return true; }
    // The texts from the root down to the item (the selected item when
    // null); 0 without one.
    virtual int GetItemPath(QStringList &path, QTreeWidgetItem *item);
    virtual bool GetSelectedText(QString &text);
    virtual void CopyToClipboard(bool cut);
    virtual bool GetClipboardItems(QStringList &path, bool *cut);
    virtual void OnDelete() {}
    virtual void OnAdd() {}
    virtual void OnModify() {}
    virtual void OnOpen() {}
    virtual void OnCopy() { CopyToClipboard(false); }
    virtual void OnCut() { CopyToClipboard(true); }
    virtual void OnPaste() {}

protected:
    // Whether the item's label may be edited; by default it may.
    virtual bool OnBeginLabelEdit(QTreeWidgetItem *item) { return true; }
    // The edited label: true takes the text into the item, false keeps the
    // old one. By default the text is taken.
    virtual bool OnEndLabelEdit(QTreeWidgetItem *item, const QString &text) { return true; }

    // Shows the menu and returns the chosen command, 0 for none; tests
    // answer it without a modal loop.
    virtual int TrackContextMenu(QMenu *popup, const QPoint &globalPos);

    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void commitData(QWidget *editor) override;

private:
    void RegisterCommands();
    // Runs the action of a command when IsCommandEnabled allows it.
    void RunIfEnabled(int id, void (CTqTreeCtrl::*action)());

    QString m_strClipboardFormat;
    QString m_strIdentity;
    QString m_strClipboardIdentity;
    std::unique_ptr<QMenu> m_contextMenu;
    QList<QIcon> m_normalIcons;
    QList<QIcon> m_selectedIcons;
    bool m_bLabelEditing = false;
};
