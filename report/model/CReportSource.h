// The grid of cell texts of one report as formulas and the summary job read
// it: a name, a row count, a column count and the cell texts (row-major,
// row x columns + column), filled from memory (the report being worked on)
// or by loading a report file or a report of the year database.
//
// The name is a report file path ("*.KRZ" whole report, "*.KRD" a child
// table's data) or a database report path without extension (DB\5\1). The
// current cell is the cell whose formula is being computed; report
// functions read it. The date (today at construction) is the date the
// formulas of a data check work on.
//
// A plain value; copies take everything, the cell texts included. One
// thread at a time.
#pragma once

#include "CTqbbData.h"

#include <QList>
#include <QString>
#include <QStringList>

class CDatabase;

class CReportSource
{
public:
    CReportSource();

    // Not loaded, no name, no cells, current cell (0, 0); the date stays.
    void Reset();
    // Loads the report the name gives (its extension decides, without
    // regard to case): a database report path from the year database `db`
    // (none when null). False, with the source unchanged, for a report file
    // that does not exist or cannot be read, a database report path that
    // names no report or child table in the directory or cannot be read,
    // and any other extension.
    bool Load(const QString &name, CDatabase *db);
    void SetData(const QString &name, int rows, int columns, const QStringList &cells);

    // The text of a cell; empty outside the grid or the cells held.
    QString CellText(int row, int column) const;
    // The parent text of a whole-report cell without the cell editor's
    // attribute codes; texts of other sources are left as they are.
    void PlainCellText(QString &text) const;
    // Adds the other source's numbers, scaled by 10 to the power -k and
    // kept to at most d decimals, into the numeric cells of the rows and
    // columns both have. `formats` are the numeric formats of this source's
    // report (a cell takes part when the first value is 0 or more).
    void AccumulateFrom(const CReportSource &other, const QList<CTqbbData::Pair> &formats, int k, int d);

    bool m_bLoaded = false;
    QString m_strName;
    int m_nCurCol = 0;
    int m_nCurRow = 0;
    QStringList m_cellTexts;
    int m_nRows = 0;
    int m_nCols = 0;
    int m_nYear = 0;
    int m_nMonth = 0;
    int m_nDay = 0;

private:
    bool LoadImage(const QString &name, CDatabase *db, CTqbbData &image) const;
};
