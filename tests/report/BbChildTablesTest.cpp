// Generating month, quarter and unit child tables: the directory rows
// written, the refusals that write nothing, a count that fails, and the
// sub-number widths at which generation stops.
#include "HeldTables.h"
#include "ReportTablesFixture.h"
#include "db/SqlHelpers.h"
#include "report/model/BbChildTables.h"
#include "report/model/CBbDirItem.h"

namespace {

// Lists the child tables of report `number` as "sub-number name", joined into one string. Rows
// with an empty sub-number are the report itself and are left out, so a report without children
// gives an empty string. The sort is by text, which is why 5\10 stands before 5\2 in the expected
// lists.
QString ChildEntries(CDatabase *db, int number)
{
    CBbDirItemArray entries;
    EXPECT_TRUE(CBbDirItem::LoadList(QStringLiteral("Where nNo=%1 And sSubNo<>''").arg(number), entries, db));
    QStringList rows;
    for (const CBbDirItem &entry : std::as_const(entries))
        rows << entry.sSubNo + u' ' + entry.sNa;
    rows.sort();
    return rows.join(QStringLiteral(", "));
}

} // namespace

class BbChildTablesDb : public ReportTablesFixture
{
protected:
    // Adds a bare directory row with no table contents behind it. The sub-number goes into the SQL
    // as it stands, so it must not hold an apostrophe.
    void AddEntry(int number, const QString &subNo)
    {
        ASSERT_TRUE(ExecSql(&db, QStringLiteral("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(%1,'%2','表','')")
                                     .arg(number)
                                     .arg(subNo)));
    }

    // Creates the unit table, so a test can call this once. Each row is a finished SQL value list:
    // the caller writes the quotes and doubles an apostrophe inside a name.
    void MakeUnits(const QStringList &rows)
    {
        ASSERT_TRUE(ExecSql(&db, QStringLiteral("Create Table CKDW (KNO varchar(10), NA varchar(80))")));
        for (const QString &row : rows)
            ASSERT_TRUE(ExecSql(&db, QStringLiteral("Insert Into CKDW Values(%1)").arg(row)));
    }
};

TEST_F(BbChildTablesDb, MonthAndQuarterTablesGoUnderTheSelectedTableOnce)
{
    // Sub-number 50 starts with the same digit as 5 but does not lie under "5\". A check by bare
    // prefix would take it for a child and refuse the months.
    AddEntry(5, QStringLiteral("50"));
    ASSERT_TRUE(BbChildTables::Make(BbChildTables::Months, 5, QStringLiteral("5"), &db))
        << "child table 50 is no child of 5";
    EXPECT_EQ(ChildEntries(&db, 5), QStringLiteral("50 表, 5\\1 月, 5\\10 月, 5\\11 月, 5\\12 月, 5\\2 月, 5\\3 月, "
                                                   "5\\4 月, 5\\5 月, 5\\6 月, 5\\7 月, 5\\8 月, 5\\9 月"));
    ASSERT_TRUE(BbChildTables::Make(BbChildTables::Quarters, 6, QString(), &db));
    EXPECT_EQ(ChildEntries(&db, 6), QStringLiteral("1 季, 2 季, 3 季, 4 季"));
    EXPECT_EQ(messages.count(), 0);

    // Each of these places has children by now: report 5 has 50 and the months, table 5\5 has the
    // months, and report 6 has the quarters.
    for (const auto &[number, subNo] : {std::pair{5, QString()}, std::pair{5, QStringLiteral("5")},
                                        std::pair{6, QString()}}) {
        messages.clear();
        EXPECT_FALSE(BbChildTables::Make(BbChildTables::Quarters, number, subNo, &db));
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("该表已有子表！")});
    }
    // 1 added row + 12 months + 4 quarters = 17, so the three refused calls added nothing to the
    // directory.
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From bbInfo7")), 17);
}

// A new sub-number must fit its 15 characters: the separator and the
// widest new level count (for units the separator also under a report).
// The count of the child tables that are there fails (another workstation
// holds the directory and the wait is stopped): no child table is made
// beside those, and the one box tells why.
TEST_F(BbChildTablesDb, ACountThatFailsMakesNoChildTables)
{
    if (!TestDataSource::usesPostgres())
        GTEST_SKIP() << "On SQLite the generation's transaction holds the file from its start: no wait of its "
                        "reads can fail";
    // With a child already there, months must not be made. A failed count taken for zero would let
    // them through.
    AddEntry(5, QStringLiteral("1"));
    {
        // The hold ends with this block, so that ChildEntries below can read the directory again.
        const HeldTables held(source, kYear, {QStringLiteral("bbInfo7")});
        EXPECT_FALSE(BbChildTables::Make(BbChildTables::Months, 5, QString(), &db));
        EXPECT_EQ(held.Failed(), 1);
    }
    EXPECT_EQ(messages.count(), 1) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(ChildEntries(&db, 5), QStringLiteral("1 表"));
}

TEST_F(BbChildTablesDb, GenerationStopsWhereTheNewSubNumbersWouldNotFit)
{
    // The widest unit code here is three digits by value, which sets the limit for the unit cases
    // below.
    MakeUnits({QStringLiteral("'001','甲所'"), QStringLiteral("'120','乙所'")});
    // The longest sub-number that still passes fills the 15 characters exactly. Quarters: 13 +
    // separator + 1 digit = 15, while 14 gives 16. Months: 12 + 1 + 2 = 15. Units: 11 + 1 + 3 =
    // 15, while 12 gives 16.
    const struct
    {
        BbChildTables::Kind kind;
        int subNoLength;
        bool written;
    } cases[] = {
        {BbChildTables::Quarters, 13, true}, {BbChildTables::Quarters, 14, false},
        {BbChildTables::Months, 12, true},   {BbChildTables::Months, 13, false},
        {BbChildTables::Units, 0, true},     {BbChildTables::Units, 11, true},
        {BbChildTables::Units, 12, false},
    };
    int number = 10;
    for (const auto &c : cases) {
        messages.clear();
        const QString subNo = QString(c.subNoLength, u'1');
        // A fresh report number for each case keeps the children made by an earlier case from
        // causing the refusal.
        EXPECT_EQ(BbChildTables::Make(c.kind, ++number, subNo, &db), c.written) << c.kind << "/" << c.subNoLength;
        EXPECT_EQ(messages.texts(), c.written ? QStringList() : QStringList{QStringLiteral("该表子表的长度不够！")});
        EXPECT_EQ(ChildEntries(&db, number).isEmpty(), !c.written) << c.kind << "/" << c.subNoLength;
    }
}

TEST_F(BbChildTablesDb, UnitTablesAreNumberedByTheUnitCodesValue)
{
    // One character more than fits: each of these counts as two towards the limit of 60 named in
    // the message, so 30 of them remain.
    const QString wide = QString(31, u'所');
    MakeUnits({QStringLiteral("'001','甲所'"), QStringLiteral("'120','乙所'"), QStringLiteral("'0120','重号所'"),
               QStringLiteral("'7','丙''所'"), QStringLiteral("'9','%1'").arg(wide)});
    ASSERT_TRUE(BbChildTables::Make(BbChildTables::Units, 5, QStringLiteral("2"), &db));
    const QString cut = QString(30, u'所');
    // Codes become numbers without leading zeros, so 001 gives 2\1. 120 and 0120 have the same
    // value; 0120 sorts first as text, and its name is the one kept.
    EXPECT_EQ(ChildEntries(&db, 5), QStringLiteral("2\\1 甲所, 2\\120 重号所, 2\\7 丙'所, 2\\9 ") + cut)
        << "of units of the same value, the first by code makes the table";
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("单位“9”的名称超过60个字符，子表9的名称截为“%1”！").arg(cut)})
        << "a name cut to fit the directory is told";
    messages.clear();

    // One code that is no number refuses the whole generation, though the other units are still
    // valid. The last check of this test shows that report 6 got none of them.
    ASSERT_TRUE(ExecSql(&db, QStringLiteral("Insert Into CKDW Values('A1','字母所')")));
    EXPECT_FALSE(BbChildTables::Make(BbChildTables::Units, 6, QString(), &db));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("单位代码“A1”不是整数，不能作为子表号！")});
    ASSERT_TRUE(ExecSql(&db, QStringLiteral("Drop Table CKDW")));
    messages.clear();
    EXPECT_FALSE(BbChildTables::Make(BbChildTables::Units, 6, QString(), &db));
    EXPECT_EQ(messages.count(), 1) << "the failing select of a missing unit table is told";
    EXPECT_TRUE(ChildEntries(&db, 6).isEmpty());
}
