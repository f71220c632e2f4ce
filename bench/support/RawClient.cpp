#include "RawClient.h"

#include "support/OurSqliteCache.h"

#include <QDir>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>

RawClient::RawClient(const SqlDataSource &source, const QString &database)
{
    if (source.kind != SqlEngineKind::Postgres) {
        const QByteArray file = QDir(source.location).filePath(database + QStringLiteral(".db")).toUtf8();
        if (sqlite3_open_v2(file.constData(), &m_sqlite, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(m_sqlite);
            m_sqlite = nullptr;
            return;
        }
        sqlite3_exec(m_sqlite, OurSqliteCachePragma().constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(m_sqlite, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
        return;
    }
    // The database is the schema of its name in any case.
    m_pg = PQconnectdb(source.location.toUtf8().constData());
    const QByteArray name = database.toUtf8();
    const char *const values[] = {name.constData()};
    PGresult *found = PQstatus(m_pg) != CONNECTION_OK
        ? nullptr
        : PQexecParams(m_pg,
                       "SELECT set_config('search_path', quote_ident(nspname), false) FROM pg_namespace "
                       "WHERE lower(nspname) = lower($1)",
                       1, nullptr, values, nullptr, nullptr, 0);
    const bool ok = found && PQresultStatus(found) == PGRES_TUPLES_OK && PQntuples(found) == 1;
    PQclear(found);
    if (!ok) {
        std::fprintf(stderr, "%s", PQerrorMessage(m_pg));
        PQfinish(m_pg);
        m_pg = nullptr;
    }
}

RawClient::~RawClient()
{
    sqlite3_close(m_sqlite);
    if (m_pg)
        PQfinish(m_pg);
}

bool RawClient::Select(const QString &sql, const Row &row)
{
    const QByteArray text = sql.toUtf8();
    return m_sqlite ? SelectSqlite(text, row) : m_pg && SelectPostgres(text, row);
}

bool RawClient::SelectSqlite(const QByteArray &sql, const Row &row)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_sqlite, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(m_sqlite));
        return false;
    }
    std::vector<const char *> values(size_t(sqlite3_column_count(statement)));
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = reinterpret_cast<const char *>(sqlite3_column_text(statement, int(i)));
        row(values);
    }
    if (step != SQLITE_DONE)
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(m_sqlite));
    sqlite3_finalize(statement);
    return step == SQLITE_DONE;
}

bool RawClient::SelectPostgres(const QByteArray &sql, const Row &row)
{
    PGresult *result = PQexec(m_pg, sql.constData());
    const bool ok = PQresultStatus(result) == PGRES_TUPLES_OK;
    if (!ok)
        std::fprintf(stderr, "%s", PQresultErrorMessage(result));
    std::vector<const char *> values(size_t(ok ? PQnfields(result) : 0));
    for (int r = 0; ok && r < PQntuples(result); ++r) {
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = PQgetisnull(result, r, int(i)) ? nullptr : PQgetvalue(result, r, int(i));
        row(values);
    }
    PQclear(result);
    return ok;
}
