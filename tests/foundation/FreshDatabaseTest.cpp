// A database built beside the open one and put in its place, on the engine
// under test.
#include "MessageRecorder.h"
#include "TestDataSource.h"
#include "db/FreshDatabase.h"
#include "db/SqlHelpers.h"
#include "db/WorkDatabase.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString kFreshYear = QStringLiteral("wxp00012024");

class FreshDatabaseDb : public testing::Test
{
protected:
    void SetUp() override
    {
        makeDatabase(kFreshYear, 1);
        ASSERT_TRUE(db.Open(source.source(), kFreshYear));
    }

    void makeDatabase(const QString &name, int value)
    {
        auto engine = source.connect(name);
        ASSERT_TRUE(engine->exec(QStringLiteral("CREATE TABLE T (A int)")));
        ASSERT_TRUE(engine->exec(QStringLiteral("INSERT INTO T VALUES (?)"), {value}));
    }

    QStringList yearDatabases() { return db.engine()->databases().filter(QStringLiteral("wxp0001202")); }

    MessageRecorder messages;
    TestDataSource source;
    CDatabase db;
};

// What killed runs left is removed, unless another run still uses it; the
// new database then takes the year's place.
TEST_F(FreshDatabaseDb, LeftoversGoAndTheNewDatabaseTakesThePlace)
{
    const QStringList left{"wxp00012024_new12", "WXP00012024_old1", "wxp00012024_new7"};
    for (const QString &name : left)
        makeDatabase(name, 9);
    const QStringList kept{"wxp00012023_new1", "wxp00012024_newer"};
    for (const QString &name : kept)
        makeDatabase(name, 9);
    auto running = source.connect(QStringLiteral("wxp00012024_new7"));
    ASSERT_TRUE(running->begin());
    ASSERT_TRUE(running->exec(QStringLiteral("INSERT INTO T VALUES (8)")));

    FreshDatabase fresh(&db);
    ASSERT_TRUE(fresh.Create());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^wxp00012024_new\\d+$")).match(fresh.NewName()).hasMatch())
        << fresh.NewName().toStdString();
    EXPECT_EQ(db.GetDatabaseName(), fresh.NewName());
    QStringList expected = kept + QStringList{kFreshYear, "wxp00012024_new7", fresh.NewName()};
    expected.sort();
    QStringList present = yearDatabases();
    present.sort();
    EXPECT_EQ(present, expected);

    ASSERT_TRUE(ExecSql(&db, QStringLiteral("CREATE TABLE T (A int)")));
    ASSERT_TRUE(ExecSql(&db, QStringLiteral("INSERT INTO T VALUES (2)")));
    ASSERT_TRUE(fresh.PutInPlace());
    EXPECT_EQ(db.GetDatabaseName(), kFreshYear);
    EXPECT_EQ(ReadLong(&db, QStringLiteral("SELECT A FROM T")), 2);
    EXPECT_FALSE(db.engine()->databaseExists(fresh.NewName()));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    ASSERT_TRUE(running->rollback());
}

// What a restore cut short left beside a year goes when the data source is
// opened again, unless the run that made it still holds it.
TEST_F(FreshDatabaseDb, WhatACutRestoreLeftGoesWhenTheDataSourceIsOpened)
{
    for (const char *name : {"wxp00012024_new5", "wxp00012023_old2", "wxp00012024_new9"})
        makeDatabase(QLatin1String(name), 9);
    auto running = source.connect();
    ASSERT_TRUE(running->holdDatabase(QStringLiteral("wxp00012024_new9")));
    auto opened = source.connect();
    WorkDatabase::SweepLeftovers(opened.get());
    QStringList present = yearDatabases();
    present.sort();
    EXPECT_EQ(present, QStringList({kFreshYear, "wxp00012024_new9"}));
}

} // namespace
