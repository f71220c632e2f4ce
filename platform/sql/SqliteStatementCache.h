// The prepared statements of a SQLite connection kept for their next run,
// by their text as the caller gave it. A statement is taken out while it
// runs, so that two runs of one text at once each have their own, and is
// given back reset; when the cache is full, the statement given back least
// recently goes. Statements that run once per record (the reads and writes
// of a fee calculation) then skip SQLite's parser and planner.
#pragma once

#include <QHash>
#include <QString>

struct sqlite3_stmt;

class SqliteStatementCache
{
public:
    explicit SqliteStatementCache(qsizetype capacity) : m_capacity(capacity) {}
    ~SqliteStatementCache() { clear(); }
    SqliteStatementCache(const SqliteStatementCache &) = delete;
    SqliteStatementCache &operator=(const SqliteStatementCache &) = delete;

    // The kept statement of the text, now the caller's; null when none.
    sqlite3_stmt *take(const QString &sql);
    // Keeps the statement for the text, reset and with its values cleared.
    void give(const QString &sql, sqlite3_stmt *stmt);
    // Finalizes every kept statement.
    void clear();
    qsizetype size() const { return m_kept.size(); }

private:
    struct Kept
    {
        sqlite3_stmt *stmt;
        quint64 givenAt;
    };
    void dropOldest();

    QHash<QString, Kept> m_kept;
    qsizetype m_capacity;
    quint64 m_clock = 0;
};
