#include "PostgresFunctions.h"

#include <libpq-fe.h>

namespace {

// Raised whenever a definition below changes, so that connections replace
// the functions of an older version.
const char *const kVersion = "compatibility functions, version 2";
// Key of the advisory lock held while the schema is made.
const char *const kLockKey = "74510001";

// Bodies are single SELECTs so that the planner inlines them (but for the
// one that raises). Arguments that are not texts are bigint so that every
// integer column fits.
const char *const kDefinitions = R"SQL(
CREATE SCHEMA IF NOT EXISTS tqcompat;
GRANT USAGE ON SCHEMA tqcompat TO PUBLIC;

CREATE OR REPLACE FUNCTION tqcompat.len(text) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS $$ SELECT length(rtrim($1, ' ')) $$;

CREATE OR REPLACE FUNCTION tqcompat.stuff(text, bigint, bigint, text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$ SELECT CASE WHEN $2 < 1 OR $2 > length($1) OR $3 < 0 THEN NULL
    ELSE left($1, ($2 - 1)::integer) || coalesce($4, '')
        || CASE WHEN $3 > length($1) - $2 THEN '' ELSE substr($1, ($2 + $3)::integer) END
    END $$;

CREATE OR REPLACE FUNCTION tqcompat.isnull(anycompatible, anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$ SELECT coalesce($1, $2) $$;

CREATE OR REPLACE FUNCTION tqcompat.charindex(text, text) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS $$ SELECT CASE WHEN $1 = '' THEN 0 ELSE strpos($2, $1) END $$;

CREATE OR REPLACE FUNCTION tqcompat.charindex(text, text, bigint) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS $$ SELECT CASE WHEN $1 = '' OR greatest($3, 1) > length($2) THEN 0
    ELSE coalesce(nullif(strpos(substr($2, greatest($3, 1)::integer), $1), 0) + greatest($3, 1)::integer - 1, 0)
    END $$;

CREATE OR REPLACE FUNCTION tqcompat.replicate(text, bigint) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS $$ SELECT CASE WHEN $2 < 0 THEN NULL ELSE repeat($1, $2::integer) END $$;

CREATE OR REPLACE FUNCTION tqcompat.space(bigint) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS $$ SELECT CASE WHEN $1 < 0 THEN NULL ELSE repeat(' ', $1::integer) END $$;

CREATE OR REPLACE FUNCTION tqcompat.database_replaced(text) RETURNS boolean
LANGUAGE plpgsql
AS $$ BEGIN
    RAISE EXCEPTION 'Database ''%'' was replaced by another connection; it must be opened again.', $1
        USING ERRCODE = 'TQ001';
END $$;

CREATE OR REPLACE FUNCTION tqcompat.same_database(text, oid[]) RETURNS boolean
LANGUAGE sql
AS $$ SELECT CASE WHEN coalesce(to_regnamespace(quote_ident($1))::oid = ANY ($2), false) THEN true
    ELSE tqcompat.database_replaced($1) END $$;
)SQL";

QString errorText(PGconn *conn, PGresult *res)
{
    const char *message = res ? PQresultErrorMessage(res) : "";
    return QString::fromUtf8(*message ? message : PQerrorMessage(conn)).trimmed();
}

bool command(PGconn *conn, const QByteArray &sql, QString *error)
{
    PGresult *res = PQexec(conn, sql.constData());
    const ExecStatusType status = PQresultStatus(res);
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok)
        *error = errorText(conn, res);
    PQclear(res);
    return ok;
}

bool isCurrent(PGconn *conn)
{
    const char *sql = "SELECT obj_description(oid, 'pg_namespace') FROM pg_namespace WHERE nspname = 'tqcompat'";
    PGresult *res = PQexec(conn, sql);
    const bool current = PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) == 1
                         && qstrcmp(PQgetvalue(res, 0, 0), kVersion) == 0;
    PQclear(res);
    return current;
}

// Makes the schema in a transaction that holds the advisory lock; a
// connection that had to wait for the lock finds the schema made.
bool makeSchema(PGconn *conn, QString *error)
{
    const QByteArray lock = QByteArray("BEGIN; SELECT pg_advisory_xact_lock(") + kLockKey + ")";
    const QByteArray mark = QByteArray("COMMENT ON SCHEMA tqcompat IS '") + kVersion + "'";
    return command(conn, lock, error)
           && (isCurrent(conn) || (command(conn, kDefinitions, error) && command(conn, mark, error)));
}

} // namespace

QString PostgresFunctions::schema()
{
    return QStringLiteral("tqcompat");
}

bool PostgresFunctions::install(PGconn *conn, QString *error)
{
    if (isCurrent(conn))
        return true;
    if (makeSchema(conn, error))
        return command(conn, "COMMIT", error);
    QString ignored;
    command(conn, "ROLLBACK", &ignored);
    return false;
}
