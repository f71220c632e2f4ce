// The adding of a report summary: the numeric cells of every source report
// added into a working copy of the target's values, each divided by 10 to
// the power of the scale index and the sums kept to at most the chosen
// decimals (ReportSums). A cell takes part when its numeric format marks it
// numeric (first value 0 or more).
//
// Run works on a copy of the target and keeps it only when the whole list
// was gone through and one source at least was added; otherwise the target
// stays as it was: a source that cannot be opened is skipped on the
// operator's word or stops the run, a source of another size is added over
// the common rows and columns or left out. A list that names the target
// itself is refused before anything is read, as adding a report into
// itself doubles it. GUI thread only (it asks its questions).
#pragma once

#include "report/model/CReportSource.h"
#include "report/model/CTqbbData.h"

#include <QList>
#include <QStringList>

class ReportSums;

class ReportSummaryJob
{
public:
    enum Result { Summed, NothingAdded, Stopped, NamesTarget };

    // `targetText` names the target in questions; `targetPath` is the
    // path by which the source list could name the target itself (empty:
    // none).
    ReportSummaryJob(const QString &targetText, const QString &targetPath, int rows, int columns,
                     const QStringList &values, const QList<CTqbbData::Pair> &formats);

    // The paths of a source list: one a line, blanks around it trimmed, a
    // path that repeats an earlier one (letter case aside) dropped.
    static QStringList ParseSourceList(const QString &text);

    // A source of the list: a report file, or "database\number\sub-number"
    // of one of the data source's year databases, the sub-number taken
    // whole. False when it cannot be read.
    static bool LoadSource(const QString &path, CReportSource &source);

    // Clears (with `clear`) and adds every source. Summed: the target
    // holds the sums. Otherwise the target is unchanged: NothingAdded (no
    // source could be added, "无可汇总的报表！" shown), Stopped (the
    // operator stopped at a source that cannot be opened) or NamesTarget
    // (the list names the target, said in a message).
    Result Run(const QStringList &paths, bool clear, int scale, int decimals);

    const CReportSource &Target() const { return m_target; }
    const QStringList &Values() const { return m_target.m_cellTexts; }

private:
    // Empties every numeric cell whose text is a number (or empty).
    void ClearNumbers(QStringList &cells) const;
    // 1: added, 0: left out, -1: stop.
    int AddSource(ReportSums &sums, const QString &path, int scale, int decimals) const;

    QString m_strTargetText;
    QString m_strTargetPath;
    CReportSource m_target;
    QList<CTqbbData::Pair> m_formats;
};
