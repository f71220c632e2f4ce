// How a connection to a PostgreSQL data source logs in: the connection
// text, and the user and the password as parameters of their own, so that
// no character of theirs can change the connection text; the client's
// encoding UTF-8. Keys and values as libpq's ...Params calls take them.
#pragma once

#include "SqlDataSource.h"

#include <QByteArray>

#include <vector>

class PostgresLogin
{
public:
    explicit PostgresLogin(const SqlDataSource &source);
    PostgresLogin(const PostgresLogin &) = delete;
    PostgresLogin &operator=(const PostgresLogin &) = delete;

    // Null-terminated; the connection text is expanded as "dbname".
    const char *const *keys() const { return m_keys.data(); }
    const char *const *values() const { return m_values.data(); }

private:
    QByteArray m_location;
    QByteArray m_user;
    QByteArray m_password;
    std::vector<const char *> m_keys;
    std::vector<const char *> m_values;
};
