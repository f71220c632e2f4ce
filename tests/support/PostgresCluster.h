// A PostgreSQL server of the test process's own, for tests that stop the
// whole server (a fast or an immediate stop, as a restart or a power cut
// does) and start it again: the shared server of the test command serves
// the other tests running at the same time, which must not see it go.
//
// Made at its first use from the binaries of the newest PostgreSQL on the
// machine (as root, run as the user "postgres"), in a folder of its own in
// the temporary folder, listening on a unix socket there only, the user
// "postgres" and the program's user "wexdol" trusted; stopped and removed
// when the process ends. A cluster left by a test process that died is
// removed by the next one made.
#pragma once

#include <QString>
#include <QTemporaryDir>

class PostgresCluster
{
public:
    enum class Stop { Fast, Immediate };

    // The process's cluster, running; null (with the test failed) when it
    // cannot be made.
    static PostgresCluster *instance();
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster &) = delete;
    PostgresCluster &operator=(const PostgresCluster &) = delete;

    // A libpq connection text to the database "wexdol" as its owner
    // "wexdol", a user the program accepts (no superuser, who may make
    // databases and roles); the same to "postgres" as the superuser.
    QString connection() const;
    QString adminConnection() const;
    bool running() const { return m_running; }
    // Stops the server as `pg_ctl stop` does in that mode; every session
    // ends. False (with the test failed) when it would not stop.
    bool stop(Stop mode);
    // Starts it again; true when it is running.
    bool start();

private:
    PostgresCluster();
    bool make();
    // Makes the program's user and its database.
    bool makeUser() const;
    // Runs a program of the server's binaries as the cluster's owner.
    bool run(const QString &program, const QStringList &arguments) const;
    static void removeOrphans();

    QTemporaryDir m_folder;
    QString m_bin;
    bool m_running = false;
};
