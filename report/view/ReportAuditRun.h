// One report audit: the audit formulas of the chosen regions of a report
// evaluated cell by cell as numbers against the report's current values,
// each listed with its verdict. A formula whose value, truncated toward
// zero, is not 0 is correct ("正确!"), one that is 0 wrong ("错误!"); a
// formula that cannot be evaluated is a formula error, the only outcome
// that can stop the run. Blank formulas and formulas of another pass than
// 0 ("1:...") list nothing. The walk is that of report calculation
// (ReportCalcRun::Regions), without passes.
//
// The audit changes no value; re-auditing a cell replaces its row in place.
// Main thread only (the evaluator's functions may query the database).
#pragma once

#include "ReportRegionWalk.h"

#include "core/JobProgress.h"
#include "report/model/CCaculateChild.h"
#include "report/model/CTqbbData.h"

#include <QList>
#include <QString>
#include <QStringList>

class CTqbbDoc;

class ReportAuditRun
{
public:
    using Rect = CTqbbData::Rect;

    // One listed result.
    struct Result
    {
        QString cell;
        QString comment;
        QString verdict;
        QString formula;
        bool operator==(const Result &) const = default;
    };

    explicit ReportAuditRun(const CTqbbDoc &doc);

    bool IsSound() const;
    const QList<Rect> &RegionList() const { return m_walk.RegionList(); }
    int Rows() const { return m_nRows; }
    int Columns() const { return m_nColumns; }
    bool IsDone() const { return m_walk.IsDone(); }
    bool IsAtStart() const { return m_walk.IsAtFirstCell(); }
    int Column() const { return m_walk.Column(); }
    int Row() const { return m_walk.Row(); }
    // Part 3 of a child table, part 0 of a parent report.
    int ValuePart() const { return m_nValuePart; }
    const QStringList &Formulas() const { return m_formulas; }

    // Shows the current cell to the formulas.
    void ShowCurrentCell();
    // Audits the current cell; false only when its formula failed.
    bool EvaluateCell();
    // The next cell or region; false when every region is done.
    bool NextCell();
    // Audits from the current cell on; false when it stopped at a failing
    // formula (only with `stopOnError`), which stays the current cell.
    // `progress` is given the number of cells left and a step after each
    // cell, once the row that cell lists, if any, is in Results(); the run
    // does not stop at its word.
    bool RunToEnd(bool stopOnError, JobProgress &progress = JobProgress::none());

    const QList<Result> &Results() const { return m_results; }
    // The row the last cell that listed one listed or replaced; -1 none.
    int LastListed() const { return m_nLastListed; }

private:
    int CellIndex() const { return Row() * m_nColumns + Column(); }

    int m_nRows;
    int m_nColumns;
    int m_nValuePart;
    ReportRegionWalk m_walk;
    QStringList m_formulas;
    CCaculateChild m_evaluator;
    QList<Result> m_results;
    int m_nLastListed = -1;
};
