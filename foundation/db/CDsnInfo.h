// The data-source settings of a connection: data source name, user,
// password and database, with value semantics.
#pragma once

#include <QString>

class CDsnInfo
{
public:
    CDsnInfo() { SetDefaults(); }

    // "MQIS", the workstation's login name (GetLoginNameText), no
    // password, "master".
    void SetDefaults();
    // All four texts equal, ignoring case.
    bool IsSame(const CDsnInfo &other) const;
    // "DSN=%s;UID=%s;PWD=%s;DATABASE=%s". A value that holds ";", "=",
    // "{" or "}" or begins or ends with a blank is written in braces, a "}"
    // in it doubled, so that no value can add or change an entry.
    QString GetConnectString() const;

    QString m_strDsn;
    QString m_strUser;
    QString m_strPassword;
    QString m_strDatabase;
};

// The value of the first entry of a connect string with that key: keys are
// compared without regard to case, the value keeps its own case and loses
// the braces that quote it; empty when absent.
QString GetConnectValue(const QString &connect, const QString &key);
