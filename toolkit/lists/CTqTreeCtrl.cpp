#include "CTqTreeCtrl.h"

#include "ControlClipboardText.h"
#include "res/CommandIds.h"
#include "toolkit/dialogs/CCalculatorDlg.h"
#include "toolkit/pictures/ResourceIcon.h"
#include "ui/MenuBuilder.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

CTqTreeCtrl::CTqTreeCtrl(QWidget *parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(kIconSize, kIconSize));
    RegisterCommands();
}

CTqTreeCtrl::~CTqTreeCtrl() = default;

// Help (57670) has no handler: there is no help file on this platform.
void CTqTreeCtrl::RegisterCommands()
{
    onCommand(Cmd::New, [this] { OnAdd(); });
    onCommand(Cmd::Open, [this] { OnOpen(); });
    onCommand(Cmd::Modify, [this] { OnModify(); });
    onCommand(Cmd::Delete, [this] { OnDelete(); });
    onCommand(Cmd::EditCopy, [this] { OnCopy(); });
    onCommand(Cmd::EditCut, [this] { OnCut(); });
    onCommand(Cmd::EditPaste, [this] { OnPaste(); });
    onCommand(Cmd::Calculator, [this] { OnCalculator(); });
}

void CTqTreeCtrl::OnCalculator()
{
    CCalculatorDlg dlg(false, QString(), this);
    dlg.DoModal();
}

void CTqTreeCtrl::Initialize()
{
    m_strClipboardFormat = GetClipboardFormat();
    m_strIdentity = GetTreeIdentity();
    m_contextMenu.reset(ContextMenu::build(kContextMenuId, [this](QMenu *popup) { OnPrepareContextMenu(popup); }, {}));
    CreateImageList();
}

void CTqTreeCtrl::CreateImageList()
{
    QList<int> normal;
    QList<int> selected;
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
    const QIcon normal = m_normalIcons.value(image);
    const QIcon selected = m_selectedIcons.value(image);
    QIcon icon;
    if (!normal.isNull())
        icon.addPixmap(normal.pixmap(size), QIcon::Normal);
    if (!selected.isNull())
        icon.addPixmap(selected.pixmap(size), QIcon::Selected);
    return icon;
}

QString CTqTreeCtrl::GetClipboardFormat() const
{
    return ControlClipboardText::Format(kDefaultClipboardFormat);
}

QTreeWidgetItem *CTqTreeCtrl::GetSelectedItem() const
{
    const QList<QTreeWidgetItem *> items = selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

bool CTqTreeCtrl::IsCommandEnabled(int id)
{
    switch (id) {
    case Cmd::Open:
    case Cmd::Modify:
    case Cmd::Delete:
    case Cmd::EditCopy:
    case Cmd::EditCut:
        if (!GetSelectedItem())
            return false;
        break;
    case Cmd::EditPaste:
        if (!ControlClipboardText::IsAvailable(m_strClipboardFormat))
            return false;
        break;
    default:
        break;
    }
    return CanDoCommand(id);
}

int CTqTreeCtrl::GetItemPath(QStringList &path, QTreeWidgetItem *item)
{
    path.clear();
    if (!item)
        item = GetSelectedItem();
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
    ControlClipboardText text;
    GetItemPath(text.lines, nullptr);
    text.cut = cut;
    text.identity = m_strIdentity;
    text.Put(m_strClipboardFormat, this);
}

bool CTqTreeCtrl::GetClipboardItems(QStringList &path, bool *cut)
{
    path.clear();
    const std::optional<ControlClipboardText> text = ControlClipboardText::Take(m_strClipboardFormat, this);
    if (!text)
        return false;
    if (cut)
        *cut = text->cut;
    m_strClipboardIdentity = text->identity;
    path = text->lines;
    return true;
}

void CTqTreeCtrl::RunIfEnabled(int id, void (CTqTreeCtrl::*action)())
{
    if (IsCommandEnabled(id))
        (this->*action)();
}

void CTqTreeCtrl::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Delete:
        if (shift)
            RunIfEnabled(Cmd::EditCut, &CTqTreeCtrl::OnCut);
        else
            RunIfEnabled(Cmd::Delete, &CTqTreeCtrl::OnDelete);
        break;
    case Qt::Key_Home:
        if (shift)
            RunIfEnabled(Cmd::EditPaste, &CTqTreeCtrl::OnPaste);
        else if (ctrl)
            RunIfEnabled(Cmd::EditCopy, &CTqTreeCtrl::OnCopy);
        break;
    case Qt::Key_F12:
        OnCalculator();
        break;
    case Qt::Key_N:
    case Qt::Key_O:
    case Qt::Key_M:
    case Qt::Key_C:
    case Qt::Key_X:
    case Qt::Key_V: {
        if (!ctrl)
            break;
        static const QHash<int, std::pair<int, void (CTqTreeCtrl::*)()>> letters = {
            {Qt::Key_N, {Cmd::New, &CTqTreeCtrl::OnAdd}},        {Qt::Key_O, {Cmd::Open, &CTqTreeCtrl::OnOpen}},
            {Qt::Key_M, {Cmd::Modify, &CTqTreeCtrl::OnModify}},  {Qt::Key_C, {Cmd::EditCopy, &CTqTreeCtrl::OnCopy}},
            {Qt::Key_X, {Cmd::EditCut, &CTqTreeCtrl::OnCut}},    {Qt::Key_V, {Cmd::EditPaste, &CTqTreeCtrl::OnPaste}}};
        const auto &[id, action] = letters.value(event->key());
        RunIfEnabled(id, action);
        break;
    }
    default:
        break;
    }
    // The view's own copy would put the item's text over the path.
    if (event->matches(QKeySequence::Copy)) {
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CTqTreeCtrl::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    const QTreeWidgetItem *item = GetSelectedItem();
    if (item && item->childCount() == 0 && IsCommandEnabled(Cmd::Open))
        OnOpen();
}

void CTqTreeCtrl::contextMenuEvent(QContextMenuEvent *event)
{
    if (event->reason() == QContextMenuEvent::Mouse) {
        if (QTreeWidgetItem *item = itemAt(event->pos()))
            setCurrentItem(item);
    }
    ShowContextMenu(event->globalPos());
    event->accept();
}

void CTqTreeCtrl::ShowContextMenu(const QPoint &globalPos)
{
    if (!m_contextMenu)
        return;
    ContextMenu::applyEnabled(m_contextMenu.get(), [this](int command) { return IsCommandEnabled(command); });
    const int command = TrackContextMenu(m_contextMenu.get(), globalPos);
    if (command != 0)
        executeCommand(command);
}

int CTqTreeCtrl::TrackContextMenu(QMenu *popup, const QPoint &globalPos)
{
    return MenuBuilder::commandOf(popup->exec(globalPos));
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
    if (!m_bLabelEditing || !item || !(editTriggers() & trigger) || !OnBeginLabelEdit(item))
        return false;
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    return QTreeWidget::edit(index, trigger, event);
}

void CTqTreeCtrl::commitData(QWidget *editor)
{
    const auto *line = qobject_cast<const QLineEdit *>(editor);
    QTreeWidgetItem *item = currentItem();
    if (line && item && !OnEndLabelEdit(item, line->text()))
        return;
    QTreeWidget::commitData(editor);
}
