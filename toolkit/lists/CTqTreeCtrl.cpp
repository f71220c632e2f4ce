/*
 * Runs a single-selection tree whose commands, clipboard text and menu come from CItemCtrlBase.
 * Initialize() calls virtual functions for the identity and the icons, so it must follow
 * construction of the derived tree; inside the base constructor those calls would reach the empty
 * defaults. Keys and the context menu go to the base class, and a double click may open a leaf. A
 * label edit passes edit() before its editor opens and commitData() before its text reaches the
 * item.
 */
#include "CTqTreeCtrl.h"

#include "res/CommandIds.h"
#include "toolkit/pictures/ResourceIcon.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>

CTqTreeCtrl::CTqTreeCtrl(QWidget *parent)
    : QTreeWidget(parent)
    , CItemCtrlBase(this, kContextMenuId)
{
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(kIconSize, kIconSize));
}

CTqTreeCtrl::~CTqTreeCtrl() = default;

void CTqTreeCtrl::Initialize()
{
    SetUpMenuAndClipboard(GetTreeIdentity());
    CreateImageList();
}

void CTqTreeCtrl::CreateImageList()
{
    QList<IconId> normal;
    QList<IconId> selected;
    GetIcons(normal, selected);
    if (normal.isEmpty())
        return;
    m_normalIcons.clear();
    m_selectedIcons.clear();
    for (qsizetype i = 0; i < normal.size(); ++i) {
        m_normalIcons.append(LoadResourceIcon(normal[i]));
        // A short selected list gives no selected icon rather than a wrong one.
        m_selectedIcons.append(i < selected.size() ? LoadResourceIcon(selected[i]) : QIcon());
    }
}

QIcon CTqTreeCtrl::ItemIcon(int image) const
{
    const QSize size(kIconSize, kIconSize);
    // value() gives a null icon for an index outside the list, -1 included, so an unknown image
    // ends as an empty icon.
    const QIcon normal = m_normalIcons.value(image);
    const QIcon selected = m_selectedIcons.value(image);
    QIcon icon;
    if (!normal.isNull())
        icon.addPixmap(normal.pixmap(size), QIcon::Normal);
    if (!selected.isNull())
        icon.addPixmap(selected.pixmap(size), QIcon::Selected);
    return icon;
}

QTreeWidgetItem *CTqTreeCtrl::GetSelectedItem() const
{
    const QList<QTreeWidgetItem *> items = selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

int CTqTreeCtrl::GetItemPath(QStringList &path, QTreeWidgetItem *item)
{
    path.clear();
    if (!item)
        item = GetSelectedItem();
    // Climbing and prepending puts the root first: item C under B under A gives A, B, C and
    // returns 3.
    for (; item; item = item->parent())
        path.prepend(item->text(0));
    return int(path.size());
}

bool CTqTreeCtrl::GetSelectedText(QString &text)
{
    text.clear();
    const QTreeWidgetItem *item = GetSelectedItem();
    if (!item)
        return false;
    text = item->text(0);
    return true;
}

void CTqTreeCtrl::CopyToClipboard(bool cut)
{
    QStringList path;
    GetItemPath(path, nullptr);
    PutOnClipboard(path, cut);
}

bool CTqTreeCtrl::GetClipboardItems(QStringList &path, bool *cut)
{
    return TakeFromClipboard(path, cut);
}

void CTqTreeCtrl::keyPressEvent(QKeyEvent *event)
{
    if (RunKeyCommand(event, CommandOfKey(event)))
        event->accept();
    else
        QTreeWidget::keyPressEvent(event);
}

void CTqTreeCtrl::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handles the click first, so the selection read below is up to date and a branch can
    // expand.
    QTreeWidget::mouseDoubleClickEvent(event);
    const QTreeWidgetItem *item = GetSelectedItem();
    if (item && item->childCount() == 0 && IsCommandEnabled(Cmd::Open))
        OnOpen();
}

void CTqTreeCtrl::contextMenuEvent(QContextMenuEvent *event)
{
    // A menu opened from the keyboard keeps the current item, since the user pointed at none.
    if (event->reason() == QContextMenuEvent::Mouse) {
        if (QTreeWidgetItem *item = itemAt(event->pos()))
            setCurrentItem(item);
    }
    ShowContextMenu(event->globalPos());
    event->accept();
}

void CTqTreeCtrl::SetLabelEditing(bool on)
{
    m_bLabelEditing = on;
    setEditTriggers(on ? QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
                       : QAbstractItemView::NoEditTriggers);
}

bool CTqTreeCtrl::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    QTreeWidgetItem *item = itemFromIndex(index);
    // The trigger is tested before OnBeginLabelEdit, so a derived tree is asked only when label
    // editing and the trigger allow it.
    if (!m_bLabelEditing || !item || !(editTriggers() & trigger) || !OnBeginLabelEdit(item))
        return false;
    // Tree items are not editable by default, and the base call would refuse to open an editor
    // without this flag.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    return QTreeWidget::edit(index, trigger, event);
}

void CTqTreeCtrl::commitData(QWidget *editor)
{
    const auto *line = qobject_cast<const QLineEdit *>(editor);
    QTreeWidgetItem *item = currentItem();
    // Leaving before the base call means the editor's text is not written, so the item keeps its
    // old label.
    if (line && item && !OnEndLabelEdit(item, line->text()))
        return;
    QTreeWidget::commitData(editor);
}
