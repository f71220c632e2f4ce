// Work databases: each run makes one under a name of its own and drops
// that one only, whatever else of the same prefix lies on the data source.
#include "TestDataSource.h"
#include "db/WorkDatabase.h"

#include <gtest/gtest.h>

#include <memory>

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
    ASSERT_TRUE(scoped->Create(&year, QStringLiteral("W")));
    const QString scopedName = scoped->Name();
    scoped.reset();
    EXPECT_FALSE(HasDatabase(source, scopedName)) << "the database goes with its object";
}

TEST(WorkDatabaseDb, NothingIsMadeWithoutAnOpenDataSource)
{
    CDatabase closed;
    WorkDatabase work;
    EXPECT_FALSE(work.Create(&closed, QStringLiteral("W")));
    EXPECT_FALSE(work.LastError().isEmpty());
    EXPECT_TRUE(work.Name().isEmpty());
}
