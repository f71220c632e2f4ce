/*
 * Keeps three things in step: the rows shown, the theme numbers behind them and the results of the
 * checks. Changes go to the database first, through the theme dialog, CCsRecord or the paste
 * transaction, and Refill then rebuilds the rows from what is stored. SetState changes the hash
 * alone, so a new result becomes visible as a row image at the next Refill. The open command
 * evaluates nothing here: it emits checkRequested and leaves the work to the receiver.
 */
#include "CDataCheckList.h"

#include "CDataCheckThemeDlg.h"
#include "core/MessageBox.h"
#include "db/CCsRecord.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "res/CommandIds.h"
#include "shell/frame/CTqApp.h"
#include "toolkit/desktop/ClipboardText.h"
#include "toolkit/lists/ControlClipboardText.h"
#include "ui/ControlIds.h"
#include "ui/MenuBuilder.h"

#include <QAction>
#include <QMenu>

namespace {

const QString kCheckRight = QStringLiteral("0003");
const QString kEditRight = QStringLiteral("0004");

} // namespace

CDataCheckList::CDataCheckList(CDatabase *db, QWidget *parent) : CTqListCtrl(parent), m_pDatabase(db)
{
    SetControlId(this, IdList);
}

void CDataCheckList::SetUp()
{
    Initialize();
    AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    SetViewType(LVS_REPORT);
    // AddRow in Refill passes its texts in this column order, and OnCopy reads columns 1 and 2 by
    // number, so the three change together.
    InsertColumns({QStringLiteral("序号"), QStringLiteral("主题"), QStringLiteral("公式")}, {60, 250, 400});
    Refill(false);
}

void CDataCheckList::Refill(bool reselect)
{
    // Themes that could not be read (their box has shown) leave the list
    // as it was.
    QList<CCsRecord> rows;
    if (!CCsRecord(m_pDatabase).ReadGroup(kGroup, rows))
        return;
    // Read before DeleteAllItems, because the selection goes with the rows.
    QStringList selected;
    GetSelectedKeys(selected);
    DeleteAllItems();
    // Built anew from the numbers just read, so the state of a theme that is gone is dropped. When
    // theme 3 is renumbered to an unused 7, state 3 is left out and 7 starts as NotChecked.
    QHash<int, int> states;
    m_numbers.clear();
    for (const CCsRecord &row : std::as_const(rows)) {
        const int state = GetState(row.m_nCsN);
        states.insert(row.m_nCsN, state);
        // Appended in step with AddRow, since ThemeNumber uses the row as the index.
        m_numbers.append(row.m_nCsN);
        AddRow({QString::number(row.m_nCsN), row.m_strCsNa, row.m_strCsVal}, state);
    }
    m_states = states;
    if (reselect)
        SelectItemsByText(selected);
}

int CDataCheckList::ThemeNumber(int row) const
{
    return m_numbers.value(row, -1);
}

std::optional<int> CDataCheckList::NextNumber(CDatabase *db)
{
    // Without themes max gives null, which coalesce turns into 0, so the first number is 1. Gaps
    // are not filled: themes 1, 2 and 9 give 10. Outside the group's lock the result is a proposal
    // that another workstation may take first; OnPaste calls this under the lock.
    const std::optional<int> highest =
        ReadLong(db, QStringLiteral("Select coalesce(max(CsN),0) From SysCsTab Where Cs=%1").arg(kGroup));
    if (!highest)
        return std::nullopt;
    return *highest + 1;
}

QString CDataCheckList::GetClipboardFormat() const
{
    return ControlClipboardText::Format(kClipboardFormat);
}

void CDataCheckList::GetIcons(QList<IconId> &ids)
{
    // The position is the State value that Refill hands to AddRow as the image: Holding (3) shows
    // the tick. Reorder the enum and this list together.
    ids = {IconId::Unchecked, IconId::FailedCheck, IconId::Cross, IconId::Tick};
}

void CDataCheckList::OnPrepareContextMenu(QMenu *popup)
{
    // actions() returns a list of its own, so removing an action does not disturb the loop.
    for (QAction *action : popup->actions()) {
        const int command = MenuBuilder::commandOf(action);
        if (command == Cmd::EditCut)
            popup->removeAction(action);
        else if (command == Cmd::Open)
            action->setText(QStringLiteral("检测"));
    }
}

bool CDataCheckList::CanDoCommand(int id)
{
    switch (id) {
    case Cmd::New:
        return HasRight(kEditRight);
    case Cmd::Open:
        return HasRight(kCheckRight);
    case Cmd::Modify:
    // Both act on a single theme, so a multiple selection disables them, while the check above
    // accepts one.
    case Cmd::Delete:
        return GetSelectedCount() == 1 && HasRight(kEditRight);
    case Cmd::EditCut:
        return false;
    default:
        return true;
    }
}

void CDataCheckList::OnOpen()
{
    Q_EMIT checkRequested();
}

// The last theme added stays the current row but is left unselected: the
// selection says which themes the check takes, and the operator did not
// choose it.
void CDataCheckList::OnAdd()
{
    for (;;) {
        // A new dialog for each theme, so that its OnInitDialog proposes a number after the one
        // just saved.
        CDataCheckThemeDlg dialog(m_pDatabase, true, -1, this);
        if (dialog.DoModal() != QDialog::Accepted)
            break;
        Refill(false);
        SelectItemByText(QString::number(dialog.Number()), false);
    }
    // Clears one selected row per pass until none is left. It also runs when the first dialog is
    // cancelled, so an earlier selection is cleared too.
    for (int row = GetSelectedItem(); row >= 0; row = GetSelectedItem())
        SetItemSelected(row, false);
    setFocus();
}

void CDataCheckList::OnModify()
{
    const int row = GetSelectedItem();
    if (row < 0)
        return;
    CDataCheckThemeDlg dialog(m_pDatabase, false, ThemeNumber(row), this);
    if (dialog.DoModal() == QDialog::Accepted) {
        Refill(false);
        // Looked up by the number in the dialog, which may differ from the one it was opened on.
        SelectItemByText(QString::number(dialog.Number()), false);
    }
    setFocus();
}

void CDataCheckList::OnDelete()
{
    const int row = GetSelectedItem();
    if (row < 0)
        return;
    if (ShowMessage(QStringLiteral("真的以删除此主题吗？"), MsgButtons::YesNo) == IDYES) {
        CCsRecord(m_pDatabase).Delete(kGroup, ThemeNumber(row));
        Refill(false);
        // The row that moved up is selected, or the new last one: after deleting row 4 of rows 0
        // to 4, qMin(4, 3) gives 3. An empty list would give -1, hence the test.
        if (GetItemCount() > 0)
            SelectOnly(qMin(row, GetItemCount() - 1));
    }
    setFocus();
}

void CDataCheckList::OnCopy()
{
    QString text;
    for (int row = 0; row < GetItemCount(); ++row) {
        if (IsItemSelected(row))
            text += GetItemText(row, 1) + u'\n' + GetItemText(row, 2) + u'\n';
    }
    CopyTextToClipboard(text, GetClipboardFormat(), this);
}

// The new themes are numbered under a lock, so that two workstations
// pasting at once do not take the same numbers.
void CDataCheckList::OnPaste()
{
    QString text;
    if (!PasteTextFromClipboard(text, GetClipboardFormat(), this))
        return;
    QStringList pasted;
    {
        ScopedTransaction transaction(m_pDatabase);
        bool ok = transaction.LockRows(QStringLiteral("SysCsTab%1").arg(kGroup));
        const std::optional<int> next = ok ? NextNumber(m_pDatabase) : std::nullopt;
        ok = next.has_value();
        int number = next.value_or(0);
        qsizetype at = 0;
        // Name and formula alternate, each ended by a line feed. With 7 as the highest number,
        // "A\nF1\nB\nF2\n" gives theme 8 (A, F1), then at = 5 and theme 9 (B, F2), then at = 10,
        // the text's size, which ends the loop. A name without a line feed after it is dropped; a
        // last formula without one runs to the end of the text.
        while (ok && text.size() - at > 1) {
            const qsizetype nameEnd = text.indexOf(u'\n', at);
            if (nameEnd < 0)
                break;
            qsizetype formulaEnd = text.indexOf(u'\n', nameEnd + 1);
            if (formulaEnd < 0)
                formulaEnd = text.size();
            CCsRecord row;
            row.Set(kGroup, number, text.mid(at, nameEnd - at), text.mid(nameEnd + 1, formulaEnd - nameEnd - 1));
            ok = CCsRecord(m_pDatabase).Insert(row);
            pasted.append(QString::number(number++));
            at = formulaEnd + 1;
        }
        // When the transaction does not succeed, the numbers gathered so far name no new themes
        // and must not be selected.
        if (!transaction.Finish(ok))
            pasted.clear();
    }
    Refill(false);
    SelectItemsByText(pasted);
}
