/*
 * Cuts the body cells of a report into pages, counts them and tells which cells a page holds.
 * BodyRange takes off the fixed cells, PageBodySize gives the room at a scale, and ColumnStarts
 * and RowStarts hand both to PageStarts, whose lists of first cells the counts and PageRange read.
 * The starts are not kept: each count or page range works them out anew from the values copied at
 * construction.
 */
#include "ReportPagination.h"

#include <algorithm>

namespace {

// Bounds outside the list are clamped, so an empty or reversed range gives 0. Sizes are read as
// unsigned and added up in 64 bits.
qint64 Sum(const QList<qint32> &sizes, int first, int end)
{
    qint64 total = 0;
    for (int i = qMax(0, first); i < end && i < sizes.size(); ++i)
        total += quint32(sizes.at(i));
    return total;
}

} // namespace

ReportPagination::ReportPagination(const CTqbbData &image, bool printByRows, bool printByColumns)
    : m_nRows(image.nRowNum), m_nColumns(image.nColNum), m_rowHeights(image.m_rowHeights),
      m_colWidths(image.m_colWidths), m_margins(image.rectBound), m_fixed(image.rectStatic), m_page(image.sizePaper),
      m_colBreaks(image.m_colBreaks), m_rowBreaks(image.m_rowBreaks), m_nScale(image.nLpFact),
      m_bByRows(printByRows), m_bByColumns(printByColumns)
{
}

QSize ReportPagination::SumSizes(int firstColumn, int firstRow, int endColumn, int endRow) const
{
    return QSize(int(Sum(m_colWidths, firstColumn, endColumn)), int(Sum(m_rowHeights, firstRow, endRow)));
}

bool ReportPagination::BodyRange(Range &range) const
{
    range = {m_fixed.left, m_fixed.top, m_nColumns - m_fixed.right, m_nRows - m_fixed.bottom};
    return range.firstColumn >= 0 && range.firstRow >= 0 && range.firstColumn < range.endColumn
        && range.firstRow < range.endRow;
}

bool ReportPagination::PageBodySize(int scale, QSize &room) const
{
    room = QSize();
    Range body;
    if (scale <= 0 || !BodyRange(body))
        return false;
    // The top left and the bottom right corner together give both fixed widths and both fixed
    // heights.
    const QSize fixed = SumSizes(0, 0, body.firstColumn, body.firstRow)
        + SumSizes(body.endColumn, body.endRow, m_nColumns, m_nRows);
    // A smaller scale makes more room: a sheet of 2100 with margins of 100 each leaves 1900, at 50
    // percent 3800, and less 300 of fixed columns 3500.
    const qint64 width = qint64(m_page.width() - m_margins.left - m_margins.right) * 100 / scale - fixed.width();
    const qint64 length = qint64(m_page.height() - m_margins.top - m_margins.bottom) * 100 / scale - fixed.height();
    if (width <= 0 || length <= 0)
        return false;
    room = QSize(int(width), int(length));
    return true;
}

// With sizes of 40 over [0, 4) and a room of 80, cell 1 fills the first page, cell 2 would go past
// it, and the starts are {0, 2}. The range must not be empty, since `first` is listed in any case.
// The loop ends before the last cell, so a mark there opens no empty page.
QList<int> ReportPagination::PageStarts(const QList<qint32> &sizes, int first, int end, int room, int extra,
                                        const QList<qint32> &marks, bool useMarks)
{
    QList<int> starts{first};
    qint64 accumulated = 0;
    const auto size = [&sizes, extra](int i) { return qint64(quint32(sizes.value(i))) + extra; };
    for (int i = first; i + 1 < end; ++i) {
        accumulated += size(i);
        // A cell that fills the page exactly still belongs on it.
        if (accumulated + size(i + 1) > room || (useMarks && marks.contains(i))) {
            starts.append(i + 1);
            accumulated = 0;
        }
    }
    return starts;
}

QList<int> ReportPagination::ColumnStarts(int scale) const
{
    QSize room;
    Range body;
    if (!PageBodySize(scale, room) || !BodyRange(body))
        return {};
    const int fixed = m_bByColumns ? SumSizes(0, 0, body.firstColumn, 0).width()
            + SumSizes(body.endColumn, 0, m_nColumns, 0).width()
                                   : 0;
    return PageStarts(m_colWidths, body.firstColumn, body.endColumn, room.width(), fixed, m_colBreaks, !m_bByColumns);
}

QList<int> ReportPagination::RowStarts(int scale) const
{
    QSize room;
    Range body;
    if (!PageBodySize(scale, room) || !BodyRange(body))
        return {};
    const int fixed = m_bByRows
        ? SumSizes(0, 0, 0, body.firstRow).height() + SumSizes(0, body.endRow, 0, m_nRows).height()
        : 0;
    return PageStarts(m_rowHeights, body.firstRow, body.endRow, room.height(), fixed, m_rowBreaks, !m_bByRows);
}

QSize ReportPagination::CountPages(int scale) const
{
    return CountPagesUpTo(scale, m_nColumns, m_nRows);
}

QSize ReportPagination::CountPagesUpTo(int scale, int lastColumn, int lastRow) const
{
    const QList<int> columns = ColumnStarts(scale);
    const QList<int> rows = RowStarts(scale);
    if (columns.isEmpty() || rows.isEmpty())
        return QSize(0, 0);
    // Starts {0, 2, 4} with `last` 3 count as 2 pages; a `last` before the body, in the fixed
    // cells, still counts as 1.
    const auto upTo = [](const QList<int> &starts, int last) {
        return int(qMax<qsizetype>(1, std::count_if(starts.begin(), starts.end(), [last](int s) { return s <= last; })));
    };
    return QSize(upTo(columns, lastColumn), upTo(rows, lastRow));
}

ReportPagination::Range ReportPagination::PageRange(int pageColumn, int pageRow) const
{
    const QList<int> columns = ColumnStarts(m_nScale);
    const QList<int> rows = RowStarts(m_nScale);
    Range body;
    if (pageColumn < 0 || pageRow < 0 || pageColumn >= columns.size() || pageRow >= rows.size() || !BodyRange(body))
        return {};
    // The last page has no next start, so it ends where the body does.
    return {columns.at(pageColumn), rows.at(pageRow),
            pageColumn + 1 < columns.size() ? columns.at(pageColumn + 1) : body.endColumn,
            pageRow + 1 < rows.size() ? rows.at(pageRow + 1) : body.endRow};
}
