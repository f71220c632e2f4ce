// The confirmation of newly set report passwords: each password is typed
// again and the dialog closes with OK only when both confirmations match.
// An empty password needs no confirmation; its field is disabled.
#pragma once

#include "toolkit/dialogs/CTqDlg.h"

class CReportPasswordEdit;

class CReportPasswordConfirmDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum ControlId { IdWriteConfirm = 1045, IdReadConfirm = 1057 };

    CReportPasswordConfirmDlg(const QString &readPassword, const QString &writePassword, QWidget *parent = nullptr);

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    QString m_strReadPsd;
    QString m_strWritePsd;
    CReportPasswordEdit *m_writeConfirm;
    CReportPasswordEdit *m_readConfirm;
};
