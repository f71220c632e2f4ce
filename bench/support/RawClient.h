// The client libraries on their own, for the peers of the electricity
// benchmarks: sqlite3 on a database file of a data-source folder, or libpq
// on a database's schema of a PostgreSQL data source, with nothing of our
// engines between. SQLite gets the page cache our engine gives it, so that
// both read from memory alike. One thread.
#pragma once

#include "sql/SqlDataSource.h"

#include <QString>

#include <functional>
#include <vector>

struct sqlite3;
struct pg_conn;

class RawClient
{
public:
    // A row's values as texts; a null value is a null pointer.
    using Row = std::function<void(const std::vector<const char *> &values)>;

    RawClient(const SqlDataSource &source, const QString &database);
    ~RawClient();
    RawClient(const RawClient &) = delete;
    RawClient &operator=(const RawClient &) = delete;

    bool ok() const { return m_sqlite || m_pg; }
    // Runs a select, giving each row; false (with the message printed) when
    // it failed.
    bool Select(const QString &sql, const Row &row);

private:
    bool SelectSqlite(const QByteArray &sql, const Row &row);
    bool SelectPostgres(const QByteArray &sql, const Row &row);

    sqlite3 *m_sqlite = nullptr;
    pg_conn *m_pg = nullptr;
};
