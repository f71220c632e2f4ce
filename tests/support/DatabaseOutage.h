// A database that one connection cannot reach, as a workstation meets it
// on the engine under test:
// - SQLite: another connection holds the database's file (BEGIN
//   IMMEDIATE); the connection's wait gives up at once, without a real
//   wait, and then the hold is let go, so that anything the connection
//   still wrote on its own would go in.
// - PostgreSQL, by its kind: the connection's server process is ended from
//   another connection, as an administrator ends it; or the whole server
//   is stopped, fast (the sessions told and ended) or at once (the server
//   processes gone without a word, as in a power cut), and started again
//   when the object goes. A stop needs a data source on a server of the
//   test's own (TestDataSource::Engine::OwnServer).
// Installed as the lock wait while it lives.
#pragma once

#include "TestDataSource.h"
#include "core/FaultHook.h"
#include "sql/SqlLockWait.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class DatabaseOutage : public SqlLockWait
{
public:
    enum class Kind { EndSession, FastStop, ImmediateStop };

    // For the connection `victim` to database `database` of the source.
    DatabaseOutage(const TestDataSource &source, SqlEngine *victim, const QString &database,
                   Kind kind = Kind::EndSession);
    ~DatabaseOutage() override;
    DatabaseOutage(const DatabaseOutage &) = delete;
    DatabaseOutage &operator=(const DatabaseOutage &) = delete;

    // Every kind, for a table of cases; on SQLite each is the held file.
    static std::vector<Kind> Kinds();
    // How the outage comes about, for messages.
    static const char *Name(Kind kind);

    // The connection cannot reach the database from now on: until its
    // next wait on SQLite, until it connects again on PostgreSQL (a
    // stopped server is running again once the object is gone).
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
    Kind m_kind;
    qint64 m_backend = 0;
    bool m_stopped = false;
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

// Where work is cut: by an outage of a kind, as the work reaches a step
// ("statement", "commit") for the n-th time.
struct Cut
{
    DatabaseOutage::Kind kind;
    const char *step;
    int n;
};

// Cuts the work at each of its statements in turn and at each of its
// commits by an outage of the kind: `cutAt` runs the work once with the
// outage of the cut (RunCut) and tells whether the work reached it. The
// number of cuts made.
int CutAtEveryStatement(DatabaseOutage::Kind kind, const std::function<bool(const Cut &cut)> &cutAt);

// Runs `work` once, with the outage of the cut for the connection `victim`
// to `database` of the source starting as the work reaches the cut's step;
// whether it did. A stopped server runs again when it returns.
bool RunCut(const Cut &cut, const TestDataSource &source, SqlEngine *victim, const QString &database,
            const std::function<void()> &work);

// The name of a case of a test parameterised by the kind of outage.
std::string OutageKindName(const testing::TestParamInfo<DatabaseOutage::Kind> &info);
