// The client libraries on their own, for the peers of the benchmarks and
// the report save race's writer outside the program:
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
struct sqlite3_stmt;
struct pg_conn;
struct pg_result;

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
    // Runs a select, giving each row, its values bound as Exec binds them;
    // false (with the message printed) when it failed.
    bool Select(const QString &sql, const Row &row, const std::vector<QByteArray> &values = {});
    // Runs a statement that returns no rows, its values bound to its `?`
    // marks as texts (null for a null pointer's); false (with the message
    // printed) when it failed. `changed` (if any) gets how many rows it
    // inserted, updated or deleted.
    bool Exec(const QString &sql, const std::vector<QByteArray> &values = {}, int *changed = nullptr);
    // Inserts the rows, each of one value a column, as a plain client does
    // it fastest: SQLite steps one prepared statement a row, PostgreSQL
    // copies them in.
    bool Insert(const QString &table, const QStringList &columns, const std::vector<std::vector<QByteArray>> &rows);

private:
    // The statement prepared with its values bound; null (with the message
    // printed) when it could not be prepared.
    sqlite3_stmt *PrepareSqlite(const QByteArray &sql, const std::vector<QByteArray> &values);
    // The statement run with its values bound; the caller clears the result.
    pg_result *RunPostgres(const QByteArray &sql, const std::vector<QByteArray> &values);
    bool SelectSqlite(const QByteArray &sql, const Row &row, const std::vector<QByteArray> &values);
    bool SelectPostgres(const QByteArray &sql, const Row &row, const std::vector<QByteArray> &values);
    bool ExecSqlite(const QByteArray &sql, const std::vector<QByteArray> &values, int *changed);
    bool ExecPostgres(const QByteArray &sql, const std::vector<QByteArray> &values, int *changed);
    bool CopyPostgres(const QString &table, const QStringList &columns,
                      const std::vector<std::vector<QByteArray>> &rows);

    sqlite3 *m_sqlite = nullptr;
    pg_conn *m_pg = nullptr;
};
