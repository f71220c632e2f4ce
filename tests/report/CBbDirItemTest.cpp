// The report directory: reading and listing entries, renaming and
// renumbering with every stored row following, refusals that change
// nothing, deleting whole subtrees, and copying reports and child-table
// structures between year databases.
#include "StoredChildTable.h"
#include "ReportTablesFixture.h"
#include "TestImage.h"
#include "YearDatabaseFixture.h"
#include "db/SqlHelpers.h"
#include "report/model/CBbDirItem.h"
#include "report/model/CTqbbDataStore.h"
#include "text/Gbk.h"

#include <gtest/gtest.h>

// The key is cut at its first backslash: "12\3\1" gives number 12 and sub-number "3\1", so deeper
// levels stay together in the sub-number. The number part decides the odd cases: an empty key
// gives -1, a part that is no number gives 0, and "4\" gives 4 with an empty sub-number, the same
// as plain "4".
TEST(CBbDirItem, ParseKeySplitsNumberAndSubNumber)
{
    const struct
    {
        const char *text;
        int number;
        const char *sub;
    } cases[] = {
        {"12\\3\\1", 12, "3\\1"}, {"7", 7, ""}, {"", -1, ""}, {"x\\2", 0, "2"}, {"4\\", 4, ""},
    };
    for (const auto &c : cases) {
        // Both outputs start with values that no case expects, so a ParseKey that left one of them
        // untouched would fail here.
        int number = 99;
        QString sub = QStringLiteral("old");
        CBbDirItem::ParseKey(QString::fromUtf8(c.text), number, sub);
        EXPECT_EQ(number, c.number) << c.text;
        EXPECT_EQ(sub, QString::fromUtf8(c.sub)) << c.text;
    }
}

// Equality covers the texts as well as the key, while FindInArray compares number and sub-number
// and, on a hit, fills the entry it is called on.
TEST(CBbDirItem, EntriesAreValuesAndTheArrayFindsByKey)
{
    CBbDirItem entry(5, QStringLiteral("1"), QStringLiteral("一月"), QStringLiteral("R1"));
    CBbDirItem copy = entry;
    EXPECT_TRUE(copy == entry);
    copy.srptNo = QStringLiteral("r1");
    EXPECT_FALSE(copy == entry) << "texts compare with their case";
    // Clearing has to lead back to the state of a default-constructed entry, since the search
    // below starts from it.
    copy.Clear();
    EXPECT_TRUE(copy == CBbDirItem());

    CBbDirItemArray array;
    EXPECT_EQ(array.Add(CBbDirItem(5, QString(), QStringLiteral("月报"), QString())), 0);
    EXPECT_EQ(array.Add(entry), 1);
    // The entry is blank before this call. Afterwards it equals the array's second element, so the
    // returned index 1 and the filled fields come from the same hit; element 0 has the same number
    // 5 but an empty sub-number and does not match.
    EXPECT_EQ(copy.FindInArray(5, QStringLiteral("1"), array), 1);
    EXPECT_TRUE(copy == entry);
    EXPECT_EQ(copy.FindInArray(5, QStringLiteral("2"), array), -1);
    EXPECT_TRUE(copy == entry) << "a miss leaves the entry";
}

// AddReport writes through the data store, while Entries, Values and the row counts read the
// tables back, so a test compares stored rows and not objects in memory. Helpers with a database
// parameter take null as the fixture's own year; ReportRows and StoredRows count in that year
// alone.
class CBbDirItemDb : public ReportTablesFixture
{
protected:
    // Report `number` with a 2 x 2 grid, a variable, and child tables
    // (sub-number -> name) each holding one value naming it.
    void AddReport(int number, const QStringList &subs, CDatabase *database = nullptr)
    {
        database = database ? database : &db;
        CTqbbData image = MakeImage(2, 2);
        image.sNa = QStringLiteral("报表%1").arg(number);
        image.srptNo = QStringLiteral("R%1").arg(number);
        // This variable ends up in TQVAR, outside the bbInfo tables. It is the row by which
        // StoredRows exceeds ReportRows.
        image.Variables().Add(CReportVar(QStringLiteral("#a"), QStringLiteral("1"), CReportVar::TypeNumber, QString()));
        // A failing ASSERT leaves this helper and not the calling test, which would then run on
        // with a report that is missing or incomplete.
        ASSERT_TRUE(CTqbbDataStore(database).SaveToDb(image, number, QString(), false));
        for (const QString &sub : subs) {
            // The image is reused for each child table, so its four cells are emptied before one
            // of them is filled.
            image.m_cellTexts = QStringList(4);
            // Index 1 is the second cell of the first row, the one that Values reads back. Its
            // text carries the sub-number, so a value that ended up under the wrong child table
            // shows: "值2\1" belongs to 2\1.
            image.m_cellTexts.Set(1, QStringLiteral("值") + sub);
            image.m_strTitle = QStringLiteral("子") + sub;
            image.srptNo = QStringLiteral("R") + sub;
            ASSERT_TRUE(StoreChildTable(CTqbbDataStore(database), image, number, sub));
        }
    }

    // Directory rows of a report as "sub-number name", sorted.
    QStringList Entries(int number, CDatabase *database = nullptr)
    {
        CBbDirItemArray array;
        EXPECT_TRUE(CBbDirItem::LoadList(QStringLiteral("Where nNo=%1").arg(number), array, database ? database : &db));
        QStringList rows;
        for (const CBbDirItem &entry : array)
            rows << entry.sSubNo + u' ' + entry.sNa;
        // The sort goes by character code, where a space comes before digits and digits before a
        // backslash: "1 子1", "10 子10", "1\2 子1\2". The report's own row has an empty sub-number,
        // starts with the space and so comes first, which the tests rely on when they take or drop
        // an element by its index.
        rows.sort();
        return rows;
    }

    // The bbInfo6 values of a report as "sub-number value", sorted.
    QStringList Values(int number, CDatabase *database = nullptr)
    {
        CTqbbData image;
        QStringList rows;
        CBbDirItemArray array;
        // The condition leaves out the report's own row, so the child tables' values are what is
        // collected.
        EXPECT_TRUE(CBbDirItem::LoadList(QStringLiteral("Where nNo=%1 And sSubNo<>''").arg(number), array,
                                         database ? database : &db));
        for (const CBbDirItem &entry : array) {
            // This image was never loaded, so the grid size that AddReport used has to be set
            // before the values are read into it.
            image.nRowNum = image.nColNum = 2;
            // The leading colons are needed: inside this class the plain name ReportRows means the
            // counting method below and hides the global one.
            EXPECT_TRUE(::ReportRows(database ? database : &db).ReadBbInfo6(image, number, entry.sSubNo, true));
            rows << entry.sSubNo + u' ' + image.m_cellTexts.value(1);
        }
        rows.sort();
        return rows;
    }

    // The tail is a table name with an optional Where clause, put straight behind "From".
    int Count(const QString &tail, CDatabase *database = nullptr)
    {
        return ReadLong(database ? database : &db, QStringLiteral("Select Count(*) From ") + tail).value();
    }

    // Rows of report `number` in the eight report tables.
    int ReportRows(int number)
    {
        int rows = Count(QStringLiteral("bbInfo Where nNo=%1").arg(number));
        for (int table = 1; table <= 7; ++table)
            rows += Count(QStringLiteral("bbInfo%1 Where nNo=%2").arg(table).arg(number));
        return rows;
    }

    // ... and its variables.
    int StoredRows(int number)
    {
        // TQVAR is shared with other modules, and nSoft=3 picks out the report variables. Keeping
        // this count apart from ReportRows lets a test still count the report tables after TQVAR
        // has been dropped.
        return ReportRows(number) + Count(QStringLiteral("TQVAR Where nSoft=3 And nNo=%1").arg(number));
    }
};

TEST_F(CBbDirItemDb, ListsReadsAndTellsChildData)
{
    // Report 5 is stored before report 3, so the ascending order found below has to come from the
    // Order by clause and not from the order of insertion.
    AddReport(5, {QStringLiteral("1"), QStringLiteral("1\\2")});
    AddReport(3, {});

    CBbDirItemArray parents;
    // A blank entry is put in front to tell the two counts apart: LoadList returns the 2 rows it
    // read, while the array grows to 3.
    parents.Add(CBbDirItem());
    EXPECT_EQ(CBbDirItem::LoadList(QStringLiteral("Where sSubNo='' Order by nNo"), parents, &db), 2);
    ASSERT_EQ(parents.size(), 3) << "the array is not emptied first";
    EXPECT_TRUE(parents[1] == CBbDirItem(3, QString(), QStringLiteral("报表3"), QStringLiteral("R3")));
    EXPECT_EQ(parents[2].nNo, 5);

    CBbDirItem entry;
    ASSERT_TRUE(entry.ReadEntry(5, QStringLiteral("1\\2"), &db));
    EXPECT_TRUE(entry == CBbDirItem(5, QStringLiteral("1\\2"), QStringLiteral("子1\\2"), QStringLiteral("R1\\2")));
    // Sub-numbers are looked up whole: "2" is not found, although the stored "1\2" ends in it.
    EXPECT_FALSE(entry.ReadEntry(5, QStringLiteral("2"), &db));
    EXPECT_EQ(entry.sSubNo, QStringLiteral("1\\2")) << "a miss leaves the entry";

    // Report 5 has child tables. Report 3 has just its own directory row, which does not count as
    // child data.
    EXPECT_EQ(CBbDirItem::HasChildData(5, &db), true);
    EXPECT_EQ(CBbDirItem::HasChildData(3, &db), false);
    EXPECT_EQ(messages.count(), 0);
}

// Modify is called on the entry as it shall become and gets the old entry as its argument. The
// subtree is what starts with "2\": 2\1 and 2\1\4 move to 7\1 and 7\1\4, while 20 shares the digit
// but not the backslash and stays. The children change their numbers but keep their names, so 7\1
// is still called "子2\1".
TEST_F(CBbDirItemDb, RenamedChildTableTakesItsSubtreeAndValuesAlong)
{
    AddReport(5, {QStringLiteral("2"), QStringLiteral("2\\1"), QStringLiteral("2\\1\\4"), QStringLiteral("20")});

    const CBbDirItem renamed(5, QStringLiteral("7"), QStringLiteral("七月"), QStringLiteral("R7"));
    ASSERT_TRUE(renamed.Modify(CBbDirItem(5, QStringLiteral("2"), QStringLiteral("子2"), QStringLiteral("R2")), &db));
    EXPECT_EQ(Entries(5), (QStringList{QStringLiteral(" 报表5"), QStringLiteral("20 子20"), QStringLiteral("7 七月"),
                                       QStringLiteral("7\\1 子2\\1"), QStringLiteral("7\\1\\4 子2\\1\\4")}));
    EXPECT_EQ(Values(5), (QStringList{QStringLiteral("20 值20"), QStringLiteral("7 值2"), QStringLiteral("7\\1 值2\\1"),
                                      QStringLiteral("7\\1\\4 值2\\1\\4")}));
    CBbDirItem entry;
    ASSERT_TRUE(entry.ReadEntry(5, QStringLiteral("7"), &db));
    EXPECT_EQ(entry.srptNo, QStringLiteral("R7"));
    EXPECT_EQ(messages.count(), 0);
}

// The new sub-number 2\5 itself starts with the old prefix "2\", so rows that have moved look like
// rows still to be moved. The child 2\1 has to become 2\5\1 once; replacing the prefix a second
// time would turn that into 2\5\5\1.
TEST_F(CBbDirItemDb, ChildTableMovedBelowItsOldSubNumberKeepsItsChildrenOnce)
{
    AddReport(5, {QStringLiteral("2"), QStringLiteral("2\\1")});
    ASSERT_TRUE(CBbDirItem(5, QStringLiteral("2\\5"), QStringLiteral("子2"), QStringLiteral("R2"))
                    .Modify(CBbDirItem(5, QStringLiteral("2"), QStringLiteral("子2"), QStringLiteral("R2")), &db));
    EXPECT_EQ(Entries(5),
              (QStringList{QStringLiteral(" 报表5"), QStringLiteral("2\\5 子2"), QStringLiteral("2\\5\\1 子2\\1")}));
    EXPECT_EQ(Values(5), (QStringList{QStringLiteral("2\\5 值2"), QStringLiteral("2\\5\\1 值2\\1")}));
}

TEST_F(CBbDirItemDb, RefusedChangesLeaveTheDirectoryAsItWas)
{
    // The child 1\12\7 makes a rename of 1 too long although the new number fits by itself: 12
    // digits plus the kept "\12\7" make 17 characters, over the limit of 15. Child table 3 has
    // nothing below it, so its case needs a number of 16 digits to fail.
    AddReport(5, {QStringLiteral("1"), QStringLiteral("1\\12\\7"), QStringLiteral("3")});
    AddReport(9, {});
    const QStringList entries = Entries(5);
    const QStringList values = Values(5);
    const CBbDirItem one(5, QStringLiteral("1"), QStringLiteral("子1"), QStringLiteral("R1"));
    const CBbDirItem parent(5, QString(), QStringLiteral("报表5"), QStringLiteral("R5"));

    // Changes refused with a box are a taken number and a number that gets too long. An empty
    // message stands for a refusal without a box: a child table cannot change to another report's
    // number, and a report's own entry and a child table's cannot turn into one another.
    const struct
    {
        CBbDirItem changed;
        CBbDirItem old;
        const char *message;
    } cases[] = {
        {CBbDirItem(5, QStringLiteral("3"), QStringLiteral("子1"), QString()), one, "该子表已存在！"},
        {CBbDirItem(5, QStringLiteral("123456789012"), QStringLiteral("子1"), QString()), one,
         "修改成目标表号后表号超长！"},
        {CBbDirItem(5, QStringLiteral("1234567890123456"), QStringLiteral("子1"), QString()),
         CBbDirItem(5, QStringLiteral("3"), QStringLiteral("子3"), QString()), "修改成目标表号后表号超长！"},
        {CBbDirItem(9, QString(), QStringLiteral("新名"), QString()), parent, "该报表已存在！"},
        {CBbDirItem(6, QStringLiteral("1"), QStringLiteral("子1"), QString()), one, ""},
        {CBbDirItem(5, QStringLiteral("4"), QStringLiteral("子1"), QString()), parent, ""},
        {parent, one, ""},
    };
    for (const auto &c : cases) {
        messages.clear();
        EXPECT_FALSE(c.changed.Modify(c.old, &db)) << c.changed.sSubNo.toStdString();
        EXPECT_EQ(messages.texts(), c.message[0] ? QStringList{QString::fromUtf8(c.message)} : QStringList())
            << c.changed.sSubNo.toStdString();
        // The guard is needed because the silent refusals record no request, and first() must not
        // be called on an empty list.
        if (c.message[0]) {
            EXPECT_EQ(messages.requests().first().icon, MsgIcon::None);
        }
        EXPECT_EQ(Entries(5), entries);
        EXPECT_EQ(Values(5), values);
    }
    // Renumbering 5 to the taken number 9 must neither replace report 9's row nor add a second
    // one.
    EXPECT_EQ(Count(QStringLiteral("bbInfo Where nNo=9")), 1);

    // Texts too wide for their columns are refused, not cut.
    const QString wide = QString(31, u'名');
    // Widths are counted in GBK bytes: 31 characters of two bytes make 62, over the 60 of a name.
    // The reporting number of 21 digits is one over its limit of 20. The box says whether the name
    // belongs to a report or to a child table.
    const struct
    {
        CBbDirItem changed;
        CBbDirItem old;
        QString message;
    } wider[] = {
        {CBbDirItem(5, QStringLiteral("1"), wide, QString()), one, QStringLiteral("子表名称“%1”超过60个字符！").arg(wide)},
        {CBbDirItem(5, QString(), wide, QString()), parent, QStringLiteral("报表名称“%1”超过60个字符！").arg(wide)},
        {CBbDirItem(5, QStringLiteral("1"), QStringLiteral("子1"), QString(21, u'9')), one,
         QStringLiteral("上报表号“%1”超过20个字符！").arg(QString(21, u'9'))},
    };
    for (const auto &c : wider) {
        messages.clear();
        EXPECT_FALSE(c.changed.Modify(c.old, &db)) << c.message.toStdString();
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        EXPECT_EQ(Entries(5), entries);
    }

    // The last refusal left its box in the recorder; without clearing it, the count of 0 at the
    // end could not hold.
    messages.clear();
    EXPECT_TRUE(one.Modify(one, &db)) << "no change is no write";
    // The sub-number stays the same here, so the entry must not be refused as a duplicate of
    // itself.
    EXPECT_TRUE(CBbDirItem(5, QStringLiteral("1"), QStringLiteral("甲"), QString()).Modify(one, &db));
    // Element 0 is the report's own row, so child table 1 is at index 1.
    EXPECT_EQ(Entries(5).value(1), QStringLiteral("1 甲"));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CBbDirItemDb, RenumberedReportMovesEveryRowAndOnlyItsOwnVariables)
{
    AddReport(5, {QStringLiteral("1")});
    // This variable has the same number 5 but nSoft=4. A renumbering that picked the TQVAR rows by
    // number alone would take it along.
    ASSERT_TRUE(ExecSql(&db, QStringLiteral("Insert Into TQVAR(nSoft,nNo,SVAR,SEXP,SNOTE,NTYPE) "
                                            "Values(4,5,'#b','2','',4)")));
    // Taken after the foreign variable is inserted, which StoredRows does not count. The same
    // total under 10 later, with 0 left under 5, shows that no row was lost or doubled.
    const int rows = StoredRows(5);

    const CBbDirItem renumbered(10, QString(), QStringLiteral("新报表"), QStringLiteral("N10"));
    ASSERT_TRUE(renumbered.Modify(CBbDirItem(5, QString(), QStringLiteral("报表5"), QStringLiteral("R5")), &db));
    EXPECT_EQ(StoredRows(5), 0);
    EXPECT_EQ(StoredRows(10), rows);
    EXPECT_EQ(Count(QStringLiteral("TQVAR Where nSoft=4 And nNo=5")), 1) << "another module's variable stays";
    CTqbbData image;
    ASSERT_TRUE(::ReportRows(&db).LoadFromDb(image, 10, QString(), false));
    // The new name has to reach the loaded report as well as its directory entry, which is read
    // separately below.
    EXPECT_EQ(image.sNa, QStringLiteral("新报表"));
    CBbDirItem entry;
    ASSERT_TRUE(entry.ReadEntry(10, QString(), &db));
    EXPECT_TRUE(entry == renumbered);
    EXPECT_EQ(Values(10), QStringList{QStringLiteral("1 值1")});
    EXPECT_EQ(messages.count(), 0);
}

// Report 6 has a child table 2 as well, so a delete that went by the sub-number alone would change
// its count. Within report 5, deleting 2 takes 2\1 along and leaves 20, as the prefix ends with a
// backslash.
TEST_F(CBbDirItemDb, DeleteRemovesASubtreeOrAWholeReport)
{
    AddReport(5, {QStringLiteral("2"), QStringLiteral("2\\1"), QStringLiteral("20")});
    AddReport(6, {QStringLiteral("2")});
    const int others = StoredRows(6);

    ASSERT_TRUE(CBbDirItem::Delete(5, QStringLiteral("2"), &db));
    EXPECT_EQ(Entries(5), (QStringList{QStringLiteral(" 报表5"), QStringLiteral("20 子20")}));
    EXPECT_EQ(Values(5), QStringList{QStringLiteral("20 值20")});
    // Values finds its rows through the directory, so values left behind without a directory row
    // would escape it. Counting bbInfo6 directly shows that the one cell of child table 20 is what
    // remains.
    EXPECT_EQ(Count(QStringLiteral("bbInfo6 Where nNo=5")), 1);

    // An empty sub-number stands for the whole report, including its variables.
    ASSERT_TRUE(CBbDirItem::Delete(5, QString(), &db));
    EXPECT_EQ(StoredRows(5), 0);
    EXPECT_EQ(StoredRows(6), others);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CBbDirItemDb, AFailingStatementUndoesTheWholeDeleteOrRenumber)
{
    AddReport(5, {QStringLiteral("1")});
    // ReportRows is used because StoredRows also reads TQVAR, which the next statement drops.
    const int rows = ReportRows(5);
    // The variables go last: everything before them must come back.
    ASSERT_TRUE(ExecSql(&db, QStringLiteral("Drop Table TQVAR")));

    EXPECT_FALSE(CBbDirItem::Delete(5, QString(), &db));
    EXPECT_FALSE(CBbDirItem(8, QString(), QStringLiteral("报表5"), QString())
                     .Modify(CBbDirItem(5, QString(), QStringLiteral("报表5"), QString()), &db));
    // This is an ASSERT because the next line takes the second text by its index.
    ASSERT_EQ(messages.count(), 2) << "the statement box, once for each";
    EXPECT_TRUE(messages.texts()[1].startsWith(QStringLiteral("执行下列SQL语句时出错！")));
    EXPECT_EQ(ReportRows(5), rows);
    // No row may be left under the new number either, or the undone renumbering would have
    // produced half a report 8.
    EXPECT_EQ(ReportRows(8), 0);
}

// CopyReport takes the target database before the source one and returns the number it used in
// newNo. In the same database 5 is taken, and the copy goes one above the highest number: 7 gives
// 8, although 6 is free.
TEST_F(CBbDirItemDb, CopiedReportTakesAFreeNumberAndPrefixesItsNameOnce)
{
    AddReport(5, {QStringLiteral("1"), QStringLiteral("1\\2")});
    AddReport(7, {});

    int newNo = 0;
    ASSERT_TRUE(CBbDirItem::CopyReport(5, newNo, &db, &db));
    EXPECT_EQ(newNo, 8);
    CTqbbData copy;
    ASSERT_TRUE(::ReportRows(&db).LoadFromDb(copy, 8, QString(), false));
    EXPECT_EQ(copy.sNa, QStringLiteral("复件_报表5"));
    CBbDirItem entry;
    ASSERT_TRUE(entry.ReadEntry(8, QString(), &db));
    EXPECT_EQ(entry.srptNo, QStringLiteral("R5")) << "the reporting number travels with the copy";
    EXPECT_EQ(copy.Variables().GetSize(), 1);
    EXPECT_EQ(Values(8), (QStringList{QStringLiteral("1 值1"), QStringLiteral("1\\2 值1\\2")}));
    EXPECT_EQ(Entries(8), (QStringList{QStringLiteral(" 复件_报表5"), QStringLiteral("1 子1"),
                                       QStringLiteral("1\\2 子1\\2")}));

    // The source is now the copy itself, whose name starts with the prefix already; report 9 gets
    // the same name and not a doubled prefix.
    ASSERT_TRUE(CBbDirItem::CopyReport(8, newNo, &db, &db));
    EXPECT_EQ(newNo, 9);
    EXPECT_EQ(Entries(9).value(0), QStringLiteral(" 复件_报表5"));

    CDatabase other;
    ASSERT_TRUE(OpenWithTables(other, kOtherYear));
    ASSERT_TRUE(CBbDirItem::CopyReport(5, newNo, &other, &db));
    EXPECT_EQ(newNo, 5) << "a free number is kept";
    // Equal entries include the name: where the number was free, the copy gets no prefix.
    EXPECT_EQ(Entries(5, &other), Entries(5));
    EXPECT_EQ(Values(5, &other), Values(5));

    EXPECT_FALSE(CBbDirItem::CopyReport(4, newNo, &other, &db)) << "no such report";

    // A name of 58 bytes: the prefix cuts its end, on a character.
    CTqbbData longName = MakeImage(1, 1);
    longName.sNa = QString(29, u'长');
    ASSERT_TRUE(CTqbbDataStore(&db).SaveToDb(longName, 6, QString(), false));
    ASSERT_TRUE(CBbDirItem::CopyReport(6, newNo, &other, &db));
    EXPECT_EQ(newNo, 6) << "its own number is free there: no prefix";
    ASSERT_TRUE(CBbDirItem::CopyReport(6, newNo, &db, &db));
    ASSERT_TRUE(entry.ReadEntry(newNo, QString(), &db));
    // The prefix takes 5 bytes in GBK, two characters of two bytes and the underscore. Of the 60
    // bytes 55 remain, which hold 27 characters of two bytes; the 28th would need a 56th byte and
    // is dropped whole.
    EXPECT_EQ(entry.sNa, QStringLiteral("复件_") + QString(27, u'长'));
    EXPECT_EQ(messages.count(), 0);
}

// The entries below the source are copied, not the source itself, and the source's prefix is
// exchanged for the target's: from 1 to 4, 1\2 becomes 4\2, while 10 is no child of 1. An empty
// source takes the whole tree, and an empty target puts the rows at the top level, so 1\2 becomes
// 2. In the last case the target fills the 15 characters, "\2" would make 17, and the row is left
// out while the call still succeeds.
TEST_F(CBbDirItemDb, CopiedStructureLandsBelowTheTargetEntry)
{
    AddReport(3, {QStringLiteral("1"), QStringLiteral("1\\2"), QStringLiteral("10"), QStringLiteral("2")});
    const struct
    {
        const char *sourceSub;
        const char *targetSub;
        QStringList entries;
    } cases[] = {
        {"1", "4", {QStringLiteral("4\\2 子1\\2")}},
        {"", "4", {QStringLiteral("4\\1 子1"), QStringLiteral("4\\10 子10"), QStringLiteral("4\\1\\2 子1\\2"),
                   QStringLiteral("4\\2 子2")}},
        {"1", "", {QStringLiteral("2 子1\\2")}},
        {"", "", {QStringLiteral("1 子1"), QStringLiteral("10 子10"), QStringLiteral("1\\2 子1\\2"),
                  QStringLiteral("2 子2")}},
        {"1", "1234567890123\\4", {}},
    };
    for (const auto &c : cases) {
        messages.clear();
        // Each case starts from a bare report 8. In the first round there is nothing to delete,
        // and that counts as success.
        ASSERT_TRUE(CBbDirItem::Delete(8, QString(), &db));
        ASSERT_TRUE(ExecSql(&db, QStringLiteral("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(8,'','报表8','')")));
        ASSERT_TRUE(CBbDirItem::CopyStructure(3, QString::fromUtf8(c.sourceSub), 8, QString::fromUtf8(c.targetSub),
                                              &db, &db));
        QStringList entries = Entries(8);
        // The first element is report 8's own row, inserted above and not part of what was copied.
        entries.removeFirst();
        EXPECT_EQ(entries, c.entries) << c.sourceSub << " -> " << c.targetSub;
        // A row left out is told.
        EXPECT_EQ(messages.texts(), c.entries.isEmpty() ? QStringList{QStringLiteral(
                                                              "子表“1\\2”粘贴后的表号“1234567890123\\4\\2”超过15个字符，未粘贴！")}
                                                        : QStringList());
    }
    messages.clear();
    EXPECT_EQ(Count(QStringLiteral("bbInfo6 Where nNo=8")), 0) << "directory rows only";

    // Into another database, where one of the rows is there already.
    CDatabase other;
    ASSERT_TRUE(OpenWithTables(other, kOtherYear));
    ASSERT_TRUE(ExecSql(&other, QStringLiteral("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(8,'4\\2','旧','x')")));
    ASSERT_TRUE(CBbDirItem::CopyStructure(3, QStringLiteral("1"), 8, QStringLiteral("4"), &other, &db));
    // The copied row takes the place of the old 4\2 instead of standing beside it. Report 8 has no
    // directory row of its own in this database, and the copy does not need one.
    EXPECT_EQ(Entries(8, &other), QStringList{QStringLiteral("4\\2 子1\\2")});
    CBbDirItem entry;
    ASSERT_TRUE(entry.ReadEntry(8, QStringLiteral("4\\2"), &other));
    EXPECT_EQ(entry.srptNo, QStringLiteral("R1\\2"));
    EXPECT_EQ(messages.count(), 0);

    // A name written elsewhere too wide for the column is cut, and told.
    // The program's own writes refuse it, so it comes as a literal, which
    // the server counts in characters.
    const QString wide = QString(31, u'名');
    ASSERT_TRUE(ExecSql(&db, QStringLiteral("Update bbInfo7 Set sNa='%1' Where nNo=3 And sSubNo='1\\2'").arg(wide)));
    // This writes 4\2 over the row that the previous copy left there, so the cut name read below
    // comes from this call.
    ASSERT_TRUE(CBbDirItem::CopyStructure(3, QStringLiteral("1"), 8, QStringLiteral("4"), &other, &db));
    ASSERT_TRUE(entry.ReadEntry(8, QStringLiteral("4\\2"), &other));
    // 30 characters of two bytes fill the 60 bytes exactly. Unlike a rename, which is refused for
    // such a name, the copy goes through and its box gives both the full and the cut text.
    EXPECT_EQ(entry.sNa, QString(30, u'名'));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("子表名称“%1”超过60个字符，截为“%2”！").arg(wide, QString(30, u'名'))});
}
