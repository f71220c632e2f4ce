// What one change did to a form document, as the document announces it to
// its views: the area ("TEXT" the grid, "HEAD" or "FOOT" the note cells),
// the cells it touched (x columns, y rows, inclusive) and whether cell
// texts changed or rows were inserted, removed or moved (then every row
// from the first one touched to the longer end may show another row). A
// cell change also gives the caret that the edit's cell had.
#pragma once

#include <QRect>
#include <QString>

struct FormChange
{
    enum What { Cells = 1, Rows = 2 };
    bool operator==(const FormChange &) const = default;

    QString area;
    QRect cells;
    What what = Cells;
    int caret = 0;
};
