/*
 * Opens one connection straight through sqlite3 or libpq; Exec() chooses the engine by whether the
 * sqlite3 pointer is set. A failing statement gives both a test failure and a false result.
 */
#include "OutsideClient.h"

#include <QDir>

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

OutsideClient::OutsideClient(const TestDataSource &source, const QString &database)
{
    if (!TestDataSource::usesPostgres()) {
        const QString file = QDir(source.source().location).filePath(database + QStringLiteral(".db"));
        EXPECT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &m_sqlite, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // A statement waits up to 10 seconds for another connection's lock before it fails as
        // busy.
        sqlite3_busy_timeout(m_sqlite, 10000);
        return;
    }
    m_pg = PQconnectdb(source.source().location.toUtf8().constData());
    EXPECT_EQ(PQstatus(m_pg), CONNECTION_OK) << PQerrorMessage(m_pg);
    EXPECT_TRUE(Exec(QStringLiteral("SET search_path TO \"%1\"").arg(database)));
}

OutsideClient::~OutsideClient()
{
    sqlite3_close(m_sqlite);
    PQfinish(m_pg);
}

bool OutsideClient::Exec(const QString &sql)
{
    const QByteArray text = (QStringLiteral("BEGIN;") + sql + QStringLiteral(";COMMIT")).toUtf8();
    if (m_sqlite) {
        char *error = nullptr;
        const bool ok = sqlite3_exec(m_sqlite, text.constData(), nullptr, nullptr, &error) == SQLITE_OK;
        EXPECT_TRUE(ok) << (error ? error : "");
        sqlite3_free(error);
        // sqlite3_exec() stops at the first error, before COMMIT. Without this the transaction
        // could stay open and the next BEGIN would fail.
        if (!ok)
            sqlite3_exec(m_sqlite, "ROLLBACK", nullptr, nullptr, nullptr);
        return ok;
    }
    PGresult *result = PQexec(m_pg, text.constData());
    // PQexec() returns the result of the last command it ran, which is COMMIT when all went well.
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    EXPECT_TRUE(ok) << PQresultErrorMessage(result);
    PQclear(result);
    if (!ok)
        PQclear(PQexec(m_pg, "ROLLBACK"));
    return ok;
}
