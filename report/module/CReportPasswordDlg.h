// The prompt for a report's password before the report is opened, modified
// or deleted: it closes with OK only when the typed password equals the
// expected one, letter case included; Cancel is always possible.
#pragma once

#include "toolkit/dialogs/CTqDlg.h"

class CReportPasswordEdit;
class QLabel;

class CReportPasswordDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum ControlId { IdPrompt = 1013, IdPassword = 1045 };

    // `name` is the report's name or file path, as the caller shows it.
    CReportPasswordDlg(const QString &name, const QString &expected, QWidget *parent = nullptr);

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    QString m_strPrompt;
    QString m_strExpected;
    QLabel *m_prompt;
    CReportPasswordEdit *m_password;
};
