// Dropping databases while other connections are about, on the engine
// under test.
#include "TestDataSource.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString kReplaced = QStringLiteral("wxp00012030");
const QString kReplacement = QStringLiteral("wxp00012030_new7");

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
        auto engine = SqlEngine::connect(source.source(), &error);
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
