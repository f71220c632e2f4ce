/*
 * Tells which cells and headings a ReportCursor selects, and changes that selection. The rectangle
 * in progress is the anchor, whose corners may lie in either order; Extend stores finished ones in
 * extraRegions, already normalised. The tests and Walk cover both, and Normalized orders the
 * corners they compare or loop over.
 */
#include "ReportSelection.h"

namespace ReportSelection {

Rect Normalized(const Rect &rect)
{
    return {qMin(rect.left, rect.right), qMin(rect.top, rect.bottom), qMax(rect.left, rect.right),
            qMax(rect.top, rect.bottom)};
}

bool RectContainsCell(const Rect &rect, int column, int row, int columns, int rows)
{
    const Rect r = Normalized(rect);
    // In a grid of 4 columns and 10 rows, the heading of column 2 is held only by a rectangle that
    // covers rows 0 to 9 and column 2.
    const bool allRows = r.top == 0 && r.bottom == rows - 1;
    const bool allColumns = r.left == 0 && r.right == columns - 1;
    if (column < 0 && row < 0)
        return allRows && allColumns;
    if (row < 0)
        return allRows && column >= r.left && column <= r.right;
    if (column < 0)
        return allColumns && row >= r.top && row <= r.bottom;
    return column >= r.left && column <= r.right && row >= r.top && row <= r.bottom;
}

bool IsInSelection(const ReportCursor &cursor, int column, int row, int columns, int rows)
{
    if (cursor.mode != ReportCursor::Ranges)
        return false;
    for (const Rect &region : cursor.extraRegions) {
        if (RectContainsCell(region, column, row, columns, rows))
            return true;
    }
    return RectContainsCell(cursor.anchor, column, row, columns, rows);
}

void Clamp(ReportCursor &cursor, int columns, int rows)
{
    Rect &a = cursor.anchor;
    // For an empty grid the upper bound stays at 0, so the coordinate becomes 0.
    a.left = qBound(0, a.left, qMax(0, columns - 1));
    a.right = qBound(0, a.right, qMax(0, columns - 1));
    a.top = qBound(0, a.top, qMax(0, rows - 1));
    a.bottom = qBound(0, a.bottom, qMax(0, rows - 1));
}

bool Extend(ReportCursor &cursor, int column, int row, bool shift, bool ctrl)
{
    if (!shift && !ctrl) {
        const bool had = !cursor.extraRegions.isEmpty();
        cursor.extraRegions.clear();
        return had;
    }
    if (ctrl && !shift) {
        cursor.mode = ReportCursor::Ranges;
        // The anchor has to be saved before its left and top are overwritten; its right and bottom
        // keep their old values here.
        cursor.extraRegions.append(Normalized(cursor.anchor));
        cursor.anchor.left = column;
        cursor.anchor.top = row;
    }
    return false;
}

void Collapse(ReportCursor &cursor)
{
    cursor.charFrom = cursor.caret;
    cursor.charTo = cursor.caret;
    cursor.anchor = {cursor.column, cursor.row, cursor.column, cursor.row};
    cursor.mode = ReportCursor::Cell;
}

void Walk(const ReportCursor &cursor, const Rect &base, const std::function<void(int column, int row)> &visit)
{
    // Stored regions are walked as they are, so they must be normalised, and the cursor's mode is
    // not consulted.
    QList<Rect> regions = cursor.extraRegions;
    regions.append(Normalized(base));
    for (const Rect &region : regions) {
        for (int r = region.top; r <= region.bottom; ++r) {
            for (int c = region.left; c <= region.right; ++c)
                visit(c, r);
        }
    }
}

} // namespace ReportSelection
