// Report groups: paths built from a pattern and the chosen key values, the
// group tables and their seed, entries and the three format levels with
// their refusals, renumbering and deletes.
#include "ReportTablesFixture.h"
#include "db/CTqDbRd.h"
#include "db/SqlHelpers.h"
#include "report/model/CBbGroupEntry.h"
#include "report/model/CBbGroupFmtTable.h"
#include "report/model/CBbGroupKey.h"
#include "report/model/ReportGroupTables.h"

#include <gtest/gtest.h>

namespace {

// A key with nothing but its number, which is what BuildPaths matches against the tags: key 1
// stands for <1>.
CBbGroupKey Key(int number)
{
    CBbGroupKey key;
    key.nNo = number;
    return key;
}

QStringList Texts(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// Builds an entry in memory; nothing is stored until Add or Modify is called. sFormatName stays
// empty, as it is the format table that supplies it when ReadListed runs.
CBbGroupEntry Entry(int number, int format, const QString &name, const QString &pattern)
{
    CBbGroupEntry entry;
    entry.nNo = number;
    entry.nFormat = format;
    entry.sNa = name;
    entry.sPth = pattern;
    return entry;
}

} // namespace

TEST(CBbGroupKey, BuildPathsCombinesTheChosenValuesFirstKeySlowest)
{
    const QList<CBbGroupKey> twoKeys{Key(1), Key(2)};
    const struct
    {
        const char *pattern;
        // One list per key, matched by position and not by key number. It may be shorter than the
        // key list: a key without a list counts as a key with nothing chosen.
        QList<QStringList> chosen;
        QStringList paths;
    } cases[] = {
        {"D:\\报表\\<1>\\<2>.KRZ", {Texts({"2013"}), Texts({"3", "4"})},
         Texts({"D:\\报表\\2013\\3.KRZ", "D:\\报表\\2013\\4.KRZ"})},
        {"<1>-<2>", {Texts({"a", "b"}), Texts({"1", "2"})}, Texts({"a-1", "a-2", "b-1", "b-2"})},
        // A key whose tag is missing changes nothing, whatever is chosen.
        {"y<1>", {Texts({"a"}), Texts({"1", "2"})}, Texts({"ya"})},
        // A key whose tag is there with nothing chosen yields no path.
        {"<1><2>", {Texts({"a"}), {}}, {}},
        {"<1><2>", {Texts({"a"})}, {}},
        // Every occurrence of a tag takes the same value.
        {"<1>\\<1>.KRZ", {Texts({"a", "b"}), {}}, Texts({"a\\a.KRZ", "b\\b.KRZ"})},
        // A value that looks like a later key's tag stays as chosen; a tag
        // of no key stays in the path.
        {"<1>/<2>/<3>", {Texts({"<2>"}), Texts({"x"})}, Texts({"<2>/x/<3>"})},
        {"<01>", {Texts({"a"}), Texts({"b"})}, Texts({"<01>"})},
    };
    // The case with the chosen value <2> guards against replacing tags one after another in the
    // finished text: <1>/<2>/<3> would first become <2>/<2>/<3> and then x/x/<3>, while the right
    // path is <2>/x/<3>.
    for (const auto &c : cases)
        EXPECT_EQ(CBbGroupKey::BuildPaths(QString::fromUtf8(c.pattern), twoKeys, c.chosen), c.paths) << c.pattern;

    // A format without keys opens the pattern as it is.
    EXPECT_EQ(CBbGroupKey::BuildPaths(QStringLiteral("a<1>.KRZ"), {}, {}), QStringList{QStringLiteral("a<1>.KRZ")});
}

class CBbGroupDb : public ReportTablesFixture
{
protected:
    void SetUp() override
    {
        ReportTablesFixture::SetUp();
        ASSERT_TRUE(ReportGroupTables::Create(&db));
        ASSERT_TRUE(ReportGroupTables::Seed(&db, 2024));
    }

    // Joins the first column of the result with semicolons; further columns are dropped, so
    // callers concatenate what they need in the select. No rows and a select that does not open
    // both give an empty text.
    QString Rows(const QString &sql)
    {
        CTqDbRd rd(0, 0, 1, &db);
        QStringList rows;
        if (rd.Open(sql)) {
            for (; !rd.IsEOF(); rd.MoveNext())
                rows << rd.m_strValues[0];
        }
        return rows.join(QLatin1Char(';'));
    }

    // One text for the four group tables, taken before and after a refused change to show that no
    // row differs. Each select needs its Order By, or equal tables could give different texts.
    // After the seed it begins with 1:年报表;2:月报表 and a bar.
    QString AllFormatRows()
    {
        return Rows(QStringLiteral("Select Cast(N1 As varchar(9))||':'||Na From FMT1 Order By N1")) + QLatin1Char('|')
            + Rows(QStringLiteral("Select Cast(N1 As varchar(9))||'.'||Cast(N2 As varchar(9))||':'||Na "
                                  "From FMT2 Order By N1,N2"))
            + QLatin1Char('|')
            + Rows(QStringLiteral("Select Cast(N1 As varchar(9))||'.'||Cast(N2 As varchar(9))||'.'||"
                                  "Cast(N3 As varchar(9))||':'||Na From FMT3 Order By N1,N2,N3"))
            + QLatin1Char('|')
            + Rows(QStringLiteral("Select Cast(N1 As varchar(9))||':'||Cast(N2 As varchar(9))||':'||Na||':'||Pth "
                                  "From SheetTab Order By N1"));
    }
};

TEST_F(CBbGroupDb, SeedGivesTheTwoStandardFormatsOnce)
{
    // SetUp has already created and seeded the tables for 2024. The second round with 2025 must
    // succeed and add nothing, which is why the year value read below is still 2024 and the
    // formats are still two.
    ASSERT_TRUE(ReportGroupTables::Create(&db));
    ASSERT_TRUE(ReportGroupTables::Seed(&db, 2025));
    const QList<CBbGroupFmtTable::Item> formats = CBbGroupFmtTable(&db, CBbGroupFmtTable::Formats).Read();
    ASSERT_EQ(formats.size(), 2);
    EXPECT_EQ(formats[0].sNa, QStringLiteral("年报表"));
    EXPECT_EQ(formats[1].sNa, QStringLiteral("月报表"));

    const QList<CBbGroupKey> keys = CBbGroupKey::ReadKeys(&db, 2);
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys[0].sNa, QStringLiteral("年度"));
    EXPECT_EQ(keys[0].values, QStringList{QStringLiteral("2024")});
    EXPECT_EQ(keys[1].sNa, QStringLiteral("月份"));
    ASSERT_EQ(keys[1].values.size(), 12);
    EXPECT_EQ(keys[1].values.last(), QStringLiteral("12"));
    // valueNumbers runs parallel to values: the same index gives the number under which that value
    // is stored.
    EXPECT_EQ(keys[1].valueNumbers.last(), 12);
    EXPECT_EQ(CBbGroupKey::ReadKeys(&db, 1).size(), 1);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CBbGroupDb, EntriesAreStoredAsTypedAndNumbersStayUnique)
{
    // Quotes and placeholders in the texts reach the table unchanged.
    const QString name = QStringLiteral(" 电费'月报%1 ");
    const QString pattern = QStringLiteral("D:\\报表\\<1>\\<2>'%5.KRZ");
    ASSERT_EQ(Entry(1, 2, name, pattern).Add(&db), BbGroupResult::Ok);
    ASSERT_EQ(Entry(3, 1, QStringLiteral("年报"), QStringLiteral("<1>.KRZ")).Add(&db), BbGroupResult::Ok);
    const QList<CBbGroupEntry> entries = CBbGroupEntry::ReadAll(&db);
    ASSERT_EQ(entries.size(), 2);
    // Outer spaces of the name are cut off on saving, while the apostrophe and the %1 inside it
    // stay.
    EXPECT_EQ(entries[0].sNa, name.trimmed());
    EXPECT_EQ(entries[0].sPth, pattern);
    EXPECT_EQ(entries[0].nFormat, 2);

    const QString before = AllFormatRows();
    // Entries 1 and 3 exist at this point. The second case renumbers 1 to 3 and so meets another
    // entry; the last two use the free number 7, so that only the blank name or the blank pattern
    // can be the reason for the refusal.
    const struct
    {
        CBbGroupEntry entry;
        int oldNo; // -1: add
        BbGroupResult result;
    } refusals[] = {
        {Entry(1, 1, QStringLiteral("x"), QStringLiteral("p")), -1, BbGroupResult::DuplicateEntry},
        {Entry(3, 2, QStringLiteral("x"), QStringLiteral("p")), 1, BbGroupResult::DuplicateEntry},
        {Entry(-1, 1, QStringLiteral("x"), QStringLiteral("p")), -1, BbGroupResult::NegativeNumber},
        {Entry(7, 1, QStringLiteral("  "), QStringLiteral("p")), -1, BbGroupResult::NoEntryName},
        {Entry(7, 1, QStringLiteral("x"), QStringLiteral(" ")), 1, BbGroupResult::NoPattern},
    };
    for (const auto &r : refusals) {
        const BbGroupResult result = r.oldNo < 0 ? r.entry.Add(&db) : r.entry.Modify(&db, r.oldNo);
        EXPECT_EQ(result, r.result) << r.entry.nNo;
    }
    EXPECT_EQ(AllFormatRows(), before);
    EXPECT_EQ(BbGroupMessage(BbGroupResult::DuplicateEntry), QStringLiteral("报表序号重复！"));

    // Modify finds the row by its old number, 1, and replaces number, format, name and pattern
    // together. Entry 3 is the one left after the delete.
    ASSERT_EQ(Entry(9, 1, QStringLiteral("改"), QStringLiteral("q")).Modify(&db, 1), BbGroupResult::Ok);
    EXPECT_EQ(Rows(QStringLiteral("Select Na||Pth From SheetTab Where N1=9 And N2=1")), QStringLiteral("改q"));
    ASSERT_TRUE(CBbGroupEntry::Delete(&db, 9));
    EXPECT_EQ(CBbGroupEntry::ReadAll(&db).size(), 1);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CBbGroupDb, GroupListShowsOnlyEntriesWhoseFormatExists)
{
    ASSERT_EQ(Entry(2, 2, QStringLiteral("月"), QStringLiteral("<2>")).Add(&db), BbGroupResult::Ok);
    // Format 8 does not exist, yet Add accepts the entry: the format is not checked on saving.
    // ReadListed leaves such an entry out and ReadAll still returns it.
    ASSERT_EQ(Entry(1, 8, QStringLiteral("孤"), QStringLiteral("p")).Add(&db), BbGroupResult::Ok);
    const QList<CBbGroupEntry> listed = CBbGroupEntry::ReadListed(&db);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].nNo, 2);
    EXPECT_EQ(listed[0].sFormatName, QStringLiteral("月报表"));
    EXPECT_EQ(CBbGroupEntry::ReadAll(&db).size(), 2);
}

TEST_F(CBbGroupDb, RenumberingTakesDependentRowsAlong)
{
    ASSERT_EQ(Entry(1, 2, QStringLiteral("月"), QStringLiteral("<1>\\<2>")).Add(&db), BbGroupResult::Ok);
    const CBbGroupFmtTable formats(&db, CBbGroupFmtTable::Formats);
    // Moving format 2 to 5 has to carry its keys, their values and the entry along. A row left
    // under the old number would lose its parent, and ReadListed would no longer show the entry.
    ASSERT_EQ(formats.Modify(2, 5, QStringLiteral(" 月表 ")), BbGroupResult::Ok);
    EXPECT_EQ(CBbGroupKey::ReadKeys(&db, 5).size(), 2);
    EXPECT_EQ(CBbGroupKey::ReadKeys(&db, 2).size(), 0);
    EXPECT_EQ(CBbGroupKey::ReadKeys(&db, 5)[1].values.size(), 12);
    EXPECT_EQ(CBbGroupEntry::ReadListed(&db).value(0).sFormatName, QStringLiteral("月表"));

    // The key level is opened under format 5, the number valid since the step above. Key 2 becomes
    // 4 and its twelve values move with it.
    ASSERT_EQ(CBbGroupFmtTable(&db, CBbGroupFmtTable::Keys, 5).Modify(2, 4, QStringLiteral("月")), BbGroupResult::Ok);
    const QList<CBbGroupKey> keys = CBbGroupKey::ReadKeys(&db, 5);
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys[1].nNo, 4);
    EXPECT_EQ(keys[1].values.size(), 12);
    // The year format's key of the same number is not touched.
    EXPECT_EQ(CBbGroupKey::ReadKeys(&db, 1).value(0).values, QStringList{QStringLiteral("2024")});
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CBbGroupDb, RefusedOrFailedFormatChangesLeaveEveryTableAsItWas)
{
    ASSERT_EQ(Entry(1, 2, QStringLiteral("月"), QStringLiteral("<2>")).Add(&db), BbGroupResult::Ok);
    const QString before = AllFormatRows();
    // The numbers after the level name the parents: none for formats, the format for keys, the
    // format and the key for values. The Values table below that is given no key therefore answers
    // NoSelection.
    const CBbGroupFmtTable formats(&db, CBbGroupFmtTable::Formats);
    const CBbGroupFmtTable monthKeys(&db, CBbGroupFmtTable::Keys, 2);
    const CBbGroupFmtTable monthValues(&db, CBbGroupFmtTable::Values, 2, 2);
    EXPECT_EQ(formats.Add(1, QStringLiteral("x")), BbGroupResult::DuplicateItem);
    EXPECT_EQ(formats.Modify(2, 1, QStringLiteral("x")), BbGroupResult::DuplicateItem);
    EXPECT_EQ(monthKeys.Add(1, QStringLiteral("x")), BbGroupResult::DuplicateItem);
    EXPECT_EQ(monthValues.Modify(3, 4, QStringLiteral("x")), BbGroupResult::DuplicateItem);
    EXPECT_EQ(monthValues.Add(-1, QStringLiteral("x")), BbGroupResult::NegativeNumber);
    // 13 is a free number, so only the blank name can be refused.
    EXPECT_EQ(monthValues.Add(13, QStringLiteral(" ")), BbGroupResult::NoItemName);
    EXPECT_EQ(CBbGroupFmtTable(&db, CBbGroupFmtTable::Values, 2).Add(1, QStringLiteral("x")),
              BbGroupResult::NoSelection);
    EXPECT_EQ(formats.Delete(2), BbGroupResult::FormatInUse);
    EXPECT_EQ(BbGroupMessage(BbGroupResult::FormatInUse), QStringLiteral("该报表组格式已被引用！"));
    // Compares once for all the refusals above. It has to come before the table is dropped, since
    // AllFormatRows also reads SheetTab.
    EXPECT_EQ(AllFormatRows(), before);
    EXPECT_EQ(messages.count(), 0);

    // A renumbering that cannot reach the group entries keeps the old number.
    ASSERT_TRUE(ExecSql(&db, QStringLiteral("Drop Table SheetTab")));
    // The failure must leave nothing half done: the key is still under 1, none is under 6, and the
    // format has its old name. Unlike the refusals, which only return a code, a failed statement
    // also raises a message.
    EXPECT_EQ(formats.Modify(1, 6, QStringLiteral("年")), BbGroupResult::Failed);
    EXPECT_GT(messages.count(), 0);
    EXPECT_EQ(CBbGroupKey::ReadKeys(&db, 1).size(), 1);
    EXPECT_EQ(CBbGroupKey::ReadKeys(&db, 6).size(), 0);
    EXPECT_EQ(formats.Read().value(0).sNa, QStringLiteral("年报表"));
}

TEST_F(CBbGroupDb, DeletesTakeWhatHangsBelow)
{
    ASSERT_EQ(Entry(1, 2, QStringLiteral("月"), QStringLiteral("<1>\\<2>")).Add(&db), BbGroupResult::Ok);
    // A key that a pattern uses may go.
    ASSERT_EQ(CBbGroupFmtTable(&db, CBbGroupFmtTable::Values, 2, 2).Delete(12), BbGroupResult::Ok);
    EXPECT_EQ(CBbGroupKey::ReadKeys(&db, 2)[1].values.size(), 11);
    // Deletes the key with the eleven values it still has.
    ASSERT_EQ(CBbGroupFmtTable(&db, CBbGroupFmtTable::Keys, 2).Delete(2), BbGroupResult::Ok);
    EXPECT_EQ(CBbGroupKey::ReadKeys(&db, 2).size(), 1);
    EXPECT_EQ(Rows(QStringLiteral("Select Na From FMT3 Where N1=2 And N2=2")), QString());

    // The entry uses format 2 and has to go first; otherwise the delete of the format would answer
    // FormatInUse.
    ASSERT_TRUE(CBbGroupEntry::Delete(&db, 1));
    const CBbGroupFmtTable formats(&db, CBbGroupFmtTable::Formats);
    ASSERT_EQ(formats.Delete(2), BbGroupResult::Ok);
    EXPECT_EQ(formats.Read().size(), 1);
    EXPECT_EQ(Rows(QStringLiteral("Select Na From FMT2 Where N1=2")), QString());
    EXPECT_EQ(Rows(QStringLiteral("Select Na From FMT3 Where N1=2")), QString());
    EXPECT_EQ(CBbGroupKey::ReadKeys(&db, 1).size(), 1);
    EXPECT_EQ(messages.count(), 0);
}
