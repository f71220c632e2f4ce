// The tree control on which every tree of the program is built: a
// right-button menu (302) whose items are greyed by the same rule that
// guards the keyboard shortcuts, shortcuts for new, open, modify, delete,
// cut, copy, paste and the calculator, a clipboard text that carries the
// path of the selected item, two icon lists, and label editing when a tree
// asks for it. The commands, keys, menu and clipboard text it shares with
// the list control come from CItemCtrlBase.
//
// The base never changes the tree's items: what new, open, modify, delete,
// paste and an edited label do is the derived trees' business, through the
// virtual operations below. The owner calls Initialize() once after the
// control exists. GUI thread only.
#pragma once

#include "CItemCtrlBase.h"
#include "res/IconIds.h"

#include <QIcon>
#include <QList>
#include <QStringList>
#include <QTreeWidget>

class CTqTreeCtrl : public QTreeWidget, public CItemCtrlBase
{
    Q_OBJECT

public:
    static constexpr int kContextMenuId = 302;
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
    // Asks GetTreeIdentity again, for a tree whose identity changes with
    // what it lists.
    void RefreshIdentity() { SetIdentity(GetTreeIdentity()); }

    // The virtual operations of a tree, with their defaults.
    // Reads the clipboard format and identity, builds menu 302 (offered
    // once to OnPrepareContextMenu) and creates the image lists.
    virtual void Initialize();
    // Asks GetIcons for the icon numbers and, when there are normal ones,
    // loads both lists again; the selected list must be as long.
    virtual void CreateImageList();
    virtual QString GetTreeIdentity() const { return QString(); }
    virtual void GetIcons(QList<IconId> &normal, QList<IconId> &selected) {}
    // The texts from the root down to the item (the selected item when
    // null); 0 without one.
    virtual int GetItemPath(QStringList &path, QTreeWidgetItem *item);
    virtual bool GetSelectedText(QString &text);
    // Puts the path of the selected item on the clipboard, an empty one
    // too.
    void CopyToClipboard(bool cut) override;
    virtual bool GetClipboardItems(QStringList &path, bool *cut);

protected:
    // Whether the item's label may be edited; by default it may.
    virtual bool OnBeginLabelEdit(QTreeWidgetItem *item) { return true; }
    // The edited label: true takes the text into the item, false keeps the
    // old one. By default the text is taken.
    virtual bool OnEndLabelEdit(QTreeWidgetItem *item, const QString &text) { return true; }

    bool HasSelection() const override { return GetSelectedItem() != nullptr; }

    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void commitData(QWidget *editor) override;

private:
    QList<QIcon> m_normalIcons;
    QList<QIcon> m_selectedIcons;
    bool m_bLabelEditing = false;
};
