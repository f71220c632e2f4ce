/*
 * Routes the list's commands and questions to its dialog, while CTqListCtrl does the list work. A
 * command first passes the dialog's CanDoCommand in executeCommand; handlers such as OnAdd then
 * end in the dialog's Do methods, which call back into the list for the selection and its texts.
 * Clipboard calls make a round trip, since the dialog's defaults return through CopyOwnKeys and
 * TakeOwnKeys.
 */
#include "CHierList.h"

#include "CHierListDlg.h"
#include "ControlClipboardText.h"
#include "db/CDatabase.h"
#include "res/CommandIds.h"
#include "ui/MenuBuilder.h"

#include <QAction>
#include <QMenu>

CHierList::CHierList(CHierListDlg *dialog, QWidget *parent) : CTqListCtrl(parent), m_pDlg(dialog) {}

// The qualified call skips this class's own override; a plain CopyToClipboard would go to the
// dialog, whose default comes back here, without end.
void CHierList::CopyOwnKeys(bool bCut)
{
    CTqListCtrl::CopyToClipboard(bCut);
}

int CHierList::TakeOwnKeys(QStringList &keys, bool *pbCut)
{
    return CTqListCtrl::GetClipboardItems(keys, pbCut);
}

bool CHierList::executeCommand(int id)
{
    if (!m_pDlg->CanDoCommand(id))
        return false;
    return CTqListCtrl::executeCommand(id);
}

void CHierList::CopyToClipboard(bool bCut)
{
    m_pDlg->CopyToClipboard(bCut);
}

int CHierList::GetClipboardItems(QStringList &keys, bool *pbCut)
{
    return m_pDlg->GetClipboardItems(keys, pbCut);
}

void CHierList::OnPrepareContextMenu(QMenu *popup)
{
    // If the menu has no cut command this stays null, and Qt then appends the new entries at the
    // end. Inserting each before the same action keeps them in the order back, forward, separator.
    QAction *cut = nullptr;
    for (QAction *action : popup->actions()) {
        if (MenuBuilder::commandOf(action) == Cmd::EditCut) {
            cut = action;
            break;
        }
    }
    auto *back = new QAction(QStringLiteral("后退(&X)\t←"), popup);
    back->setData(Cmd::Back);
    auto *forward = new QAction(QStringLiteral("前进(&I)\t→"), popup);
    forward->setData(Cmd::Forward);
    popup->insertAction(cut, back);
    popup->insertAction(cut, forward);
    popup->insertSeparator(cut);
    m_pDlg->OnPrepareContextMenu(popup);
}

QString CHierList::SelectedKey() const
{
    return GetSelectedCount() == 1 ? GetItemText(GetSelectedItem(), 0) : QString();
}

bool CHierList::CanDoCommand(int id)
{
    bool allowed = true;
    switch (id) {
    case Cmd::Open:
    case Cmd::Delete:
        allowed = GetSelectedCount() >= 1;
        break;
    case Cmd::Modify:
        allowed = GetSelectedCount() == 1;
        break;
    case Cmd::Back:
        allowed = !m_pDlg->m_strParentKey.isEmpty();
        break;
    case Cmd::Forward:
        allowed = GetSelectedCount() == 1 && m_pDlg->CanOpen(SelectedKey());
        break;
    default:
        break;
    }
    // The dialog can only narrow the answer: what the selection or the top level refuses stays
    // refused.
    return allowed && m_pDlg->IsCommandEnabled(id);
}

QString CHierList::GetClipboardFormat() const
{
    return ControlClipboardText::Format(m_pDlg->GetClipboardFormat());
}

QString CHierList::GetListIdentity() const
{
    return m_pDatabase ? m_pDatabase->GetDatabaseName() : QString();
}

int CHierList::GetColumnFormat(int column) const
{
    return m_pDlg->GetColumnFormat(column);
}

void CHierList::GetIcons(QList<IconId> &ids)
{
    m_pDlg->GetIcons(ids);
}

void CHierList::OnAdd()
{
    m_pDlg->DoAdd();
}

void CHierList::OnOpen()
{
    // Asked here too because the dialog's OnOK calls this handler directly, not through
    // executeCommand.
    if (m_pDlg->CanDoCommand(Cmd::Open))
        m_pDlg->DoOpen();
}

void CHierList::OnModify()
{
    m_pDlg->DoModify();
}

void CHierList::OnDelete()
{
    m_pDlg->DoDelete();
}

void CHierList::OnCut()
{
    if (m_pDlg->CanDoCommand(Cmd::EditCut))
        CTqListCtrl::OnCut();
}

void CHierList::OnCopy()
{
    if (m_pDlg->CanDoCommand(Cmd::EditCopy))
        CTqListCtrl::OnCopy();
}

void CHierList::OnPaste()
{
    m_pDlg->DoPaste();
}

void CHierList::OnBack()
{
    m_pDlg->DoBack();
}

void CHierList::OnForward()
{
    m_pDlg->DoForward();
}
