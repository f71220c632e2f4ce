// The report audit dialog: lists, for every audited cell of the chosen
// regions, the cell, the comment of its audit formula, the verdict and the
// formula (ReportAuditRun). It runs all at once, one cell at a time
// ("&N.下一个") or up to the next formula that cannot be evaluated. The OK
// button reads "&B.开始", "&C.继续" and, when every region is done,
// "&S.确认", which closes the dialog. The audit changes no value.
#pragma once

#include "ReportAuditRun.h"

#include "ReportStepDlg.h"

class QLabel;
class QTreeWidget;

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
    // Shows the rows listed so far, the last one listed selected and in
    // view.
    void ShowResults();
    void UpdateButtons();

    ReportAuditRun m_run;
    QString m_strCaption;
    QTreeWidget *m_results;
    QLabel *m_region;
};
