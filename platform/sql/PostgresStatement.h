// A prepared statement on PostgreSQL: the statement text with its marks
// numbered, made once, and the values bound to them, sent with each exec()
// (under the statement savepoint inside a transaction, as every statement
// of the engine). The engine also runs its own parameterised statements
// through it.
#pragma once

#include "SqlStatement.h"

#include <QByteArray>
#include <QList>

#include <vector>

class PostgresEngine;
struct pg_conn;
struct pg_result;

class PostgresStatement final : public SqlStatement
{
public:
    PostgresStatement(PostgresEngine *engine, const QString &sql);

    void bindNull(int index) override;
    void bindInteger(int index, qint64 value) override;
    void bindReal(int index, double value) override;
    void bindText(int index, QByteArrayView utf8) override;
    void bindBytes(int index, QByteArrayView bytes) override;
    bool exec() override;

    // Sends the statement with the values bound; the server's result.
    pg_result *send(pg_conn *conn) const;

private:
    // The value of the mark, made to exist; its text or bytes follow.
    QByteArray &value(int index, bool binary);

    PostgresEngine *m_engine;
    QByteArray m_sql;
    QList<QByteArray> m_data;
    std::vector<const char *> m_values;
    std::vector<int> m_lengths;
    std::vector<int> m_formats;
    std::vector<unsigned int> m_types;
};
