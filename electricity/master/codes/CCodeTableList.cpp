/*
 * Shows the rows of a code table and turns the list commands into edits of it. Each edit dialog
 * works on a fresh record from Create(), while Fill and OnDelete use the record shared with the
 * owning dialog. After a successful change the list is read again in full and the selection is
 * restored by code or by position.
 */
#include "CCodeTableList.h"

#include "CCodeTableEditDlg.h"
#include "CodeTableAccess.h"
#include "db/ActionNotice.h"
#include "res/CommandIds.h"
#include "shell/frame/CTqApp.h"
#include "ui/MenuBuilder.h"

#include <QAction>
#include <QMenu>

CCodeTableList::CCodeTableList(const CodeTableFamily &family, CodeTableAccess *record, bool picker,
                               QWidget *parent)
    : CTqListCtrl(parent), m_family(family), m_record(record), m_bPicker(picker)
{
    SetSingleSelection(true);
}

bool CCodeTableList::Fill()
{
    // The rows are read before the old ones are cleared, so a failed read leaves the list
    // untouched.
    const std::optional<QList<QStringList>> rows = m_record->Rows();
    if (!rows)
        return false;
    DeleteAllItems();
    for (const QStringList &row : *rows)
        AddRow(row, 0);
    return true;
}

QString CCodeTableList::SelectedCode() const
{
    return GetSelectedCount() == 1 ? GetItemText(GetSelectedItem(), 0) : QString();
}

void CCodeTableList::SelectRow(int row)
{
    // OnDelete passes -1 when the last remaining row is gone; nothing is selected then.
    if (row >= 0 && row < GetItemCount())
        SelectItemByText(GetItemText(row, 0), false);
}

void CCodeTableList::OnPrepareContextMenu(QMenu *popup)
{
    // actions() returns its list by value, so removing entries from the menu does not disturb the
    // loop.
    for (QAction *action : popup->actions()) {
        switch (MenuBuilder::commandOf(action)) {
        case Cmd::EditCut:
        case Cmd::EditCopy:
        case Cmd::EditPaste:
        case Cmd::EditSelectAll:
            popup->removeAction(action);
            break;
        default:
            break;
        }
    }
}

bool CCodeTableList::CanDoCommand(int id)
{
    switch (id) {
    case Cmd::Open:
        // A picker may be opened without the right because opening only chooses there.
        return m_bPicker || HasRight(m_family.right);
    case Cmd::New:
    case Cmd::Modify:
    case Cmd::Delete:
        return HasRight(m_family.right);
    case Cmd::EditCopy:
    case Cmd::EditCut:
    case Cmd::EditPaste:
        return false;
    default:
        return true;
    }
}

void CCodeTableList::OnAdd()
{
    CCodeTableEditDlg edit(m_family, m_record->Create(), true, QString(), window());
    // The selected row's name (and address) are offered for the new one.
    const int selected = GetSelectedItem();
    // Find fills the edit dialog's own record before it runs; the dialog then replaces just the
    // code. A missing row does no harm to the adding, but an unread one ends it.
    if (selected >= 0 && edit.Access().Record().Find(GetItemText(selected, 0)) == CDlCodeRecord::Lookup::Unread)
        return;
    while (edit.DoModal() == QDialog::Accepted) {
        Fill();
        SelectItemByText(edit.Access().Record().KNO, false);
        // Moves the same dialog on to the next code, keeping the name just saved; without a
        // readable code the loop ends.
        if (!edit.PrepareRecord())
            return;
    }
}

void CCodeTableList::OnOpen()
{
    if (!m_bPicker) {
        OnModify();
        return;
    }
    // Goes through the dialog's OK, so that its CheckData loads the chosen row into the record.
    if (auto *dialog = qobject_cast<CTqDlg *>(window()))
        dialog->OnOK();
}

void CCodeTableList::OnModify()
{
    const QString code = SelectedCode();
    if (code.isEmpty())
        return;
    CCodeTableEditDlg edit(m_family, m_record->Create(), false, code, window());
    if (edit.DoModal() != QDialog::Accepted)
        return;
    Fill();
    SelectItemByText(edit.Access().Record().KNO, false);
}

void CCodeTableList::OnDelete()
{
    const QString code = SelectedCode();
    if (code.isEmpty())
        return;
    // The position is taken before Fill rebuilds the rows. Of five rows, deleting index 1 selects
    // index 1 again, the row that followed; deleting index 4 selects index 3, the new last row.
    int row = GetSelectedItem();
    if (!m_record->Record().Delete(code)) {
        ActionNotice::ShowWorkFailure(m_family.deleteRefusal);
        return;
    }
    Fill();
    if (row >= GetItemCount() - 1)
        --row;
    SelectRow(row);
}
