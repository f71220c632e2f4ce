/*
 * Builds two parallel null-terminated arrays for libpq, leaving out an empty user or password. The
 * pointers lead into the byte array members, so they hold only while this object lives.
 */
#include "PostgresLogin.h"

PostgresLogin::PostgresLogin(const SqlDataSource &source)
    : m_location(source.location.toUtf8()), m_user(source.user.toUtf8()), m_password(source.password.toUtf8())
{
    m_keys = {"dbname"};
    m_values = {m_location.constData()};
    if (!m_user.isEmpty()) {
        m_keys.push_back("user");
        m_values.push_back(m_user.constData());
    }
    if (!m_password.isEmpty()) {
        m_keys.push_back("password");
        m_values.push_back(m_password.constData());
    }
    // Placed after dbname, so it wins over an encoding given in the connection text.
    m_keys.insert(m_keys.end(), {"client_encoding", nullptr});
    m_values.insert(m_values.end(), {"UTF8", nullptr});
}
