// The rows of a select on SQLite; owns its prepared statement.
#pragma once

#include "SqlRows.h"

struct sqlite3;
struct sqlite3_stmt;

class SqliteRows final : public SqlRows
{
public:
    SqliteRows(sqlite3 *db, sqlite3_stmt *stmt);
    ~SqliteRows() override;

    bool next() override;
    int columnCount() const override;
    QString columnName(int column) const override;
    bool isNull(int column) const override;
    qint64 integer(int column) const override;
    double real(int column) const override;
    QString text(int column) const override;

private:
    bool hasValue(int column) const;

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt;
    bool m_onRow = false;
};
