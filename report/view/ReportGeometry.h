// The pixel geometry of a report's grid at one scale: the pixel size of
// every column and row, and the positions that sums of them give.
//
// A length on paper (tenths of a millimetre) becomes trunc(length x factor
// x 0.01) pixels, the factor being zoom percent x screen pixels per unit on
// the screen and print scale percent x printer pixels per unit on a
// printer. A position is always the sum of the truncated sizes of the
// columns (rows) before it, never the truncation of a summed length, so
// drawing, hit tests and scrolling land on the same pixel; the sums are
// kept, so a position costs the same in a long report as in a short one.
//
// A plain value, rebuilt when sizes, the grid or the zoom change.
#pragma once

#include <QList>

class CTqbbData;

class ReportGeometry
{
public:
    // Columns run across, rows down.
    enum Axis { Across, Down };
    // How a scroll request moves the first cell shown.
    enum Scroll { LineBack, LineOn, PageBack, PageOn, Thumb, ToFirst, ToLast };

    // Screen pixels per tenth of a millimetre, both ways, whatever the
    // display reports.
    static constexpr double kScreenPixelsPerUnit = 0.379147;

    // The screen geometry of a report at its own zoom.
    static ReportGeometry ForScreen(const CTqbbData &image);
    // Any scale: `percent` x `pixelsPerUnit` for each axis.
    ReportGeometry() = default;
    ReportGeometry(const CTqbbData &image, int percent, double pixelsPerUnitX, double pixelsPerUnitY);

    // trunc(length x percent x pixelsPerUnit x 0.01), as each column or row
    // is sized.
    static int Pixels(qint64 length, int percent, double pixelsPerUnit);

    int Columns() const { return int(m_colEnds.size()) - 1; }
    int Rows() const { return int(m_rowEnds.size()) - 1; }
    int Percent() const { return m_nPercent; }
    int ColumnWidth(int column) const;
    int RowHeight(int row) const;
    // The pixels of the first `count` columns (rows); 0 for a count of 0 or
    // less, the whole grid for a count beyond it.
    int ColumnsBefore(int count) const;
    int RowsBefore(int count) const;
    // The columns [first, end) and rows [first, end).
    int ColumnsBetween(int first, int end) const { return ColumnsBefore(end) - ColumnsBefore(first); }
    int RowsBetween(int first, int end) const { return RowsBefore(end) - RowsBefore(first); }
    int Width() const { return ColumnsBefore(Columns()); }
    int Height() const { return RowsBefore(Rows()); }
    // The column (row) whose far edge lies at or beyond `offset`, from
    // column 0, the last one when none does; `start` receives the offset of
    // its near edge. Column 0 at 0 with fewer than two columns.
    int ColumnAtOffset(int offset, int *start = nullptr) const;
    int RowAtOffset(int offset, int *start = nullptr) const;

    // The same along either axis.
    int Count(Axis axis) const { return axis == Across ? Columns() : Rows(); }
    int Size(Axis axis, int index) const { return axis == Across ? ColumnWidth(index) : RowHeight(index); }
    int Before(Axis axis, int count) const { return axis == Across ? ColumnsBefore(count) : RowsBefore(count); }
    int AtOffset(Axis axis, int offset) const;
    // The first cell shown after a scroll from `first` with `room` pixels
    // to show cells in: a line moves one cell; a page back takes the cells
    // that fit before `first` (one at least), a page on makes first the cell
    // whose far edge reaches the end of the room; the thumb finds the cell
    // at `position`. The last cell at most.
    int ScrollTarget(Axis axis, int first, Scroll scroll, int position, int room) const;
    // The next cell at least a pixel wide from `from` onward or backward,
    // the last such with `toEnd`; -1 when there is none.
    int NextShown(Axis axis, int from, bool forward, bool toEnd) const;

private:
    static int CellAtOffset(const QList<int> &ends, int offset, int *start);

    int m_nPercent = 100;
    // Sums from the first column (row): ends[i] is the pixels of the first
    // i columns; one more element than columns.
    QList<int> m_colEnds{0};
    QList<int> m_rowEnds{0};
};
