/*
 * Opens a second connection that logs in as a restricted role made for the owner's current
 * database. Control runs from connect() through nameRole() to login(). There make() puts the role
 * in order in one transaction of the owner, and after its commit the new connection logs in with a
 * one-time password. Statements about the role go through the owner's connection, so the owner
 * must be outside a transaction when this begins. The first failure met is kept in m_error and
 * m_failure, and later ones do not replace it.
 */
#include "PostgresConfinedRole.h"

#include "PostgresEngine.h"
#include "PostgresFunctions.h"

#include <libpq-fe.h>

#include <QRandomGenerator>

namespace {

// Role names are at most 63 bytes.
constexpr qsizetype kLongestRoleName = 63;
// Eight words of 4 bytes make 32 random bytes, which newSecret() turns into 44 characters of
// Base64.
constexpr int kSecretWords = 8;

QByteArray newSecret()
{
    quint32 words[kSecretWords];
    QRandomGenerator::system()->fillRange(words);
    // Base64 text is plain ASCII without a zero byte, so login() can pass it as a C string and
    // through fromLatin1() unchanged.
    return QByteArray(reinterpret_cast<const char *>(words), sizeof words).toBase64(QByteArray::Base64UrlEncoding);
}

} // namespace

// The connection is the owner's own, used here directly only to quote texts, to compute the
// verifier and to read the error of that.
PostgresConfinedRole::PostgresConfinedRole(PostgresEngine &owner, pg_conn *conn) : m_owner(owner), m_conn(conn) {}

std::unique_ptr<PostgresEngine> PostgresConfinedRole::connect()
{
    if (!nameRole())
        return nullptr;
    const QString turn = QStringLiteral("tq confined role: ") + m_role;
    // A session lock outlasts the commit inside login(), so the turn also covers the login itself
    // and the clearing of the password.
    if (!exec(QStringLiteral("SELECT pg_advisory_lock(hashtextextended(?, 0))"), {turn}))
        return nullptr;
    std::unique_ptr<PostgresEngine> confined = login();
    // Released after a failed login too, as no commit or rollback ends a session lock. It goes to
    // the owner directly, so that a failure here does not enter m_error.
    m_owner.exec(QStringLiteral("SELECT pg_advisory_unlock(hashtextextended(?, 0))"), {turn});
    return confined;
}

bool PostgresConfinedRole::nameRole()
{
    m_schema = m_owner.currentDatabase();
    // login() begins a transaction of its own and rolls back on failure, which inside a caller's
    // transaction would undo the caller's work.
    if (m_owner.inTransaction())
        return refuse(QStringLiteral("A confined connection is not opened inside a transaction."));
    if (m_schema.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0)
        return refuse(QStringLiteral("A confined connection needs a database."));
    QList<QStringList> database;
    if (!select(QStringLiteral("SELECT oid, datname FROM pg_database WHERE datname = current_database()"), {},
                &database))
        return false;
    if (database.isEmpty())
        return refuse(QStringLiteral("The database of the data source is gone."));
    // For oid 16384 and schema Sales the role is tq_16384_sales. Roles belong to the whole server,
    // so the oid keeps apart equal schema names in different PostgreSQL databases.
    m_role = QStringLiteral("tq_%1_%2").arg(database[0][0], m_schema.toLower());
    m_database = database[0][1];
    // Counted in UTF-8 bytes, not characters: tq_16384_ takes 9 and leaves 54 for the schema. The
    // server would cut a longer name short, and two schemas could then meet in one role.
    return m_role.toUtf8().size() <= kLongestRoleName
        || refuse(QStringLiteral("The name of database '%1' is too long for a role of its own.").arg(m_schema));
}

std::unique_ptr<PostgresEngine> PostgresConfinedRole::login()
{
    const QByteArray secret = newSecret();
    char *verifier = PQencryptPasswordConn(m_conn, secret.constData(), m_role.toUtf8().constData(), "scram-sha-256");
    if (!verifier) {
        refuse(QString::fromUtf8(PQerrorMessage(m_conn)).trimmed());
        return nullptr;
    }
    // The commit must come before the login, since the new session cannot see a role or password
    // that is not committed.
    const bool made = m_owner.begin() && make(verifier) && m_owner.commit();
    PQfreemem(verifier);
    if (!made) {
        // Read before the rollback, which would replace the owner's last error; it changes nothing
        // when make() has already recorded a reason.
        ownerFailed();
        if (m_owner.inTransaction())
            m_owner.rollback();
        return nullptr;
    }
    const SqlDataSource &source = m_owner.dataSource();
    auto confined = std::make_unique<PostgresEngine>(
        SqlDataSource{source.kind, source.location, m_role, QString::fromLatin1(secret), source.cacheMiB});
    if (!confined->start() || !confined->useDatabase(m_schema)) {
        refuse(confined->lastError());
        confined.reset();
    }
    // No later login may use the password, whatever became of this one.
    if (!exec(QStringLiteral("ALTER ROLE %1 PASSWORD NULL VALID UNTIL '-infinity'").arg(identifier(m_role))))
        confined.reset();
    return confined;
}

bool PostgresConfinedRole::make(const QByteArray &verifier)
{
    QList<QStringList> found;
    if (!select(QStringLiteral("SELECT CASE WHEN rolsuper OR rolcreaterole OR rolcreatedb OR rolreplication "
                               "OR rolbypassrls OR NOT rolcanlogin THEN 1 ELSE 0 END FROM pg_roles WHERE rolname = ?"),
                {m_role}, &found))
        return false;
    // No row means the role is still to be made, 0 that it can be used again, 1 that it is
    // refused.
    if (!found.isEmpty() && found[0][0] != QLatin1String("0"))
        return refuse(QStringLiteral("Role %1 may do more than log in; only a superuser can take that back.").arg(m_role));
    if (found.isEmpty() && !exec(QStringLiteral("CREATE ROLE %1 LOGIN NOINHERIT").arg(identifier(m_role))))
        return false;
    // The rights are checked after the revokes and grants, as they will stand at the login. The
    // password comes last, and 'infinity' lifts the expiry that the previous login left on the
    // role.
    return revokeOtherRights() && grantOwnRights() && checkReach()
        && exec(QStringLiteral("ALTER ROLE %1 PASSWORD %2 VALID UNTIL 'infinity'")
                    .arg(identifier(m_role), literal(verifier)));
}

bool PostgresConfinedRole::revokeOtherRights()
{
    const QString role = identifier(m_role);
    QList<QStringList> memberOf;
    QList<QStringList> schemas;
    if (!select(QStringLiteral("SELECT r.rolname FROM pg_auth_members m JOIN pg_roles r ON r.oid = m.roleid "
                               "JOIN pg_roles u ON u.oid = m.member WHERE u.rolname = ?"),
                {m_role}, &memberOf)
        || !select(QStringLiteral("SELECT DISTINCT n.nspname FROM pg_namespace n CROSS JOIN aclexplode(n.nspacl) a "
                                  "JOIN pg_roles r ON r.oid = a.grantee WHERE r.rolname = ?"),
                   {m_role}, &schemas))
        return false;
    for (const QStringList &granted : std::as_const(memberOf)) {
        // Both names go into one arg() call, so a %2 inside a name is not taken for a placeholder.
        if (!exec(QStringLiteral("REVOKE %1 FROM %2").arg(identifier(granted[0]), role)))
            return false;
    }
    // The role's own schema is among these after an earlier login; grantOwnRights() gives its
    // USAGE back.
    for (const QStringList &schema : std::as_const(schemas)) {
        if (!exec(QStringLiteral("REVOKE ALL ON SCHEMA %1 FROM %2").arg(identifier(schema[0]), role)))
            return false;
    }
    const QString own = identifier(m_schema);
    const QString database = identifier(m_database);
    // Everything is taken before the grants, so a right outside their list, such as TRIGGER on a
    // table, does not survive from earlier.
    return exec(QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA %1 FROM %2").arg(own, role))
        && exec(QStringLiteral("REVOKE ALL ON ALL SEQUENCES IN SCHEMA %1 FROM %2").arg(own, role))
        && exec(QStringLiteral("REVOKE ALL ON DATABASE %1 FROM %2").arg(database, role))
        && exec(QStringLiteral("ALTER ROLE %1 RESET ALL").arg(role))
        && exec(QStringLiteral("ALTER ROLE %1 IN DATABASE %2 RESET ALL").arg(role, database));
}

bool PostgresConfinedRole::grantOwnRights()
{
    const QString role = identifier(m_role);
    const QString own = identifier(m_schema);
    // ON ALL covers the tables and sequences that exist now; one made later is reached only after
    // the next login has granted again.
    return exec(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(own, role))
        && exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE, TRUNCATE ON ALL TABLES IN SCHEMA %1 TO %2")
                    .arg(own, role))
        && exec(QStringLiteral("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %1 TO %2").arg(own, role));
}

// What PUBLIC may, the role may too: no schema it could create objects in
// (which the program's role might run), no schema beyond its own and the
// server's and this layer's shared ones. The temporary schema of the
// session that asks (the program's, where a job kept work tables) is not
// the role's: the server answers for it as if it were.
bool PostgresConfinedRole::checkReach()
{
    QList<QStringList> beyond;
    // The values bind by position: role, role, own schema, shared schema, role. The escape makes
    // the underscore literal, so pg_catalog passes but pgdata does not. A right to create in
    // public is still found, as the first condition exempts only the temporary schema. One row is
    // enough for the message.
    if (!select(QStringLiteral("SELECT n.nspname FROM pg_namespace n WHERE (has_schema_privilege(?, n.oid, 'CREATE') "
                               "AND n.oid <> pg_my_temp_schema()) "
                               "OR (has_schema_privilege(?, n.oid, 'USAGE') "
                               "AND n.nspname NOT IN (?, ?, 'public', 'information_schema') "
                               "AND n.nspname NOT LIKE 'pg!_%' ESCAPE '!') "
                               "UNION ALL SELECT current_database() "
                               "WHERE has_database_privilege(?, current_database(), 'CREATE') LIMIT 1"),
                {m_role, m_role, m_schema, PostgresFunctions::schema(), m_role}, &beyond))
        return false;
    return beyond.isEmpty()
        || refuse(QStringLiteral("Through what PUBLIC may, role %1 would create objects in or use '%2'; "
                                 "take that right from PUBLIC.")
                      .arg(m_role, beyond[0][0]));
}

bool PostgresConfinedRole::exec(const QString &sql, const QVariantList &params)
{
    return m_owner.exec(sql, params) || ownerFailed();
}

bool PostgresConfinedRole::select(const QString &sql, const QVariantList &params, QList<QStringList> *found)
{
    auto rows = m_owner.query(sql, params);
    if (!rows)
        return ownerFailed();
    while (rows->next()) {
        QStringList values;
        for (int column = 0; column < rows->columnCount(); ++column)
            values.append(rows->text(column));
        found->append(values);
    }
    // next() returns false at the end and on an error alike, so the error decides. No rows is a
    // success, which callers test with isEmpty().
    return rows->error().isEmpty() || refuse(rows->error());
}

QString PostgresConfinedRole::identifier(const QString &name) const
{
    // Names cannot be bound as parameters, so they are quoted into the text: a"b becomes "a""b",
    // and upper case is kept.
    const QByteArray utf8 = name.toUtf8();
    char *escaped = PQescapeIdentifier(m_conn, utf8.constData(), size_t(utf8.size()));
    const QString result = QString::fromUtf8(escaped);
    PQfreemem(escaped);
    return result;
}

QString PostgresConfinedRole::literal(const QByteArray &text) const
{
    // ALTER ROLE takes no bound parameters, so the verifier has to stand in the text as a quoted
    // literal.
    char *escaped = PQescapeLiteral(m_conn, text.constData(), size_t(text.size()));
    const QString result = QString::fromUtf8(escaped);
    PQfreemem(escaped);
    return result;
}

bool PostgresConfinedRole::ownerFailed()
{
    // Nothing resets m_failure, so an object that has failed once keeps that reason; each attempt
    // needs a new object.
    if (m_failure == SqlFailure::None) {
        m_error = m_owner.lastError();
        m_failure = m_owner.lastFailure();
    }
    return false;
}

bool PostgresConfinedRole::refuse(const QString &why)
{
    if (m_failure == SqlFailure::None) {
        m_error = why;
        // Refusals made here, and errors of the new connection, are all reported as Statement,
        // whatever kind the new connection gave them.
        m_failure = SqlFailure::Statement;
    }
    return false;
}
