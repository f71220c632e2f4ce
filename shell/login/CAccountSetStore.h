// The account sets of a data source as its year databases ("data code +
// set number + year", YearDatabaseNames.h): making a further year of a set
// and giving a set another number. The account-set dialog checks the
// numbers and asks; this class does the work.
//
// Failures come back as the message for the caller to show (a statement
// or catalogue error has had its box already). The server connection must
// outlive the object. GUI thread only.
#pragma once

#include "db/CDsnInfo.h"

#include <QString>

class CAppDatabase;

class CAccountSetStore
{
public:
    // `server`: a connection to the data source, opened with `dsn`.
    CAccountSetStore(CAppDatabase *server, const CDsnInfo &dsn, const QString &dataCode);

    // Every year database of set `former` (or only its `year`, when given)
    // gets set number `number`. One that cannot be renamed stops the work;
    // those renamed before it keep their new names.
    QString RenameSet(const QString &former, const QString &number, const QString &year);
    // Makes the year database of set `number` and `year`: its system
    // tables, then the data of the set's nearest other year, or for the
    // first year of a set the seeded rows. When any of it fails the new
    // database is dropped again, so that no set is left that nobody can
    // log into and the creation can be tried again.
    QString CreateYear(const QString &number, int year);

private:
    // The tables and first rows of the new year database `name`.
    QString FillYear(const QString &name, const QString &number, int year);
    QString NearestYear(const QString &number, const QString &year) const;
    bool CopyYear(CAppDatabase *source, CAppDatabase *target, int year, int yearShift);
    bool OpenDatabase(CAppDatabase *db, const QString &name) const;

    CAppDatabase *m_server;
    CDsnInfo m_dsn;
    QString m_strDataCode;
};
