// A prepared statement on SQLite; owns its sqlite3_stmt. The engine closes
// it (exec() fails from then on) when it closes its connection.
#pragma once

#include "SqlStatement.h"

class SqliteEngine;
struct sqlite3_stmt;

class SqliteStatement final : public SqlStatement
{
public:
    SqliteStatement(SqliteEngine *engine, sqlite3_stmt *stmt);
    ~SqliteStatement() override;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    void bindNull(int index) override;
    void bindInteger(int index, qint64 value) override;
    void bindReal(int index, double value) override;
    void bindText(int index, QByteArrayView utf8) override;
    void bindBytes(int index, QByteArrayView bytes) override;
    bool exec() override;

    // Finalizes the statement; called by the engine as it closes.
    void close();

private:
    void check(int rc);

    SqliteEngine *m_engine;
    sqlite3_stmt *m_stmt;
    bool m_bindFailed = false;
};
