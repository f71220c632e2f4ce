// A database that one connection cannot reach, as a workstation meets it
// on the engine under test:
// - SQLite: another connection holds the database's file (BEGIN
//   IMMEDIATE); the connection's wait gives up at once, without a real
//   wait, and then the hold is let go, so that anything the connection
//   still wrote on its own would go in.
// - PostgreSQL: the connection's server process is ended from another
//   connection, as a restart of the server ends it.
// Installed as the lock wait while it lives.
#pragma once

#include "TestDataSource.h"
#include "core/FaultHook.h"
#include "sql/SqlLockWait.h"

class DatabaseOutage : public SqlLockWait
{
public:
    // For the connection `victim` to database `database` of the source.
    DatabaseOutage(const TestDataSource &source, SqlEngine *victim, const QString &database);
    ~DatabaseOutage() override;
    DatabaseOutage(const DatabaseOutage &) = delete;
    DatabaseOutage &operator=(const DatabaseOutage &) = delete;

    // The connection cannot reach the database from now on: until its
    // next wait on SQLite, until it connects again on PostgreSQL.
    void Start();
    // What the operator is told of it.
    static QString Notice();
    // How many waits of the connection gave up.
    int WaitsGivenUp() const { return m_gaveUp; }

    bool waiting(std::chrono::milliseconds waited) override;
    void over() override {}

private:
    const TestDataSource &m_source;
    QString m_database;
    qint64 m_backend = 0;
    std::unique_ptr<SqlEngine> m_holder;
    int m_gaveUp = 0;
};

// Starts an outage when a writer reaches a step ("statement", "commit")
// for the n-th time; installed as the fault hook while it lives.
class OutageAtStep : public FaultHook
{
public:
    OutageAtStep(DatabaseOutage &outage, const char *step, int n);
    ~OutageAtStep() override;
    OutageAtStep(const OutageAtStep &) = delete;
    OutageAtStep &operator=(const OutageAtStep &) = delete;

    Answer reached(const char *step) override;
    // The writer reached the step that often, so that the outage started.
    bool Started() const { return m_seen >= m_n; }

private:
    DatabaseOutage &m_outage;
    QByteArray m_step;
    int m_n;
    int m_seen = 0;
};

// Lets the event loop wait once, as it does between two actions of the
// operator (OncePerAction).
void EndOfAction();
