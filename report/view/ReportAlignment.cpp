/*
 * Reads and sets cell alignment in a report image, including the ranges merged by it. Three
 * parallel per-cell arrays work together: the codes, and the first and last column and row of the
 * merged range a cell belongs to. Apply grows the arrays, takes apart the merged ranges that the
 * selection touches, then writes the new codes and bounds. That order matters, since taking a
 * range apart sets its codes and bounds to zero.
 */
#include "ReportAlignment.h"

#include "ReportSelection.h"

namespace {

using Pair = CTqbbData::Pair;
using Rect = CTqbbData::Rect;

// A cell inside the grid still fails when the alignment array is too short to hold it, so callers
// may index the array after this test.
bool InGrid(const CTqbbData &image, int column, int row)
{
    return column >= 0 && row >= 0 && column < image.nColNum && row < image.nRowNum
        && image.CellIndex(row, column) < image.m_aligns.size();
}

// The per-cell arrays reach every cell of the grid.
void GrowCells(CTqbbData &image)
{
    // The product is formed as qsizetype, since two large int counts could overflow int. Arrays
    // that are already long enough are left alone; nothing is cut off.
    const qsizetype cells = qsizetype(image.nRowNum) * image.nColNum;
    for (QList<Pair> *list : {&image.m_aligns, &image.m_spanStarts, &image.m_spanEnds}) {
        while (list->size() < cells)
            list->append({0, 0});
    }
}

} // namespace

ReportAlignment::Format ReportAlignment::GetCurrentCellFormat(const CTqbbData &image, const ReportCursor &given)
{
    Format format;
    if (image.nRowNum <= 0 || image.nColNum <= 0)
        return format;
    ReportCursor cursor = given;
    if (cursor.mode != ReportCursor::Ranges) {
        // Indexing with value() yields {0, 0} for a cell beyond the array, so a short array reads
        // as plain alignment.
        format.align = image.m_aligns.value(image.CellIndex(cursor.row, cursor.column));
        // A lone cell with code 6 belongs to a merged range, and 6 < 4 is false, so it is reported
        // as not uniform; code 2 is uniform.
        format.uniformHorizontal = format.align.first < kFirstMergeCode;
        format.uniformVertical = format.align.second < kMergeRows;
        return format;
    }
    format.severalRegions = !cursor.extraRegions.isEmpty();
    // The caller's cursor is const, so the copy is brought inside the grid before its anchor is
    // used as an index.
    ReportSelection::Clamp(cursor, image.nColNum, image.nRowNum);
    format.align = image.m_aligns.value(image.CellIndex(cursor.anchor.top, cursor.anchor.left));
    ReportSelection::Walk(cursor, cursor.anchor, [&](int column, int row) {
        // The callback cannot end the walk, so once both answers are false the remaining cells are
        // passed over without a lookup.
        if (!format.uniformHorizontal && !format.uniformVertical)
            return;
        const Pair align = image.m_aligns.value(image.CellIndex(row, column));
        format.uniformHorizontal = format.uniformHorizontal && align.first == format.align.first;
        format.uniformVertical = format.uniformVertical && align.second == format.align.second;
    });
    return format;
}

bool ReportAlignment::Apply(CTqbbData &image, const ReportCursor &cursor, int horizontal, int vertical,
                            bool setHorizontal, bool setVertical)
{
    if (image.nRowNum <= 0 || image.nColNum <= 0)
        return false;
    GrowCells(image);
    if (cursor.mode == ReportCursor::Ranges) {
        // Only a code whose flag is set counts here, so a merge code in the direction not being
        // set does not cause a refusal.
        const bool merges = (setHorizontal && horizontal >= kFirstMergeCode) || (setVertical && vertical >= kMergeRows);
        if (!cursor.extraRegions.isEmpty() && merges)
            return false;
        QList<Rect> regions = cursor.extraRegions;
        regions.append(ReportSelection::Normalized(cursor.anchor));
        for (const Rect &region : regions) {
            // Clearing comes first: run after SetRangeAlignment, it would find the new merge codes
            // and erase them.
            ClearSpans(image, region, setHorizontal, setVertical);
            SetRangeAlignment(image, horizontal, vertical, region, setHorizontal, setVertical);
        }
        return true;
    }
    if (!InGrid(image, cursor.column, cursor.row))
        return false;
    const Pair old = image.m_aligns.at(image.CellIndex(cursor.row, cursor.column));
    // The remainder turns a merge code into its plain form: horizontal 6 becomes 2 and vertical 4
    // becomes 0. A direction whose flag is off keeps its old code.
    const Pair now{setHorizontal ? horizontal % 4 : old.first, setVertical ? vertical % 4 : old.second};
    if (now == old)
        return false;
    // If this cell was part of a merged range, the whole range loses its codes, and then this cell
    // alone receives the new pair.
    ClearCellSpan(image, cursor.column, cursor.row, setHorizontal, setVertical);
    image.m_aligns[image.CellIndex(cursor.row, cursor.column)] = now;
    return true;
}

void ReportAlignment::ClearSpans(CTqbbData &image, const Rect &range, bool horizontal, bool vertical)
{
    for (int r = range.top; r <= range.bottom; ++r) {
        for (int c = range.left; c <= range.right; ++c) {
            if (!InGrid(image, c, r))
                continue;
            const Pair align = image.m_aligns.at(image.CellIndex(r, c));
            // Clearing one cell resets its whole range, even outside the given rectangle, so the
            // range's other cells read 0 when the loop reaches them and are skipped.
            if ((horizontal && align.first >= kFirstMergeCode) || (vertical && align.second >= kMergeRows))
                ClearCellSpan(image, c, r, horizontal, vertical);
        }
    }
}

// A range merged over rows alone is taken apart too, not only one merged
// over columns: otherwise its other cells would still claim the cell.
void ReportAlignment::ClearCellSpan(CTqbbData &image, int column, int row, bool horizontal, bool vertical)
{
    if (!InGrid(image, column, row))
        return;
    const int index = image.CellIndex(row, column);
    const Pair align = image.m_aligns.at(index);
    const bool acrossColumns = horizontal && align.first >= kFirstMergeCode;
    const bool acrossRows = vertical && align.second == kMergeRows;
    if (!acrossColumns && !acrossRows)
        return;
    // The bounds are copied before the loop, which overwrites them in this cell as well as in the
    // others.
    const Pair first = image.m_spanStarts.at(index);
    const Pair last = image.m_spanEnds.at(index);
    const bool mergedColumns = align.first >= kFirstMergeCode;
    const bool mergedRows = align.second == kMergeRows;
    // A direction that is not merged stores 0 as its bounds, so the cell's own column or row is
    // used instead. A cell in row 4 merged over columns 1 to 3 gives columns 1 to 3 of row 4, not
    // of row 0.
    const Rect range{mergedColumns ? first.first : column, mergedRows ? first.second : row,
                     mergedColumns ? last.first : column, mergedRows ? last.second : row};
    for (int r = range.top; r <= range.bottom; ++r) {
        for (int c = range.left; c <= range.right; ++c) {
            if (!InGrid(image, c, r))
                continue;
            const int cell = image.CellIndex(r, c);
            // In a range merged both ways, clearing one direction visits all its cells but leaves
            // the other direction's codes and bounds standing.
            if (horizontal) {
                image.m_aligns[cell].first = 0;
                image.m_spanStarts[cell].first = image.m_spanEnds[cell].first = 0;
            }
            if (vertical) {
                image.m_aligns[cell].second = 0;
                image.m_spanStarts[cell].second = image.m_spanEnds[cell].second = 0;
            }
        }
    }
}

void ReportAlignment::SetRangeAlignment(CTqbbData &image, int horizontal, int vertical, const Rect &range,
                                        bool setHorizontal, bool setVertical)
{
    // This function can be called without Apply, so it makes sure of the array sizes itself;
    // otherwise cells past the end would be skipped.
    GrowCells(image);
    for (int r = range.top; r <= range.bottom; ++r) {
        for (int c = range.left; c <= range.right; ++c) {
            if (!InGrid(image, c, r))
                continue;
            const int cell = image.CellIndex(r, c);
            if (setHorizontal) {
                const bool merge = horizontal >= kFirstMergeCode;
                image.m_aligns[cell].first = horizontal;
                // Code 6 over columns 1 to 3 stores 1 and 3 in each cell; plain code 2 stores 0
                // and 0, which drops any earlier bounds.
                image.m_spanStarts[cell].first = merge ? range.left : 0;
                image.m_spanEnds[cell].first = merge ? range.right : 0;
            }
            if (setVertical) {
                const bool merge = vertical == kMergeRows;
                image.m_aligns[cell].second = vertical;
                image.m_spanStarts[cell].second = merge ? range.top : 0;
                image.m_spanEnds[cell].second = merge ? range.bottom : 0;
            }
        }
    }
}
