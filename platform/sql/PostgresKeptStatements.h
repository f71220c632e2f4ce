// The statements with values that a PostgreSQL session sends again and
// again (a job's statements, customer after customer), kept prepared on
// the server under names of their own so that the server parses each once.
// A statement is kept from its second sending on; the number kept is
// bounded, and a new session keeps none. Keyed by the statement's text and
// the types of its marks.
#pragma once

#include <QByteArray>
#include <QHash>

class PostgresKeptStatements
{
public:
    struct Use
    {
        // The name of the statement on the server; empty: send it unnamed.
        QByteArray name;
        // Prepare it under that name first.
        bool prepare = false;
    };

    // How to send a statement whose key is `key`.
    Use use(const QByteArray &key);
    // The server prepared the statement under the name use() gave.
    void prepared(const QByteArray &key, const QByteArray &name);
    // The server no longer runs it as prepared (a table it reads changed
    // its columns).
    void forget(const QByteArray &key);
    // The session ended; the server dropped them.
    void clear();

private:
    QHash<QByteArray, QByteArray> m_names;
    QHash<QByteArray, int> m_sent;
    int m_made = 0;
};
