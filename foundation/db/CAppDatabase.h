// The program's database connection, used for every connection it makes:
// the open year database, "master", other year databases and the work
// databases. It opens from a connect string "DSN=..;UID=..;PWD=..;
// DATABASE=..", the data source name being looked up in the workstation's
// list of data sources. A user that may do anything on the server (a
// superuser of PostgreSQL, or a member of one) is refused: the program
// works with no more rights than its data source needs.
#pragma once

#include "CDatabase.h"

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

private:
    QString m_strRefusal;
};
