// The data-source dialog of the login: the name of a data source of this
// workstation's list (DataSourceList), the user and the password with which
// it is opened. OK keeps only settings that open the data source, unless
// they are unchanged and the caller's connection with them is open.
//
// The caller fills m_dsnInfo and the server connection before it runs and
// reads m_dsnInfo back after OK; its database is then "master".
#pragma once

#include "db/CDsnInfo.h"
#include "toolkit/dialogs/CTqDlg.h"

class CAppDatabase;
class CDatabase;
class QLineEdit;

class COdbcSourceDlg : public CTqDlg
{
    Q_OBJECT

public:
    explicit COdbcSourceDlg(QWidget *parent = nullptr);

    CDsnInfo m_dsnInfo;
    CDatabase *m_pServer = nullptr;

    // Why the connection `failed` did not open its data source
    // (CAppDatabase::NotOpenedText).
    static void ReportNotOpened(const CAppDatabase &failed);

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    CDsnInfo m_original;
    QLineEdit *m_dsn;
    QLineEdit *m_user;
    QLineEdit *m_password;
};
