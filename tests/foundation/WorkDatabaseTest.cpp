// Work databases: each run makes one under a name of its own and drops
// that one only, whatever else of the same prefix lies on the data source.
#include "DatabaseOutage.h"
#include "TestDataSource.h"
#include "db/WorkDatabase.h"

#include <QDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

namespace {

bool HasDatabase(const TestDataSource &source, const QString &name)
{
    return source.connect()->databaseExists(name);
}

} // namespace

TEST(WorkDatabaseDb, EachRunMakesAndDropsADatabaseOfItsOwn)
{
    TestDataSource source;
    // What an earlier version, or a killed run, left: never touched.
    source.connect(QStringLiteral("BbDataMDB"));
    CDatabase year;
    ASSERT_TRUE(year.Open(source.source(), QStringLiteral("master")));

    WorkDatabase first;
    WorkDatabase second;
    ASSERT_TRUE(first.Create(&year, QStringLiteral("BbDataMDB"))) << first.LastError().toStdString();
    ASSERT_TRUE(second.Create(&year, QStringLiteral("BbDataMDB"))) << second.LastError().toStdString();
    EXPECT_NE(first.Name(), second.Name());
    EXPECT_TRUE(first.Name().startsWith(QStringLiteral("BbDataMDB")));
    EXPECT_EQ(first.Connection()->GetDatabaseName().compare(first.Name(), Qt::CaseInsensitive), 0);
    ASSERT_TRUE(first.Connection()->engine()->exec(QStringLiteral("Create Table T (a int)")));

    const QString firstName = first.Name();
    ASSERT_TRUE(first.Drop());
    EXPECT_FALSE(first.IsOpen());
    EXPECT_TRUE(first.Name().isEmpty());
    EXPECT_FALSE(HasDatabase(source, firstName));
    EXPECT_TRUE(HasDatabase(source, second.Name())) << "another run's database stays";
    EXPECT_TRUE(HasDatabase(source, QStringLiteral("BbDataMDB")));

    const QString secondName = second.Name();
    ASSERT_TRUE(second.Create(&year, QStringLiteral("BbDataMDB")));
    EXPECT_FALSE(HasDatabase(source, secondName)) << "a new run drops the database of the one before";
    auto scoped = std::make_unique<WorkDatabase>();
    ASSERT_TRUE(scoped->Create(&year, QStringLiteral("FormTemplMDB_")));
    const QString scopedName = scoped->Name();
    scoped.reset();
    EXPECT_FALSE(HasDatabase(source, scopedName)) << "the database goes with its object";
}

// The work database's tables are made through its connection, a failing
// statement undone alone.
TEST(WorkDatabaseDb, TablesAreMadeTogether)
{
    TestDataSource source;
    CDatabase year;
    ASSERT_TRUE(year.Open(source.source(), QStringLiteral("master")));
    WorkDatabase work;
    ASSERT_TRUE(work.Create(&year, QStringLiteral("TqReportMDB"))) << work.LastError().toStdString();
    SqlEngine *engine = work.Connection()->engine();
    EXPECT_TRUE(work.MakeTables([engine](CDatabase *db) {
        return db->engine() == engine && db->engine()->exec(QStringLiteral("Create Table A (a int)"))
               && !db->engine()->exec(QStringLiteral("Create Table A (b int)"))
               && db->engine()->exec(QStringLiteral("Create Index A_a On A (a)"));
    }));
    EXPECT_FALSE(engine->inTransaction());
    EXPECT_EQ(engine->tables(), QStringList{QStringLiteral("A")});
    EXPECT_EQ(engine->indexes(QStringLiteral("A")).size(), 1);
    EXPECT_FALSE(work.MakeTables([](CDatabase *) { return false; }));
    EXPECT_TRUE(work.LastError().isEmpty()) << "the maker told its own failure";
}

// On the server the work database's connection, and no other, makes its
// tables and their indexes without a log and commits without waiting for
// the disk, also once it has connected again.
TEST(WorkDatabaseDb, OnTheServerItsConnectionAloneKeepsNoLog)
{
    if (!TestDataSource::usesPostgres())
        GTEST_SKIP() << "the server's log";
    TestDataSource source;
    CDatabase year;
    ASSERT_TRUE(year.Open(source.source(), QStringLiteral("master")));
    WorkDatabase work;
    ASSERT_TRUE(work.Create(&year, QStringLiteral("TqReportMDB"))) << work.LastError().toStdString();
    SqlEngine *engine = work.Connection()->engine();
    for (SqlEngine *on : {engine, year.engine()}) {
        ASSERT_TRUE(on->exec(QStringLiteral("  create  table A (a int)")));
        ASSERT_TRUE(on->exec(QStringLiteral("Create Index A_a On A (a)")));
    }
    const auto scalar = [](SqlEngine *on, const QString &sql) {
        auto rows = on->query(sql);
        return rows && rows->next() ? rows->text(0) : QString();
    };
    const QString kept = QStringLiteral("SELECT string_agg(c.relpersistence::text, '' ORDER BY c.relname) FROM pg_class c "
                                        "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = current_schema()");
    const QString wait = QStringLiteral("SHOW synchronous_commit");
    EXPECT_EQ(scalar(engine, kept), QStringLiteral("uu"));
    EXPECT_EQ(scalar(engine, wait), QStringLiteral("off"));
    EXPECT_EQ(scalar(year.engine(), kept), QStringLiteral("pp")) << "the connection it was made beside";
    EXPECT_EQ(scalar(year.engine(), wait), QStringLiteral("on"));

    DatabaseOutage(source, engine, work.Name()).Start();
    EXPECT_FALSE(engine->query(wait));
    EndOfAction();
    EXPECT_EQ(scalar(engine, wait), QStringLiteral("off")) << "connected again";
}

TEST(WorkDatabaseDb, NothingIsMadeWithoutAnOpenDataSource)
{
    CDatabase closed;
    WorkDatabase work;
    EXPECT_FALSE(work.Create(&closed, QStringLiteral("TqReportMDB")));
    EXPECT_FALSE(work.LastError().isEmpty());
    EXPECT_TRUE(work.Name().isEmpty());
}

// A run killed with its work database made (and a restore's database beside
// it) leaves them to the next sweep; a live run's stays, and so does a
// database of any other name.
TEST(WorkDatabaseDb, ThoseOfKilledRunsAreSweptThoseOfLiveRunsStay)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    TestDataSource source;
    CDatabase master;
    ASSERT_TRUE(master.Open(source.source(), QStringLiteral("master")));
    WorkDatabase live;
    ASSERT_TRUE(live.Create(&master, QStringLiteral("TqReportMDB"))) << live.LastError().toStdString();
    EXPECT_EXIT(
        {
            WorkDatabase killed;
            if (killed.Create(&master, QStringLiteral("FormTemplMDB_")))
                killed.Connection()->engine()->createDatabase(killed.Name() + QStringLiteral("_new5"));
            _exit(0);
        },
        testing::ExitedWithCode(0), "");
    const QStringList killed = source.connect()->databases().filter(QStringLiteral("FormTemplMDB_"), Qt::CaseInsensitive);
    ASSERT_EQ(killed.size(), 2) << killed.join(u' ').toStdString();
    source.connect(QStringLiteral("BbDataMDB77")); // an earlier version's, held by no run
    source.connect(QStringLiteral("BbDataMDB"));   // no work database's name

    // The killed run's connection may take a moment to end on the server.
    const auto anyLeft = [&] {
        return std::any_of(killed.begin(), killed.end(), [&](const QString &name) { return HasDatabase(source, name); });
    };
    for (int wait = 0; wait < 100 && anyLeft(); ++wait) {
        WorkDatabase::SweepLeftovers(master.engine());
        QThread::msleep(50);
    }
    EXPECT_FALSE(anyLeft());
    EXPECT_FALSE(HasDatabase(source, QStringLiteral("BbDataMDB77")));
    EXPECT_TRUE(HasDatabase(source, live.Name()));
    EXPECT_TRUE(HasDatabase(source, QStringLiteral("BbDataMDB")));
    if (!TestDataSource::usesPostgres()) {
        EXPECT_EQ(QDir(source.source().location).entryList({QStringLiteral("*-held")}, QDir::Files | QDir::Hidden),
                  QStringList{live.Name().toLower() + QStringLiteral(".db-held")});
    }

    // Making a work database sweeps first.
    source.connect(QStringLiteral("TqReportMDB88_new3"));
    WorkDatabase next;
    ASSERT_TRUE(next.Create(&master, QStringLiteral("BbDataMDB")));
    EXPECT_FALSE(HasDatabase(source, QStringLiteral("TqReportMDB88_new3")));
    EXPECT_TRUE(HasDatabase(source, live.Name()));
}
