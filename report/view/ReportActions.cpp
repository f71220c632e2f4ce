/*
 * Builds the report view's command table as a list of owned actions. Each entry binds a command id
 * to an action object and, where the constructor takes them, to a rule, a code or a view method.
 * Alignment and line commands come from the two constant tables, so another button of those kinds
 * needs just a table row, while other commands are added singly in Make.
 */
#include "ReportActions.h"

#include "AlignmentAction.h"
#include "CTqbbView.h"
#include "CopyAction.h"
#include "CutAction.h"
#include "EditStateAction.h"
#include "FontDialogAction.h"
#include "FontStyleAction.h"
#include "NumberFormatAction.h"
#include "PasteAction.h"
#include "PrintOrderAction.h"
#include "ReportHandlerAction.h"
#include "RowColumnOpAction.h"
#include "RowColumnSizeAction.h"
#include "TableLinesAction.h"

#include "report/model/CTqbbDoc.h"
#include "res/CommandIds.h"

namespace {

// The format bar's alignment buttons and the code each applies.
constexpr std::pair<int, int> kAlignments[] = {
    {Cmd::AlignLeft, 0},          {Cmd::AlignRight, 1},          {Cmd::AlignCentre, 2},
    {Cmd::AlignSpread, 3},        {Cmd::AlignAcrossLeft, 4},     {Cmd::AlignAcrossRight, 5},
    {Cmd::AlignAcrossCentre, 6},  {Cmd::AlignAcrossSpread, 7},   {Cmd::AlignVertCentre, 10},
    {Cmd::AlignRowsBottom, 11},   {Cmd::AlignRowsTop, 12},       {Cmd::AlignRowsCentre, 14},
};

// The table-line buttons and the preset each applies.
constexpr std::pair<int, int> kLinePresets[] = {
    {Cmd::LinesFrameThickGridThin, 0}, {Cmd::LinesFrameThickNoGrid, 1}, {Cmd::LinesAllThin, 2},
    {Cmd::LinesFrameThick, 3},         {Cmd::LinesFrameThin, 4},        {Cmd::LinesGridThick, 5},
    {Cmd::LinesGridThin, 6},           {Cmd::LinesNoGrid, 7},           {Cmd::LinesNoFrame, 8},
};

} // namespace

namespace ReportActions {

// Every call creates new action objects, and the caller becomes their owner through the returned
// vector.
std::vector<std::unique_ptr<ReportAction>> Make()
{
    std::vector<std::unique_ptr<ReportAction>> actions;
    // The vector holds unique_ptr, so the raw pointer passed in is owned by its element from here
    // on and must not be deleted or added twice.
    const auto add = [&actions](ReportAction *action) { actions.emplace_back(action); };
    using R = ReportRule;
    using V = CTqbbView;

    // Handler actions carry a pointer to a view method, so a command that needs no state of its
    // own gets no class of its own.
    add(new ReportHandlerAction(Cmd::EditUndo, R::Undoable, &V::OnEditUndo));
    add(new ReportHandlerAction(Cmd::EditRedo, R::Redoable, &V::OnEditRedo));
    add(new CopyAction(Cmd::EditCopy));
    add(new CutAction(Cmd::EditCut));
    add(new PasteAction(Cmd::EditPaste));

    // The four differ only in the edit state they carry and in their rule: the child text asks for
    // ChildGrid, the formulas for Grid.
    add(new EditStateAction(Cmd::EditParentText, R::Always, CTqbbDoc::EditParentText));
    add(new EditStateAction(Cmd::EditChildText, R::ChildGrid, CTqbbDoc::EditChildText));
    add(new EditStateAction(Cmd::EditFetchFormula, R::Grid, CTqbbDoc::EditFetchFormula));
    add(new EditStateAction(Cmd::EditAuditFormula, R::Grid, CTqbbDoc::EditAuditFormula));
    // The flag picks which of the two document settings the action toggles and shows as its check
    // mark.
    add(new PrintOrderAction(Cmd::PrintByRows, true));
    add(new PrintOrderAction(Cmd::PrintByColumns, false));

    add(new NumberFormatAction(Cmd::NumberFormat));
    add(new RowColumnOpAction(Cmd::InsertRowsColumns, true));
    add(new RowColumnOpAction(Cmd::DeleteRowsColumns, false));
    add(new RowColumnSizeAction(Cmd::RowColumnSizes));

    add(new AlignmentAction(Cmd::CellLayout, AlignmentAction::kDialog));
    // The pair {Cmd::AlignCentre, 2}, for example, becomes an AlignmentAction with code 2. The
    // dialog command above uses the same class with kDialog in place of a code.
    for (const auto &[command, code] : kAlignments)
        add(new AlignmentAction(command, code));

    add(new TableLinesAction(Cmd::TableLines, TableLinesAction::kDialog));
    for (const auto &[command, preset] : kLinePresets)
        add(new TableLinesAction(command, preset));

    add(new FontDialogAction(Cmd::FontDialog));
    // These are registered under the Always rule by their constructor, so FontStyleAction::Execute
    // itself returns when there is no grid.
    add(new FontStyleAction(Cmd::Bold, FontStyleAction::Bold));
    add(new FontStyleAction(Cmd::Italic, FontStyleAction::Italic));
    add(new FontStyleAction(Cmd::Underline, FontStyleAction::Underline));

    add(new ReportHandlerAction(Cmd::ReportVariables, R::Editable, &V::OnReportVariables));
    add(new ReportHandlerAction(Cmd::ReportCalc, R::Calculable, &V::OnReportCalc));
    add(new ReportHandlerAction(Cmd::ReportAudit, R::Auditable, &V::OnReportAudit));
    add(new ReportHandlerAction(Cmd::ReportSummary, R::Summable, &V::OnReportSummary));
    add(new ReportHandlerAction(Cmd::FilePageSetup, R::Grid, &V::OnFilePageSetup));
    add(new ReportHandlerAction(Cmd::FilePrint, R::Grid, &V::OnFilePrint));
    add(new ReportHandlerAction(Cmd::FilePrintDirect, R::Always, &V::OnFilePrintDirect));
    add(new ReportHandlerAction(Cmd::FilePrintPreview, R::Grid, &V::OnFilePrintPreview));
    add(new ReportHandlerAction(Cmd::ReportPassword, R::Editable, &V::OnReportPassword));
    add(new ReportHandlerAction(Cmd::Calculator, R::Always, &V::OnCalculator));
    return actions;
}

} // namespace ReportActions
