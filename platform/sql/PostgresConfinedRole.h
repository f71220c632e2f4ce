// The role under which a connection runs statements whose text comes from
// outside (SQL maintenance) on a database of a PostgreSQL data source: one
// role per database (schema), "tq_<oid of the PostgreSQL database>_<schema>",
// made by the program's own connection the first time it is needed, which
// therefore needs the right to make roles (CREATEROLE). The role may log in
// and read and write the rows of its database's tables and sequences, and
// nothing else: no other schema, no object of its own but temporary ones
// (which go with its session), no role, no server file or program. It owns
// nothing that the program's role would run, so no statement of its
// reaches the program's rights either.
//
// Each login makes the role so again, whatever was done to it since: the
// rights it was given on other schemas and the roles it was made a member
// of are taken back, the settings stored for it are reset, and a role that
// may do more than a plain login (made so by a superuser), or that could
// create objects or use another schema through what PUBLIC may, is
// refused. The login takes a fresh random password, which reaches the
// server only as a SCRAM verifier and is cleared and made to have expired
// as soon as the connection is made: it is kept nowhere, and no later login
// can use it. Logins of the same role take turns (a session advisory lock
// of the program's connection).
#pragma once

#include "SqlEngine.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class PostgresEngine;
struct pg_conn;

class PostgresConfinedRole
{
public:
    // For the current database of `owner`, the program's own connection,
    // whose server connection is `conn`.
    PostgresConfinedRole(PostgresEngine &owner, pg_conn *conn);

    // A connection logged in as the role, with the database current; null
    // when it cannot be had, error() and failure() telling why.
    std::unique_ptr<PostgresEngine> connect();
    QString error() const { return m_error; }
    SqlFailure failure() const { return m_failure; }

private:
    // The name of the role of the owner's current database.
    bool nameRole();
    // Makes the role as it must be, logs in as it and clears its password.
    std::unique_ptr<PostgresEngine> login();
    // In the owner's transaction: the role as it must be, with `verifier`
    // as its password until the login.
    bool make(const QByteArray &verifier);
    bool revokeOtherRights();
    bool grantOwnRights();
    bool checkReach();
    bool exec(const QString &sql, const QVariantList &params = {});
    // The rows of a select, each a list of its values as texts; false when
    // it failed.
    bool select(const QString &sql, const QVariantList &params, QList<QStringList> *found);
    QString identifier(const QString &name) const;
    QString literal(const QByteArray &text) const;
    // The owner's failure, kept until connect() ends; false.
    bool ownerFailed();
    bool refuse(const QString &why);

    PostgresEngine &m_owner;
    pg_conn *m_conn;
    QString m_schema;   // the database's schema
    QString m_database; // the PostgreSQL database of the data source
    QString m_role;
    QString m_error;
    SqlFailure m_failure = SqlFailure::None;
};
