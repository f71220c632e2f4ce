// A connection whose database it cannot reach: another connection writes
// the file (SQLite) or holds the rows or the lock for writing (PostgreSQL),
// and the wait for it is the installed lock wait's to end; on PostgreSQL
// the server ended the session, and the connection is made
// again at the next action of the operator, never inside a transaction
// that the loss cut. And a connection that refuses every statement while a
// writer's transaction could not begin, and one read of a connection that
// fails as a workstation meets it.
#include "DatabaseOutage.h"
#include "FailedRead.h"
#include "TestDataSource.h"
#include "sql/SqlLockWait.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

const QString kYear = QStringLiteral("wxp00012024");

// Waits up to `patience`, counting what it is told.
class CountingWait : public SqlLockWait
{
public:
    explicit CountingWait(std::chrono::milliseconds patience) : m_patience(patience) { SqlLockWait::install(this); }
    ~CountingWait() override { SqlLockWait::install(nullptr); }

    bool waiting(std::chrono::milliseconds waited) override
    {
        ++asked;
        return waited < m_patience;
    }
    void over() override { ++overs; }

    int asked = 0;
    int overs = 0;

private:
    std::chrono::milliseconds m_patience;
};

class UnreachableDatabaseDb : public testing::Test
{
protected:
    explicit UnreachableDatabaseDb(TestDataSource::Engine engine = TestDataSource::Engine::UnderTest)
        : source(engine)
    {
    }

    void SetUp() override
    {
        db = source.connect(kYear);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE T (A int)")));
    }

    int rows()
    {
        auto other = source.connect(kYear);
        auto result = other->query(QStringLiteral("SELECT COUNT(*) FROM T"));
        return result && result->next() ? int(result->integer(0)) : -1;
    }

    // The values of T in order, as another connection reads them.
    QString stored()
    {
        auto other = source.connect(kYear);
        auto result = other->query(QStringLiteral("SELECT A FROM T ORDER BY A"));
        QStringList values;
        while (result && result->next())
            values << result->text(0);
        return result ? values.join(u',') : QStringLiteral("<error>");
    }

    TestDataSource source;
    std::unique_ptr<SqlEngine> db;
};

// The n-th read of the connection fails: SQLite's wait for the file that
// another workstation holds gives up, the server cancels PostgreSQL's
// statement; the reads before and after it run. A read of SQLite's own
// write transaction cannot be failed so; PostgreSQL's transaction goes on
// after its cancelled statement.
TEST_F(UnreachableDatabaseDb, OneReadFailsAsAWorkstationMeetsIt)
{
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T VALUES (1)")));
    const QString count = QStringLiteral("SELECT COUNT(*) FROM T");
    const auto read = [this, &count] {
        auto result = db->query(count);
        return result && result->next();
    };
    const bool server = TestDataSource::usesPostgres();
    {
        FailedRead failed(source, db.get(), kYear, 2);
        EXPECT_TRUE(read());
        EXPECT_FALSE(read());
        EXPECT_EQ(db->lastFailure(), server ? SqlFailure::Statement : SqlFailure::Busy);
        EXPECT_TRUE(read()) << "the connection goes on";
        EXPECT_TRUE(failed.Failed());
        EXPECT_EQ(failed.Reads(), 3);
        EXPECT_EQ(failed.Sql(), count);
    }
    ASSERT_TRUE(db->begin());
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T VALUES (2)")));
    {
        FailedRead failed(source, db.get(), kYear, 1);
        EXPECT_EQ(read(), !server);
        EXPECT_EQ(failed.Failed(), server);
    }
    ASSERT_TRUE(db->commit()) << db->lastError().toStdString();
    EXPECT_EQ(rows(), 2);
}

TEST_F(UnreachableDatabaseDb, RefusedStatementsFailQuietlyUntilAllowedAgain)
{
    auto statement = db->prepare(QStringLiteral("INSERT INTO T VALUES (?)"));
    ASSERT_TRUE(statement);
    db->refuseStatements();
    db->refuseStatements();
    EXPECT_FALSE(db->begin());
    EXPECT_EQ(db->lastFailure(), SqlFailure::Refused);
    EXPECT_FALSE(db->exec(QStringLiteral("INSERT INTO T VALUES (1)")));
    EXPECT_EQ(db->lastFailure(), SqlFailure::Refused);
    statement->bind(0, 2);
    EXPECT_FALSE(statement->exec());
    EXPECT_FALSE(db->query(QStringLiteral("SELECT A FROM T")));
    EXPECT_FALSE(db->prepare(QStringLiteral("DELETE FROM T")));
    db->allowStatements();
    EXPECT_FALSE(db->exec(QStringLiteral("INSERT INTO T VALUES (3)"))) << "refused twice, allowed once";
    db->allowStatements();
    EXPECT_EQ(rows(), 0);

    EXPECT_TRUE(db->exec(QStringLiteral("INSERT INTO T VALUES (4)"))) << db->lastError().toStdString();
    EXPECT_EQ(db->lastFailure(), SqlFailure::None);
    EXPECT_TRUE(statement->exec()) << statement->error().toStdString();
    EXPECT_EQ(rows(), 2);
}

// The wait is asked on while it lasts and told once that it is over; once
// it gave up, the action waits no more, and the next action waits again.
TEST_F(UnreachableDatabaseDb, AWaitForTheFileIsTheLockWaitsToEndOnSQLite)
{
    if (TestDataSource::usesPostgres())
        GTEST_SKIP() << "a transaction on PostgreSQL waits for rows, not for the database";
    auto holder = source.connect(kYear);
    ASSERT_TRUE(holder->begin());
    CountingWait wait(std::chrono::milliseconds(100));

    EXPECT_FALSE(db->begin());
    EXPECT_EQ(db->lastFailure(), SqlFailure::Busy);
    EXPECT_GT(wait.asked, 2) << "asked again as the wait went on";
    EXPECT_EQ(wait.overs, 1);
    EXPECT_FALSE(db->inTransaction());

    const int asked = wait.asked;
    EXPECT_FALSE(db->exec(QStringLiteral("INSERT INTO T VALUES (1)")));
    EXPECT_EQ(db->lastFailure(), SqlFailure::Refused) << "the busy database was told already";
    EXPECT_EQ(wait.asked, asked) << "no second wait in the action";

    EndOfAction();
    EXPECT_FALSE(db->exec(QStringLiteral("INSERT INTO T VALUES (1)")));
    EXPECT_EQ(db->lastFailure(), SqlFailure::Busy);
    EXPECT_GT(wait.asked, asked);

    ASSERT_TRUE(holder->rollback());
    EndOfAction();
    const int before = wait.asked;
    ASSERT_TRUE(db->begin()) << db->lastError().toStdString();
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T VALUES (1)")));
    ASSERT_TRUE(db->commit());
    EXPECT_EQ(wait.asked, before) << "nothing to wait for";
    EXPECT_EQ(rows(), 1);
}

// Another workstation's transaction holds what a write needs (on
// PostgreSQL the row it updated, or the lock for writing it took; on
// SQLite the file): the write waits, told to the installed lock wait, and
// once that gives up it fails as a busy database and writes nothing. The
// rest of the action waits no more; the next action writes. A long
// statement that waits for no lock is not told.
TEST_F(UnreachableDatabaseDb, AWriteWaitingForAnotherWorkstationIsTheLockWaitsToEnd)
{
    const struct
    {
        const char *holds;
        std::function<bool(SqlEngine *)> hold;
        std::function<bool(SqlEngine *)> write;
    } cases[] = {
        {"a row it updated",
         [](SqlEngine *holder) { return holder->exec(QStringLiteral("UPDATE T SET A = 2 WHERE A = 1")); },
         [](SqlEngine *writer) { return writer->exec(QStringLiteral("UPDATE T SET A = 3 WHERE A = 1")); }},
        {"the lock for writing it took",
         [](SqlEngine *holder) {
             return holder->lockForWriting({}, QStringLiteral("month"))
                    && holder->exec(QStringLiteral("UPDATE T SET A = 2 WHERE A = 1"));
         },
         [](SqlEngine *writer) {
             return writer->begin() && writer->lockForWriting({}, QStringLiteral("month"))
                    && writer->exec(QStringLiteral("INSERT INTO T VALUES (4)")) && writer->commit();
         }},
    };
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T VALUES (1)")));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.holds);
        auto holder = source.connect(kYear);
        ASSERT_TRUE(holder->begin());
        ASSERT_TRUE(c.hold(holder.get())) << holder->lastError().toStdString();
        CountingWait wait(std::chrono::milliseconds(100));
        EndOfAction();

        // The failure as the write met it, its transaction rolled back.
        const auto failure = [&] {
            const SqlFailure failed = db->lastFailure();
            if (db->inTransaction()) {
                EXPECT_TRUE(db->rollback());
            }
            return failed;
        };
        EXPECT_FALSE(c.write(db.get()));
        EXPECT_EQ(failure(), SqlFailure::Busy) << db->lastError().toStdString();
        EXPECT_GT(wait.asked, 0);
        EXPECT_EQ(wait.overs, 1);
        const int asked = wait.asked;
        // SQLite refuses the statement, the busy database told already;
        // PostgreSQL sends it and cancels its wait as soon as it is seen.
        EXPECT_FALSE(c.write(db.get()));
        EXPECT_EQ(failure(), TestDataSource::usesPostgres() ? SqlFailure::Busy : SqlFailure::Refused);
        EXPECT_EQ(wait.asked, asked) << "no second wait in the action";

        ASSERT_TRUE(holder->rollback());
        EXPECT_EQ(stored(), QStringLiteral("1")) << "nothing written";
        EndOfAction();
        EXPECT_TRUE(c.write(db.get())) << db->lastError().toStdString();
        EXPECT_EQ(wait.asked, asked) << "nothing to wait for";
        EXPECT_NE(stored(), QStringLiteral("1"));
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM T")));
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T VALUES (1)")));
    }

    if (TestDataSource::usesPostgres()) {
        CountingWait wait(std::chrono::milliseconds(100));
        auto rows = db->query(QStringLiteral("SELECT pg_sleep(0.6), 1"));
        ASSERT_TRUE(rows && rows->next()) << db->lastError().toStdString();
        EXPECT_EQ(wait.asked, 0) << "a long read waits for no other workstation";
    }
}

// A statement that fails under a writer's lock, the first of its
// transaction, is undone alone: the lock still keeps another writer
// waiting, and the transaction writes what follows.
TEST_F(UnreachableDatabaseDb, ALockForWritingHoldsAfterTheFirstStatementUnderItFailed)
{
    ASSERT_TRUE(db->begin());
    ASSERT_TRUE(db->lockForWriting({}, QStringLiteral("month")));
    EXPECT_FALSE(db->exec(QStringLiteral("INSERT INTO Missing VALUES (?)"), {1}));
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T VALUES (?)"), {1})) << db->lastError().toStdString();

    auto other = source.connect(kYear);
    CountingWait wait(std::chrono::milliseconds(100));
    EndOfAction();
    EXPECT_FALSE(other->begin() && other->lockForWriting({}, QStringLiteral("month"))
                 && other->exec(QStringLiteral("INSERT INTO T VALUES (2)")));
    EXPECT_EQ(other->lastFailure(), SqlFailure::Busy) << other->lastError().toStdString();
    if (other->inTransaction()) {
        EXPECT_TRUE(other->rollback());
    }
    ASSERT_TRUE(db->commit()) << db->lastError().toStdString();
    EXPECT_EQ(stored(), QStringLiteral("1"));
}

// A writer's first statement fails in its wait for the lock for writing
// (the wait given up): a statement that follows in the transaction takes
// the lock first, waiting for it again, rather than running without it;
// once the other workstation is done it has the lock and writes. Sent as
// a text and with values, which go by different ways.
TEST_F(UnreachableDatabaseDb, ALockForWritingThatCouldNotBeHadGoesWithTheNextStatement)
{
    if (!TestDataSource::usesPostgres())
        GTEST_SKIP() << "SQLite's transaction holds the file's write lock from its start";
    const struct
    {
        const char *way;
        QString insert;
        std::function<QVariantList(int)> values;
    } cases[] = {
        {"a text", QStringLiteral("INSERT INTO T VALUES (%1)"), [](int) { return QVariantList(); }},
        {"with values", QStringLiteral("INSERT INTO T VALUES (?)"), [](int value) { return QVariantList{value}; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.way);
        const auto insert = [&](SqlEngine *writer, int value) {
            return writer->exec(c.values(value).isEmpty() ? c.insert.arg(value) : c.insert, c.values(value));
        };
        auto holder = source.connect(kYear);
        ASSERT_TRUE(holder->begin() && holder->lockForWriting({}, QStringLiteral("month")) && insert(holder.get(), 9));
        CountingWait wait(std::chrono::milliseconds(100));
        EndOfAction();
        ASSERT_TRUE(db->begin());
        ASSERT_TRUE(db->lockForWriting({}, QStringLiteral("month")));
        EXPECT_FALSE(insert(db.get(), 1));
        EXPECT_EQ(db->lastFailure(), SqlFailure::Busy) << db->lastError().toStdString();
        EXPECT_FALSE(insert(db.get(), 2)) << "written without the lock";
        EXPECT_EQ(db->lastFailure(), SqlFailure::Busy) << db->lastError().toStdString();

        ASSERT_TRUE(holder->rollback());
        EndOfAction();
        ASSERT_TRUE(insert(db.get(), 3)) << db->lastError().toStdString();
        auto other = source.connect(kYear);
        EXPECT_FALSE(other->begin() && other->lockForWriting({}, QStringLiteral("month")) && insert(other.get(), 4))
            << "the lock is the writer's";
        if (other->inTransaction()) {
            EXPECT_TRUE(other->rollback());
        }
        ASSERT_TRUE(db->commit()) << db->lastError().toStdString();
        EXPECT_EQ(stored(), QStringLiteral("3"));
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM T")));
    }
}

// On a server of its own, which a test may stop.
class LostConnectionDb : public UnreachableDatabaseDb
{
protected:
    LostConnectionDb() : UnreachableDatabaseDb(TestDataSource::Engine::OwnServer) {}

    void SetUp() override
    {
        if (!TestDataSource::usesPostgres())
            GTEST_SKIP() << "an embedded database has no server to lose";
        UnreachableDatabaseDb::SetUp();
    }

    QString scalar(SqlEngine *engine, const QString &sql)
    {
        auto result = engine->query(sql);
        return result && result->next() ? result->text(0) : QStringLiteral("<error> ") + engine->lastError();
    }
};

// The watch of a connection's lock waits, on a server of the test's own,
// whose roles a test may limit.
class LockWatchDb : public LostConnectionDb
{
protected:
    // The sessions of the data source's user, as the server counts them.
    int sessions(SqlEngine *engine)
    {
        return scalar(engine, QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE usename = current_user"))
            .toInt();
    }
};

// A connection watches its lock waits on one connection of its own, made
// at its first long round trip and kept: a later wait logs in no more, and
// a long read after a wait is still no wait.
TEST_F(LockWatchDb, AConnectionWatchesItsWaitsOnOneConnectionItKeeps)
{
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T VALUES (1)")));
    auto holder = source.connect(kYear);
    const int before = sessions(holder.get());
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(holder->begin() && holder->exec(QStringLiteral("UPDATE T SET A = 2 WHERE A = 1")));
        CountingWait wait(std::chrono::milliseconds(100));
        EndOfAction();
        EXPECT_FALSE(db->exec(QStringLiteral("UPDATE T SET A = 3 WHERE A = 1")));
        EXPECT_EQ(db->lastFailure(), SqlFailure::Busy) << db->lastError().toStdString();
        EXPECT_GT(wait.asked, 0);
        ASSERT_TRUE(holder->rollback());
        EXPECT_EQ(sessions(holder.get()), before + 1) << "the watch's connection, kept";
        EndOfAction();
        const int asked = wait.asked;
        auto rows = db->query(QStringLiteral("SELECT pg_sleep(0.6), 1"));
        EXPECT_TRUE(rows && rows->next()) << db->lastError().toStdString();
        EXPECT_EQ(wait.asked, asked) << "a long read waits for no other workstation";
    }
}

// No connection is left for the watch (the role's limit reached, as when
// the server's connections are all taken): the write that waits for
// another workstation's row is told all the same, and giving the wait up
// cancels it.
TEST_F(LockWatchDb, AWaitWhoseWatchCannotLogInIsToldAllTheSame)
{
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T VALUES (1)")));
    auto holder = source.connect(kYear);
    ASSERT_TRUE(holder->begin() && holder->exec(QStringLiteral("UPDATE T SET A = 2 WHERE A = 1")));
    const QString role = QStringLiteral("ALTER ROLE \"%1\" CONNECTION LIMIT %2").arg(source.user());
    ASSERT_TRUE(source.execAsSuperuser(role.arg(sessions(holder.get()))));
    // Should the wait not be told, the other workstation lets go after a
    // while, rather than never.
    std::atomic<bool> written{false};
    std::thread letGo([&] {
        for (int tenth = 0; tenth < 50 && !written; ++tenth)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        holder->rollback();
    });
    CountingWait wait(std::chrono::milliseconds(100));
    EndOfAction();
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(db->exec(QStringLiteral("UPDATE T SET A = 3 WHERE A = 1")));
    EXPECT_EQ(db->lastFailure(), SqlFailure::Busy) << db->lastError().toStdString();
    EXPECT_GT(wait.asked, 0);
    EXPECT_LT(clock.elapsed(), 4000);
    written = true;
    letGo.join();
    ASSERT_TRUE(source.execAsSuperuser(role.arg(-1)));
    EXPECT_EQ(stored(), QStringLiteral("1"));
}

// The session comes back as it was: the strings standard, the tables of
// the current database found by their plain names, the database marked as
// in use and the work database still held.
TEST_F(LostConnectionDb, ALostConnectionIsToldOnceAndMadeAgainAtTheNextAction)
{
    auto other = source.connect();
    ASSERT_TRUE(other->createDatabase(QStringLiteral("work1")));
    ASSERT_TRUE(db->holdDatabase(QStringLiteral("work1")));
    DatabaseOutage outage(source, db.get(), kYear);
    outage.Start();

    EXPECT_FALSE(db->exec(QStringLiteral("INSERT INTO T VALUES (1)")));
    EXPECT_EQ(db->lastFailure(), SqlFailure::ConnectionLost) << db->lastError().toStdString();
    EXPECT_FALSE(db->query(QStringLiteral("SELECT A FROM T")));
    EXPECT_EQ(db->lastFailure(), SqlFailure::Refused) << "told once in the action";

    EndOfAction();
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T VALUES (1)"))) << db->lastError().toStdString();
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(scalar(db.get(), QStringLiteral("SHOW standard_conforming_strings")), QStringLiteral("on"));
    EXPECT_EQ(scalar(db.get(), QStringLiteral("SELECT len('x  ') FROM T")), QStringLiteral("1"));
    const QString backend = scalar(db.get(), QStringLiteral("SELECT pg_backend_pid()"));
    EXPECT_EQ(scalar(other.get(), QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND pid = ")
                                      + backend),
              QStringLiteral("2"))
        << "the year marked as used, the work database held";
    EXPECT_FALSE(other->holdDatabase(QStringLiteral("work1")));
}

// However the server goes (the session ended, the server stopped fast or
// at once) and whatever is on its way to it (a text, a statement with
// values, which goes in a pipeline, a batch, a select), in a transaction
// or not, the loss is the lost connection, told once; a transaction it cut
// ends with nothing of it written, and the next action connects again.
TEST_F(LostConnectionDb, EveryKindOfLossIsToldOnceAndTheNextActionConnectsAgain)
{
    const QString insert = QStringLiteral("INSERT INTO T VALUES (?)");
    const struct
    {
        const char *what;
        qsizetype rows; // what one send leaves in the table
        std::function<bool(SqlEngine *)> send;
    } sends[] = {
        {"text", 1, [](SqlEngine *e) { return e->exec(QStringLiteral("INSERT INTO T VALUES (7)")); }},
        {"values", 1, [&](SqlEngine *e) { return e->exec(insert, {7}); }},
        {"batch", 2, [&](SqlEngine *e) { return e->execBatch({{insert, {7}}, {insert, {8}}}); }},
        {"select", 0,
         [](SqlEngine *e) { return e->query(QStringLiteral("SELECT A FROM T WHERE A > ?"), {0}) != nullptr; }},
    };
    for (DatabaseOutage::Kind kind : DatabaseOutage::Kinds()) {
        for (const auto &send : sends) {
            for (const bool inTransaction : {false, true}) {
                SCOPED_TRACE(std::string(DatabaseOutage::Name(kind)) + ", " + send.what
                             + (inTransaction ? ", in a transaction" : ""));
                ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM T"))) << db->lastError().toStdString();
                {
                    DatabaseOutage outage(source, db.get(), kYear, kind);
                    ASSERT_TRUE(!inTransaction || db->begin());
                    // Sent once before, a statement with values goes prepared.
                    ASSERT_TRUE(send.send(db.get())) << db->lastError().toStdString();
                    outage.Start();
                    EXPECT_FALSE(send.send(db.get()));
                    EXPECT_EQ(db->lastFailure(), SqlFailure::ConnectionLost) << db->lastError().toStdString();
                    EXPECT_FALSE(db->exec(QStringLiteral("INSERT INTO T VALUES (1)")));
                    EXPECT_EQ(db->lastFailure(), SqlFailure::Refused) << db->lastError().toStdString();
                    if (inTransaction) {
                        EXPECT_FALSE(db->commit());
                        EXPECT_FALSE(db->inTransaction());
                    }
                }
                EndOfAction();
                ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T VALUES (2)"))) << db->lastError().toStdString();
                EXPECT_EQ(rows(), (inTransaction ? 0 : send.rows) + 1);
            }
        }
    }
}

// A connection lost while a job had another database current (one it
// built, "master") comes back on its own, the first its user made current:
// the job could not switch back.
TEST_F(LostConnectionDb, ALostConnectionComesBackOnItsOwnDatabase)
{
    auto other = source.connect();
    ASSERT_TRUE(other->createDatabase(QStringLiteral("wxp00012024_new1")));
    for (const QString &away : {QStringLiteral("wxp00012024_new1"), QStringLiteral("master")}) {
        SCOPED_TRACE(away.toStdString());
        ASSERT_TRUE(db->useDatabase(away)) << db->lastError().toStdString();
        DatabaseOutage(source, db.get(), kYear).Start();
        EXPECT_FALSE(db->exec(QStringLiteral("INSERT INTO T VALUES (1)")));
        EXPECT_EQ(db->currentDatabase(), kYear);
        EXPECT_FALSE(db->useDatabase(kYear)) << "nothing is sent in the action of the loss";
        EndOfAction();
        EXPECT_EQ(scalar(db.get(), QStringLiteral("SELECT COUNT(*) FROM T")), QStringLiteral("0"));
        EXPECT_EQ(db->currentDatabase(), kYear);
    }
}

// A transaction the loss cut runs nothing more, not even after the next
// action began, and cannot commit; the caller's rollback ends it, and
// what it wrote before is gone.
TEST_F(LostConnectionDb, ATransactionTheLossCutEndsOnlyWithTheRollback)
{
    DatabaseOutage outage(source, db.get(), kYear);
    ASSERT_TRUE(db->begin());
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T VALUES (1)")));
    outage.Start();
    EXPECT_FALSE(db->exec(QStringLiteral("INSERT INTO T VALUES (2)")));
    EXPECT_EQ(db->lastFailure(), SqlFailure::ConnectionLost);
    EndOfAction();
    EXPECT_TRUE(db->inTransaction());
    EXPECT_FALSE(db->exec(QStringLiteral("INSERT INTO T VALUES (3)")));
    EXPECT_EQ(db->lastFailure(), SqlFailure::Refused);
    EXPECT_FALSE(db->commit());
    EXPECT_EQ(db->lastFailure(), SqlFailure::Refused);
    EXPECT_FALSE(db->inTransaction());

    ASSERT_TRUE(db->begin()) << "the next transaction, on a new session: " << db->lastError().toStdString();
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T VALUES (4)")));
    DatabaseOutage(source, db.get(), kYear).Start();
    EXPECT_FALSE(db->exec(QStringLiteral("INSERT INTO T VALUES (5)")));
    EndOfAction();
    EXPECT_TRUE(db->rollback());
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(scalar(db.get(), QStringLiteral("SELECT COUNT(*) FROM T")), QStringLiteral("0"));
}

// BEGIN goes with a transaction's first statement: a server gone before
// it fails that statement as the lost connection, and the transaction
// then takes no lock and writes nothing until the caller ends it.
TEST_F(LostConnectionDb, ATransactionCutBeforeItsFirstStatementFailsThatStatement)
{
    DatabaseOutage outage(source, db.get(), kYear);
    ASSERT_TRUE(db->begin());
    ASSERT_TRUE(db->lockForWriting(QString(), QStringLiteral("T 1")));
    outage.Start();
    const QString insert = QStringLiteral("INSERT INTO T VALUES (?)");
    qsizetype failed = -1;
    EXPECT_FALSE(db->execBatch({{insert, {1}}, {insert, {2}}}, nullptr, &failed));
    EXPECT_EQ(db->lastFailure(), SqlFailure::ConnectionLost) << db->lastError().toStdString();
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(db->lockForWriting(QString(), QStringLiteral("T 2")));
    EXPECT_EQ(db->lastFailure(), SqlFailure::Refused);
    EndOfAction();
    EXPECT_FALSE(db->exec(insert, {3}));
    EXPECT_EQ(db->lastFailure(), SqlFailure::Refused);
    EXPECT_FALSE(db->commit());
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(rows(), 0);
}

} // namespace
