// What a connection does while it waits for a lock that another
// connection holds: on SQLite, the file of a database that another
// workstation (or another window's connection) is writing; on PostgreSQL,
// rows or a lock for writing that another session holds. The connection
// asks waiting() again every few milliseconds for as long as it waits, and
// tells over() once the wait has ended, the lock had or not.
//
// The application installs a box that says what it waits for and lets the
// operator stop the wait; tests install their own. Until one is installed,
// and on any thread but the application's, a connection waits ten seconds
// without a word. GUI thread only.
#pragma once

#include <chrono>

class SqlLockWait
{
public:
    // How long a connection waits when nothing else is installed.
    static constexpr std::chrono::milliseconds kPlainWait{10000};

    virtual ~SqlLockWait() = default;

    // The connection has waited that long so far; false stops the wait
    // (the statement then fails as busy). Must not use the connection.
    virtual bool waiting(std::chrono::milliseconds waited) = 0;
    virtual void over() = 0;

    // The one installed for this thread; installing null restores the
    // plain wait.
    static SqlLockWait *current();
    static void install(SqlLockWait *wait);
};
