// A management report: the fee statistics of one month by office,
// industry, network node or tariff category, taken from the summary tables
// Dlrpt0 to Dlrpt3 and restricted to one business office when the operator
// names one in the open dialog (CDlReportOpenDlg). The month and the office
// are kept in the template's parameter list for the next opening.
// GUI thread only.
#pragma once

#include "CDlDfSumDoc.h"

class CDlReportDoc : public CDlDfSumDoc
{
    Q_OBJECT

public:
    explicit CDlReportDoc(QObject *parent = nullptr);

    bool AskOpenParams(bool withData) override;
    // The figures, and whether the summary table holds a row of the month:
    // one of its fee month or settled in it.
    void LoadData() override;
    bool MonthWithoutSummary() const override { return m_bMonthWithoutSummary; }
    void QueryCounts() override;
    void QuerySums(QChar first, QChar second) override;

private:
    // The summary table of the grouping: dlrpt0 to dlrpt3.
    QString Table() const;
    // "KO LIKE ? ESCAPE '!'" with its pattern when an office was chosen.
    void OfficeCondition(QStringList &where, QVariantList &params) const;

    bool m_bMonthWithoutSummary = false;
};
