// The data-source settings of a connection: data source name, user,
// password and database, with value semantics.
#pragma once

#include <QString>

class CDsnInfo
{
public:
    CDsnInfo() { SetDefaults(); }

    // "MQIS", "sa", no password, "master".
    void SetDefaults();
    // All four texts equal, ignoring case.
    bool IsSame(const CDsnInfo &other) const;
    // "DSN=%s;UID=%s;PWD=%s;DATABASE=%s".
    QString GetConnectString() const;

    QString m_strDsn;
    QString m_strUser;
    QString m_strPassword;
    QString m_strDatabase;
};

// The value of one entry of a connect string: the key (given in capitals)
// is found whatever its case, the value keeps its own; empty when absent.
QString GetConnectValue(const QString &connect, const QString &key);
