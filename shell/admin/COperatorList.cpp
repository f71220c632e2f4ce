/*
 * Shows the operators of one year database and runs the commands on them. Row n of the list stands
 * for m_operators[n]; Fill replaces both together, and the other methods rely on that match.
 * Adding and modifying go through COperatorEditDlg, which does the writing itself, while deleting
 * calls COperatorRec directly. The list is then filled again and a row is selected by code or
 * position. SetDatabase has to come before Fill and the commands.
 */
#include "COperatorList.h"

#include "COperatorEditDlg.h"
#include "db/ActionNotice.h"
#include "db/CDatabase.h"
#include "res/CommandIds.h"
#include "shell/admin/COperatorRec.h"
#include "shell/frame/CTqApp.h"
#include "ui/MenuBuilder.h"
#include "util/NumberText.h"

#include <QAction>
#include <QMenu>

COperatorList::COperatorList(QWidget *parent) : CTqListCtrl(parent) {}

QString COperatorList::GetListIdentity() const
{
    // Empty until SetDatabase has been called.
    return m_pDb ? m_pDb->GetDatabaseName() : QString();
}

void COperatorList::GetIcons(QList<IconId> &ids)
{
    // The single image, number 0, which Fill gives to every row.
    ids.append(IconId::Operator);
}

void COperatorList::OnPrepareContextMenu(QMenu *popup)
{
    for (QAction *action : popup->actions()) {
        const int command = MenuBuilder::commandOf(action);
        // This class implements none of the three, so they are taken off the menu.
        if (command == Cmd::EditCut || command == Cmd::EditCopy || command == Cmd::EditPaste)
            popup->removeAction(action);
    }
}

bool COperatorList::CanDoCommand(int id)
{
    switch (id) {
    case Cmd::Open:
    case Cmd::Modify:
        return GetSelectedCount() == 1;
    case Cmd::Delete:
        return GetSelectedCount() == 1 && SelectedCode() != COperatorRec::kAdministrator;
    default:
        return true;
    }
}

bool COperatorList::Fill()
{
    // Read into a local list first: if the read fails, m_operators still matches the rows on show.
    QList<COperatorRec> operators;
    if (!COperatorRec::LoadAll(operators, m_pDb, true))
        return false;
    m_operators = operators;
    DeleteAllItems();
    for (const COperatorRec &rec : std::as_const(m_operators))
        AddRow({rec.strCode, rec.strName}, 0);
    return true;
}

QString COperatorList::SelectedCode() const
{
    const int row = GetSelectedItem();
    return row >= 0 && row < m_operators.size() ? m_operators[row].strCode : QString();
}

// One row at a time: the rights shown follow the selected operator.
void COperatorList::SelectRow(int row)
{
    if (row < 0 || row >= GetItemCount())
        return;
    // The other rows are cleared first, so that one operator at most stays selected; the row
    // itself is then found by its code in column 0.
    for (int other = 0; other < GetItemCount(); ++other) {
        if (other != row)
            SetItemSelected(other, false);
    }
    SelectItemByText(GetItemText(row, 0), false);
}

void COperatorList::SelectCode(const QString &code)
{
    SelectRow(COperatorRec::IndexOf(code, m_operators));
}

QString COperatorList::NextCode() const
{
    // Takes the maximum over all operators and so does not depend on their order. Gaps are not
    // reused: 101, 102 and 205 give "206", not "103".
    int largest = 0;
    for (const COperatorRec &rec : m_operators)
        largest = qMax(largest, StrToInt(rec.strCode));
    // 1000 keeps its last three digits, which the code test refuses.
    QString code;
    IntToZeroPad(largest + 1, code, 3, true);
    return code;
}

// The dialog opens again for the next code after each operator saved,
// until it is cancelled.
void COperatorList::OnAdd()
{
    const int row = GetSelectedItem();
    // The selected operator, else the last one, supplies the name first proposed; his code is
    // replaced by SetCode before the dialog is shown. last() needs a list that is not empty, hence
    // the middle case.
    m_working = row >= 0 && row < m_operators.size() ? m_operators[row]
                : m_operators.isEmpty()                ? COperatorRec()
                                                       : m_operators.last();
    COperatorEditDlg dialog(m_pDb, m_working.strCode, m_working.strName, true, this);
    for (;;) {
        dialog.SetCode(NextCode());
        // The dialog object is used again, so the Accepted of the round before is cleared.
        dialog.setResult(QDialog::Rejected);
        // The next code is proposed only from the operators read anew.
        if (dialog.DoModal() != QDialog::Accepted || !Fill())
            return;
        SelectCode(dialog.Code());
        const int saved = GetSelectedItem();
        // The name proposed next is taken from the record read back, thus as it was stored.
        if (saved >= 0)
            dialog.SetName(m_operators[saved].strName);
    }
}

void COperatorList::OnModify()
{
    // OnOpen leads here too, so the condition of exactly one selected row is tested again.
    if (!IsCommandEnabled(Cmd::Modify))
        return;
    // A copy, needed after the dialog for comparing the old code and name with the new ones.
    m_working = m_operators.value(GetSelectedItem());
    COperatorEditDlg dialog(m_pDb, m_working.strCode, m_working.strName, false, this);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    if (dialog.Code() == m_working.strCode && dialog.Name() == m_working.strName)
        return;
    CTqApp *app = GetTqApp();
    // The session keeps the name of the operator at work; when his own record was edited, it is
    // given the new one.
    if (app && m_working.strCode == app->m_accountDb.GetOperatorCode())
        app->m_accountDb.SetOperatorName(dialog.Name());
    Fill();
    SelectCode(dialog.Code());
}

void COperatorList::OnDelete()
{
    const int row = GetSelectedItem();
    // Row -1 means no selection, and row 0 is the administrator's place in code order. The code is
    // compared as well, so the refusal does not depend on the order alone.
    if (row <= 0 || row >= m_operators.size() || m_operators[row].strCode == COperatorRec::kAdministrator)
        return;
    const QString code = m_operators[row].strCode;
    CTqApp *app = GetTqApp();
    if (app && !app->IsCodeUnused(m_pDb, QStringLiteral("OPR"), code, nullptr)) {
        ActionNotice::ShowWorkFailure(QStringLiteral("该操作员已有操作记录，不能删除！"));
        return;
    }
    COperatorRec::Remove(code, m_pDb);
    Fill();
    // Keeps the position, or takes the new last row: after deleting row 3 of rows 0 to 3, row 2 is
    // selected.
    SelectRow(qMin(row, GetItemCount() - 1));
}
