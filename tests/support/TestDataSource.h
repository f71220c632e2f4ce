// A fresh, empty data source of the engine under test, removed again when
// the object goes.
//
// The engine is SQLite (a temporary folder) unless TQ_TEST_ENGINE is
// "postgres"; then TQ_TEST_PG holds a libpq connection text to a server on
// which the fixture may create databases, and each object gets a PostgreSQL
// database of its own, made and dropped through one connection it keeps.
#pragma once

#include "sql/SqlEngine.h"

#include <QTemporaryDir>

#include <memory>

struct pg_conn;

class TestDataSource
{
public:
    // The engine under test, or SQLite whatever is under test (for tests
    // that move data between the two engines).
    enum class Engine { UnderTest, Sqlite };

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

private:
    SqlDataSource m_source;
    QTemporaryDir m_folder;
    pg_conn *m_admin = nullptr;
    QString m_pgDatabase;
};
