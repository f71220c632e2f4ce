/*
 * Cuts a database connection off in the middle of its work and counts the places where that can
 * happen. The constructor learns which server process to end while the connection still works;
 * Start then brings the outage about, and the destructor undoes a stopped server. The fault hook
 * calls Start just before a chosen statement or commit, and RunCut puts both objects around one
 * run of the work. CutAtEveryStatement repeats such runs with a rising count until the work ends
 * before the cut is reached.
 */
#include "DatabaseOutage.h"

#include "PostgresCluster.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>
#include <libpq-fe.h>

DatabaseOutage::DatabaseOutage(const TestDataSource &source, SqlEngine *victim, const QString &database, Kind kind)
    : m_source(source), m_database(database), m_kind(kind)
{
    const bool server = TestDataSource::usesPostgres();
    if (server && kind != Kind::EndSession) {
        EXPECT_TRUE(source.server()) << "a stop needs a server of the test's own";
    }
    if (server && kind == Kind::EndSession) {
        // Only the connection itself can name its server process, and it must be asked before the
        // outage.
        auto rows = victim->query(QStringLiteral("SELECT pg_backend_pid()"));
        if (rows && rows->next())
            m_backend = rows->integer(0);
        EXPECT_NE(m_backend, 0) << victim->lastError().toStdString();
    }
    SqlLockWait::install(this);
}

DatabaseOutage::~DatabaseOutage()
{
    SqlLockWait::install(nullptr);
    // Set only when Start did stop the server, so a run that never reached its cut starts nothing.
    if (m_stopped) {
        EXPECT_TRUE(m_source.server()->start());
    }
}

std::vector<DatabaseOutage::Kind> DatabaseOutage::Kinds()
{
    return {Kind::EndSession, Kind::FastStop, Kind::ImmediateStop};
}

const char *DatabaseOutage::Name(Kind kind)
{
    switch (kind) {
    case Kind::EndSession:
        return TestDataSource::usesPostgres() ? "pg_terminate_backend" : "file held";
    case Kind::FastStop:
        return "pg_ctl stop -m fast";
    case Kind::ImmediateStop:
        return "pg_ctl stop -m immediate";
    }
    return "";
}

QString DatabaseOutage::Notice()
{
    return TestDataSource::usesPostgres()
        ? QStringLiteral("与数据库服务器的连接已断开，刚才的操作没有完成。\n请再做一次，程序会重新连接服务器；"
                         "如果仍然连接不上，请检查网络，或请系统管理员检查数据库服务器。")
        : QStringLiteral("数据库正被其他工作站使用，请稍后再试！");
}

void DatabaseOutage::Start()
{
    if (!TestDataSource::usesPostgres()) {
        // A second connection with an open transaction holds the file until waiting() rolls it
        // back.
        m_holder = m_source.connect(m_database);
        ASSERT_TRUE(m_holder->begin()) << m_holder->lastError().toStdString();
        return;
    }
    if (m_kind != Kind::EndSession) {
        PostgresCluster *server = m_source.server();
        m_stopped = server
                    && server->stop(m_kind == Kind::FastStop ? PostgresCluster::Stop::Fast
                                                             : PostgresCluster::Stop::Immediate);
        return;
    }
    // Not through an engine: a fault hook that starts the outage must not
    // meet statements of its own.
    PGconn *conn = PQconnectdb(m_source.source().location.toUtf8().constData());
    // The second argument lets the call wait up to 10000 ms for the process to end, so "t" means
    // it is gone and not merely signalled.
    const QByteArray sql = "SELECT pg_terminate_backend(" + QByteArray::number(m_backend) + ", 10000)";
    PGresult *result = PQexec(conn, sql.constData());
    EXPECT_EQ(PQresultStatus(result), PGRES_TUPLES_OK) << PQerrorMessage(conn);
    EXPECT_STREQ(PQgetvalue(result, 0, 0), "t") << "the server process ended";
    PQclear(result);
    PQfinish(conn);
}

bool DatabaseOutage::waiting(std::chrono::milliseconds)
{
    ++m_gaveUp;
    if (m_holder)
        m_holder->rollback();
    return false;
}

OutageAtStep::OutageAtStep(DatabaseOutage &outage, const char *step, int n) : m_outage(outage), m_step(step), m_n(n)
{
    FaultHook::install(this);
}

OutageAtStep::~OutageAtStep()
{
    FaultHook::install(nullptr);
}

FaultHook::Answer OutageAtStep::reached(const char *step)
{
    // Only matching steps are counted. With "statement" and 2, the calls statement, commit,
    // statement start the outage at the third. The equality keeps later steps from starting it
    // again, and the step itself then runs into the outage.
    if (m_step == step && ++m_seen == m_n)
        m_outage.Start();
    return TakeStep;
}

void EndOfAction()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Gives the wait below something to wake for; with an empty queue it would block.
    QTimer::singleShot(0, [] {});
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

int CutAtEveryStatement(DatabaseOutage::Kind kind, const std::function<bool(const Cut &cut)> &cutAt)
{
    int cuts = 0;
    for (const char *step : {"statement", "commit"}) {
        // Has no upper limit: cutAt must return false once the work is too short. Three statements
        // and one commit give four cuts.
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(step) + ' ' + std::to_string(n));
            if (!cutAt({kind, step, n}))
                break;
            ++cuts;
        }
    }
    return cuts;
}

bool RunCut(const Cut &cut, const TestDataSource &source, SqlEngine *victim, const QString &database,
            const std::function<void()> &work)
{
    // Declared before the hook, which refers to it, and so destroyed after it: the hook is gone
    // before the server is started again.
    DatabaseOutage outage(source, victim, database, cut.kind);
    OutageAtStep hook(outage, cut.step, cut.n);
    work();
    return hook.Started();
}

std::string OutageKindName(const testing::TestParamInfo<DatabaseOutage::Kind> &info)
{
    // GoogleTest takes only letters, digits and underscores in these names, so the texts of Name()
    // with their blanks would not do.
    switch (info.param) {
    case DatabaseOutage::Kind::EndSession:
        return "EndSession";
    case DatabaseOutage::Kind::FastStop:
        return "FastStop";
    case DatabaseOutage::Kind::ImmediateStop:
        return "ImmediateStop";
    }
    return "Unknown";
}
