/*
 * Converts the lengths of columns and rows into running pixel sums and answers position, hit and
 * scroll questions from them. The constructor fills one list per axis through Ends; a size is the
 * difference of neighbouring sums, and CellAtOffset searches the same lists. The scroll methods
 * build on these and work along either axis.
 */
#include "ReportGeometry.h"

#include "report/model/CTqbbData.h"

#include <algorithm>

namespace {

// Two columns of 100 units at 100 percent on the screen are 37.9 pixels each, cut to 37, so the
// sums are 0, 37, 74; the summed length would give 75. A length missing from the list counts as 0.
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

// Both ends are clamped, so a column or row index outside the grid gets equal sums and a size of
// 0.
int EndsBefore(const QList<int> &ends, int count)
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
    return EndsBefore(m_colEnds, count);
}

int ReportGeometry::RowsBefore(int count) const
{
    return EndsBefore(m_rowEnds, count);
}

int ReportGeometry::CellAtOffset(const QList<int> &ends, int offset, int *start)
{
    const int count = int(ends.size()) - 1;
    int index = 0;
    if (count >= 2) {
        // The first far edge at or beyond the offset; the last one at most.
        const auto edge = std::lower_bound(ends.begin() + 1, ends.end(), offset);
        // With sums 0, 37, 74, 111 an offset of 37 is still column 0, 38 is column 1, and 200
        // finds no edge and is held to column 2.
        index = qMin(int(edge - ends.begin()) - 1, count - 1);
    }
    if (start)
        *start = ends.at(index);
    return index;
}

int ReportGeometry::ColumnAtOffset(int offset, int *start) const
{
    return CellAtOffset(m_colEnds, offset, start);
}

int ReportGeometry::RowAtOffset(int offset, int *start) const
{
    return CellAtOffset(m_rowEnds, offset, start);
}

int ReportGeometry::AtOffset(Axis axis, int offset) const
{
    return axis == Across ? ColumnAtOffset(offset) : RowAtOffset(offset);
}

int ReportGeometry::ScrollTarget(Axis axis, int first, Scroll scroll, int position, int room) const
{
    const int count = Count(axis);
    switch (scroll) {
    case LineBack: return qMax(0, first - 1);
    case LineOn: return qMin(count - 1, first + 1);
    case PageBack: {
        int shift = 0;
        int n = first;
        while (n > 0 && shift + Size(axis, n - 1) <= room)
            shift += Size(axis, --n);
        // With cells of 37 and room 80, first 5 goes back to 3. A cell larger than the room leaves
        // n unmoved; the step of one keeps the scroll from sticking there.
        return n == first && first > 0 ? first - 1 : n;
    }
    case PageOn: {
        const int end = Before(axis, first) + room;
        for (int n = first + 1; n < count; ++n) {
            // With cells of 37, room 80 and first 0, the far edges 74 and 111 are tried against
            // 80, so cell 2 comes first.
            if (Before(axis, n + 1) >= end || n == count - 1)
                return n;
        }
        return first;
    }
    case Thumb: return AtOffset(axis, position);
    case ToFirst: return 0;
    case ToLast: return count - 1;
    }
    return first;
}

int ReportGeometry::NextShown(Axis axis, int from, bool forward, bool toEnd) const
{
    const int count = Count(axis);
    int found = -1;
    for (int i = forward ? from + 1 : from - 1; i >= 0 && i < count; i += forward ? 1 : -1) {
        // Hidden cells are stepped over: with widths 37, 0, 37 the step forward from 0 gives 2.
        if (Size(axis, i) < 1)
            continue;
        found = i;
        if (!toEnd)
            break;
    }
    return found;
}
