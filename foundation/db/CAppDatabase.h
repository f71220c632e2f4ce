// The program's database connection, used for every connection it makes:
// the open year database, "master", other year databases and the work
// databases. It opens from a connect string "DSN=..;UID=..;PWD=..;
// DATABASE=..", the data source name being looked up in the workstation's
// list of data sources.
#pragma once

#include "CDatabase.h"

class CAppDatabase : public CDatabase
{
public:
    // False, without a message, when the data source is unknown or cannot
    // be reached or the database does not exist.
    virtual bool OpenEx(const QString &connect, int options = 0);
};
