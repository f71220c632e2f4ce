#include "ReportGridMap.h"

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

} // namespace

ReportGridMap::ReportGridMap(const QList<CTqbbDoc::RowColChange> &changes, int columns, int rows)
    : m_rows(Identity(rows)), m_columns(Identity(columns))
{
    for (const CTqbbDoc::RowColChange &change : changes) {
        if ((change.nCols > 0 && change.nRows < 0) || (change.nCols < 0 && change.nRows > 0)) {
            m_error = kOppositeSigns;
            return;
        }
        const qsizetype c = m_columns.size();
        const qsizetype r = m_rows.size();
        const qsizetype startColumn = change.nStartCol;
        const qsizetype startRow = change.nStartRow;
        if (startColumn < 0 || startRow < 0 || startColumn > c || startRow > r) {
            m_error = kStartOutside;
            return;
        }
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
        for (const int column : m_columns)
            origins.append(row < 0 || column < 0 ? -1 : row * columns + column);
    }
    return origins;
}

QList<int> ReportGridMap::Vertices(int columns, int rows) const
{
    QList<int> vertexRows = m_rows;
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
