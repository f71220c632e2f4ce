// The report calculation dialog: shows the cell being calculated, its
// fetch formula (which the operator may correct), the result and a hint,
// and the regions; runs the calculation (ReportCalcRun) all at once, one
// cell at a time ("&N.下一个") or up to the next failing formula. The OK
// button reads "&B.开始", "&C.继续" and, when every region is done,
// "&S.确认", which closes the dialog; the caller then takes the values and
// formulas. Cancel discards everything.
#pragma once

#include "ReportCalcRun.h"

#include "ReportStepDlg.h"

class QLabel;
class QLineEdit;

class CReportCalcDlg : public ReportStepDlg
{
    Q_OBJECT

public:
    enum ControlId {
        IdStopOnError = 1050,
        IdCell = 1051,
        IdNext = 1052,
        IdResult = 1053,
        IdHint = 1054,
        IdRegion = 1055,
        IdFormula = 1045,
        IdStart = 1049,
    };

    CReportCalcDlg(const CTqbbDoc &doc, QWidget *parent = nullptr);

    const ReportCalcRun &Run() const { return m_run; }
    void OnNext() override;

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    void ShowCurrentCell();
    void RefreshControls();
    void UpdateButtons();
    void RunToEnd();

    ReportCalcRun m_run;
    QString m_strCaption;
    QLabel *m_cell;
    QLineEdit *m_formula;
    QLabel *m_result;
    QLabel *m_hint;
    QLabel *m_region;
};
