// A database built beside the one a connection has open, to take its place
// only once it is complete: a restore or an import fills it and then puts
// it in place, so that one that fails at any point leaves the old database
// as it was.
//
// Create() removes what killed or cut runs left of earlier new databases of
// the same one, makes the new database under a name of its own ("<old>_new"
// and a number), held by the connection from before it is made until it is
// gone (SqlEngine::holdDatabase), and makes it current; PutInPlace() has it
// replace the old one at once (SqlEngine::replaceDatabase); without
// PutInPlace(), the destructor returns the connection to the old database
// and drops the new one. A connection that loses its server on the way
// comes back on its own database by itself, the old one, which it was
// opened on (the engine makes the session again there); the new database
// it could not drop then is removed by the next restore of the same
// database or the next opening of the data source (SweepLeftovers).
// Failures are told in message boxes, a failure of the connection once,
// in its own words; one of making, opening or replacing a database as a
// failure of the catalogue, the action's one message. One thread; the
// connection must outlive the object.
#pragma once

#include <QString>

class CDatabase;
class SqlEngine;

class FreshDatabase
{
public:
    explicit FreshDatabase(CDatabase *db);
    ~FreshDatabase();
    FreshDatabase(const FreshDatabase &) = delete;
    FreshDatabase &operator=(const FreshDatabase &) = delete;

    bool Create();
    // True once the new database holds the old name and is current. A
    // failed replacement leaves the old one in place (the destructor returns
    // the connection to it); if only opening the new one afterwards fails,
    // the connection stays on "master".
    bool PutInPlace();

    QString OldName() const { return m_old; }
    QString NewName() const { return m_new; }

    // Drops the databases that runs left beside a database they were to
    // replace ("<name>_new" or "<name>_old" and a number), of the database
    // `of` or, when empty, of any, where no live run holds them; one still
    // in use stays.
    static void SweepLeftovers(SqlEngine *engine, const QString &of = QString());

private:
    // "<old>_new" and a number that names no database of the data source,
    // held; empty when none could be had (the connection failed, or other
    // runs held each one tried).
    QString HoldFreeName() const;
    // The stop box, or the failure of the connection in its own words.
    bool Fail(const QString &message);
    // A database that could not be made, opened or put in place, told as
    // every failure of the catalogue is (the engine reads the catalogue
    // first: PostgreSQL looks the schema up): the statement box with the
    // engine's reason, the action's one message, or the failure of the
    // connection in its own words.
    bool CatalogueFailure();
    void Discard();

    CDatabase *m_db;
    QString m_old;
    QString m_new;
    bool m_settled = false;
};
