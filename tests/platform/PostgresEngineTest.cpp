// What only the server engine does: the schema of the compatibility
// functions, the credentials, the server's own schemas and host, its value
// texts, the plans of reads by a pattern, a killed client's statement.
#include "TestDataSource.h"
#include "sql/SqlEngineFactory.h"

#include <QDeadlineTimer>
#include <QSysInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

class PostgresEngineDb : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!TestDataSource::usesPostgres())
            GTEST_SKIP() << "runs on PostgreSQL only";
    }

    // Connects to the fresh data source, "master" current; the error on failure.
    QString tryConnect(const SqlDataSource &source, std::unique_ptr<SqlEngine> *engine = nullptr)
    {
        QString error;
        auto connected = SqlEngineFactory::connect(source, &error);
        if (engine)
            *engine = std::move(connected);
        return error;
    }

    QString scalar(SqlEngine *db, const QString &sql, const QVariantList &params = {})
    {
        auto rows = db->query(sql, params);
        return rows && rows->next() ? rows->text(0) : QStringLiteral("<error> ") + db->lastError();
    }
};

TEST_F(PostgresEngineDb, ConnectionsStartingTogetherMakeTheFunctionsOnce)
{
    TestDataSource source;
    const int count = 6;
    std::atomic<int> waiting{count};
    std::vector<QString> results(count);
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&, i] {
            --waiting;
            while (waiting > 0)
                std::this_thread::yield();
            std::unique_ptr<SqlEngine> db;
            const QString error = tryConnect(source.source(), &db);
            results[i] = db ? scalar(db.get(), QStringLiteral("SELECT len('ab  ')")) : error;
        });
    }
    for (std::thread &t : threads)
        t.join();
    for (const QString &result : results)
        EXPECT_EQ(result.toStdString(), "2");
}

TEST_F(PostgresEngineDb, FunctionsOfAnOlderVersionAreReplaced)
{
    TestDataSource source;
    auto db = source.connect();
    ASSERT_TRUE(db->exec(QStringLiteral("COMMENT ON SCHEMA tqcompat IS 'older'; "
                                        "DROP FUNCTION tqcompat.space(bigint)")));
    db = source.connect();
    EXPECT_EQ(scalar(db.get(), QStringLiteral("SELECT '[' || space(2) || ']'")), QStringLiteral("[  ]"));
}

TEST_F(PostgresEngineDb, CredentialsGoApartFromTheConnectionText)
{
    TestDataSource source;
    SqlDataSource withPassword = source.source();
    withPassword.password = QStringLiteral("a b' c=d\\");
    EXPECT_EQ(tryConnect(withPassword), QString()) << "the server trusts the user; the password breaks nothing";

    SqlDataSource otherUser = source.source();
    otherUser.user = QStringLiteral("no such' role");
    EXPECT_TRUE(tryConnect(otherUser).contains(QLatin1String("no such' role")));
}

TEST_F(PostgresEngineDb, ServerSchemasAreNoDatabases)
{
    TestDataSource source;
    auto db = source.connect(QStringLiteral("wxp00012024"));
    EXPECT_EQ(db->databases(), (QStringList{QStringLiteral("master"), QStringLiteral("wxp00012024")}));
    for (const char *name : {"public", "tqcompat", "TQCOMPAT", "pg_catalog", "information_schema"}) {
        const QString schema = QLatin1String(name);
        EXPECT_FALSE(db->databaseExists(schema)) << name;
        EXPECT_FALSE(db->createDatabase(schema)) << name;
        EXPECT_FALSE(db->dropDatabase(schema)) << name;
        EXPECT_FALSE(db->useDatabase(schema)) << name;
    }
    EXPECT_EQ(scalar(db.get(), QStringLiteral("SELECT len('a ')")), QStringLiteral("1")) << "the functions stay";
}

TEST_F(PostgresEngineDb, ServerOnALocalSocketIsThisMachine)
{
    TestDataSource source;
    auto db = source.connect();
    EXPECT_EQ(db->serverMachineName(), QSysInfo::machineHostName());
}

TEST_F(PostgresEngineDb, ValuesReadAsTheServerPrintsThem)
{
    TestDataSource source;
    auto db = source.connect();
    auto rows = db->query(QStringLiteral("SELECT CAST(12.50 AS numeric(10,2)), 1 = 1, CAST('ab' AS bytea)"));
    ASSERT_TRUE(rows && rows->next()) << db->lastError().toStdString();
    EXPECT_EQ(rows->text(0), QStringLiteral("12.50"));
    EXPECT_EQ(rows->integer(0), 12);
    EXPECT_DOUBLE_EQ(rows->real(0), 12.5);
    EXPECT_EQ(rows->text(1), QStringLiteral("1")) << "truth values read as numbers, as on SQLite";
    EXPECT_EQ(rows->integer(1), 1);
    EXPECT_EQ(rows->text(2), QStringLiteral("ab"));
    EXPECT_EQ(rows->columnName(0), QStringLiteral("numeric"));
}

// A statement with values that the session sends again is parsed once on
// the server and kept; it still follows a table whose columns changed, and
// inside a transaction a failing one is undone alone.
TEST_F(PostgresEngineDb, StatementsSentAgainAreKeptPrepared)
{
    TestDataSource source;
    auto db = source.connect();
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE kept(a integer PRIMARY KEY, b varchar(10))")));
    for (int a = 1; a <= 3; ++a)
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO kept VALUES(?,?)"), {a, QStringLiteral("x")}));
    const QString kept = QStringLiteral("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE '%INSERT INTO kept%'");
    EXPECT_EQ(scalar(db.get(), kept), QStringLiteral("1"));

    const QString select = QStringLiteral("SELECT * FROM kept WHERE a=?");
    for (int i = 0; i < 2; ++i) {
        auto rows = db->query(select, {1});
        ASSERT_TRUE(rows && rows->next());
        EXPECT_EQ(rows->columnCount(), 2);
    }
    ASSERT_TRUE(db->exec(QStringLiteral("ALTER TABLE kept ADD c integer DEFAULT 7")));
    auto rows = db->query(select, {1});
    ASSERT_TRUE(rows && rows->next()) << db->lastError().toStdString();
    EXPECT_EQ(rows->columnCount(), 3);
    EXPECT_EQ(rows->integer(2), 7);

    ASSERT_TRUE(db->begin());
    EXPECT_FALSE(db->exec(QStringLiteral("INSERT INTO kept VALUES(?,?)"), {1, QStringLiteral("again")}));
    EXPECT_TRUE(db->exec(QStringLiteral("INSERT INTO kept VALUES(?,?)"), {4, QStringLiteral("y")}));
    EXPECT_TRUE(db->exec(QStringLiteral("UPDATE kept SET b='z' WHERE a=1")));
    EXPECT_EQ(db->changes(), 1);
    ASSERT_TRUE(db->commit()) << db->lastError().toStdString();
    EXPECT_EQ(scalar(db.get(), QStringLiteral("SELECT string_agg(a||b, ',' ORDER BY a) FROM kept")),
              QStringLiteral("1z,2x,3x,4y"));
}

// A read of the rows whose code begins with a prefix (a range of the
// prefix and a bound pattern, as the reports' code lists read) takes all
// rows or a few by its values: the server plans it for them every time it
// runs, never on a plan kept for its text, while a read by a key is kept.
TEST_F(PostgresEngineDb, ReadsOfABoundPatternArePlannedForTheirValues)
{
    TestDataSource source;
    auto db = source.connect();
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE codes(k varchar(10))")));
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO codes SELECT '1' || g FROM generate_series(1000, 2999) g")));
    const QString ofPrefix = QStringLiteral("SELECT count(*) FROM codes WHERE (k>=? And k<? And k LIKE ? ESCAPE '!')");
    const QString ofKey = QStringLiteral("SELECT count(*) FROM codes WHERE k=?");
    const QVariantList prefixes[] = {{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1%")},
                                     {QStringLiteral("11234"), QStringLiteral("11235"), QStringLiteral("11234%")}};
    for (int run = 0; run < 8; ++run) {
        EXPECT_EQ(scalar(db.get(), ofPrefix, prefixes[run % 2]), run % 2 ? QStringLiteral("1") : QStringLiteral("2000"));
        EXPECT_EQ(scalar(db.get(), ofKey, {QStringLiteral("11234")}), QStringLiteral("1"));
    }
    EXPECT_EQ(scalar(db.get(), QStringLiteral("SELECT count(*) FROM pg_prepared_statements "
                                              "WHERE statement LIKE '%k LIKE%' AND generic_plans > 0")),
              QStringLiteral("0"))
        << "the reads of a pattern ran on plans for their values";
    EXPECT_EQ(scalar(db.get(), QStringLiteral("SELECT count(*) FROM pg_prepared_statements "
                                              "WHERE statement LIKE '%FROM codes WHERE k=%'")),
              QStringLiteral("1"))
        << "the read by a key is kept";
}

// A program killed while its statement runs holds the row it updated no
// longer than the server takes to find its client gone: another
// workstation's write of that row then goes through.
TEST_F(PostgresEngineDb, AKilledProgramsStatementEndsWithItsLocks)
{
    TestDataSource source;
    auto db = source.connect();
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE held(a integer)")));
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO held VALUES (1)")));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QString error;
        auto killed = SqlEngineFactory::connect(source.source(), &error);
        const bool holding = killed && killed->begin() && killed->exec(QStringLiteral("UPDATE held SET a = 2"));
        if (holding)
            killed->exec(QStringLiteral("SELECT pg_sleep(600)"));
        ::_exit(1);
    }
    // The child's statement, while its session is there.
    const auto sleeping = [&] {
        return scalar(db.get(), QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid <> pg_backend_pid() "
                                               "AND query LIKE '%pg!_sleep(600)%' ESCAPE '!'"));
    };
    QDeadlineTimer deadline(20000);
    while (sleeping() != QLatin1String("1") && !deadline.hasExpired())
        QThread::msleep(20);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_EQ(sleeping(), QStringLiteral("1")) << "the child held the row in a long statement";

    deadline.setRemainingTime(20000);
    while (sleeping() != QLatin1String("0") && !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_EQ(sleeping(), QStringLiteral("0")) << "the server ended the statement of the killed program";
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE held SET a = 3 WHERE a = 1"))) << db->lastError().toStdString();
    EXPECT_EQ(db->changes(), 1);
}

} // namespace
