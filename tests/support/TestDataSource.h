// A fresh, empty data source of the engine under test, removed again when
// the object goes.
//
// The engine is SQLite (a temporary folder) unless TQ_TEST_ENGINE is
// "postgres"; then TQ_TEST_PG holds a libpq connection text of the data
// source's user (no superuser: the program refuses one) and
// TQ_TEST_PG_ADMIN one of the server's superuser (TQ_TEST_PG when not set),
// and each object gets a PostgreSQL database of its own, owned by that
// user, on the shared server or on a server of the test's own, made and
// dropped by the superuser through one connection it keeps.
#pragma once

#include "sql/SqlEngine.h"

#include <QTemporaryDir>

#include <memory>

class PostgresCluster;
struct pg_conn;

class TestDataSource
{
public:
    // The engine under test, or SQLite whatever is under test (for tests
    // that move data between the two engines), or the engine under test on
    // a server of the test's own (PostgresCluster) when it is PostgreSQL,
    // for tests that stop the whole server.
    enum class Engine { UnderTest, Sqlite, OwnServer };

    explicit TestDataSource(Engine engine = Engine::UnderTest);
    ~TestDataSource();
    TestDataSource(const TestDataSource &) = delete;
    TestDataSource &operator=(const TestDataSource &) = delete;

    static bool usesPostgres();
    static QString engineName();

    const SqlDataSource &source() const { return m_source; }
    // A user the data source accepts: "sa" on SQLite (which has no logins),
    // the server's test user on PostgreSQL.
    QString user() const;
    // A new connection to the data source, with `database` current (created
    // first when it does not exist). Fails the test when it cannot connect.
    std::unique_ptr<SqlEngine> connect(const QString &database = QStringLiteral("master")) const;
    // Waits until a connection to the data source waits for a lock that
    // another holds; false after ten seconds. On SQLite, whose waiting
    // connections cannot be seen, true at once.
    bool awaitLockWaiter() const;
    // Runs `sql` in the data source's PostgreSQL database as the server's
    // superuser, for what the data source's user may not do (an event
    // trigger that plays a full disk).
    bool execAsSuperuser(const QString &sql) const;
    // The server of the test's own that the data source is on; null on the
    // shared server and on SQLite.
    PostgresCluster *server() const { return m_server; }

private:
    SqlDataSource m_source;
    QTemporaryDir m_folder;
    QString m_pgDatabase;
    // The connection text of the data source's user, that of the server's
    // superuser (whom the program refuses) and a connection by the latter.
    QString m_userText;
    QString m_adminText;
    pg_conn *m_admin = nullptr;
    PostgresCluster *m_server = nullptr;
};
