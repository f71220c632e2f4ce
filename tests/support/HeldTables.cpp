#include "HeldTables.h"

#include <QSet>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <chrono>

namespace {

bool Run(pg_conn *conn, const QByteArray &sql)
{
    PGresult *result = PQexec(conn, sql.constData());
    const ExecStatusType status = PQresultStatus(result);
    PQclear(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

} // namespace

HeldTables::HeldTables(const TestDataSource &source, const QString &database, const QStringList &tables, int reads)
    : m_reads(reads)
{
    SqlLockWait::install(this);
    if (!TestDataSource::usesPostgres()) {
        m_holder = source.connect(database);
        EXPECT_TRUE(m_holder && m_holder->exec(QStringLiteral("BEGIN EXCLUSIVE")));
        return;
    }
    m_conn = PQconnectdb(source.source().location.toUtf8().constData());
    // The database is a schema of the data source's PostgreSQL database.
    const bool held = PQstatus(m_conn) == CONNECTION_OK
        && Run(m_conn, "SET search_path TO \"" + database.toUtf8() + '"') && Run(m_conn, "BEGIN")
        && Run(m_conn, "LOCK TABLE " + tables.join(u',').toUtf8() + " IN ACCESS EXCLUSIVE MODE");
    EXPECT_TRUE(held) << PQerrorMessage(m_conn);
    if (held)
        m_watcher = std::thread([this] { Watch(); });
}

HeldTables::~HeldTables()
{
    m_stop = true;
    if (m_watcher.joinable())
        m_watcher.join();
    if (m_conn)
        PQfinish(m_conn);
    if (m_holder)
        m_holder->rollback();
    SqlLockWait::install(nullptr);
}

bool HeldTables::waiting(std::chrono::milliseconds)
{
    ++m_failed;
    return false;
}

// A statement is known by its backend and its start: one cancelled is not
// counted again while the cancel reaches it.
void HeldTables::Watch()
{
    QSet<QByteArray> cancelled;
    while (!m_stop && m_failed < m_reads) {
        // The activity is read in the hold's transaction, which would see
        // it as it was at its first reading.
        Run(m_conn, "SELECT pg_stat_clear_snapshot()");
        PGresult *waiting = PQexec(m_conn, "SELECT pid, query_start::text FROM pg_stat_activity "
                                           "WHERE pg_backend_pid() = ANY(pg_blocking_pids(pid))");
        for (int row = 0; PQresultStatus(waiting) == PGRES_TUPLES_OK && row < PQntuples(waiting); ++row) {
            const QByteArray pid = PQgetvalue(waiting, row, 0);
            const QByteArray statement = pid + ' ' + PQgetvalue(waiting, row, 1);
            if (cancelled.contains(statement) || m_failed >= m_reads)
                continue;
            cancelled.insert(statement);
            // Counted first: the statement may fail before the cancel's
            // answer comes back here.
            ++m_failed;
            Run(m_conn, "SELECT pg_cancel_backend(" + pid + ')');
        }
        PQclear(waiting);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Run(m_conn, "ROLLBACK");
}
