// The client libraries on their own, for the peers of the benchmarks:
// sqlite3 on a database file of a data-source folder, or libpq on a
// database's schema of a PostgreSQL data source, with nothing of our
// engines between. SQLite gets the page cache our engine gives it, so that
// both read from memory alike; a client that writes waits for a busy file
// as our engine does. One thread.
#pragma once

#include "sql/SqlDataSource.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct sqlite3;
struct pg_conn;

class RawClient
{
public:
    // A row's values as texts; a null value is a null pointer.
    using Row = std::function<void(const std::vector<const char *> &values)>;

    enum class Access { Read, Write };

    RawClient(const SqlDataSource &source, const QString &database, Access access = Access::Read);
    ~RawClient();
    RawClient(const RawClient &) = delete;
    RawClient &operator=(const RawClient &) = delete;

    bool ok() const { return m_sqlite || m_pg; }
    // Runs a select, giving each row; false (with the message printed) when
    // it failed.
    bool Select(const QString &sql, const Row &row);
    // Runs a statement that returns no rows, its values bound to its `?`
    // marks as texts (null for a null pointer's); false (with the message
    // printed) when it failed.
    bool Exec(const QString &sql, const std::vector<QByteArray> &values = {});
    // Inserts the rows, each of one value a column, as a plain client does
    // it fastest: SQLite steps one prepared statement a row, PostgreSQL
    // copies them in.
    bool Insert(const QString &table, const QStringList &columns, const std::vector<std::vector<QByteArray>> &rows);

private:
    bool SelectSqlite(const QByteArray &sql, const Row &row);
    bool SelectPostgres(const QByteArray &sql, const Row &row);
    bool ExecSqlite(const QByteArray &sql, const std::vector<QByteArray> &values);
    bool ExecPostgres(const QByteArray &sql, const std::vector<QByteArray> &values);
    bool CopyPostgres(const QString &table, const QStringList &columns,
                      const std::vector<std::vector<QByteArray>> &rows);

    sqlite3 *m_sqlite = nullptr;
    pg_conn *m_pg = nullptr;
};
