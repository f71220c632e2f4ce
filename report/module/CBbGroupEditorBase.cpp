/*
 * Links an editor to its list through the list's remembered rectangle: showEvent reads it and
 * Saved writes it, so a cancelled editor leaves it unchanged. Refuse and Saved return the value
 * that CheckData passes on.
 */
#include "CBbGroupEditorBase.h"

#include "CBbGroupListBase.h"

#include "core/MessageBox.h"
#include "toolkit/dialogs/CWinPosStore.h"

CBbGroupEditorBase::CBbGroupEditorBase(int dialogId, CBbGroupListBase *list)
    : CTqDlg(dialogId, list ? list->window() : nullptr), m_pList(list)
{
}

void CBbGroupEditorBase::showEvent(QShowEvent *event)
{
    const QRect remembered = m_pList->EditorRect();
    // Only the position is taken over, not the size.
    if (remembered.isEmpty())
        CWinPosStore::Instance().RestoreNear(-1, this, CWinPosStore::PlaceBottomRight, false, nullptr);
    else
        move(remembered.topLeft());
    CTqDlg::showEvent(event);
}

bool CBbGroupEditorBase::Refuse(const QString &message, QWidget *field)
{
    ShowMessage(message);
    field->setFocus();
    return false;
}

bool CBbGroupEditorBase::Saved(int number)
{
    m_pList->SetEditorRect(geometry());
    m_nSaved = number;
    return true;
}
