// The program's database connection, used for every connection it makes:
// the open year database, "master", other year databases and the work
// databases. It opens from a connect string "DSN=..;UID=..;PWD=..;
// DATABASE=..", the data source name being looked up in the workstation's
// list of data sources. A user that may do anything on the server (a
// superuser of PostgreSQL, or a member of one) is refused: the program
// works with no more rights than its data source needs.
#pragma once

#include "CDatabase.h"

#include <optional>

class CAppDatabase : public CDatabase
{
public:
    // False, without a message, when the data source is unknown or cannot
    // be reached or the database does not exist.
    virtual bool OpenEx(const QString &connect, int options = 0);

    // Why the last OpenEx refused a data source it reached, to be shown as
    // it stands and naming the user to log in as instead; empty when it
    // refused none.
    QString GetRefusal() const { return m_strRefusal; }
    // Why the last OpenEx failed, for the operator: the refusal, else
    // "无法打开此数据源！" with the data source, where it was looked for (the
    // list of data sources, the folder, the server) and what to check.
    QString NotOpenedText() const;

private:
    QString m_strRefusal;
    // The data source the last OpenEx looked for, and where the list puts
    // it (none when the list does not define it).
    QString m_strDsn;
    std::optional<SqlDataSource> m_source;
};
