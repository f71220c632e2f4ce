// One report calculation: the fetch formulas of the chosen regions of a
// report evaluated cell by cell into a working copy of its values, which
// the evaluator reads as the report itself, so a formula sees the values
// computed before it in the same run.
//
// A formula may begin with a pass prefix ("2:"); within a region every
// formula of pass 0 is evaluated first, then those of pass 1 and so on,
// each pass walking the whole region again, up to the highest pass a
// formula can name (99). A cell without a formula keeps its value. The run
// can go one cell at a time, stop at a failing formula and take a
// corrected formula; the document is not touched: its window writes the
// values and formulas back in one step.
//
// Main thread only (the evaluator's functions may query the database).
#pragma once

#include "ReportRegionWalk.h"

#include "report/model/CCaculateChild.h"
#include "report/model/CTqbbData.h"
#include "report/model/ReportCursor.h"

#include <QList>
#include <QString>
#include <QStringList>

class CTqbbDoc;

class ReportCalcRun
{
public:
    using Rect = CTqbbData::Rect;
    static constexpr int kHighestPass = 99;

    // One cell: the whole grid; characters: the current cell; ranges: the
    // extra regions in their order, then the anchor.
    static QList<Rect> Regions(const ReportCursor &cursor, int columns, int rows);
    static QString RegionText(const QList<Rect> &regions, int columns, int rows);
    // Every region lies in a grid of that size, and there is one at least.
    static bool RegionsInside(const QList<Rect> &regions, int columns, int rows);
    // The name formulas know the report by: its data or parent file, or
    // "database\number\sub-number" in the database.
    static QString ReportName(const CTqbbDoc &doc);

    // Copies the formulas and values of every cell and the variables of
    // the document, for the regions of its selection.
    explicit ReportCalcRun(const CTqbbDoc &doc);

    // Every region lies in the grid; a run over others is refused.
    bool IsSound() const;
    const QList<Rect> &RegionList() const { return m_walk.RegionList(); }
    int Rows() const { return m_nRows; }
    int Columns() const { return m_nColumns; }
    int RegionIndex() const { return m_walk.RegionIndex(); }
    bool IsDone() const { return m_walk.IsDone(); }
    bool IsAtStart() const;
    int Column() const { return m_walk.Column(); }
    int Row() const { return m_walk.Row(); }
    int WantedPass() const { return m_evaluator.m_nWantedPrefix; }

    QString Formula() const;
    void SetFormula(const QString &formula);
    // Shows the current cell to the formulas (row() and col()); clears
    // the hint and the result.
    void ShowCurrentCell();
    // False only when the formula failed; the hint says why.
    bool EvaluateCell();
    // Counts the cell when its formula belongs to the pass being run.
    void CountCell();
    // The next cell, pass or region; false when every region is done.
    bool NextCell();
    // Evaluates from the current cell on; false when it stopped at a
    // failing formula (only with `stopOnError`).
    bool RunToEnd(bool stopOnError);

    QString Hint() const { return m_strHint; }
    QString Result() const { return m_strResult; }
    // Part 3 of a child table, part 0 of a parent report, row-major.
    int ValuePart() const { return m_nValuePart; }
    const QStringList &Values() const { return m_evaluator.m_defaultSource.m_cellTexts; }
    const QStringList &Formulas() const { return m_formulas; }
    CCaculateChild &Evaluator() { return m_evaluator; }

private:
    int CellIndex() const { return Row() * m_nColumns + Column(); }
    CTqbbData::Pair Decimals() const;

    int m_nRows;
    int m_nColumns;
    int m_nValuePart;
    ReportRegionWalk m_walk;
    QStringList m_formulas;
    QList<CTqbbData::Pair> m_numFormats;
    CCaculateChild m_evaluator;
    int m_nDone = 0;
    QString m_strHint;
    QString m_strResult;
};
