// A work database for one run of a job that exchanges data through a
// database of its own (the report-data files, the files other offices
// send, the document-structure files): made on the data source under a
// name of its own, a prefix and a number that no database of the data
// source has, and dropped again by the run that made it. Nothing drops a
// work database of another name that a live run holds, so that
// workstations exchanging at the same time keep theirs.
//
// The run's connection holds the database (SqlEngine::holdDatabase) from
// before it is made until it is dropped. A run killed on the way leaves one
// that nobody holds: SweepLeftovers() drops such databases, with those a
// restore made beside them ("_new" or "_old" and a number), when a data
// source is opened and before a new work database is made.
//
// The object holds its connection to the database, the one connection a
// run fills and reads it through, and drops the database when it goes. On
// PostgreSQL that connection makes its tables without a log and commits
// without waiting for the server's disk: the database is the run's alone
// and goes with it. Failures return
// false with LastError() and show nothing: the job tells the operator. One
// thread.
#pragma once

#include "CDatabase.h"

#include <QStringList>

#include <functional>

class WorkDatabase
{
public:
    // The prefixes of the system's work databases: summary upload files,
    // report-data files and document-structure files. Every work database
    // is named with one of them.
    static const QStringList &Prefixes();

    WorkDatabase() = default;
    ~WorkDatabase();
    WorkDatabase(const WorkDatabase &) = delete;
    WorkDatabase &operator=(const WorkDatabase &) = delete;

    // Drops the database made before, then makes "<prefix><number>" on the
    // data source of `sibling` (any open connection of it) and opens the
    // connection on it, empty.
    bool Create(const CDatabase *sibling, const QString &prefix);
    // Drops the database this object made and closes the connection; true
    // when none is left.
    bool Drop();
    // Runs `make`, which makes the database's tables through the connection
    // it is given, on PostgreSQL in one transaction: one commit for all of
    // them. A statement that fails is undone alone and the others go on, as
    // they would each in a transaction of its own; `make` tells its failures.
    // False when `make` returns false, or with LastError() when the
    // transaction could not begin or commit.
    bool MakeTables(const std::function<bool(CDatabase *)> &make);

    bool IsOpen() const { return m_db.IsOpen(); }
    CDatabase *Connection() { return &m_db; }
    // The database's name; empty when none was made.
    QString Name() const { return m_name; }
    QString LastError() const { return m_error; }
    // How the last failure came: one of the connection (SqlFailure::Busy,
    // ConnectionLost, Refused; on PostgreSQL a new connection that the
    // server refused counts as a lost one), to be told as such, or of the
    // work itself.
    SqlFailure LastFailure() const { return m_failure; }
    SqlEngineKind Kind() const { return m_source.kind; }

    // Drops the work databases of the data source that no live run holds,
    // through `engine`, a connection to it whose current database is none of
    // them; one that cannot be dropped stays for the next sweep.
    static void SweepLeftovers(SqlEngine *engine);

private:
    bool Fail(const QString &message, SqlFailure failure = SqlFailure::None);
    // The engine's failure, of the work or of the connection.
    bool Fail(const SqlEngine *engine);
    bool FailToConnect();

    SqlDataSource m_source;
    CDatabase m_db;
    QString m_name;
    QString m_error;
    SqlFailure m_failure = SqlFailure::None;
};
