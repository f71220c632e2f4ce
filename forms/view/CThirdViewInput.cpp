// The third form-view layer's right-button menu and editing keys.
#include "CThirdView.h"

#include "res/CommandIds.h"
#include "ui/MenuBuilder.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

using namespace FormArea;

namespace {

// The popup becomes the action's parent and so deletes it with itself, as insertAction and
// addAction take no ownership. The command id in the data is what tells the item's purpose;
// nothing is connected here.
QAction *commandItem(QMenu *popup, int command, const QString &text)
{
    auto *action = new QAction(text, popup);
    action->setData(command);
    return action;
}

} // namespace

// The menu starts with the odd and even pages, then the base's clipboard
// items, then the edits of many cells, select all and find.
void CThirdView::InsertMenuItems(QMenu *popup)
{
    const QList<QAction *> items = popup->actions();
    // Taken before anything is inserted: both page items go before this same action, so the odd
    // one ends above the even one. With null, insertAction appends, which keeps that order in an
    // empty menu.
    QAction *first = items.isEmpty() ? nullptr : items.first();
    popup->insertAction(first, commandItem(popup, Cmd::PrintOddPages, QStringLiteral("打印奇数页")));
    popup->insertAction(first, commandItem(popup, Cmd::PrintEvenPages, QStringLiteral("打印偶数页")));
    // A command of 0 stands for a separator. The texts are UTF-8, and what follows the tab is only
    // shown at the item's right; it binds no key.
    const struct
    {
        int command;
        const char *text;
    } appended[] = {
        {Cmd::PasteIntoCells, "在多个单元格内粘贴(&B)\tCtrl+B"},
        {Cmd::PasteDownColumn, "将此单元格内容在整栏粘贴\tCtrl+L"},
        {Cmd::InsertRowAtCurrent, "在当前行处加一空行\tShift+Enter"},
        {Cmd::InsertRowAfterCurrent, "在当前行后加一空行\tCtrl+Enter"},
        {Cmd::Delete, "删除(D)\tDelete"},
        {Cmd::EditSelectAll, "全选(&L)\tCtrl+A"},
        {0, nullptr},
        {Cmd::EditFind, "查找(&F)...\tCtrl+F"},
        {Cmd::EditRepeat, "查找下一个(&I)\tF3"},
        {Cmd::EditReplace, "替换(&E)\tCtrl+H"},
    };
    for (const auto &item : appended) {
        if (item.command == 0)
            popup->addSeparator();
        else
            popup->addAction(commandItem(popup, item.command, QString::fromUtf8(item.text)));
    }
}

bool CThirdView::IsContextItemAllowed(int id) const
{
    const Cell current = CurrentCell();
    const bool editing = IsEditMode();
    const bool inBody = editing && current.area == Text;
    // A selection that runs from one area into another is not offered for copying, so anchor and
    // current cell must share the area. Cut adds edit mode to this; Delete asks for the shared
    // area and edit mode but for no selection.
    const bool canCopy = HasSelection() && Anchor().area == current.area;
    switch (id) {
    case Cmd::Delete: return editing && Anchor().area == current.area;
    case Cmd::PasteIntoCells:
    case Cmd::PasteDownColumn: return inBody && RowCount() > 1 && ClipboardHasText();
    case Cmd::EditPaste: return editing && ClipboardHasText();
    case Cmd::InsertRowAtCurrent:
    case Cmd::InsertRowAfterCurrent:
    case Cmd::EditReplace: return inBody;
    case Cmd::EditCut: return editing && canCopy;
    case Cmd::EditCopy: return canCopy;
    case Cmd::EditRepeat: return !m_strFind.isEmpty();
    // Ids not judged above, such as select all, find and a subclass's own, stay enabled unless
    // IsContextCommandEnabled greys them.
    default: return true;
    }
}

QMenu *CThirdView::BuildContextMenu()
{
    QMenu *menu = ContextMenu::build(
        kContextMenuId,
        [this](QMenu *popup) {
            InsertMenuItems(popup);
            ExtendContextMenu(popup);
        },
        [this](int id) { return IsContextItemAllowed(id) && IsContextCommandEnabled(id); });
    if (!menu)
        return nullptr;
    for (QAction *action : menu->actions()) {
        const int command = MenuBuilder::commandOf(action);
        if (command == Cmd::PrintOddPages || command == Cmd::PrintEvenPages) {
            action->setCheckable(true);
            action->setChecked(m_nPageParity == (command == Cmd::PrintOddPages ? OddPages : EvenPages));
        }
    }
    return menu;
}

bool CThirdView::RunShortcut(int key, Qt::KeyboardModifiers modifiers)
{
    int command = 0;
    if (modifiers == Qt::NoModifier) {
        // OnEnterKey has the first word on a plain Enter; when it declines, command stays 0 and
        // the key goes on to the base class.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && OnEnterKey())
            return true;
        command = key == Qt::Key_Delete ? Cmd::Delete : key == Qt::Key_F3 ? Cmd::EditRepeat : 0;
    } else if (modifiers == Qt::ShiftModifier) {
        command = key == Qt::Key_Insert ? Cmd::EditPaste : key == Qt::Key_Delete ? Cmd::EditCut : 0;
    } else if (modifiers == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_Insert:
        case Qt::Key_C: command = Cmd::EditCopy; break;
        case Qt::Key_A: command = Cmd::EditSelectAll; break;
        case Qt::Key_F: command = Cmd::EditFind; break;
        case Qt::Key_H: command = Cmd::EditReplace; break;
        case Qt::Key_V: command = Cmd::EditPaste; break;
        case Qt::Key_X: command = Cmd::EditCut; break;
        case Qt::Key_Y: command = Cmd::EditRedo; break;
        case Qt::Key_Z: command = Cmd::EditUndo; break;
        default: break;
        }
    }
    // Zero means that the key has no command here. A false result, from executeCommand too, lets
    // keyPressEvent hand the key to the base class.
    return command != 0 && executeCommand(command);
}

void CThirdView::keyPressEvent(QKeyEvent *event)
{
    // Dropping the other modifiers matters for the keypad, whose Enter carries KeypadModifier and
    // would otherwise not compare equal to NoModifier. Alt is kept so that Ctrl+Alt+V matches no
    // branch and is not taken for Ctrl+V.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (IsEditMode() && RunShortcut(event->key(), modifiers)) {
        event->accept();
        return;
    }
    CSecondView::keyPressEvent(event);
}
