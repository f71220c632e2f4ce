// How a report is cut into printed pages by its page settings: the fixed
// reference rows and columns (rectStatic: left columns, top rows, right
// columns, bottom rows) repeat on every page around the page's own block
// of body cells; the body cells are cut into pages across and down by the
// room the page leaves (sheet less margins, at the print scale, less the
// fixed rows and columns) and at the forced breaks.
//
// Along each direction a page holds cells as long as their accumulated size
// fits the room, a page filled exactly included: a page ends after a cell
// when the next one would go past the room, or at a break mark, which
// makes the marked cell the last one of its page. Printing by
// rows (columns) counts every body row (column) with all the fixed ones
// beside it, each printed as a strip of its own, and ignores the marks of
// that direction. A cell larger than the room takes a page of its own.
//
// A plain value over a copy of the sizes it needs.
#pragma once

#include "CTqbbData.h"

#include <QList>
#include <QSize>

class ReportPagination
{
public:
    // Cells [firstColumn, endColumn) x [firstRow, endRow).
    struct Range
    {
        int firstColumn = 0;
        int firstRow = 0;
        int endColumn = 0;
        int endRow = 0;
        bool operator==(const Range &) const = default;
    };

    ReportPagination(const CTqbbData &image, bool printByRows, bool printByColumns);

    // Column widths over [first column, end column) and row heights over
    // [first row, end row), in 0.1 mm.
    QSize SumSizes(int firstColumn, int firstRow, int endColumn, int endRow) const;
    // The cells that are not fixed; false when there are none.
    bool BodyRange(Range &range) const;
    // The room for body cells on one page at `scale` percent, 0.1 mm;
    // false when there is none or no body.
    bool PageBodySize(int scale, QSize &room) const;
    // Pages across and down at `scale` percent; (0, 0) when there is no
    // room or no body.
    QSize CountPages(int scale) const;
    // As CountPages, without the pages across (down) after the one that
    // holds body column `lastColumn` (row `lastRow`); at least one page
    // each way when there is any.
    QSize CountPagesUpTo(int scale, int lastColumn, int lastRow) const;
    // The body block of a page at the report's print scale; an empty range
    // for a page that does not exist.
    Range PageRange(int pageColumn, int pageRow) const;

private:
    // The first cell of every page along one direction.
    static QList<int> PageStarts(const QList<qint32> &sizes, int first, int end, int room, int extra,
                                 const QList<qint32> &marks, bool useMarks);
    QList<int> ColumnStarts(int scale) const;
    QList<int> RowStarts(int scale) const;

    int m_nRows;
    int m_nColumns;
    QList<qint32> m_rowHeights;
    QList<qint32> m_colWidths;
    CTqbbData::Rect m_margins;
    CTqbbData::Rect m_fixed;
    QSize m_page;
    QList<qint32> m_colBreaks;
    QList<qint32> m_rowBreaks;
    int m_nScale;
    bool m_bByRows;
    bool m_bByColumns;
};
