// One read of a connection fails, as a workstation meets a read that
// fails on the engine under test, and every other read runs:
// - SQLite: another connection holds the database's file from just before
//   the read; the read's wait for it gives up at once, and the hold is let
//   go, so that what the connection does next finds the file free. A read
//   of the connection's own write transaction, or one made while another
//   of its reads is still open, cannot be failed so (the file is the
//   connection's): it runs, and Failed() says so.
// - PostgreSQL: the server cancels the statement.
// The read is the n-th of the connection (with n 0 the reads are only
// counted), or the n-th of those whose text holds a given text. Installed as the
// fault hook and the lock wait while it lives.
#pragma once

#include "TestDataSource.h"
#include "core/FaultHook.h"
#include "sql/SqlLockWait.h"

#include <functional>
#include <memory>

class FailedRead : public FaultHook, public SqlLockWait
{
public:
    // For the reads of the connection `victim` (of every connection to the
    // source when null); on SQLite the file held is that of database
    // `database`.
    FailedRead(const TestDataSource &source, const SqlEngine *victim, const QString &database, int n);
    // Its n-th read whose text holds `text` (ignoring case).
    FailedRead(const TestDataSource &source, const SqlEngine *victim, const QString &database, const QString &text,
               int n = 1);
    ~FailedRead() override;
    FailedRead(const FailedRead &) = delete;
    FailedRead &operator=(const FailedRead &) = delete;

    // How many reads the connection made so far, and each one's current
    // database and text.
    int Reads() const { return m_reads; }
    struct Read
    {
        QString database;
        QString sql;
    };
    const QList<Read> &Made() const { return m_list; }
    // The read was made, and it failed.
    bool Failed() const { return m_failed; }
    // The text of the read to fail, once it was made.
    QString Sql() const { return m_sql; }
    // What the operator is told of the failure: the busy database's notice
    // on SQLite; on PostgreSQL the statement's box begins so.
    static QString Notice();
    // Runs `action` once to count its reads, then once for each of them
    // with that read failing, calling `after` with the read's number and
    // whether it failed after each such run (the action over). The count
    // must not be 0.
    static void EachFailing(const TestDataSource &source, const SqlEngine *victim, const QString &database,
                            const std::function<void()> &action, const std::function<void(int, bool)> &after);

    Answer reached(const char *step) override;
    Answer reading(const void *connection, const QString &sql) override;
    bool waiting(std::chrono::milliseconds waited) override;
    void over() override {}

private:
    bool IsTheRead(const QString &sql);
    void LetGo();

    bool IsVictim(const void *connection) const;

    const SqlDataSource m_source;
    const SqlEngine *m_victim;
    int m_n = 0;
    QString m_text;
    int m_reads = 0;
    QList<Read> m_list;
    int m_matches = 0;
    bool m_made = false;
    bool m_failed = false;
    QString m_sql;
    // SQLite: the other workstation's connection, and whether it holds the
    // file or is taking it.
    std::unique_ptr<SqlEngine> m_holder;
    bool m_holding = false;
    bool m_taking = false;
};
