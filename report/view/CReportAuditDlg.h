// The report audit dialog: lists, for every audited cell of the chosen
// regions, the cell, the comment of its audit formula, the verdict and the
// formula (ReportAuditRun). It runs all at once, one cell at a time
// ("&N.下一个") or up to the next formula that cannot be evaluated; a run
// shows the wait box with its progress, and each row in the list as soon
// as it is listed. The OK button reads "&B.开始", "&C.继续" and, when
// every region is done, "&S.确认", which closes the dialog. The audit
// changes no value.
#pragma once

#include "ReportAuditRun.h"

#include "ReportStepDlg.h"

#include <QElapsedTimer>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

class CReportAuditDlg : public ReportStepDlg
{
    Q_OBJECT

public:
    enum ControlId {
        IdResults = 1058,
        IdRegion = 1059,
        IdStopOnError = 1060,
        IdNext = 1062,
        IdStart = 1063,
    };
    // The columns of the result list.
    enum Column { CellColumn = 0, CommentColumn = 1, VerdictColumn = 2, FormulaColumn = 3 };

    CReportAuditDlg(const CTqbbDoc &doc, QWidget *parent = nullptr);

    const ReportAuditRun &Run() const { return m_run; }
    void OnNext() override;

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    // Shows result row `index` in the list; null when there is none.
    QTreeWidgetItem *ShowRow(int index);
    // Shows the rows listed so far, the last one listed selected and in
    // view.
    void ShowResults();
    // During a run: the row the run listed last, shown at once; the list
    // is painted, that row selected and in view, every so often.
    void ShowListedRow();
    void UpdateButtons();

    ReportAuditRun m_run;
    QString m_strCaption;
    QTreeWidget *m_results;
    QLabel *m_region;
    // Since the list was last painted during a run.
    QElapsedTimer m_sinceRefresh;
};
