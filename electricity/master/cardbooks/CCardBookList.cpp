/*
 * Decides which commands the card-book list allows and passes them to its dialog, which does the
 * work. CanDoCommand() combines the mode, the selection and the operator's rights; the handlers
 * make no such checks themselves. The clipboard format and the list identity let PasteCardBooks()
 * in another list recognise cut rows and their source.
 */
#include "CCardBookList.h"

#include "CCardBookListDlg.h"
#include "res/CommandIds.h"
#include "shell/frame/CTqApp.h"
#include "toolkit/lists/ControlClipboardText.h"
#include "ui/MenuBuilder.h"

#include <QAction>
#include <QMenu>

namespace {

const QString kCardBookRight = QStringLiteral("0054");
const QString kMergeRight = QStringLiteral("0065");

} // namespace

CCardBookList::CCardBookList(int mode, CCardBookListDlg *dialog)
    : CTqListCtrl(dialog), m_nMode(mode), m_dialog(dialog)
{
}

void CCardBookList::OnPrepareContextMenu(QMenu *popup)
{
    // actions() returns a list by value, so removing an action from the menu does not disturb the
    // loop.
    for (QAction *action : popup->actions()) {
        const int id = MenuBuilder::commandOf(action);
        if (id == Cmd::EditCopy || id == Cmd::EditSelectAll)
            popup->removeAction(action);
    }
}

bool CCardBookList::MayEdit()
{
    return HasRight(kCardBookRight);
}

bool CCardBookList::CanDoCommand(int id)
{
    const bool one = GetSelectedCount() == 1;
    switch (id) {
    case Cmd::New:
        return MayEdit();
    case Cmd::Open:
        // PickFirst allows open whatever the selection; CCardBookListDlg::CheckData() refuses an
        // empty one. Maintenance asks for the edit right as well, because open modifies there.
        return m_nMode == CCardBookListDlg::PickOne ? one
               : m_nMode == CCardBookListDlg::PickFirst ? true
                                                        : one && MayEdit();
    case Cmd::Modify:
    case Cmd::Delete:
        return one && MayEdit();
    case Cmd::EditCopy:
        return false;
    case Cmd::EditCut:
    case Cmd::EditPaste:
        return HasRight(kMergeRight);
    default:
        return true;
    }
}

QString CCardBookList::GetClipboardFormat() const
{
    return ControlClipboardText::Format(kClipboardFormat);
}

QString CCardBookList::GetListIdentity() const
{
    // PasteCardBooks() compares this name with that of its own database to refuse a paste within
    // one account set; without a database it is empty.
    CAppDatabase *db = GetAppDatabase();
    return db ? db->GetDatabaseName() : QString();
}

void CCardBookList::OnAdd()
{
    m_dialog->AddCardBook();
}

void CCardBookList::OnOpen()
{
    if (m_nMode == CCardBookListDlg::Maintain)
        m_dialog->ModifyCardBook();
    else
        m_dialog->OnOK();
}

void CCardBookList::OnModify()
{
    m_dialog->ModifyCardBook();
}

void CCardBookList::OnDelete()
{
    m_dialog->DeleteCardBook();
}

void CCardBookList::OnPaste()
{
    m_dialog->PasteCardBooks();
}
