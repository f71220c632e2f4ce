/*
 * Gives a test its data source: a temporary SQLite folder, or a PostgreSQL database copied from a
 * shared template. The constructor sets the connection texts first, since user() reads the owner's
 * name from them, then opens the superuser's connection, ensures the template and makes the copy.
 * connect() opens engine connections from the resulting m_source. The destructor drops the
 * database through that same superuser connection.
 */
#include "TestDataSource.h"
#include "PostgresCluster.h"
#include "sql/SqlEngineFactory.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <atomic>

namespace {

// Every test database is a copy of this one, which holds what a data
// source's first connection makes (the compatibility functions), so that
// no test pays for making them. Copied as files: the server then writes no
// log of the copy.
const QString kTemplate = QStringLiteral("tqtest_template");

// For statements that return no rows: a SELECT ends in PGRES_TUPLES_OK and would be reported as a
// failure. The message belongs to the result, so it is read before PQclear().
bool adminExec(PGconn *conn, const QString &sql)
{
    PGresult *res = PQexec(conn, sql.toUtf8().constData());
    const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
    if (!ok)
        ADD_FAILURE() << "PostgreSQL: " << PQresultErrorMessage(res);
    PQclear(res);
    return ok;
}

bool templateExists(PGconn *conn)
{
    // Keeps the bytes alive while params points into them.
    const QByteArray name = kTemplate.toUtf8();
    const char *const params[] = {name.constData()};
    PGresult *res = PQexecParams(conn, "SELECT 1 FROM pg_database WHERE datname = $1", 1, nullptr, params, nullptr,
                                 nullptr, 0);
    const bool exists = PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) == 1;
    PQclear(res);
    return exists;
}

// Makes the template unless there is one: under a name of this process
// first, and renamed once complete, so that no test copies a template
// that is still being made. Of two processes making it at once, the second
// drops its own.
void ensureTemplate(PGconn *conn, const QString &source, const QString &owner)
{
    if (templateExists(conn))
        return;
    const QString making = QStringLiteral("tqtest_template_%1").arg(QCoreApplication::applicationPid());
    // A process with the same id may have left one behind, and CREATE DATABASE fails on a name in
    // use.
    adminExec(conn, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(making));
    if (!adminExec(conn, QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(making, owner)))
        return;
    QString error;
    // The engine returned is a temporary that goes with the condition, closing its connection.
    // PostgreSQL refuses to rename a database that still has sessions.
    if (!SqlEngineFactory::connect({SqlEngineKind::Postgres, source + QStringLiteral(" dbname=") + making, {}, {}},
                                   &error))
        ADD_FAILURE() << "PostgreSQL: " << error.toStdString();
    const QByteArray rename = QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(making, kTemplate).toUtf8();
    // Run without adminExec(), which would fail the test: the rename is expected to fail when
    // another process has already made the template.
    PGresult *res = PQexec(conn, rename.constData());
    const bool renamed = PQresultStatus(res) == PGRES_COMMAND_OK;
    PQclear(res);
    if (!renamed)
        adminExec(conn, QStringLiteral("DROP DATABASE %1").arg(making));
}

} // namespace

bool TestDataSource::usesPostgres()
{
    return qEnvironmentVariable("TQ_TEST_ENGINE") == QLatin1String("postgres");
}

QString TestDataSource::engineName()
{
    return usesPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
}

TestDataSource::TestDataSource(Engine engine)
{
    if (!usesPostgres() || engine == Engine::Sqlite) {
        m_source = {SqlEngineKind::SqliteFolder, m_folder.path(), {}, {}};
        return;
    }
    m_userText = qEnvironmentVariable("TQ_TEST_PG");
    // Without a text for the superuser, the user's own text serves for both.
    m_adminText = qEnvironmentVariable("TQ_TEST_PG_ADMIN", m_userText);
    if (engine == Engine::OwnServer) {
        m_server = PostgresCluster::instance();
        if (m_server) {
            m_userText = m_server->connection();
            m_adminText = m_server->adminConnection();
        }
    }
    // PQconnectdb() gives an object even for a failed connection, which the destructor must still
    // finish.
    m_admin = PQconnectdb(m_adminText.toUtf8().constData());
    if (PQstatus(m_admin) != CONNECTION_OK) {
        ADD_FAILURE() << "PostgreSQL: " << PQerrorMessage(m_admin);
        return;
    }
    ensureTemplate(m_admin, m_userText, user());
    static std::atomic<int> counter{0};
    // The process id separates processes and the counter the objects within one: the second of
    // process 4711 is tqtest_4711_2.
    m_pgDatabase = QStringLiteral("tqtest_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    adminExec(m_admin, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_pgDatabase));
    adminExec(m_admin,
              QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY OWNER %3")
                  .arg(m_pgDatabase, kTemplate, user()));
    // The database is added as a further keyword, so the connection text must be in the
    // "key=value" form, not a URI.
    m_source = {SqlEngineKind::Postgres, m_userText + QStringLiteral(" dbname=") + m_pgDatabase, {}, {}};
}

TestDataSource::~TestDataSource()
{
    // The name is empty on SQLite and when the superuser could not connect; there is nothing to
    // drop then.
    if (!m_pgDatabase.isEmpty()) {
        // A test of its own server may have stopped and restarted it under
        // the kept connection.
        if (m_server)
            PQreset(m_admin);
        // FORCE ends sessions still open on the database, which would otherwise make PostgreSQL
        // refuse the drop.
        adminExec(m_admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgDatabase));
    }
    if (m_admin)
        PQfinish(m_admin);
}

QString TestDataSource::user() const
{
    if (!usesPostgres() || m_userText.isEmpty())
        return QStringLiteral("sa");
    // "host=/tmp user=tq port=5433" gives "tq". Entries are split at spaces only, so quoted names
    // are not understood. Without an entry the USER variable is taken, as libpq defaults to the
    // system user.
    for (const QString &entry : m_userText.split(u' ', Qt::SkipEmptyParts)) {
        if (entry.startsWith(QLatin1String("user=")))
            return entry.mid(5);
    }
    return qEnvironmentVariable("USER");
}

bool TestDataSource::execAsSuperuser(const QString &sql) const
{
    // A PostgreSQL session stays in the database it connected to, so m_admin cannot be switched to
    // this one; a short connection of its own is made.
    PGconn *conn = PQconnectdb((m_adminText + QStringLiteral(" dbname=") + m_pgDatabase).toUtf8().constData());
    bool ok = false;
    if (PQstatus(conn) == CONNECTION_OK)
        ok = adminExec(conn, sql);
    else
        ADD_FAILURE() << "PostgreSQL: " << PQerrorMessage(conn);
    PQfinish(conn);
    return ok;
}

bool TestDataSource::awaitLockWaiter() const
{
    if (m_source.kind != SqlEngineKind::Postgres)
        return true;
    // A connection of its own, since the waiting one is blocked and cannot report on itself.
    auto watcher = connect();
    const QDeadlineTimer deadline(10000);
    // Asks again every 10 ms; a failed query counts as nobody waiting yet.
    while (!deadline.hasExpired()) {
        auto rows = watcher->query(QStringLiteral("SELECT count(*) FROM pg_stat_activity "
                                                  "WHERE datname = current_database() AND wait_event_type = 'Lock'"));
        if (rows && rows->next() && rows->integer(0) > 0)
            return true;
        QThread::msleep(10);
    }
    return false;
}

// Null only when the connection itself fails. When the database cannot be made or selected, the
// test fails but the engine is still returned.
std::unique_ptr<SqlEngine> TestDataSource::connect(const QString &database) const
{
    QString error;
    auto engine = SqlEngineFactory::connect(m_source, &error);
    if (!engine) {
        ADD_FAILURE() << engineName().toStdString() << " connect: " << error.toStdString();
        return nullptr;
    }
    if (!engine->databaseExists(database) && !engine->createDatabase(database))
        ADD_FAILURE() << "create " << database.toStdString() << ": " << engine->lastError().toStdString();
    if (!engine->useDatabase(database))
        ADD_FAILURE() << "use " << database.toStdString() << ": " << engine->lastError().toStdString();
    return engine;
}
