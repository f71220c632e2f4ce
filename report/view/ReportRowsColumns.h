// The shape of a report: column widths and row heights (from a dragged
// border in pixels, or in tenths of a millimetre over a range), and whole
// rows and columns inserted or deleted with every per-cell and per-vertex
// array in step. Inserted rows (columns) copy the attributes, lines and
// size of a template: the row at the insertion point, the last row when
// appending, defaults in an empty report (height 70, width 300, thin
// silver lines, window-coloured cells); their texts are empty and their
// numeric format (2, 2). Merged ranges grow or shrink with the rows and
// columns they span; page-break marks and the fixed rows and columns of
// printing follow the rows and columns they name.
//
// Plain functions over an image (and the cursor that deletion moves);
// the view's commands make them one undo step each. Thread-safe.
#pragma once

#include "report/model/CTqbbData.h"
#include "report/model/ReportCursor.h"

class ReportRowsColumns
{
public:
    static constexpr int kNewRowHeight = 70;
    static constexpr int kNewColumnWidth = 300;

    // A size dragged on the screen at the report's zoom, in pixels, as
    // tenths of a millimetre (truncated); the array grows with zeros to
    // reach the column (row).
    static void SetColumnWidth(CTqbbData &image, int column, int pixels);
    static void SetRowHeight(CTqbbData &image, int row, int pixels);
    // The dragged size given to every row (column -1) or column (row -1)
    // of a range selection without extra regions whose heading holds the
    // dragged one; nothing otherwise.
    static void SetSizeForSelection(CTqbbData &image, const ReportCursor &cursor, int column, int row, int pixels);

    // The range the size dialog edits: the anchor range, or the current
    // cell; the size of its first column and row, and whether every
    // column (row) of it has that size.
    struct SizeRange
    {
        CTqbbData::Rect range;
        int width = 0;
        int height = 0;
        bool uniformWidth = true;
        bool uniformHeight = true;
    };
    static SizeRange GetSizeRange(const CTqbbData &image, const ReportCursor &cursor);
    // Sizes in tenths of a millimetre over a range (either order).
    static void SetSizes(CTqbbData &image, const CTqbbData::Rect &range, int width, int height, bool setWidth,
                         bool setHeight);

    // Gives a report without rows or columns the blank sheet a new report
    // opens on: as many rows and columns of the new sizes as fill its page
    // within the margins (at least one of each), made as inserting them
    // would make them. False, with nothing changed, for a report that has
    // rows or columns.
    static bool MakeBlankSheet(CTqbbData &image);
    // Whether a cell side with this line style and colour shows no more
    // than a blank sheet's grid: no line, or the thin silver one.
    static bool IsBlankSheetLine(qint32 style, qint32 colour);
    // `count` rows (columns) before row (column) `start`; a start outside
    // the grid appends. False, with nothing changed, for a count below 1
    // or an image whose arrays do not fit its grid.
    static bool InsertRows(CTqbbData &image, int start, int count);
    static bool InsertColumns(CTqbbData &image, int start, int count);
    // Deletes `columns` columns from `startColumn` and `rows` rows from
    // `startRow`, and moves the cursor off them (back to one cell). False,
    // with nothing changed, for counts or starts outside the report, or
    // when no row or no column would be left.
    static bool DeleteRowsColumns(CTqbbData &image, ReportCursor &cursor, int startColumn, int startRow, int columns,
                                  int rows);
};
