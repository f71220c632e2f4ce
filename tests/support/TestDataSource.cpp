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

bool adminExec(const QString &admin, const QString &sql)
{
    PGconn *conn = PQconnectdb(admin.toUtf8().constData());
    bool ok = PQstatus(conn) == CONNECTION_OK;
    if (ok) {
        PGresult *res = PQexec(conn, sql.toUtf8().constData());
        ok = PQresultStatus(res) == PGRES_COMMAND_OK;
        if (!ok)
            ADD_FAILURE() << "PostgreSQL: " << PQresultErrorMessage(res);
        PQclear(res);
    } else {
        ADD_FAILURE() << "PostgreSQL: " << PQerrorMessage(conn);
    }
    PQfinish(conn);
    return ok;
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
    m_admin = qEnvironmentVariable("TQ_TEST_PG");
    if (engine == Engine::OwnServer) {
        m_server = PostgresCluster::instance();
        if (m_server)
            m_admin = m_server->connection();
    }
    static std::atomic<int> counter{0};
    m_pgDatabase = QStringLiteral("tqtest_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    adminExec(m_admin, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_pgDatabase));
    adminExec(m_admin, QStringLiteral("CREATE DATABASE %1").arg(m_pgDatabase));
    m_source = {SqlEngineKind::Postgres, m_admin + QStringLiteral(" dbname=") + m_pgDatabase, {}, {}};
}

TestDataSource::~TestDataSource()
{
    if (!m_pgDatabase.isEmpty())
        adminExec(m_admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgDatabase));
}

QString TestDataSource::user() const
{
    if (m_source.kind != SqlEngineKind::Postgres)
        return QStringLiteral("sa");
    for (const QString &entry : m_admin.split(u' ', Qt::SkipEmptyParts)) {
        if (entry.startsWith(QLatin1String("user=")))
            return entry.mid(5);
    }
    return qEnvironmentVariable("USER");
}

bool TestDataSource::awaitLockWaiter() const
{
    if (m_source.kind != SqlEngineKind::Postgres)
        return true;
    auto watcher = connect();
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        auto rows = watcher->query(QStringLiteral("SELECT count(*) FROM pg_stat_activity "
                                                  "WHERE datname = current_database() AND wait_event_type = 'Lock'"));
        if (rows && rows->next() && rows->integer(0) > 0)
            return true;
        QThread::msleep(10);
    }
    return false;
}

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
