/*
 * Replays a list of row and column changes on two index lists, one for rows and one for columns,
 * that start as 0, 1, 2 and so on. After the replay each entry still tells the old index, or -1
 * for an inserted line. The cell and corner maps are built from these two lists, and moving an
 * image then means picking the elements of its arrays at those origins.
 */
#include "ReportGridMap.h"

#include "StoredRows.h"

namespace {

constexpr int kOppositeSigns = -2;
constexpr int kStartOutside = -3;
constexpr int kPastTheEnd = -4;

QList<int> Identity(int count)
{
    QList<int> origins(qMax(count, 0));
    for (int i = 0; i < origins.size(); ++i)
        origins[i] = i;
    return origins;
}

// The elements of `from` at `origins`, `fresh` where there is none.
template <typename T>
QList<T> Take(const QList<T> &from, const QList<int> &origins, const T &fresh)
{
    QList<T> taken;
    taken.reserve(origins.size());
    // An origin that is not negative is used as an index unchecked, so `from` must have the size
    // of the grid before the changes.
    for (const int origin : origins)
        taken.append(origin < 0 ? fresh : from.at(origin));
    return taken;
}

} // namespace

ReportGridMap::ReportGridMap(const QList<CTqbbDoc::RowColChange> &changes, int columns, int rows)
    : m_rows(Identity(rows)), m_columns(Identity(columns))
{
    for (const CTqbbDoc::RowColChange &change : changes) {
        if ((change.nCols > 0 && change.nRows < 0) || (change.nCols < 0 && change.nRows > 0)) {
            m_error = kOppositeSigns;
            return;
        }
        // Sizes are read anew for each change, because its start and counts refer to the grid the
        // earlier changes left.
        const qsizetype c = m_columns.size();
        const qsizetype r = m_rows.size();
        const qsizetype startColumn = change.nStartCol;
        const qsizetype startRow = change.nStartRow;
        if (startColumn < 0 || startRow < 0 || startColumn > c || startRow > r) {
            m_error = kStartOutside;
            return;
        }
        // Opposite signs are already refused, so the sign of the sum tells the kind: -2 columns
        // and 0 rows is a deletion. A change of 0 and 0 counts as an insertion of nothing. The sum
        // is widened so that it cannot overflow int.
        const bool insert = qint64(change.nCols) + change.nRows >= 0;
        const qsizetype m = qAbs(qsizetype(change.nCols));
        const qsizetype n = qAbs(qsizetype(change.nRows));
        if (!insert && startColumn == c && startRow == r) {
            m_error = kStartOutside;
            return;
        }
        if (!insert && (startColumn + m > c || startRow + n > r)) {
            m_error = kPastTheEnd;
            return;
        }
        if (insert) {
            // Of three rows, deleting row 1 and then inserting one at 1 gives 0, -1, 2: a deleted
            // row never gets its origin back.
            m_rows.insert(startRow, n, -1);
            m_columns.insert(startColumn, m, -1);
        } else {
            m_rows.remove(startRow, n);
            m_columns.remove(startColumn, m);
        }
    }
}

QList<int> ReportGridMap::Cells(int columns) const
{
    QList<int> origins;
    origins.reserve(m_rows.size() * m_columns.size());
    for (const int row : m_rows) {
        // The stride is the old column count. With 3 old columns and one inserted at 1, row 1
        // gives 3, -1, 4, 5.
        for (const int column : m_columns)
            origins.append(row < 0 || column < 0 ? -1 : row * columns + column);
    }
    return origins;
}

QList<int> ReportGridMap::Vertices(int columns, int rows) const
{
    QList<int> vertexRows = m_rows;
    // The old bottom edge has index `rows`, and corners have a stride of columns + 1. For 2
    // columns and 1 row the last corner is 1 * 3 + 2 = 5.
    vertexRows.append(rows);
    QList<int> vertexColumns = m_columns;
    vertexColumns.append(columns);
    QList<int> origins;
    origins.reserve(vertexRows.size() * vertexColumns.size());
    for (const int row : vertexRows) {
        for (const int column : vertexColumns)
            origins.append(row < 0 || column < 0 ? -1 : row * (columns + 1) + column);
    }
    return origins;
}

CTqbbData ReportGridMap::Moved(const CTqbbData &image) const
{
    using namespace StoredRows;
    CTqbbData moved = image;
    moved.nRowNum = int(m_rows.size());
    moved.nColNum = int(m_columns.size());
    moved.m_rowHeights = Take(image.m_rowHeights, m_rows, 0);
    moved.m_colWidths = Take(image.m_colWidths, m_columns, 0);
    const QList<int> cells = Cells(image.nColNum);
    const QList<int> vertices = Vertices(image.nColNum, image.nRowNum);
    moved.m_lineStyles = Take(image.m_lineStyles, vertices, kLineStyle);
    moved.m_lineColors = Take(image.m_lineColors, vertices, kNoPair);
    moved.m_backColors = Take(image.m_backColors, cells, kBackground);
    moved.m_aligns = Take(image.m_aligns, cells, kNoPair);
    moved.m_spanStarts = Take(image.m_spanStarts, cells, kNoPair);
    moved.m_spanEnds = Take(image.m_spanEnds, cells, kNoPair);
    moved.m_numFormats = Take(image.m_numFormats, cells, kNumFormat);
    QStringList texts;
    texts.reserve(cells.size());
    for (const int origin : cells)
        texts.append(origin < 0 ? QString() : image.m_cellTexts.at(origin));
    moved.m_cellTexts = texts;
    return moved;
}
