// Reads of a database that fail because another workstation holds it, as
// the engine under test meets that:
// - SQLite: another connection holds the database's whole file (BEGIN
//   EXCLUSIVE) for as long as the object lives, and a connection's wait for
//   it gives up at once (the rest of that action then fails at once, as the
//   application's own wait box has it);
// - PostgreSQL: another connection holds the named tables (LOCK TABLE ...
//   ACCESS EXCLUSIVE) and each statement that waits for them is cancelled,
//   as an operator stops a wait: inside a transaction that statement alone
//   fails, and the transaction goes on. The hold is let go once `reads`
//   statements were cancelled, and what comes after goes through.
// Installed as the lock wait while it lives.
#pragma once

#include "TestDataSource.h"
#include "sql/SqlLockWait.h"

#include <QStringList>

#include <atomic>
#include <memory>
#include <thread>

class HeldTables : public SqlLockWait
{
public:
    HeldTables(const TestDataSource &source, const QString &database, const QStringList &tables, int reads = 1);
    ~HeldTables() override;
    HeldTables(const HeldTables &) = delete;
    HeldTables &operator=(const HeldTables &) = delete;

    // The reads that failed so far: the waits given up on SQLite, the
    // statements cancelled on PostgreSQL.
    int Failed() const { return m_failed; }

    bool waiting(std::chrono::milliseconds waited) override;
    void over() override {}

private:
    // PostgreSQL: cancels the statements that wait for the hold, then lets
    // it go.
    void Watch();

    int m_reads;
    std::atomic<int> m_failed{0};
    std::atomic<bool> m_stop{false};
    std::unique_ptr<SqlEngine> m_holder;
    pg_conn *m_conn = nullptr;
    std::thread m_watcher;
};
