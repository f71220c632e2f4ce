#include "ReportGeometry.h"

#include "report/model/CTqbbData.h"

#include <algorithm>

namespace {

QList<int> Ends(const QList<qint32> &lengths, int count, int percent, double pixelsPerUnit)
{
    QList<int> ends;
    ends.reserve(count + 1);
    ends.append(0);
    int sum = 0;
    for (int i = 0; i < count; ++i) {
        // Lengths are unsigned on paper.
        sum += ReportGeometry::Pixels(quint32(lengths.value(i)), percent, pixelsPerUnit);
        ends.append(sum);
    }
    return ends;
}

int Before(const QList<int> &ends, int count)
{
    if (count <= 0)
        return 0;
    return ends.at(std::min<qsizetype>(count, ends.size() - 1));
}

} // namespace

ReportGeometry ReportGeometry::ForScreen(const CTqbbData &image)
{
    return ReportGeometry(image, image.nScrFact, kScreenPixelsPerUnit, kScreenPixelsPerUnit);
}

ReportGeometry::ReportGeometry(const CTqbbData &image, int percent, double pixelsPerUnitX, double pixelsPerUnitY)
    : m_nPercent(percent), m_colEnds(Ends(image.m_colWidths, qMax(0, image.nColNum), percent, pixelsPerUnitX)),
      m_rowEnds(Ends(image.m_rowHeights, qMax(0, image.nRowNum), percent, pixelsPerUnitY))
{
}

int ReportGeometry::Pixels(qint64 length, int percent, double pixelsPerUnit)
{
    return int(double(length) * percent * pixelsPerUnit * 0.01);
}

int ReportGeometry::ColumnWidth(int column) const
{
    return ColumnsBetween(column, column + 1);
}

int ReportGeometry::RowHeight(int row) const
{
    return RowsBetween(row, row + 1);
}

int ReportGeometry::ColumnsBefore(int count) const
{
    return Before(m_colEnds, count);
}

int ReportGeometry::RowsBefore(int count) const
{
    return Before(m_rowEnds, count);
}

int ReportGeometry::AtOffset(const QList<int> &ends, int offset, int *start)
{
    const int count = int(ends.size()) - 1;
    int index = 0;
    if (count >= 2) {
        // The first far edge at or beyond the offset; the last one at most.
        const auto edge = std::lower_bound(ends.begin() + 1, ends.end(), offset);
        index = qMin(int(edge - ends.begin()) - 1, count - 1);
    }
    if (start)
        *start = ends.at(index);
    return index;
}

int ReportGeometry::ColumnAtOffset(int offset, int *start) const
{
    return AtOffset(m_colEnds, offset, start);
}

int ReportGeometry::RowAtOffset(int offset, int *start) const
{
    return AtOffset(m_rowEnds, offset, start);
}
