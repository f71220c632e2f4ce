// The report view's commands: undo and redo, the edit states, the print
// orders, report calculation, the passwords and the calculator.
#include "CTqbbView.h"

#include "CReportCalcDlg.h"
#include "ReportSelection.h"
#include "ReportSelectionEdits.h"

#include "core/MessageBox.h"
#include "report/model/CReportPasswordSetDlg.h"
#include "report/model/CTqbbDoc.h"
#include "res/CommandIds.h"
#include "toolkit/dialogs/CCalculatorDlg.h"

#include <QUndoStack>

namespace {

// The edit-state commands and the cell part each selects.
constexpr struct
{
    int command;
    int state;
} kEditStates[] = {
    {Cmd::EditParentText, CTqbbDoc::EditParentText},
    {Cmd::EditChildText, CTqbbDoc::EditChildText},
    {Cmd::EditFetchFormula, CTqbbDoc::EditFetchFormula},
    {Cmd::EditAuditFormula, CTqbbDoc::EditAuditFormula},
};

} // namespace

void CTqbbView::AddCommands()
{
    const auto doc = [this] { return GetDocument(); };
    const auto editable = [this](CommandState &state) { state.enable(HasGrid() && !IsReadOnly()); };
    onCommand(
        Cmd::EditUndo, [this] { OnEditUndo(); },
        [this, doc](CommandState &state) {
            state.enable(HasGrid() && doc()->undoStack()->canUndo() && !IsReadOnly());
        });
    onCommand(
        Cmd::EditRedo, [this] { OnEditRedo(); },
        [this, doc](CommandState &state) { state.enable(doc()->undoStack()->canRedo() && !IsReadOnly()); });
    for (const auto &entry : kEditStates) {
        const int editState = entry.state;
        onCommand(
            entry.command, [this, editState] { SelectEditState(editState); },
            [this, doc, editState](CommandState &state) {
                if (editState == CTqbbDoc::EditChildText)
                    state.enable(HasGrid() && doc()->m_bIsChild);
                else if (editState != CTqbbDoc::EditParentText)
                    state.enable(HasGrid());
                state.check(doc()->m_nEditState == editState);
            });
    }
    // The print orders: either, or neither, never both.
    const auto printOrder = [this, doc](int command, bool CTqbbDoc::*order, bool CTqbbDoc::*other) {
        onCommand(
            command,
            [doc, order, other] {
                CTqbbDoc *d = doc();
                d->*order = !(d->*order);
                if (d->*order)
                    d->*other = false;
            },
            [doc, order](CommandState &state) { state.check(doc()->*order); });
    };
    printOrder(Cmd::PrintByRows, &CTqbbDoc::m_bPrintByRows, &CTqbbDoc::m_bPrintByColumns);
    printOrder(Cmd::PrintByColumns, &CTqbbDoc::m_bPrintByColumns, &CTqbbDoc::m_bPrintByRows);
    onCommand(
        Cmd::ReportCalc, [this] { OnReportCalc(); },
        [this, doc](CommandState &state) {
            const CTqbbDoc *d = doc();
            const bool stored = !d->m_bInDatabase || (d->nNo > 0 && !d->sSubNo.isEmpty());
            state.enable(HasGrid() && !IsReadOnly() && d->m_nEditState != CTqbbDoc::EditAuditFormula && d->m_bIsChild
                         && stored);
        });
    onCommand(Cmd::ReportPassword, [this] { OnReportPassword(); }, editable);
    onCommand(Cmd::Calculator, [this] { OnCalculator(); });
}

void CTqbbView::SelectEditState(int state)
{
    CTqbbDoc *doc = GetDocument();
    if (doc->m_nEditState == state)
        return;
    doc->SetEditState(state);
    if (HasGrid())
        SetCurrentCell(doc->Image().m_nCurCol, doc->Image().m_nCurRow, false, RedrawFormer);
}

void CTqbbView::ReplayEditStep(bool undo)
{
    setFocus();
    CTqbbDoc *doc = GetDocument();
    QUndoStack *stack = doc->undoStack();
    if (undo ? !stack->canUndo() : !stack->canRedo())
        return;
    if (undo)
        stack->undo();
    else
        stack->redo();
    m_modifiers = Qt::NoModifier;
    PrepareSelectionForKey(kNoKey);
    if (HasGrid())
        SetCurrentCell(doc->Image().m_nCurCol, doc->Image().m_nCurRow, false, RedrawFormer);
}

void CTqbbView::OnReportCalc()
{
    CTqbbDoc *doc = GetDocument();
    CReportCalcDlg dialog(*doc, this);
    if (!dialog.Run().IsSound()) {
        ShowMessage(QStringLiteral("计算区域超出了报表的范围！"), MsgButtons::Ok, MsgIcon::Stop);
        return;
    }
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    const ReportCalcRun &run = dialog.Run();
    CTqbbData edited = doc->Image();
    doc->SetEditState(run.ValuePart());
    CTqbbDoc::PutCellPartArray(edited, run.Values(), run.ValuePart());
    CTqbbDoc::PutCellPartArray(edited, run.Formulas(), CTqbbDoc::EditFetchFormula);
    doc->ApplyEdit(edited);
    RedrawAllPanes(false);
}

void CTqbbView::OnReportPassword()
{
    CTqbbDoc *doc = GetDocument();
    const CTqbbData &image = doc->Image();
    CReportPasswordSetDlg dialog(doc->m_strParentPath, image.sReadPsd, image.sWritePsd, this);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    if (dialog.ReadPassword() == image.sReadPsd && dialog.WritePassword() == image.sWritePsd)
        return;
    CTqbbData edited = image;
    edited.sReadPsd = dialog.ReadPassword();
    edited.sWritePsd = dialog.WritePassword();
    doc->ChangeSettings(edited);
}

void CTqbbView::OnCalculator()
{
    setFocus();
    CTqbbDoc *doc = GetDocument();
    ReportCursor cursor = doc->Cursor();
    ReportSelection::Clamp(cursor, doc->Image().nColNum, doc->Image().nRowNum);
    doc->SetCursor(cursor);
    const bool canSend = HasGrid() && !IsReadOnly();
    CCalculatorDlg calculator(canSend, ReportSelectionEdits::SumExpression(*doc), this);
    if (calculator.DoModal() != QDialog::Accepted || !canSend)
        return;
    doc->SetCellText(cursor.column, cursor.row, calculator.Result());
    SetCurrentCell(cursor.column, cursor.row, false, RedrawFormer);
}

void CTqbbView::ApplyFontCode(const CellFont &state, const QString &mask)
{
    CTqbbDoc *doc = GetDocument();
    if (ReportSelectionEdits::ApplyFontToSelection(*doc, state, mask))
        RedrawAllPanes(false);
    SetCurrentCell(doc->Image().m_nCurCol, doc->Image().m_nCurRow, false, KeepFormer);
}
