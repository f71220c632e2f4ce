// The dialog in which the logged-in operator sets, changes or clears his
// own password, in two stages: first the old password is checked against
// the one held since the login, then the new one is typed twice.
//
// OPR.PSD keeps the password's hash (OperatorPassword), never the text as
// typed; clearing it stores NULL. COperatorRec writes it after the
// checks; the held password follows the change.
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

    COperatorPasswordDlg(CDatabase *db, const QString &operatorCode, QWidget *parent = nullptr);

    // 0 while the old password is asked for, 1 while the new one is typed.
    int Stage() const { return m_nStage; }

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    bool CheckOldPassword();
    bool SetNewPassword();

    CDatabase *m_pDb;
    QString m_strOperator;
    int m_nStage = 0;
    CCheckEdit *m_first;
    CCheckEdit *m_second;
    QLabel *m_firstLabel;
    QLabel *m_secondLabel;
};
