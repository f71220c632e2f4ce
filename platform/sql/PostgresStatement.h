// A statement with values bound to its marks on PostgreSQL. Made by the
// engine's prepare(), it is prepared on the server under a name of its own
// and each exec() sends only the values (under the statement savepoint
// inside a transaction, as every statement of the engine); the engine also
// sends its own one-off statements with parameters through an unnamed one.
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
    // A statement's text as the server takes it.
    struct ServerText
    {
        // The marks numbered.
        QByteArray sql;
        // It matches a text against a bound pattern (LIKE ?). How many rows
        // that takes lies in the pattern ("%" all of them, a long code a
        // few) and, beside it, in a range of its prefix (DlCodePrefix); a
        // plan kept for the text knows neither and guesses the same few
        // rows for all: the server plans such a statement for its values
        // each time it runs.
        bool planEach = false;
    };

    // An unnamed statement: the text goes with every send().
    PostgresStatement(PostgresEngine *engine, const QString &sql);
    // The same with the text as the server takes it (serverText()).
    PostgresStatement(PostgresEngine *engine, ServerText text);
    static ServerText serverText(const QString &sql);
    // Drops the statement of the server, if it was prepared there.
    ~PostgresStatement() override;
    PostgresStatement(const PostgresStatement &) = delete;
    PostgresStatement &operator=(const PostgresStatement &) = delete;

    void bindNull(int index) override;
    void bindInteger(int index, qint64 value) override;
    void bindReal(int index, double value) override;
    void bindText(int index, QByteArrayView utf8) override;
    void bindBytes(int index, QByteArrayView bytes) override;
    bool exec() override;

    // Queues the preparation of the statement on the server under `name`
    // (PQsendPrepare); once the server has prepared it, setName() makes
    // queue() send only the values.
    bool queuePrepare(pg_conn *conn, const QByteArray &name) const;
    void setName(const QByteArray &name) { m_name = name; }
    // Queues the statement with the values bound (PQsendQuery...); the
    // engine collects the result.
    bool queue(pg_conn *conn) const;
    // The text and the types of the marks, which tell statements apart.
    QByteArray key() const;
    // The engine's session in which it was made.
    int session() const { return m_session; }
    // See ServerText.
    bool planEach() const { return m_planEach; }

private:
    // The value of the mark, made to exist; its text or bytes follow.
    QByteArray &value(int index, bool binary);

    PostgresEngine *m_engine;
    QByteArray m_sql;
    bool m_planEach;
    QByteArray m_name;
    QString m_database; // the engine's current database when it was made
    int m_session;
    QList<QByteArray> m_data;
    std::vector<const char *> m_values;
    std::vector<int> m_lengths;
    std::vector<int> m_formats;
    std::vector<unsigned int> m_types;
};
