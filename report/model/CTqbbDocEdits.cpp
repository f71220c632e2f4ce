// The report document's edit path: the undo steps that edits become, the
// records of rows and columns for the next save, and the change notice.
#include "CTqbbDoc.h"

#include "CReportEditStep.h"
#include "ReportArrayDelta.h"
#include "ReportCellBlock.h"
#include "ReportImageSnapshot.h"

#include <QUndoStack>

namespace {

using Pieces = std::vector<std::unique_ptr<ReportEditPiece>>;

template <typename T>
bool AddDelta(CReportEditStep &step, const CTqbbData &before, const CTqbbData &after, QList<T> CTqbbData::*array,
              ReportArrayLayout layout, ReportChange::Flag what)
{
    // The lengths are compared before Between is called, and a mismatch adds no piece for this
    // array.
    if ((before.*array).size() != (after.*array).size())
        return false;
    step.AddPiece(ReportArrayDelta<T>::Between(before, after, array, layout, what));
    return true;
}

// The size and format arrays that differ, each one piece; false when one
// has another length (a change of the grid itself).
bool AddFormatDeltas(CReportEditStep &step, const CTqbbData &before, const CTqbbData &after)
{
    using Layout = ReportArrayLayout;
    // The chain stops at the first array of another length. The step may hold earlier pieces by
    // then, so the caller has to discard it, as ApplyEdit does.
    return AddDelta(step, before, after, &CTqbbData::m_rowHeights, Layout::Rows, ReportChange::Sizes)
        && AddDelta(step, before, after, &CTqbbData::m_colWidths, Layout::Columns, ReportChange::Sizes)
        && AddDelta(step, before, after, &CTqbbData::m_aligns, Layout::Cells, ReportChange::Alignment)
        && AddDelta(step, before, after, &CTqbbData::m_spanStarts, Layout::Cells, ReportChange::Alignment)
        && AddDelta(step, before, after, &CTqbbData::m_spanEnds, Layout::Cells, ReportChange::Alignment)
        && AddDelta(step, before, after, &CTqbbData::m_lineStyles, Layout::Vertices, ReportChange::Lines)
        && AddDelta(step, before, after, &CTqbbData::m_lineColors, Layout::Vertices, ReportChange::Lines)
        && AddDelta(step, before, after, &CTqbbData::m_backColors, Layout::Cells, ReportChange::Lines)
        && AddDelta(step, before, after, &CTqbbData::m_numFormats, Layout::Cells, ReportChange::NumberFormats);
}

// Puts the corners of a rectangle in order, whichever way it was spanned: {5, 2, 1, 4} becomes {1,
// 2, 5, 4}.
CTqbbData::Rect Normalized(const CTqbbData::Rect &r)
{
    return {qMin(r.left, r.right), qMin(r.top, r.bottom), qMax(r.left, r.right), qMax(r.top, r.bottom)};
}

// The cells whose look a selection gives them.
ReportChange SelectedCells(const ReportCursor &cursor)
{
    // The cursor's own cell is included in both modes; the anchor and the extra regions count only
    // in Ranges mode.
    ReportChange cells{{cursor.column, cursor.row, cursor.column, cursor.row}, ReportChange::Selection};
    if (cursor.mode != ReportCursor::Ranges)
        return cells;
    cells.Add({Normalized(cursor.anchor), ReportChange::Selection});
    for (const CTqbbData::Rect &region : cursor.extraRegions)
        cells.Add({Normalized(region), ReportChange::Selection});
    return cells;
}

bool SameSelection(const ReportCursor &a, const ReportCursor &b)
{
    // The cell and caret of the cursor are left out on purpose of this comparison: SetCursor
    // reports them separately as a Cursor change.
    return a.mode == b.mode && a.anchor == b.anchor && a.extraRegions == b.extraRegions && a.charFrom == b.charFrom
        && a.charTo == b.charTo;
}

} // namespace

void CTqbbDoc::LoadImage(const CTqbbData &image)
{
    m_current = image;
    m_current.Variables() = image.Variables();
    // The recorded row and column changes and the undo steps belong to the report held before. Run
    // on the new image, they would meet a grid they were not made for.
    m_rowColChanges.clear();
    undoStack()->clear();
    AnnounceChange({ReportChange::WholeGrid(m_current), ReportChange::Whole});
}

bool CTqbbDoc::ApplyEdit(const CTqbbData &edited)
{
    // Only edits within the same grid are taken: going from 10 to 11 rows is refused here and has
    // to go through ChangeStructure.
    if (edited.nRowNum != m_current.nRowNum || edited.nColNum != m_current.nColNum
        || edited.m_cellTexts.size() != m_current.m_cellTexts.size())
        return false;
    auto step = std::make_unique<CReportEditStep>(*this);
    // Returning here destroys the step before it was pushed, so m_current stays as it was.
    if (!AddFormatDeltas(*step, m_current, edited))
        return false;
    step->AddPiece(ReportCellBlock::Between(m_current, edited));
    Push(std::move(step));
    return true;
}

bool CTqbbDoc::ChangeStructure(const CTqbbData &edited, const RowColChange &change)
{
    if ((change.nCols == 0 && change.nRows == 0) || !edited.HasSoundLayout())
        return false;
    auto step = std::make_unique<CReportEditStep>(*this);
    // The whole new image goes into the step, because added or removed rows and columns change the
    // array lengths, which the deltas of ApplyEdit cannot express.
    step->AddPiece(std::make_unique<ReportImageSnapshot>(edited));
    step->SetStructureChange(change);
    Push(std::move(step));
    return true;
}

void CTqbbDoc::MoveCursor(int column, int row, int caret)
{
    // Cursor moves bypass the undo stack. A move to the present position gives an empty change,
    // and no notice goes out.
    AnnounceChange(ReturnTo(m_nEditState, column, row, caret));
}

void CTqbbDoc::SetEditState(int state)
{
    const CTqbbData &image = m_current;
    AnnounceChange(ReturnTo(state, image.m_nCurCol, image.m_nCurRow, image.m_nCaretChar));
}

void CTqbbDoc::SetCursor(const ReportCursor &cursor)
{
    const ReportCursor before = Cursor();
    if (cursor == before)
        return;
    ReportChange change;
    if (!SameSelection(before, cursor)) {
        // The old selection is included so that its cells lose the selected look while the new
        // ones gain it.
        change = SelectedCells(before);
        change.Add(SelectedCells(cursor));
    }
    change.Add({{before.column, before.row, before.column, before.row}, ReportChange::Cursor});
    change.Add({{cursor.column, cursor.row, cursor.column, cursor.row}, ReportChange::Cursor});
    // Stored before the notice goes out, so that receivers reading the document find the new
    // cursor.
    cursor.StoreIn(m_current);
    AnnounceChange(change);
}

void CTqbbDoc::ChangeSettings(const CTqbbData &edited)
{
    if (m_bReadOnly)
        return;
    CTqbbData &image = m_current;
    ReportChange change{ReportChange::WholeGrid(image), ReportChange::Settings};
    // Compared before the assignment below, which would make the two factors equal and hide the
    // change of sizes.
    if (edited.nScrFact != image.nScrFact)
        change.what |= ReportChange::Sizes;
    image.nScrFact = edited.nScrFact;
    image.sWritePsd = edited.sWritePsd;
    image.sReadPsd = edited.sReadPsd;
    image.m_strScript = edited.m_strScript;
    TakePageSettings(edited);
    setModified(true);
    AnnounceChange(change);
}

void CTqbbDoc::ChangePageSettings(const CTqbbData &edited)
{
    TakePageSettings(edited);
    // A read-only report still takes the page settings for this window, but is not marked as
    // modified.
    if (!m_bReadOnly)
        setModified(true);
    AnnounceChange({ReportChange::WholeGrid(m_current), ReportChange::Settings});
}

// Copies the page settings only; marking the document as modified and sending the notice are left
// to the two callers, whose read-only rules differ.
void CTqbbDoc::TakePageSettings(const CTqbbData &edited)
{
    CTqbbData &image = m_current;
    image.nLpFact = edited.nLpFact;
    image.rectBound = edited.rectBound;
    image.rectStatic = edited.rectStatic;
    image.sizePaper = edited.sizePaper;
    image.bIsRowFirst = edited.bIsRowFirst;
    image.m_colBreaks = edited.m_colBreaks;
    image.m_rowBreaks = edited.m_rowBreaks;
}

bool CTqbbDoc::SetZoom(int percent)
{
    // False means that nothing changed: no modified mark is set and no notice is sent.
    if (percent == m_current.nScrFact)
        return false;
    m_current.nScrFact = percent;
    if (!m_bReadOnly)
        setModified(true);
    AnnounceChange({ReportChange::WholeGrid(m_current), ReportChange::Settings | ReportChange::Sizes});
    return true;
}

void CTqbbDoc::SetVariables(const CReportVarSet &variables)
{
    // Variables are replaced outside the undo stack, so undo does not bring the former set back.
    if (m_bReadOnly)
        return;
    m_current.Variables() = variables;
    setModified(true);
    AnnounceChange({ReportChange::WholeGrid(m_current), ReportChange::Settings});
}

void CTqbbDoc::CloseTypingStep()
{
    // Typing stored from now on carries a new run number, which tells it from earlier typing even
    // in the same cell.
    ++m_nTypingRun;
}

void CTqbbDoc::Push(std::unique_ptr<CReportEditStep> step)
{
    // The stack takes ownership and runs the step during push, which is when an edit reaches the
    // document. An empty step is destroyed here instead.
    if (!step->IsEmpty())
        undoStack()->push(step.release());
}

void CTqbbDoc::AddRowColChange(const RowColChange &change)
{
    const RowColChange undone{change.nStartCol, change.nStartRow, -change.nCols, -change.nRows};
    // Inserting 2 rows at row 5 records +2; taking them out again arrives as -2 at the same place,
    // whose opposite equals the last record, and both vanish. Only the last record is compared,
    // since later ones may have shifted the positions of those before.
    if (!m_rowColChanges.isEmpty() && m_rowColChanges.last() == undone)
        m_rowColChanges.removeLast();
    else
        m_rowColChanges.append(change);
}

// Sets the edit state and the cursor but sends nothing; the returned change must be announced by
// the caller.
ReportChange CTqbbDoc::ReturnTo(int editState, int column, int row, int caret)
{
    ReportChange change;
    if (editState != m_nEditState) {
        m_nEditState = editState;
        change.what |= ReportChange::EditState;
        // The edit state decides which part GetCellShowText returns, so every cell may look
        // different and the region is the whole grid.
        change.region = ReportChange::WholeGrid(m_current);
    }
    CTqbbData &image = m_current;
    if (column != image.m_nCurCol || row != image.m_nCurRow || caret != image.m_nCaretChar) {
        change.Add({{column, row, column, row}, ReportChange::Cursor});
        image.m_nCurCol = column;
        image.m_nCurRow = row;
        image.m_nCaretChar = caret;
    }
    return change;
}

void CTqbbDoc::AnnounceChange(const ReportChange &change)
{
    // The notices of the methods above all pass through here, so they need not check for an empty
    // change themselves.
    if (!change.IsEmpty())
        Q_EMIT reportChanged(change);
}
