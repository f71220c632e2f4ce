// The elements of one size or format array of the image that an edit
// changes (row heights, column widths, alignment and merged ranges, grid
// lines and their colours, backgrounds, number formats), by index: the
// values they get. Arrays of the same length only: an edit that changes
// the grid itself is a snapshot (ReportImageSnapshot).
#pragma once

#include "ReportEditPiece.h"

#include <QList>

#include <memory>
#include <utility>

// What the elements of an array belong to: cells (row-major), the corners
// of cells ((rows + 1) x (columns + 1)), rows or columns.
enum class ReportArrayLayout { Cells, Vertices, Rows, Columns };

template <typename T>
class ReportArrayDelta : public ReportEditPiece
{
public:
    using Array = QList<T> CTqbbData::*;

    // The elements of `after` that differ from `before`; null when none
    // does. `what` is the kind of change the array holds.
    static std::unique_ptr<ReportArrayDelta> Between(const CTqbbData &before, const CTqbbData &after, Array array,
                                                     ReportArrayLayout layout, ReportChange::Flag what)
    {
        const QList<T> &old = before.*array;
        const QList<T> &now = after.*array;
        if (old == now)
            return nullptr;
        QList<std::pair<qsizetype, T>> values;
        ReportChange change{{0, 0, -1, -1}, what};
        for (qsizetype i = 0; i < qMin(old.size(), now.size()); ++i) {
            if (old[i] == now[i])
                continue;
            values.append({i, now[i]});
            change.Add({CellsOf(after, layout, i), what});
        }
        if (values.isEmpty())
            return nullptr;
        return std::unique_ptr<ReportArrayDelta>(new ReportArrayDelta(array, change, std::move(values)));
    }

    ReportChange Swap(CTqbbData &image) override
    {
        QList<T> &elements = image.*m_array;
        for (auto &[index, value] : m_values) {
            if (index < elements.size())
                std::swap(elements[index], value);
        }
        return m_change;
    }

private:
    ReportArrayDelta(Array array, const ReportChange &change, QList<std::pair<qsizetype, T>> values)
        : m_array(array), m_change(change), m_values(std::move(values))
    {
    }

    // The cells element `index` lies on or borders, inside the grid.
    static CTqbbData::Rect CellsOf(const CTqbbData &image, ReportArrayLayout layout, qsizetype index)
    {
        const int last = image.nColNum - 1;
        const int bottom = image.nRowNum - 1;
        const int at = int(index);
        if (last < 0 || bottom < 0)
            return {0, 0, -1, -1};
        switch (layout) {
        case ReportArrayLayout::Cells:
            return {at % image.nColNum, at / image.nColNum, at % image.nColNum, at / image.nColNum};
        case ReportArrayLayout::Vertices: {
            const int row = at / (image.nColNum + 1);
            const int column = at % (image.nColNum + 1);
            return {qMax(column - 1, 0), qMax(row - 1, 0), qMin(column, last), qMin(row, bottom)};
        }
        case ReportArrayLayout::Rows:
            return {0, at, last, at};
        case ReportArrayLayout::Columns:
            return {at, 0, at, bottom};
        }
        return {0, 0, -1, -1};
    }

    Array m_array;
    ReportChange m_change;
    QList<std::pair<qsizetype, T>> m_values;
};
