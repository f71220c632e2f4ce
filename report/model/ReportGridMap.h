// Where each row and column of a report's grid came from after rows and
// columns were inserted and deleted: for every row and column of the grid
// after the changes, its index in the grid before them, or -1 for one that
// was inserted. Restructuring a child table's values and laying a window's
// changes over another save both follow the report's rows and columns
// through it. A plain value.
#pragma once

#include "CTqbbDoc.h"

#include <QList>

class ReportGridMap
{
public:
    // The changes, in order, from a grid of `columns` x `rows`.
    ReportGridMap(const QList<CTqbbDoc::RowColChange> &changes, int columns, int rows);

    // 0 when every change fits the grid as it stands then; else the grid is
    // the one before the first that does not: -2 its column and row counts
    // have opposite signs, -3 it starts outside the grid, -4 it deletes
    // past the grid's end.
    int Error() const { return m_error; }
    // The origin of each row and column of the grid after the changes.
    const QList<int> &Rows() const { return m_rows; }
    const QList<int> &Columns() const { return m_columns; }
    // The origin of each cell, row-major (a cell is new when its row or its
    // column is); `columns` is the column count before the changes.
    QList<int> Cells(int columns) const;
    // The origin of each cell corner, (rows + 1) x (columns + 1): a corner
    // belongs to the cell right below it, the last row and column of
    // corners to the grid's bottom and right edges, which stay.
    QList<int> Vertices(int columns, int rows) const;
    // The image with its rows and columns where the changes put them: the
    // cell texts, formats, grid lines and sizes moved, those of the rows
    // and columns inserted empty and at the report tables' defaults (no
    // row of theirs is stored); the rest as it was. `image` is of the grid
    // before the changes.
    CTqbbData Moved(const CTqbbData &image) const;

private:
    QList<int> m_rows;
    QList<int> m_columns;
    int m_error = 0;
};
