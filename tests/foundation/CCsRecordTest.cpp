// The parameter store on a year database and on the local parameter file.
#include "MessageRecorder.h"
#include "TestDataSource.h"
#include "YearDatabaseFixture.h"
#include "db/CCsRecord.h"
#include "db/SqlHelpers.h"
#include "store/LocalParameterFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the same checks on both stores: the year database of the engine
// under test (parameter 0) and the local parameter file (parameter 1).
class CCsRecordDb : public testing::TestWithParam<int>
{
protected:
    // Both stores are set up whatever the parameter is, because OverridesChooseTheStore writes to
    // the two of them in one test. The parameter decides which one record points to.
    void SetUp() override
    {
        ASSERT_TRUE(YearDatabaseFixture::create(source));
        ASSERT_TRUE(db.Open(source.source(), QStringLiteral("wxp00012024")));
        const QString file = dir.filePath(QStringLiteral("Wexdol.PST"));
        QString error;
        ASSERT_TRUE(LocalParameterFile::ensure(file, &error)) << error.toStdString();
        ASSERT_TRUE(dao.Open(file));
        // Assignment copies row values only, so the store is set directly.
        if (usesLocalFile())
            record.m_pDaoDatabase = &dao;
        else
            record.m_pDatabase = &db;
    }

    bool usesLocalFile() const { return GetParam() == 1; }

    void insert(int cs, int csn, const QString &name, const QString &value)
    {
        // The row supplies the values and record supplies the store, so row needs no store of its
        // own.
        CCsRecord row;
        row.Set(cs, csn, name, value);
        ASSERT_TRUE(record.Insert(row));
    }

    MessageRecorder messages;
    TestDataSource source;
    QTemporaryDir dir;
    CDatabase db;
    CDaoDatabase dao;
    // Declared last and so destroyed first, before db and dao, to which it holds plain pointers.
    // For the same reason dir comes before dao: the file is closed before its folder is removed.
    CCsRecord record;
};

TEST_P(CCsRecordDb, ReadsWhatItWrites)
{
    const QString quoted = QStringLiteral("it's \"quoted\"");
    const QString wide = QString(100, QChar(0x4E2D));
    insert(1202, 0, QStringLiteral("数据源名"), quoted);
    insert(1202, 1, QStringLiteral("用户名"), wide);
    insert(9133, 1, QStringLiteral("1"), QStringLiteral("5"));

    EXPECT_EQ(record.GetValue(1202, 0), quoted);
    EXPECT_EQ(record.GetValue(1202, 1), wide) << "200 bytes of Chinese come back whole";
    // The value is kept as text and converted on reading. A missing row gives 0, the same as a
    // stored zero, so use Read where the difference matters.
    EXPECT_EQ(record.GetNumber(9133, 1), 5.0);
    EXPECT_EQ(record.GetValue(1202, 9), QString());
    EXPECT_EQ(record.GetNumber(1202, 9), 0.0);

    CCsRecord out;
    out.Set(1, 2, QStringLiteral("kept"), QStringLiteral("kept"));
    // Read has three answers: true for a row, false for no row and nullopt for a failed read.
    // Comparing with false keeps the last two apart, whereas testing the optional by itself would
    // merely ask whether there is an answer.
    EXPECT_EQ(record.Read(1202, 9, out), false);
    EXPECT_EQ(out.m_strCsVal, QStringLiteral("kept")) << "a missing row leaves the out record alone";
    ASSERT_EQ(record.Read(1202, 0, out), true);
    EXPECT_EQ(out.m_strCsNa, QStringLiteral("数据源名"));
    // Read also leaves the row it found in the record it was called on, not just in the out
    // record.
    EXPECT_EQ(record.m_strCsVal, quoted);

    EXPECT_EQ(record.GetValueByName(9133, 1, QStringLiteral("1")), QStringLiteral("5"));
    EXPECT_EQ(record.GetValueByName(9133, 1, QStringLiteral("x'y")), QString());
    EXPECT_EQ(messages.count(), 0);
}

TEST_P(CCsRecordDb, GroupsComeInItemOrderAndAppend)
{
    insert(1201, 2, QStringLiteral("a"), QStringLiteral("2"));
    insert(1201, -1, QStringLiteral("b"), QStringLiteral("800 600 59419"));
    insert(1201, 0, QStringLiteral("c"), QStringLiteral("0"));
    insert(1202, 0, QStringLiteral("d"), QStringLiteral("other group"));

    // The list starts with one element to show that ReadGroup appends. It returns the 3 rows it
    // read, while the list grows to 4 and the new rows begin at index 1. Items sort as numbers, so
    // -1 comes before 0, and an unknown group is 0 rows, not an error.
    QList<CCsRecord> rows(1);
    EXPECT_EQ(record.ReadGroup(1201, rows), 3);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1].m_nCsN, -1);
    EXPECT_EQ(rows[2].m_nCsN, 0);
    EXPECT_EQ(rows[3].m_nCsN, 2);
    EXPECT_EQ(rows[1].m_strCsVal, QStringLiteral("800 600 59419"));
    EXPECT_EQ(record.ReadGroup(4711, rows), 0);
}

// Rows that could not be read are none, never no row: the out record and
// the list stay as they were. The database tells each such read in its
// box; the local file tells nothing.
TEST_P(CCsRecordDb, RowsThatCouldNotBeReadAreNone)
{
    if (usesLocalFile())
        ASSERT_TRUE(dao.Execute(QStringLiteral("Drop Table SysCsTab")));
    else
        ASSERT_TRUE(ExecSql(&db, QStringLiteral("Drop Table SysCsTab")));
    CCsRecord out;
    out.Set(1, 2, QStringLiteral("kept"), QStringLiteral("kept"));
    EXPECT_EQ(record.Read(1202, 0, out), std::nullopt);
    EXPECT_EQ(out.m_strCsVal, QStringLiteral("kept"));
    QList<CCsRecord> rows(1);
    EXPECT_EQ(record.ReadGroup(1202, rows), std::nullopt);
    EXPECT_EQ(rows.size(), 1);
    // Two reads failed above, and for the database each of them shows one box.
    EXPECT_EQ(messages.count(), usesLocalFile() ? 0 : 2);
}

TEST_P(CCsRecordDb, UpdatesAndDeletes)
{
    insert(9001, 1, QStringLiteral("a"), QStringLiteral("1"));
    insert(9001, 1, QStringLiteral("b"), QStringLiteral("2"));
    insert(9001, 2, QStringLiteral("c"), QStringLiteral("3"));
    insert(9006, 1, QStringLiteral("d"), QStringLiteral("/media"));

    // An item may have several rows. The update has to reach the second row of item 1, found here
    // by its name b, and the delete has to take both rows, which leaves just item 2 in the group.
    ASSERT_TRUE(record.UpdateValue(9001, 1, QStringLiteral("new")));
    EXPECT_EQ(record.GetValueByName(9001, 1, QStringLiteral("b")), QStringLiteral("new"));
    ASSERT_TRUE(record.Delete(9001, 1));
    QList<CCsRecord> rows;
    EXPECT_EQ(record.ReadGroup(9001, rows), 1);
    ASSERT_TRUE(record.DeleteGroup(9001));
    EXPECT_EQ(record.ReadGroup(9001, rows), 0);
    EXPECT_EQ(record.GetValue(9006, 1), QStringLiteral("/media"));
}

// A replace leaves the one row in place of all the item's rows, the
// group's other items alone; where the delete fails nothing is inserted
// (the database's box shows once) and the replace says so.
TEST_P(CCsRecordDb, ReplacePutsOneRowInPlaceOfTheItemsRows)
{
    insert(9009, 1, QStringLiteral("a"), QStringLiteral("1"));
    insert(9009, 1, QStringLiteral("b"), QStringLiteral("2"));
    insert(9009, 2, QStringLiteral("c"), QStringLiteral("3"));
    ASSERT_TRUE(record.Replace(9009, 1, QStringLiteral("文件夹"), QStringLiteral("/新")));
    // Replace does not need a row to delete first: an item without one simply gains its row, so
    // the group ends with items 1, 2 and 3.
    ASSERT_TRUE(record.Replace(9009, 3, QString(), QStringLiteral("first"))) << "an item with no row yet";
    QList<CCsRecord> rows;
    ASSERT_EQ(record.ReadGroup(9009, rows), 3);
    EXPECT_EQ(rows[0].m_strCsNa, QStringLiteral("文件夹"));
    EXPECT_EQ(rows[0].m_strCsVal, QStringLiteral("/新"));
    EXPECT_EQ(rows[1].m_strCsVal, QStringLiteral("3"));
    EXPECT_EQ(rows[2].m_strCsVal, QStringLiteral("first"));
    EXPECT_EQ(messages.count(), 0);

    if (usesLocalFile())
        ASSERT_TRUE(dao.Execute(QStringLiteral("Drop Table SysCsTab")));
    else
        ASSERT_TRUE(ExecSql(&db, QStringLiteral("Drop Table SysCsTab")));
    EXPECT_FALSE(record.Replace(9009, 1, QString(), QStringLiteral("lost")));
    EXPECT_EQ(messages.count(), usesLocalFile() ? 0 : 1);
}

// Names and values go in bound: whatever they hold is stored as typed and
// found again by the name, and a name never matches another by pattern.
TEST_P(CCsRecordDb, AwkwardTextsAreStoredAndFoundByName)
{
    // A text such as %1 would be altered if the statement were filled in with QString::arg, and a
    // quote or a trailing backslash could upset a pasted literal.
    const QString texts[] = {
        QStringLiteral("it's"), QStringLiteral("a\\b\\"), QStringLiteral("%1 %2"), QStringLiteral("5%_"),
        QStringLiteral("口令'\\%_中"), QStringLiteral("?"),
    };
    int csn = 0;
    for (const QString &text : texts)
        insert(9300, ++csn, text, text + text);
    // Read as a LIKE pattern, 5%_ would match 5x_: the percent sign takes the x and the underscore
    // takes itself. The lookup at the end has to find nothing.
    insert(9300, 99, QStringLiteral("5x_"), QStringLiteral("not found by 5%_"));
    csn = 0;
    for (const QString &text : texts) {
        ++csn;
        EXPECT_EQ(record.GetValueByName(9300, csn, text), text + text) << text.toStdString();
        ASSERT_TRUE(record.UpdateValue(9300, csn, text));
        EXPECT_EQ(record.GetValue(9300, csn), text) << text.toStdString();
    }
    EXPECT_EQ(record.GetValueByName(9300, 99, QStringLiteral("5%_")), QString());
    EXPECT_EQ(messages.count(), 0);
}

TEST_P(CCsRecordDb, OverridesChooseTheStore)
{
    // The same group and item go into both stores with different values, so the value read back
    // tells which store was used. A database override wins over a file override and over the
    // record's own file. Without any store, a read gives an empty text and an insert fails.
    CCsRecord bare;
    CCsRecord row;
    row.Set(5, 1, QStringLiteral("n"), QStringLiteral("local"));
    ASSERT_TRUE(bare.Insert(row, &dao));
    row.Set(5, 1, QStringLiteral("n"), QStringLiteral("year"));
    ASSERT_TRUE(bare.Insert(row, &dao, &db)) << "the database override comes first";

    CCsRecord onFile(&dao);
    EXPECT_EQ(onFile.GetValue(5, 1), QStringLiteral("local"));
    EXPECT_EQ(onFile.GetValueByName(5, 1, QStringLiteral("n"), nullptr, &db), QStringLiteral("year"));
    EXPECT_EQ(bare.GetValue(5, 1), QString()) << "no store finds nothing";
    EXPECT_FALSE(bare.Insert(row));
}

INSTANTIATE_TEST_SUITE_P(Stores, CCsRecordDb, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int> &info) {
                             // The returned text becomes part of the test's name, where googletest
                             // allows no spaces or punctuation.
                             return info.param == 0 ? std::string("YearDatabase") : std::string("LocalFile");
                         });

TEST(CCsRecord, NumberedListsKeepTheirOrder)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Wexdol.PST"));
    ASSERT_TRUE(LocalParameterFile::ensure(file, nullptr));
    CDaoDatabase dao;
    ASSERT_TRUE(dao.Open(file));
    CCsRecord record(&dao);

    // Twelve entries in falling order, from 列11 to 列0, so that neither sorting by value nor
    // sorting positions as text, with 10 before 2, could return the list unchanged.
    QStringList list;
    for (int i = 0; i < 12; ++i)
        list.append(QStringLiteral("列%1").arg(11 - i));
    ASSERT_TRUE(record.WriteNumberedList(9000, 145, 2, list, &dao));
    QStringList read;
    EXPECT_EQ(record.ReadNumberedList(9000, 145, 2, read), 12);
    EXPECT_EQ(read, list);
    EXPECT_EQ(record.ReadNumberedList(9000, 145, 3, read), 0) << "another list number";

    // Writing adds to what is there and does not replace it. To store a list anew, call
    // DeleteNumberedList first.
    ASSERT_TRUE(record.WriteNumberedList(9000, 145, 2, list, &dao));
    EXPECT_EQ(record.ReadNumberedList(9000, 145, 2, read), 24) << "written twice, read twice";

    ASSERT_TRUE(record.DeleteNumberedList(9000, 145, 2));
    EXPECT_EQ(record.ReadNumberedList(9000, 145, 2, read), 0);
    // No store is nullopt, unlike the 0 of an empty list just above.
    EXPECT_EQ(CCsRecord().ReadNumberedList(9000, 145, 2, read), std::nullopt);

    QStringList huge;
    // Five entries more than the limit. The write still returns true, but reading gives
    // kMaxListSize entries. Since they count from 0 and the last one read is 999, the limit is
    // 1000 and the entries 1000 to 1004 are missing.
    for (int i = 0; i < CCsRecord::kMaxListSize + 5; ++i)
        huge.append(QString::number(i));
    ASSERT_TRUE(record.WriteNumberedList(9000, 1, 1, huge, &dao));
    EXPECT_EQ(record.ReadNumberedList(9000, 1, 1, read), CCsRecord::kMaxListSize);
    EXPECT_EQ(read.last(), QStringLiteral("999"));
}

TEST(CCsRecord, CopyTakesValuesOnly)
{
    // This database is never opened; its address alone matters. Assignment and copy construction
    // both drop the store pointer, so a copied record finds nothing until it is given a store.
    CDaoDatabase dao;
    CCsRecord a(&dao);
    a.Set(1, 2, QStringLiteral("n"), QStringLiteral("v"));
    CCsRecord b;
    b = a;
    EXPECT_EQ(b.m_pDaoDatabase, nullptr);
    EXPECT_EQ(b.m_strCsVal, QStringLiteral("v"));
    CCsRecord c(a);
    EXPECT_EQ(c.m_pDaoDatabase, nullptr);
    EXPECT_EQ(c.m_nCsN, 2);
}

} // namespace
