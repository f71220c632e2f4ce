// Replacing and dropping databases while other connections and killed runs
// are about, on the engine under test.
#include "DatabaseOutage.h"
#include "TestDataSource.h"
#include "sql/SqlEngineFactory.h"
#include "core/FaultHook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

const QString kReplaced = QStringLiteral("wxp00012030");
const QString kReplacement = QStringLiteral("wxp00012030_new7");

// Ends the process at one step, as a kill would, and fails others, as a
// file system that cannot take them would.
class KillingHook : public FaultHook
{
public:
    explicit KillingHook(const char *killAt, QList<QByteArray> failing = {}) : m_killAt(killAt), m_failing(failing)
    {
    }
    Answer reached(const char *step) override
    {
        if (qstrcmp(step, m_killAt) == 0)
            _exit(0);
        return m_failing.contains(step) ? FailStep : TakeStep;
    }

private:
    const char *m_killAt;
    QList<QByteArray> m_failing;
};

class DatabaseDropReplaceDb : public testing::Test
{
protected:
    void SetUp() override
    {
        db = source.connect();
        ASSERT_TRUE(db);
        makeDatabase(kReplaced, 1);
        makeDatabase(kReplacement, 2);
    }

    void makeDatabase(const QString &name, int value)
    {
        auto other = source.connect(name);
        ASSERT_TRUE(other->exec(QStringLiteral("CREATE TABLE T (A int)")));
        ASSERT_TRUE(other->exec(QStringLiteral("INSERT INTO T VALUES (?)"), {value}));
    }

    // The value a database holds, through a connection of its own, which
    // is the next start after a killed run; 0 when it is missing.
    int valueIn(const QString &name)
    {
        QString error;
        auto engine = SqlEngineFactory::connect(source.source(), &error);
        if (!engine || !engine->useDatabase(name))
            return 0;
        auto rows = engine->query(QStringLiteral("SELECT A FROM T"));
        return rows && rows->next() ? int(rows->integer(0)) : -1;
    }

    QStringList filesBeside(const QString &name) const
    {
        return QDir(source.source().location).entryList({name + QStringLiteral("*")}, QDir::Files | QDir::Hidden);
    }

    TestDataSource source;
    std::unique_ptr<SqlEngine> db;
};

TEST_F(DatabaseDropReplaceDb, TheReplacementTakesTheNameAndTheOldDataGoes)
{
    ASSERT_TRUE(db->replaceDatabase(kReplaced.toUpper(), kReplacement)) << db->lastError().toStdString();
    EXPECT_EQ(valueIn(kReplaced), 2);
    EXPECT_FALSE(db->databaseExists(kReplacement));
    EXPECT_EQ(db->databases().filter(QStringLiteral("wxp00012030")), QStringList{kReplaced});

    EXPECT_FALSE(db->replaceDatabase(kReplaced, QStringLiteral("wxp00099999"))) << "missing";
    EXPECT_FALSE(db->replaceDatabase(kReplaced, kReplaced));
    ASSERT_TRUE(db->useDatabase(kReplaced));
    makeDatabase(kReplacement, 3);
    EXPECT_FALSE(db->replaceDatabase(kReplaced, kReplacement)) << "the current database";
    EXPECT_EQ(valueIn(kReplaced), 2);
}

// A run killed at any step leaves the database whole, with its old data or
// the new; what else it leaves is the replacement alone.
TEST_F(DatabaseDropReplaceDb, AKillAtAnyStepLeavesTheDatabaseWhole)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    const struct
    {
        const char *killAt;
        const char *failAt; // "replace: exchange" makes SQLite rename under a marker
        bool postgres;
        int value;
    } cases[] = {
        {"replace: exchange", "", false, 1},
        {"replace: old data under the replacement's name", "", false, 2},
        {"replace: old file aside", "replace: exchange", false, 1},
        {"replace: old schema aside", "", true, 1},
    };
    for (const auto &c : cases) {
        if (c.postgres != TestDataSource::usesPostgres())
            continue;
        SCOPED_TRACE(c.killAt);
        EXPECT_EXIT(
            {
                KillingHook hook(c.killAt, {c.failAt});
                FaultHook::install(&hook);
                QString error;
                auto run = SqlEngineFactory::connect(source.source(), &error);
                run->replaceDatabase(kReplaced, kReplacement);
            },
            testing::ExitedWithCode(0), "");
        EXPECT_EQ(valueIn(kReplaced), c.value);
        const QStringList left = db->databases().filter(QStringLiteral("wxp00012030"));
        EXPECT_EQ(left, (QStringList{kReplaced, kReplacement})) << left.join(u' ').toStdString();
        if (!TestDataSource::usesPostgres()) {
            EXPECT_EQ(filesBeside(kReplaced), (QStringList{kReplaced + ".db", kReplacement + ".db"}));
        }
        // The next run can replace again.
        ASSERT_TRUE(db->dropDatabase(kReplacement));
        makeDatabase(kReplacement, c.value == 1 ? 2 : 1);
        ASSERT_TRUE(db->replaceDatabase(kReplaced, kReplacement)) << db->lastError().toStdString();
        makeDatabase(kReplacement, 2);
    }
}

TEST_F(DatabaseDropReplaceDb, WithoutAnExchangeTheFilesAreRenamedUnderAMarker)
{
    if (TestDataSource::usesPostgres())
        GTEST_SKIP() << "files are SQLite's";
    KillingHook noExchange("", {"replace: exchange"});
    FaultHook::install(&noExchange);
    EXPECT_TRUE(db->replaceDatabase(kReplaced, kReplacement)) << db->lastError().toStdString();
    EXPECT_EQ(valueIn(kReplaced), 2);
    EXPECT_EQ(filesBeside(kReplaced), QStringList{kReplaced + ".db"});

    makeDatabase(kReplacement, 3);
    KillingHook failing("", {"replace: exchange", "replace: old file aside"});
    FaultHook::install(&failing);
    EXPECT_FALSE(db->replaceDatabase(kReplaced, kReplacement));
    FaultHook::install(nullptr);
    EXPECT_EQ(valueIn(kReplaced), 2) << "a failed rename puts the old file back";
    EXPECT_EQ(valueIn(kReplacement), 3);
}

// A damaged file can still be replaced (a restore is what it needs) and
// dropped.
TEST_F(DatabaseDropReplaceDb, ADamagedFileIsReplacedAndDropped)
{
    if (TestDataSource::usesPostgres())
        GTEST_SKIP() << "files are SQLite's";
    QFile file(QDir(source.source().location).filePath(kReplaced + ".db"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(4096, 'x'));
    file.close();
    ASSERT_TRUE(db->replaceDatabase(kReplaced, kReplacement)) << db->lastError().toStdString();
    EXPECT_EQ(valueIn(kReplaced), 2);

    makeDatabase(kReplacement, 3);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(4096, 'y'));
    file.close();
    EXPECT_TRUE(db->dropDatabase(kReplaced)) << db->lastError().toStdString();
    EXPECT_EQ(filesBeside(kReplaced), QStringList{kReplacement + ".db"});
}

// A connection that had the database open when it was replaced (another
// workstation's restore) is told so at its next action: it reads nothing of
// the old data nor of the new, writes nothing and begins no transaction
// until it opens the database again; a connection that reads it as another
// database reads the new data. PostgreSQL's sessions name their schema: the
// look whether it is still the one opened goes with the first round trip of
// an action.
TEST_F(DatabaseDropReplaceDb, AConnectionOnTheReplacedDatabaseRunsNothingUntilItOpensItAgain)
{
    auto other = source.connect(kReplaced);
    auto beside = source.connect();
    const QString besideTable = beside->tableName(kReplaced, QStringLiteral("T"));
    const auto read = [](SqlEngine *engine, const QString &table) {
        auto rows = engine->query(QStringLiteral("SELECT A FROM ") + table);
        return rows && rows->next() ? int(rows->integer(0)) : -1;
    };
    ASSERT_EQ(read(other.get(), QStringLiteral("T")), 1);
    ASSERT_EQ(read(beside.get(), besideTable), 1);
    ASSERT_FALSE(other->databaseReplaced());

    ASSERT_TRUE(db->replaceDatabase(kReplaced, kReplacement)) << db->lastError().toStdString();
    EndOfAction();
    EXPECT_EQ(read(other.get(), QStringLiteral("T")), -1);
    EXPECT_EQ(other->lastFailure(), SqlFailure::Replaced) << other->lastError().toStdString();
    EXPECT_TRUE(other->databaseReplaced());
    EndOfAction();
    EXPECT_FALSE(other->exec(QStringLiteral("DELETE FROM T WHERE A=1")));
    EXPECT_EQ(other->lastFailure(), SqlFailure::Replaced);
    EXPECT_FALSE(other->begin());
    EXPECT_EQ(other->lastFailure(), SqlFailure::Replaced);
    EXPECT_EQ(valueIn(kReplaced), 2);
    EXPECT_EQ(read(beside.get(), besideTable), 2) << "attached again";
    // One dropped while attached is not made again by the next statement.
    const QString dropped = QStringLiteral("wxp00012031");
    makeDatabase(dropped, 5);
    ASSERT_EQ(read(beside.get(), beside->tableName(dropped, QStringLiteral("T"))), 5);
    ASSERT_TRUE(db->dropDatabase(dropped)) << db->lastError().toStdString();
    EXPECT_EQ(read(beside.get(), besideTable), 2);
    EXPECT_FALSE(db->databaseExists(dropped));

    ASSERT_TRUE(other->useDatabase(kReplaced)) << other->lastError().toStdString();
    EXPECT_FALSE(other->databaseReplaced());
    EXPECT_EQ(read(other.get(), QStringLiteral("T")), 2);
    ASSERT_TRUE(other->begin()) << other->lastError().toStdString();
    EXPECT_TRUE(other->exec(QStringLiteral("UPDATE T SET A=4")));
    ASSERT_TRUE(other->commit());
    EXPECT_EQ(valueIn(kReplaced), 4);
}

// On PostgreSQL only the look itself tells that the database was replaced:
// the same code raised by a statement of the caller's (a maintenance
// batch's block, or the look's function called by hand), with the look
// ahead of it or not, in a transaction or not, fails that statement alone
// and the connection goes on.
TEST_F(DatabaseDropReplaceDb, TheLooksCodeFromAStatementFailsThatStatementAlone)
{
    if (!TestDataSource::usesPostgres())
        GTEST_SKIP() << "the look is PostgreSQL's";
    const struct {
        const char *sql;
        bool inTransaction;
    } cases[] = {
        {"DO $$ BEGIN RAISE EXCEPTION 'x' USING ERRCODE = 'TQ001'; END $$", false},
        {"DO $$ BEGIN RAISE EXCEPTION 'x' USING ERRCODE = 'TQ001'; END $$", true},
        {"SELECT tqcompat.same_database('wxp00012030', '{0}')", false},
        {"SELECT tqcompat.same_database('wxp00012030', '{0}')", true},
    };
    auto other = source.connect(kReplaced);
    int value = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sql << (c.inTransaction ? " in a transaction" : ""));
        for (const bool lookAhead : {true, false}) {
            if (lookAhead)
                EndOfAction();
            if (c.inTransaction) {
                ASSERT_TRUE(other->begin()) << other->lastError().toStdString();
            }
            EXPECT_FALSE(other->exec(QString::fromUtf8(c.sql)));
            EXPECT_EQ(other->lastFailure(), SqlFailure::Statement) << other->lastError().toStdString();
            EXPECT_FALSE(other->databaseReplaced());
            ASSERT_TRUE(other->exec(QStringLiteral("UPDATE T SET A=A+1"))) << other->lastError().toStdString();
            if (c.inTransaction) {
                ASSERT_TRUE(other->commit()) << other->lastError().toStdString();
            }
            EXPECT_EQ(valueIn(kReplaced), ++value);
        }
    }
}

// The connection that replaces a database goes on in the one put in place
// (a loss on the way is the restore's test, RestoreCutDb).
TEST_F(DatabaseDropReplaceDb, TheConnectionThatReplacedADatabaseGoesOnInTheNewOne)
{
    auto restorer = source.connect(kReplaced);
    ASSERT_TRUE(restorer->useDatabase(QStringLiteral("master")));
    ASSERT_TRUE(restorer->replaceDatabase(kReplaced, kReplacement)) << restorer->lastError().toStdString();
    ASSERT_TRUE(restorer->useDatabase(kReplaced));
    EndOfAction();
    auto rows = restorer->query(QStringLiteral("SELECT A FROM T"));
    ASSERT_TRUE(rows && rows->next()) << restorer->lastError().toStdString();
    EXPECT_EQ(rows->integer(0), 2);
    rows.reset();
    EXPECT_FALSE(restorer->databaseReplaced());
}

// Another connection with a transaction on the database keeps it, with
// the journal its transaction needs; on PostgreSQL having it open is use
// enough.
TEST_F(DatabaseDropReplaceDb, ADatabaseAnotherConnectionUsesIsNotDropped)
{
    auto other = source.connect(kReplaced);
    ASSERT_TRUE(other->begin());
    ASSERT_TRUE(other->exec(QStringLiteral("INSERT INTO T VALUES (5)")));
    EXPECT_FALSE(db->dropDatabase(kReplaced));
    if (!TestDataSource::usesPostgres()) {
        EXPECT_TRUE(QFileInfo::exists(QDir(source.source().location).filePath(kReplaced + ".db-journal")));
    }
    ASSERT_TRUE(other->rollback());
    EXPECT_EQ(valueIn(kReplaced), 1);

    if (TestDataSource::usesPostgres()) {
        EXPECT_FALSE(db->dropDatabase(kReplaced)) << "the other connection has it open";
        ASSERT_TRUE(other->useDatabase(QStringLiteral("master")));
    }
    EXPECT_TRUE(db->dropDatabase(kReplaced)) << db->lastError().toStdString();
    EXPECT_FALSE(db->databaseExists(kReplaced));
    if (!TestDataSource::usesPostgres()) {
        EXPECT_EQ(filesBeside(kReplaced), QStringList{kReplacement + ".db"}) << "no journal outlives its file";
    }
}

} // namespace
