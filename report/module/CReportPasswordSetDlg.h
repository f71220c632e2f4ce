// The setting of a report's two passwords: the modify password, which
// guards opening the report for editing, and the read-only password, which
// guards opening it at all. New passwords are confirmed before the dialog
// closes with OK; clearing both fields of a protected report removes both
// at once; a read-only password alone is not kept: the modify password then
// takes its value. Enter never closes the dialog. The caller takes the new
// passwords after OK.
#pragma once

#include "toolkit/dialogs/CTqDlg.h"

class CReportPasswordEdit;
class QLabel;

class CReportPasswordSetDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum ControlId { IdLabel = 1013, IdWritePassword = 1045, IdReadPassword = 1054, IdConfirm = 1055 };

    // `label` names the report file; empty for a report of the database,
    // which shows no "文件:" line.
    CReportPasswordSetDlg(const QString &label, const QString &readPassword, const QString &writePassword,
                          QWidget *parent = nullptr);

    QString ReadPassword() const { return m_strReadPsd; }
    QString WritePassword() const { return m_strWritePsd; }

    // Enter: on to the next field; after the read-only field "确认" becomes
    // the button that Enter presses.
    void OnOK() override;
    void OnConfirm();

protected:
    bool OnInitDialog() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool ConfirmNewPasswords();

    QString m_strLabel;
    QString m_strOldReadPsd;
    QString m_strOldWritePsd;
    QString m_strReadPsd;
    QString m_strWritePsd;
    // The password field that had the focus last: 1 modify, 2 read-only.
    int m_nFocusField = 1;
    QLabel *m_fileCaption;
    QLabel *m_label;
    CReportPasswordEdit *m_writePassword;
    CReportPasswordEdit *m_readPassword;
};
