/*
 * Creates and runs a PostgreSQL server of the test process's own in a temporary folder. instance()
 * builds it at first use: make() clears what dead processes left, then runs initdb, start() and
 * makeUser(), each needing the step before. The server programs go through runAsOwner(), and
 * start() and stop() keep m_running, by which the destructor knows whether a server is left to
 * end.
 */
#include "PostgresCluster.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QThread>
#include <QVersionNumber>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cerrno>
#include <memory>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace {

// The constructor puts the process id right after this prefix, and removeOrphans() reads it back
// from there; the two must agree.
const QString kFolderPrefix = QStringLiteral("tq-own-pg-");

// The newest server binaries of the machine.
QString serverBinaries()
{
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QString newest;
    QVersionNumber best;
    for (const QString &entry : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QVersionNumber version = QVersionNumber::fromString(entry);
        // Compared as numbers, since as text "9" would come after "16". A name without a leading
        // number gives a null version, which is not greater than the null start value, so it is
        // passed over.
        if (QFile::exists(versions.filePath(entry + QStringLiteral("/bin/pg_ctl"))) && version > best) {
            best = version;
            newest = versions.filePath(entry + QStringLiteral("/bin"));
        }
    }
    return newest;
}

// Runs a server program, as "postgres" when this process is root (the
// server refuses to run as root); its output goes into `output`.
bool runAsOwner(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The program's own locale may be none of the machine's.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    if (geteuid() == 0)
        process.start(QStringLiteral("runuser"), QStringList{"-u", "postgres", "--", program} + arguments);
    else
        process.start(program, arguments);
    const bool finished = process.waitForFinished(120000);
    *output = QString::fromLocal8Bit(process.readAll());
    // A timeout, a crash and a non-zero exit code all count as failure.
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

PostgresCluster *PostgresCluster::instance()
{
    static std::unique_ptr<PostgresCluster> cluster;
    static bool tried = false;
    // Marked as tried before the attempt, so a failed one is not repeated: each later call adds a
    // test failure and returns null.
    if (!std::exchange(tried, true)) {
        cluster.reset(new PostgresCluster);
        if (!cluster->make())
            cluster.reset();
    }
    if (!cluster)
        ADD_FAILURE() << "no PostgreSQL cluster of the test's own";
    return cluster.get();
}

PostgresCluster::PostgresCluster()
    : m_folder(QDir::tempPath() + u'/' + kFolderPrefix + QString::number(QCoreApplication::applicationPid())
               + QStringLiteral("-XXXXXX"))
    , m_bin(serverBinaries())
{
}

PostgresCluster::~PostgresCluster()
{
    if (m_running)
        stop(Stop::Immediate);
}

QString PostgresCluster::connection() const
{
    // libpq takes a host that begins with a slash as the folder of a Unix socket; start() has the
    // server put its socket there with -k.
    return QStringLiteral("host=%1 user=wexdol dbname=wexdol").arg(m_folder.path());
}

QString PostgresCluster::adminConnection() const
{
    return QStringLiteral("host=%1 user=postgres dbname=postgres").arg(m_folder.path());
}

void PostgresCluster::removeOrphans()
{
    const QString bin = serverBinaries();
    QDir temp(QDir::tempPath());
    for (const QString &name : temp.entryList({kFolderPrefix + u'*'}, QDir::Dirs)) {
        // "tq-own-pg-4711-Ab12Cd" leaves "4711-Ab12Cd" after the prefix, and its first section
        // gives 4711. A name without a number gives 0 and is skipped below.
        const qint64 pid = name.mid(kFolderPrefix.size()).section(u'-', 0, 0).toLongLong();
        // Signal 0 only asks whether the process exists. ESRCH alone proves it gone; EPERM means
        // that it lives under another user, so its folder is kept.
        if (pid <= 0 || pid == QCoreApplication::applicationPid() || kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        QString output;
        // Stopped before its folder is removed, as a server may have outlived its test. The result
        // is ignored because it may equally be down already.
        runAsOwner(bin + QStringLiteral("/pg_ctl"),
                   {"-D", temp.filePath(name + QStringLiteral("/data")), "-m", "immediate", "stop"}, &output);
        QDir(temp.filePath(name)).removeRecursively();
    }
}

bool PostgresCluster::make()
{
    removeOrphans();
    if (m_bin.isEmpty() || !m_folder.isValid()) {
        ADD_FAILURE() << "no PostgreSQL server binaries or no temporary folder";
        return false;
    }
    if (geteuid() == 0) {
        const passwd *owner = getpwnam("postgres");
        // As root, initdb and the server run as postgres and must be able to write in this folder.
        if (!owner || chown(m_folder.path().toLocal8Bit().constData(), owner->pw_uid, owner->pw_gid) != 0) {
            ADD_FAILURE() << "the temporary folder cannot be given to the user postgres";
            return false;
        }
    }
    // The connection strings carry no password, which "-A trust" accepts. The chain ends at the
    // first step that fails.
    return run(QStringLiteral("initdb"), {"-D", m_folder.filePath(QStringLiteral("data")), "-A", "trust", "-U",
                                          "postgres", "-E", "UTF8", "--locale=C", "--no-sync"})
           && start() && makeUser();
}

bool PostgresCluster::makeUser() const
{
    PGconn *conn = PQconnectdb(adminConnection().toUtf8().constData());
    bool ok = PQstatus(conn) == CONNECTION_OK;
    // The role comes first because the database names it as owner. Each goes in its own PQexec()
    // call, since CREATE DATABASE cannot run inside a transaction block.
    for (const char *sql : {"CREATE ROLE wexdol LOGIN CREATEDB CREATEROLE", "CREATE DATABASE wexdol OWNER wexdol"}) {
        if (!ok)
            break;
        PGresult *res = PQexec(conn, sql);
        ok = PQresultStatus(res) == PGRES_COMMAND_OK;
        PQclear(res);
    }
    if (!ok)
        ADD_FAILURE() << "the user wexdol cannot be made: " << PQerrorMessage(conn);
    // Closed only after the message above is read, since PQerrorMessage() points into the
    // connection. A failed connection must be finished as well.
    PQfinish(conn);
    return ok;
}

bool PostgresCluster::run(const QString &program, const QStringList &arguments) const
{
    QString output;
    if (runAsOwner(m_bin + u'/' + program, arguments, &output))
        return true;
    ADD_FAILURE() << program.toStdString() << ' ' << arguments.join(u' ').toStdString() << ": "
                  << output.toStdString();
    return false;
}

bool PostgresCluster::start()
{
    // With fsync off, data survives a kill of the server alone, but not surely a crash of the
    // machine.
    const QString options = QStringLiteral("-k %1 -c listen_addresses='' -c fsync=off -c max_connections=60 "
                                           "-c shared_buffers=16MB")
                                .arg(m_folder.path());
    // pg_ctl's own wait looks every tenth of a second: a test that starts
    // the server again after every cut looks more often.
    if (!run(QStringLiteral("pg_ctl"), {"-D", m_folder.filePath(QStringLiteral("data")), "-l",
                                        m_folder.filePath(QStringLiteral("server.log")), "-W", "-o", options,
                                        "start"}))
        return false;
    const QByteArray connection = adminConnection().toUtf8();
    // With -W pg_ctl returns before the server is ready. A server still starting or recovering
    // does not answer PQPING_OK, so it is asked again every 10 ms for up to 60 seconds.
    for (QDeadlineTimer deadline(60000); !deadline.hasExpired(); QThread::msleep(10)) {
        if (PQping(connection.constData()) == PQPING_OK) {
            m_running = true;
            return true;
        }
    }
    ADD_FAILURE() << "the server did not start: " << m_folder.filePath(QStringLiteral("server.log")).toStdString();
    return false;
}

bool PostgresCluster::stop(Stop mode)
{
    // A fast stop rolls back open transactions and shuts down in order; an immediate one aborts
    // the server, which then recovers from its log at the next start.
    const QString how = mode == Stop::Fast ? QStringLiteral("fast") : QStringLiteral("immediate");
    // With -w the call returns once the server is down, so start() may follow directly. After a
    // failure m_running stays true and the destructor tries again.
    if (!run(QStringLiteral("pg_ctl"), {"-D", m_folder.filePath(QStringLiteral("data")), "-m", how, "-w", "stop"}))
        return false;
    m_running = false;
    return true;
}
