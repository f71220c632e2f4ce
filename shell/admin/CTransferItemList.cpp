/*
 * Adapts the general list to carry-over items: its pictures, a shorter context menu, and Open
 * passed on to the dialog's button.
 */
#include "CTransferItemList.h"

#include "res/CommandIds.h"
#include "ui/ControlIds.h"
#include "ui/MenuBuilder.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>

CTransferItemList::CTransferItemList(QWidget *parent) : CTqListCtrl(parent) {}

void CTransferItemList::GetIcons(QList<IconId> &ids)
{
    // The order must match Image: ToCarry is 0 (NoRows), Carried is 1 (HasRows).
    ids << IconId::ToCarry << IconId::Carried;
}

// Open becomes the carry-over; new, modify, delete and the clipboard go.
void CTransferItemList::OnPrepareContextMenu(QMenu *popup)
{
    // actions() returns a separate list, so removing from the menu does not disturb the loop.
    for (QAction *action : popup->actions()) {
        switch (MenuBuilder::commandOf(action)) {
        case Cmd::Open:
            action->setText(QStringLiteral("结转"));
            break;
        case Cmd::New:
        case Cmd::Modify:
        case Cmd::Delete:
        case Cmd::EditCut:
        case Cmd::EditCopy:
        case Cmd::EditPaste:
            popup->removeAction(action);
            break;
        default:
            break;
        }
    }
}

void CTransferItemList::OnOpen()
{
    // click() does nothing on a disabled button.
    if (auto *button = FindControlAs<QAbstractButton>(window(), DlgId::Ok))
        button->click();
}
