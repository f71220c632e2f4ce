// The open dialog of the management reports ("打开报表"): the month of the
// account set's year and, optionally, the business office whose rows the
// report shows (picked from the office list with ">>"). After OK Month()
// is the two-digit month and Office() the office code as typed.
#pragma once

#include "toolkit/dialogs/CTqDlg.h"

class CCheckEdit;
class QComboBox;

class CDlReportOpenDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum ControlId { IdMonth = 1225, IdOffice = 1226, IdPickOffice = 1229 };

    CDlReportOpenDlg(const QString &month, const QString &office, QWidget *parent = nullptr);

    QString Month() const { return m_strMonth; }
    QString Office() const { return m_strOffice; }

    // The twelve entries "01 月" to "12 月", the one that begins with the
    // month selected (none when no entry does).
    static void FillMonthCombo(QComboBox *combo, const QString &month);
    // The two-digit month of the selected entry; empty when none is.
    static QString ChosenMonth(const QComboBox *combo);

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    void OnPickOffice();

    QString m_strMonth;
    QString m_strOffice;
    QComboBox *m_month;
    CCheckEdit *m_office;
};
