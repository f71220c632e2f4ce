// The report view's commands: the command table's actions, undo and
// redo, the edit states, report calculation, the passwords and the
// calculator.
#include "CTqbbView.h"

#include "CReportCalcDlg.h"
#include "CTqbbChildFrm.h"
#include "ReportActions.h"
#include "ReportSelection.h"
#include "ReportSelectionEdits.h"

#include "core/MessageBox.h"
#include "report/model/CTqbbDoc.h"
#include "report/module/CReportPasswordSetDlg.h"
#include "report/module/CVarTableDlg.h"
#include "res/CommandIds.h"
#include "toolkit/dialogs/CCalculatorDlg.h"
#include "ui/CommandRouter.h"
#include "ui/MenuBuilder.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QUndoStack>

namespace {

// The right-button menu of report views.
constexpr int kContextMenuId = 305;

} // namespace

// Each registered pair of handlers keeps a raw pointer to its action, while m_actions owns the
// objects. The table must therefore live, unreplaced, for as long as the commands can be run or
// queried; a second Make() alone would leave the earlier handlers dangling.
void CTqbbView::AddCommands()
{
    m_actions = ReportActions::Make();
    for (const std::unique_ptr<ReportAction> &owned : m_actions) {
        ReportAction *action = owned.get();
        onCommand(
            action->Command(), [this, action] { action->Execute(*this); },
            [this, action](CommandState &state) { action->Update(*this, state); });
    }
}

// Climbs the whole parent chain, as the frame need not be the direct parent. The result is null
// for a view outside such a frame, so callers test it before use.
CTqbbChildFrm *CTqbbView::Frame() const
{
    for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        if (auto *frame = qobject_cast<CTqbbChildFrm *>(up))
            return frame;
    }
    return nullptr;
}

// With a frame the command goes through the frame's own routing; without one the view and its
// document are the targets. QueryCommand takes the same two paths, so a command is enabled by the
// same targets that would run it.
bool CTqbbView::RunCommand(int id)
{
    if (CTqbbChildFrm *frame = Frame())
        return frame->RunCommand(id);
    return CommandRouter::execute({this, GetDocument()}, id);
}

CommandState CTqbbView::QueryCommand(int id) const
{
    if (CTqbbChildFrm *frame = Frame())
        return frame->QueryCommand(id);
    return CommandRouter::query({const_cast<CTqbbView *>(this), GetDocument()}, id);
}

QMenu *CTqbbView::BuildContextMenu() const
{
    // Null means no menu at all; contextMenuEvent tests for it before showing anything.
    if (!HasGrid())
        return nullptr;
    return ContextMenu::build(kContextMenuId, {}, [this](int id) { return QueryCommand(id).enabled; });
}

void CTqbbView::contextMenuEvent(QContextMenuEvent *event)
{
    std::unique_ptr<QMenu> menu(BuildContextMenu());
    if (!menu)
        return;
    // Dismissing the menu makes exec() return null, and a command of 0 runs nothing. The
    // unique_ptr keeps the menu, and so the chosen action, alive until the command has run.
    if (const int command = MenuBuilder::commandOf(menu->exec(event->globalPos())))
        RunCommand(command);
}

void CTqbbView::SetStatusText(int pane, const QString &text)
{
    CTqbbChildFrm *frame = Frame();
    if (frame && HasGrid())
        frame->SetStatusText(pane, text);
}

void CTqbbView::SelectEditState(int state)
{
    CTqbbDoc *doc = GetDocument();
    if (doc->m_nEditState == state)
        return;
    // The state has to change before the caret is placed: PlaceCaret measures the part of the
    // cell's text that m_nEditState selects, so the other order would measure the former part.
    doc->SetEditState(state);
    if (HasGrid())
        SetCurrentCell(doc->Image().m_nCurCol, doc->Image().m_nCurRow, false, RedrawFormer);
}

void CTqbbView::ReplayEditStep(bool undo)
{
    // Focus comes back to the view even when there is no step to replay.
    setFocus();
    CTqbbDoc *doc = GetDocument();
    QUndoStack *stack = doc->undoStack();
    if (undo ? !stack->canUndo() : !stack->canRedo())
        return;
    if (undo)
        stack->undo();
    else
        stack->redo();
    // The replayed step can leave a different image behind, so the selection is collapsed and the
    // current cell read from the document only now. SetCurrentCell then clamps it to the grid as
    // it is after the step.
    CollapseSelection();
    if (HasGrid())
        SetCurrentCell(doc->Image().m_nCurCol, doc->Image().m_nCurRow, false, RedrawFormer);
}

void CTqbbView::OnReportCalc()
{
    CTqbbDoc *doc = GetDocument();
    CReportCalcDlg dialog(*doc, this);
    // The run is checked before the dialog is shown, so a calculation whose area does not fit the
    // report ends with the message alone and changes nothing.
    if (!dialog.Run().IsSound()) {
        ShowMessage(QStringLiteral("计算区域超出了报表的范围！"), MsgButtons::Ok, MsgIcon::Stop);
        return;
    }
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    const ReportCalcRun &run = dialog.Run();
    // Works on a copy of the image. Values and formulas are both put into it and handed over in
    // one ApplyEdit, so the document never holds the new values with the old formulas.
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
    // Accepting the dialog with both passwords unchanged makes no settings change.
    if (dialog.ReadPassword() == image.sReadPsd && dialog.WritePassword() == image.sWritePsd)
        return;
    CTqbbData edited = image;
    edited.sReadPsd = dialog.ReadPassword();
    edited.sWritePsd = dialog.WritePassword();
    doc->ChangeSettings(edited);
}

void CTqbbView::OnReportVariables()
{
    CTqbbDoc *doc = GetDocument();
    CVarTableDlg dialog(doc->Image().Variables(), this);
    // The document is touched only when the accepted table differs from its own.
    if (dialog.DoModal() == QDialog::Accepted && !dialog.Variables().IsEqual(doc->Image().Variables()))
        doc->SetVariables(dialog.Variables());
}

void CTqbbView::OnCalculator()
{
    setFocus();
    CTqbbDoc *doc = GetDocument();
    ReportCursor cursor = doc->Cursor();
    // The cursor is brought inside the grid and stored first, because SumExpression reads the
    // document and the result is later written to this same cell.
    ReportSelection::Clamp(cursor, doc->Image().nColNum, doc->Image().nRowNum);
    doc->SetCursor(cursor);
    // Decided once, before the dialog opens: the same flag tells the calculator whether it can
    // send and guards the write afterwards.
    const bool canSend = HasGrid() && !IsReadOnly();
    CCalculatorDlg calculator(canSend, ReportSelectionEdits::SumExpression(*doc), this);
    if (calculator.DoModal() != QDialog::Accepted || !canSend)
        return;
    doc->SetCellText(cursor.column, cursor.row, calculator.Result());
    SetCurrentCell(cursor.column, cursor.row, false, RedrawFormer);
}

// The panes are redrawn only if the selection really changed, but SetCurrentCell runs in either
// case: a new font changes the caret's place and height, and the format bar must show the look now
// in force.
void CTqbbView::ApplyFontCode(const CellFont &state, const QString &mask)
{
    CTqbbDoc *doc = GetDocument();
    if (ReportSelectionEdits::ApplyFontToSelection(*doc, state, mask))
        RedrawAllPanes(false);
    SetCurrentCell(doc->Image().m_nCurCol, doc->Image().m_nCurRow, false, KeepFormer);
}
