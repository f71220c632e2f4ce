// The guard around the operator's selects: which texts pass as one select,
// and a connection that refuses writes while the guard stands.
#include "MessageRecorder.h"
#include "TestDataSource.h"
#include "YearDatabaseFixture.h"
#include "db/SqlHelpers.h"
#include "report/model/CReadOnlySelect.h"

#include <gtest/gtest.h>

// Pairs each text with the verdict expected of IsSingleSelect. A semicolon inside quotes is plain
// text, and one closing semicolon followed by spaces is allowed; a second semicolon, a comment,
// dollar quoting, brackets or backquotes make the text fail even where it holds one select.
TEST(CReadOnlySelect, OnlyOneSelectWithNothingAmbiguousPasses)
{
    // In E'\'' a backslash escape ends the literal before the first semicolon, leaving commit and
    // delete as statements of their own; read with doubled quotes alone, the same semicolons lie
    // inside the literal. Such a text is refused, not interpreted.
    const std::pair<const char *, bool> cases[] = {
        {"select 1", true},
        {"  Select NA From OPR Where OPNO=';' ", true},
        {"select 1 ;  ", true},
        {"select \"a;b\" from t", true},
        {"select count(*) from bbInfo6 where sSubNo='1\\2'", true},
        {"", false},
        {"Delete From OPR", false},
        {"with x as (select 1) select * from x", false},
        {"select 1; delete from OPR", false},
        {"select 1;;", false},
        {"select 1 -- ;", false},
        {"select 1 /* x */", false},
        {"select $$;$$", false},
        {"select E'\\'' ; commit; delete from OPR; select ''", false},
        {"select [a;b] from t", false},
        {"select `a` from t", false},
    };
    for (const auto &[sql, single] : cases)
        EXPECT_EQ(CReadOnlySelect::IsSingleSelect(QString::fromUtf8(sql)), single) << sql;
}

class CReadOnlySelectDb : public testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can rely on an open
    // database.
    void SetUp() override
    {
        ASSERT_TRUE(YearDatabaseFixture::create(source));
        ASSERT_TRUE(db.Open(source.source(), QStringLiteral("wxp00012024")));
    }

    // value() throws when the count cannot be read, so a failed select cannot pass for a number.
    int Operators() { return ReadLong(&db, QStringLiteral("Select Count(*) From OPR")).value(); }

    // Members are destroyed in reverse order: the connection goes before its source, and the
    // recorder outlives both.
    MessageRecorder messages;
    TestDataSource source;
    CDatabase db;
};

TEST_F(CReadOnlySelectDb, TheConnectionRefusesWritesWhileTheGuardStands)
{
    {
        // The guard ends with this block; the lines after it check what it leaves behind.
        CReadOnlySelect guard(&db);
        ASSERT_TRUE(guard.IsGuarded());
        EXPECT_EQ(Operators(), 3);
        EXPECT_FALSE(ExecSql(&db, QStringLiteral("Insert Into OPR Values ('104','王五',NULL)")));
        EXPECT_FALSE(ExecSql(&db, QStringLiteral("Create Table T2 (A int)")));
        // One box for each refused statement; the count that worked added none.
        EXPECT_EQ(messages.count(), 2);
    }
    EXPECT_EQ(Operators(), 3);
    // The same insert now succeeds, so it was the guard that refused it and not the statement that
    // was wrong.
    EXPECT_TRUE(ExecSql(&db, QStringLiteral("Insert Into OPR Values ('104','王五',NULL)")));
    EXPECT_EQ(Operators(), 4);
    EXPECT_FALSE(db.engine()->inTransaction());
}

TEST_F(CReadOnlySelectDb, InsideACallersTransactionTheGuardStandsAndTheTransactionGoesOn)
{
    ASSERT_TRUE(db.BeginTrans());
    ASSERT_TRUE(ExecSql(&db, QStringLiteral("Insert Into OPR Values ('104','王五',NULL)")));
    {
        CReadOnlySelect guard(&db);
        ASSERT_TRUE(guard.IsGuarded());
        EXPECT_EQ(Operators(), 4) << "the select sees the caller's writes";
        EXPECT_FALSE(ExecSql(&db, QStringLiteral("Delete From OPR")));
        // A select that fails under the guard must not spoil the caller's transaction; the insert
        // after the block proves that it goes on.
        EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From Missing")), std::nullopt);
    }
    EXPECT_TRUE(ExecSql(&db, QStringLiteral("Insert Into OPR Values ('105','赵六',NULL)")));
    EXPECT_EQ(messages.count(), 0) << "the boxes wait for the transaction's end";
    ASSERT_TRUE(db.CommitTrans());
    // The refused delete and the missing table give the two boxes.
    EXPECT_EQ(messages.count(), 2);
    // 3 operators at the start plus 104 and 105; the refused delete took none away.
    EXPECT_EQ(Operators(), 5);
}
