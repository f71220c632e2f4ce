/*
 * Sets column widths and row heights and inserts or deletes whole rows and columns of a CTqbbData
 * image. The grids are flat row-major lists: the cell lists hold one entry per column in each row,
 * while m_lineStyles and m_lineColors are one entry wider and one row longer. An insertion or
 * deletion first checks its arguments and HasSoundLayout, then edits the lists, then moves the
 * page breaks and the fixed printing bands. The old counts stay in locals because the helpers need
 * the width a list still has. MakeBlankSheet builds on the two insertions, and deletion also
 * remaps the cursor.
 */
#include "ReportRowsColumns.h"

#include "ReportColors.h"
#include "ReportGeometry.h"
#include "ReportSelection.h"


namespace {

using Pair = CTqbbData::Pair;
using Rect = CTqbbData::Rect;

// IsBlankSheetLine compares with the first half only, so the two halves of this pair, and of
// kNewLineColor, have to stay equal for both to pass as a blank sheet's line.
const Pair kNewLineStyle{1, 1};
const Pair kNewLineColor{TqRgb(192, 192, 192), TqRgb(192, 192, 192)};
const Pair kNewNumberFormat{2, 2};
const Pair kNoPair{0, 0};

// The zoom counts in percent: at 100 the divisor is kScreenPixelsPerUnit itself, at 200 it doubles
// and the same drag yields half the size. The zoom must not be 0.
int UnitsFromPixels(int pixels, int zoom)
{
    return int(pixels / (zoom * ReportGeometry::kScreenPixelsPerUnit * 0.01));
}

template <typename T>
void InsertCopies(QList<T> &list, qsizetype at, qsizetype count, const T &value)
{
    list.insert(at, count, value);
}

// `count` copies of row `row` of a row-major array `width` wide inserted
// after that row; `count` rows of `fallback` at the top without a row.
template <typename T>
void CopyRowAfter(QList<T> &list, int width, int row, int count, const T &fallback)
{
    // For row -1 this is 0, the very top. With width 3, row 1 and count 2 it is 6: elements 3 to 5
    // are copied twice and go in before element 6.
    const qsizetype at = qsizetype(row + 1) * width;
    QList<T> copies;
    for (int k = 0; k < count; ++k)
        copies += row < 0 ? QList<T>(width, fallback) : list.mid(qsizetype(row) * width, width);
    list = list.first(at) + copies + list.sliced(at);
}

// In every row of a row-major array `width` wide, `count` copies of the
// element of column `column` inserted after it; `count` elements
// `fallback` at the start without a column.
template <typename T>
void CopyColumnAfter(QList<T> &list, int rows, int width, int column, int count, const T &fallback)
{
    QList<T> out;
    out.reserve(list.size() + qsizetype(rows) * count);
    // With column 1 and count 2, a row a b c becomes a b b b c.
    for (int r = 0; r < rows; ++r) {
        const qsizetype base = qsizetype(r) * width;
        if (column < 0)
            out.append(QList<T>(count, fallback));
        for (int c = 0; c < width; ++c) {
            out.append(list.at(base + c));
            if (c == column)
                out.append(QList<T>(count, list.at(base + c)));
        }
    }
    list = out;
}

// In every row of a row-major array `width` wide, `count` elements
// `value` inserted before column `at` (at the end for `width`).
template <typename T>
void InsertInRows(QList<T> &list, int rows, int width, int at, int count, const T &value)
{
    QList<T> out;
    out.reserve(list.size() + qsizetype(rows) * count);
    for (int r = 0; r < rows; ++r) {
        const qsizetype base = qsizetype(r) * width;
        out.append(list.mid(base, at));
        out.append(QList<T>(count, value));
        // With `at` equal to `width` this piece is empty and the new values end the row.
        out.append(list.mid(base + at, width - at));
    }
    list = out;
}

// Removes columns [from, from + count) from every row of a row-major array.
template <typename T>
void RemoveInRows(QList<T> &list, int rows, int width, int from, int count)
{
    QList<T> out;
    out.reserve(list.size() - qsizetype(rows) * count);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < width; ++c) {
            if (c < from || c >= from + count)
                out.append(list.at(qsizetype(r) * width + c));
        }
    }
    list = out;
}

// Page-break marks after `count` rows (columns) were inserted at `start`
// (count > 0) or removed from it (count < 0).
void MoveMarks(QList<qint32> &marks, int start, int count)
{
    // Take marks 3, 4, 5 and 6 and start 4. A count of 2 gives 3, 6, 7 and 8, as row 4 itself
    // moves down; a count of -2 gives 3 and 4, since marks 4 and 5 vanish with their rows and 6
    // moves up.
    QList<qint32> moved;
    for (qint32 mark : marks) {
        if (mark < start)
            moved.append(mark);
        else if (count > 0)
            moved.append(mark + count);
        else if (mark >= start - count)
            moved.append(mark + count);
    }
    marks = moved;
}

// The fixed bands of printing (`first` before the body, `last` after it)
// after rows (columns) were inserted inside one of them, or deleted.
void MoveFixedBands(qint32 &first, qint32 &last, int total, int start, int count)
{
    // With 10 rows and a last band of 2 (rows 8 and 9), an insertion at 9 makes that band 3, while
    // one at 8 lands before it and one at 10 after it, so both leave it at 2. The first band grows
    // for a start below its size, 0 included.
    if (count > 0) {
        if (start < first)
            first += count;
        else if (start > total - last && start < total)
            last += count;
        return;
    }
    // The count is negative here, so this is the end of the removed stretch. With 10 rows and
    // bands of 2 and 2, removing rows 1 to 3 takes one row from the first band and none from the
    // last.
    const int end = start - count;
    const auto overlap = [&](int from, int to) { return qMax(0, qMin(end, to) - qMax(start, from)); };
    // `total` is the count before the removal, which puts the last band in the same old numbering
    // as `start` and `end`.
    const int lastFrom = total - last;
    const int inFirst = overlap(0, first);
    const int inLast = overlap(lastFrom, total);
    first -= inFirst;
    last -= inLast;
}

// A merged range's extents along one axis after `count` rows (columns)
// were removed from `start`; false when fewer than two remain merged.
bool ShrinkSpan(qint32 &first, qint32 &last, int start, int count)
{
    // Both ends of the range are inclusive. Removing rows 4 to 6 from a range 2 to 5 leaves 2 to
    // 3, still merged; removing row 4 from a range 3 to 4 leaves 3 to 3, and the result is false.
    // A first end inside the gap becomes `start`, where the next surviving row lands; a last end
    // there becomes the row before the gap.
    const int end = start + count;
    if (first >= end)
        first -= count;
    else if (first >= start)
        first = start;
    if (last >= end)
        last -= count;
    else if (last >= start)
        last = start - 1;
    return first < last;
}

// A position after the removal of [start, start + count), within `total`.
int MovePosition(int value, int start, int count, int total)
{
    // `total` is the count after the removal. When rows 7 to 9 of 10 go, a value of 8 first
    // becomes 7, which no longer exists, and the bound below brings it to 6.
    if (value > start && value < start + count)
        value = start;
    else if (value >= start + count)
        value -= count;
    return qBound(0, value, qMax(0, total - 1));
}

} // namespace

void ReportRowsColumns::SetColumnWidth(CTqbbData &image, int column, int pixels)
{
    if (column < 0)
        return;
    while (image.m_colWidths.size() <= column)
        image.m_colWidths.append(0);
    image.m_colWidths[column] = UnitsFromPixels(pixels, image.nScrFact);
}

void ReportRowsColumns::SetRowHeight(CTqbbData &image, int row, int pixels)
{
    if (row < 0)
        return;
    while (image.m_rowHeights.size() <= row)
        image.m_rowHeights.append(0);
    image.m_rowHeights[row] = UnitsFromPixels(pixels, image.nScrFact);
}

void ReportRowsColumns::SetSizeForSelection(CTqbbData &image, const ReportCursor &cursor, int column, int row,
                                            int pixels)
{
    // With a heading index of -1, IsInSelection demands that the anchor span whole columns or
    // rows. Dragging the border of column 2 while only some of its cells are selected therefore
    // changes nothing here.
    if (cursor.mode != ReportCursor::Ranges || !cursor.extraRegions.isEmpty()
        || !ReportSelection::IsInSelection(cursor, column, row, image.nColNum, image.nRowNum))
        return;
    const Rect range = ReportSelection::Normalized(cursor.anchor);
    if (column < 0) {
        for (int r = range.top; r <= range.bottom; ++r)
            SetRowHeight(image, r, pixels);
    } else {
        for (int c = range.left; c <= range.right; ++c)
            SetColumnWidth(image, c, pixels);
    }
}

ReportRowsColumns::SizeRange ReportRowsColumns::GetSizeRange(const CTqbbData &image, const ReportCursor &cursor)
{
    SizeRange size;
    size.range = cursor.mode == ReportCursor::Ranges ? ReportSelection::Normalized(cursor.anchor)
                                                     : Rect{cursor.column, cursor.row, cursor.column, cursor.row};
    const Rect &r = size.range;
    // value() yields 0 past the end of a list, so a size list shorter than the grid reads as
    // zeros.
    size.width = image.m_colWidths.value(r.left);
    size.height = image.m_rowHeights.value(r.top);
    for (int c = r.left; c <= r.right; ++c)
        size.uniformWidth = size.uniformWidth && image.m_colWidths.value(c) == size.width;
    for (int row = r.top; row <= r.bottom; ++row)
        size.uniformHeight = size.uniformHeight && image.m_rowHeights.value(row) == size.height;
    return size;
}

void ReportRowsColumns::SetSizes(CTqbbData &image, const Rect &range, int width, int height, bool setWidth,
                                 bool setHeight)
{
    const Rect r = ReportSelection::Normalized(range);
    // A negative start is cut to 0, and a range that ends below 0 touches nothing, as neither the
    // growth nor the loop runs then. The same holds for the columns below.
    if (setHeight) {
        while (image.m_rowHeights.size() <= r.bottom)
            image.m_rowHeights.append(0);
        for (int row = qMax(0, r.top); row <= r.bottom; ++row)
            image.m_rowHeights[row] = height;
    }
    if (setWidth) {
        while (image.m_colWidths.size() <= r.right)
            image.m_colWidths.append(0);
        for (int c = qMax(0, r.left); c <= r.right; ++c)
            image.m_colWidths[c] = width;
    }
}

bool ReportRowsColumns::MakeBlankSheet(CTqbbData &image)
{
    if (image.nRowNum != 0 || image.nColNum != 0)
        return false;
    const int width = image.sizePaper.width() - image.rectBound.left - image.rectBound.right;
    const int height = image.sizePaper.height() - image.rectBound.top - image.rectBound.bottom;
    // A usable area of 1900 by 2700 gives 2700 / 70 = 38 rows and 1900 / 300 = 6 columns. The rows
    // go in while there are no columns, so the cell lists gain nothing until InsertColumns runs.
    // If InsertRows refuses the layout, the columns are not tried and the image stays as it was.
    return InsertRows(image, 0, qMax(1, height / kNewRowHeight))
           && InsertColumns(image, 0, qMax(1, width / kNewColumnWidth));
}

bool ReportRowsColumns::IsBlankSheetLine(qint32 style, qint32 colour)
{
    return style == 0 || (style == kNewLineStyle.first && colour == kNewLineColor.first);
}

bool ReportRowsColumns::InsertRows(CTqbbData &image, int start, int count)
{
    if (count < 1 || !image.HasSoundLayout())
        return false;
    const int rows = image.nRowNum;
    const int columns = image.nColNum;
    const int s = start < 0 || start > rows ? rows : start;
    // `t` is the template row, -1 when there is none. With 5 rows, start 2 gives s = 2 and t = 2,
    // while start 5 or -1 gives s = 5 and t = 4. Copies placed after row t equal that row, so the
    // result is the same as placing them before s.
    const int t = rows == 0 ? -1 : (s < rows ? s : rows - 1);
    // Ranges merged down over the template row (or below it) grow or move.
    for (qsizetype i = 0; i < image.m_aligns.size(); ++i) {
        if (image.m_aligns.at(i).second <= 3)
            continue;
        // The spans move before the rows are copied, so that the copies carry the new numbers. For
        // a range of rows 2 to 4 and one new row, t = 1 gives 3 to 5, t = 2, 3 or 4 gives 2 to 5,
        // and t = 5 leaves it alone.
        if (t < image.m_spanStarts.at(i).second)
            image.m_spanStarts[i].second += count;
        if (image.m_spanEnds.at(i).second >= t)
            image.m_spanEnds[i].second += count;
    }
    image.nRowNum += count;
    InsertCopies(image.m_rowHeights, s, count, t < 0 ? kNewRowHeight : image.m_rowHeights.at(t));
    // The line lists are one entry wider than the cell lists. Copying after row t also keeps their
    // extra last row at the bottom when rows are appended.
    CopyRowAfter(image.m_lineStyles, columns + 1, t, count, kNewLineStyle);
    CopyRowAfter(image.m_lineColors, columns + 1, t, count, kNewLineColor);
    CopyRowAfter(image.m_backColors, columns, t, count, qint32(ReportColors::kWindow));
    CopyRowAfter(image.m_aligns, columns, t, count, kNoPair);
    CopyRowAfter(image.m_spanStarts, columns, t, count, kNoPair);
    CopyRowAfter(image.m_spanEnds, columns, t, count, kNoPair);
    // Formats and texts are not copied from the template, so here the exact place matters: they go
    // in at s, and what row s held moves down to s + count.
    InsertCopies(image.m_numFormats, qsizetype(s) * columns, qsizetype(count) * columns, kNewNumberFormat);
    image.m_cellTexts.EditAll([&](QStringList &texts) {
        InsertCopies(texts, qsizetype(s) * columns, qsizetype(count) * columns, QString());
    });
    MoveMarks(image.m_rowBreaks, s, count);
    // `rows` is still the count from before the insertion, which MoveFixedBands needs to find the
    // last band.
    MoveFixedBands(image.rectStatic.top, image.rectStatic.bottom, rows, s, count);
    return true;
}

bool ReportRowsColumns::InsertColumns(CTqbbData &image, int start, int count)
{
    if (count < 1 || !image.HasSoundLayout())
        return false;
    const int rows = image.nRowNum;
    const int columns = image.nColNum;
    const int s = start < 0 || start > columns ? columns : start;
    const int t = columns == 0 ? -1 : (s < columns ? s : columns - 1);
    // As in InsertRows, the spans have to move before the copying; the column numbers are the
    // `first` halves of the pairs.
    for (qsizetype i = 0; i < image.m_aligns.size(); ++i) {
        if (image.m_aligns.at(i).first <= 3)
            continue;
        if (t < image.m_spanStarts.at(i).first)
            image.m_spanStarts[i].first += count;
        if (image.m_spanEnds.at(i).first >= t)
            image.m_spanEnds[i].first += count;
    }
    // The grid helpers below get the old `columns`, since each list still has that width although
    // nColNum has grown. A column is not contiguous in a row-major list, so they rebuild the list
    // row by row.
    image.nColNum += count;
    InsertCopies(image.m_colWidths, s, count, t < 0 ? kNewColumnWidth : image.m_colWidths.at(t));
    CopyColumnAfter(image.m_lineStyles, rows + 1, columns + 1, t, count, kNewLineStyle);
    CopyColumnAfter(image.m_lineColors, rows + 1, columns + 1, t, count, kNewLineColor);
    CopyColumnAfter(image.m_backColors, rows, columns, t, count, qint32(ReportColors::kWindow));
    CopyColumnAfter(image.m_aligns, rows, columns, t, count, kNoPair);
    CopyColumnAfter(image.m_spanStarts, rows, columns, t, count, kNoPair);
    CopyColumnAfter(image.m_spanEnds, rows, columns, t, count, kNoPair);
    InsertInRows(image.m_numFormats, rows, columns, s, count, kNewNumberFormat);
    image.m_cellTexts.EditAll([&](QStringList &texts) { InsertInRows(texts, rows, columns, s, count, QString()); });
    MoveMarks(image.m_colBreaks, s, count);
    MoveFixedBands(image.rectStatic.left, image.rectStatic.right, columns, s, count);
    return true;
}

bool ReportRowsColumns::DeleteRowsColumns(CTqbbData &image, ReportCursor &cursor, int startColumn, int startRow,
                                          int columns, int rows)
{
    const int sc = startColumn;
    const int sr = startRow;
    const int oldRows = image.nRowNum;
    const int oldColumns = image.nColNum;
    // Nothing is touched until this test has passed, the cursor included. An empty report is
    // refused too, as 0 rows are not fewer than 0. On an axis with nothing to delete the start may
    // equal the grid's count, provided the other start lies inside.
    if (columns < 0 || rows < 0 || (columns == 0 && rows == 0) || sc < 0 || sr < 0
        || (sc >= oldColumns && sr >= oldRows) || sc + columns > oldColumns || sr + rows > oldRows
        || rows >= oldRows || columns >= oldColumns || !image.HasSoundLayout())
        return false;
    if (rows > 0) {
        const auto removeRows = [&](auto &list, int width) {
            list.remove(qsizetype(sr) * width, qsizetype(rows) * width);
        };
        image.m_cellTexts.EditAll([&](QStringList &texts) { removeRows(texts, oldColumns); });
        removeRows(image.m_aligns, oldColumns);
        removeRows(image.m_spanStarts, oldColumns);
        removeRows(image.m_spanEnds, oldColumns);
        removeRows(image.m_backColors, oldColumns);
        removeRows(image.m_numFormats, oldColumns);
        // The line lists have one more row, numbered oldRows, and it survives every deletion
        // because sr + rows is at most oldRows.
        removeRows(image.m_lineStyles, oldColumns + 1);
        removeRows(image.m_lineColors, oldColumns + 1);
        image.m_rowHeights.remove(sr, rows);
    }
    // The rows are already gone when columns are removed, so that step walks newRows rows, each
    // still oldColumns wide (one more of both for the lines).
    const int newRows = oldRows - rows;
    if (columns > 0) {
        image.m_cellTexts.EditAll(
            [&](QStringList &texts) { RemoveInRows(texts, newRows, oldColumns, sc, columns); });
        RemoveInRows(image.m_aligns, newRows, oldColumns, sc, columns);
        RemoveInRows(image.m_spanStarts, newRows, oldColumns, sc, columns);
        RemoveInRows(image.m_spanEnds, newRows, oldColumns, sc, columns);
        RemoveInRows(image.m_backColors, newRows, oldColumns, sc, columns);
        RemoveInRows(image.m_numFormats, newRows, oldColumns, sc, columns);
        RemoveInRows(image.m_lineStyles, newRows + 1, oldColumns + 1, sc, columns);
        RemoveInRows(image.m_lineColors, newRows + 1, oldColumns + 1, sc, columns);
        image.m_colWidths.remove(sc, columns);
    }
    image.nRowNum = newRows;
    image.nColNum = oldColumns - columns;
    // The spans of the surviving cells still hold old row and column numbers, which match sc and
    // sr as ShrinkSpan needs. On an axis with a count of 0 it leaves the span as it is.
    for (qsizetype i = 0; i < image.m_aligns.size(); ++i) {
        Pair &align = image.m_aligns[i];
        Pair &first = image.m_spanStarts[i];
        Pair &last = image.m_spanEnds[i];
        if (align.first > 3 && !ShrinkSpan(first.first, last.first, sc, columns)) {
            // The remainder drops the merge mark and keeps the value from 0 to 3 under it: 6
            // becomes 2. Each axis is settled alone, so a block may stop being merged across and
            // stay merged down.
            align.first %= 4;
            first.first = last.first = 0;
        }
        if (align.second > 3 && !ShrinkSpan(first.second, last.second, sr, rows)) {
            align.second %= 4;
            first.second = last.second = 0;
        }
    }
    if (rows > 0) {
        MoveMarks(image.m_rowBreaks, sr, -rows);
        MoveFixedBands(image.rectStatic.top, image.rectStatic.bottom, oldRows, sr, -rows);
    }
    if (columns > 0) {
        MoveMarks(image.m_colBreaks, sc, -columns);
        MoveFixedBands(image.rectStatic.left, image.rectStatic.right, oldColumns, sc, -columns);
    }
    // nColNum and nRowNum already hold the new counts here, as the bound in MovePosition requires.
    const auto column = [&](int c) { return MovePosition(c, sc, columns, image.nColNum); };
    const auto row = [&](int r) { return MovePosition(r, sr, rows, image.nRowNum); };
    cursor.column = column(cursor.column);
    cursor.row = row(cursor.row);
    cursor.anchor = {column(cursor.anchor.left), row(cursor.anchor.top), column(cursor.anchor.right),
                     row(cursor.anchor.bottom)};
    cursor.extraRegions.clear();
    cursor.mode = ReportCursor::Cell;
    cursor.caret = 0;
    cursor.firstVisible = 0;
    cursor.charFrom = cursor.charTo = 0;
    return true;
}
