// The dialog in which the logged-in operator sets, changes or clears his
// own password, in two stages: first the old password is checked against
// the one held since the login, then the new one is typed twice.
//
// OPR.PSD keeps the password's hash (OperatorPassword), never the text as
// typed; clearing it stores NULL. COperatorRec writes it after the
// checks; the held password follows the change.
//
// The first password of an operator who has none is set at the login in
// its own mode: the dialog starts at the second stage, refuses an empty
// password, stays open when the password cannot be stored, and leaves the
// held password to the login, which reads StoredPassword().
// Cancel changes nothing at either stage. GUI thread only.
#pragma once

#include "toolkit/dialogs/CTqDlg.h"

class CCheckEdit;
class CDatabase;
class QLabel;

class COperatorPasswordDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum ControlId { IdFirst = 1005, IdSecond = 1006, IdFirstLabel = 1065, IdSecondLabel = 1066 };
    enum Mode { ChangePassword, FirstPassword };

    COperatorPasswordDlg(CDatabase *db, const QString &operatorCode, QWidget *parent = nullptr,
                         Mode mode = ChangePassword);

    // 0 while the old password is asked for, 1 while the new one is typed.
    int Stage() const { return m_nStage; }
    // After OK: the stored form of the password written; empty when none was.
    QString StoredPassword() const { return m_strStored; }

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    bool CheckOldPassword();
    void AskNewPassword();
    bool SetNewPassword();

    CDatabase *m_pDb;
    QString m_strOperator;
    Mode m_nMode;
    QString m_strStored;
    int m_nStage = 0;
    CCheckEdit *m_first;
    CCheckEdit *m_second;
    QLabel *m_firstLabel;
    QLabel *m_secondLabel;
};
