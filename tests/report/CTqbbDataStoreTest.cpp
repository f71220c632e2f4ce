// Report tables: an image spread over bbInfo to bbInfo7 and TQVAR and
// gathered back, in the connection's own database and in another one of the
// same data source; cut texts, damaged rows, failed saves, partial saves and
// report paths.
#include "StoredChildTable.h"
#include "ReportTablesFixture.h"
#include "TestImage.h"
#include "YearDatabaseFixture.h"
#include "db/CTqDbRd.h"
#include "db/SqlHelpers.h"
#include "report/model/CTqbbDataStore.h"
#include "report/model/CTqbbDoc.h"
#include "report/view/ReportRowsColumns.h"
#include "text/Gbk.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

// Joins the three parts of a cell text with two separators, which are there even when every part
// is empty. A child table's value is a fourth part, so the tests append another kSep and the value
// to what this returns.
QString Parts(const QString &text, const QString &fetch, const QString &audit)
{
    return text + kSep + fetch + kSep + audit;
}

// Every stored field away from its default, the cells with all three parts.
CTqbbData FullImage(int rows, int columns)
{
    CTqbbData image = MakeImage(rows, columns);
    // The two conditions run at different paces, so four neighbouring cells show every mix: cell 0
    // has an audit part alone, cell 1 a fetch part alone, cell 2 neither and cell 3 both. An image
    // of 2 x 2 cells is therefore enough to cover them.
    for (qsizetype i = 0; i < image.m_cellTexts.size(); ++i)
        image.m_cellTexts.Set(i, Parts(QStringLiteral("格%1").arg(i), i % 2 ? QStringLiteral("bb(1,'x')") : QString(),
                                     i % 3 ? QString() : QStringLiteral("a>0")));
    image.sNa = QStringLiteral("月报表");
    image.sWritePsd = QStringLiteral("w1");
    image.sReadPsd = QStringLiteral("r1");
    // The three blanks at the end are deliberate: the script must come back with them, although
    // stored texts are otherwise trimmed on the right.
    image.m_strScript = QStringLiteral("s=汇总('a')+1;   ");
    image.rectBound = {100, 150, 120, 130};
    image.rectStatic = {0, 1, 0, 0};
    image.bIsRowFirst = 3;
    // Wider than it is high, so that the order of the two numbers shows in the stored text:
    // WholeReportComesBackAndASecondSaveReplacesIt expects "2100 2970" in bbInfo1.
    image.sizePaper = QSize(2970, 2100);
    image.nScrFact = 80;
    image.nLpFact = 90;
    image.m_colBreaks = {1, 2};
    image.m_rowBreaks = {1};
    // The current column, the selection mode and the extra regions belong to the view and are not
    // stored. They are set away from zero here so that a load returning them as 0 or empty proves
    // something.
    image.m_nCurCol = 1;
    image.m_nSelMode = 2;
    image.m_extraRegions = {{0, 0, 1, 1}};
    image.Variables().Add(CReportVar(QStringLiteral("#a"), QStringLiteral("1"), CReportVar::TypeNumber, QString()));
    return image;
}

// Compares the fields that a save and a load must carry through. The title and the reporting
// number are left out, as are the view state fields, so a test that cares for one of those has to
// check it itself. The checks are EXPECTs, so one run shows every field that differs.
void ExpectSameStoredImage(const CTqbbData &a, const CTqbbData &b)
{
    EXPECT_EQ(a.sNa, b.sNa);
    EXPECT_EQ(a.sCopyRight, b.sCopyRight);
    EXPECT_EQ(a.sWritePsd, b.sWritePsd);
    EXPECT_EQ(a.sReadPsd, b.sReadPsd);
    EXPECT_EQ(a.nRowNum, b.nRowNum);
    EXPECT_EQ(a.nColNum, b.nColNum);
    EXPECT_EQ(a.m_rowHeights, b.m_rowHeights);
    EXPECT_EQ(a.m_colWidths, b.m_colWidths);
    EXPECT_TRUE(a.m_lineStyles == b.m_lineStyles);
    EXPECT_TRUE(a.m_lineColors == b.m_lineColors);
    EXPECT_EQ(a.m_backColors, b.m_backColors);
    EXPECT_TRUE(a.m_aligns == b.m_aligns);
    EXPECT_TRUE(a.m_spanStarts == b.m_spanStarts);
    EXPECT_TRUE(a.m_spanEnds == b.m_spanEnds);
    EXPECT_TRUE(a.m_numFormats == b.m_numFormats);
    // The texts are compared with their separators. A report loaded as a child table has a fourth
    // part in each cell, even an empty one, so an image that was saved without it needs a kSep
    // appended to each text before it is compared.
    EXPECT_EQ(a.m_cellTexts, b.m_cellTexts);
    EXPECT_TRUE(a.rectBound == b.rectBound);
    EXPECT_TRUE(a.rectStatic == b.rectStatic);
    EXPECT_EQ(a.sizePaper, b.sizePaper);
    EXPECT_EQ(a.m_colBreaks, b.m_colBreaks);
    EXPECT_EQ(a.m_rowBreaks, b.m_rowBreaks);
    EXPECT_EQ(a.bIsRowFirst, b.bIsRowFirst);
    EXPECT_EQ(a.nScrFact, b.nScrFact);
    EXPECT_EQ(a.nLpFact, b.nLpFact);
    EXPECT_EQ(a.m_strScript, b.m_strScript);
    EXPECT_TRUE(a.Variables().IsEqual(b.Variables()));
}

} // namespace

// Puts a store on the fixture's connection and reads back through ReportRows, or through plain
// statements where the rows themselves matter. Nothing is taken from the image that was saved, so
// what a test sees has been through the tables.
class CTqbbDataStoreDb : public ReportTablesFixture
{
protected:
    // Reads a report, or its child table sub, into a new image. A load that fails is recorded as a
    // failure of the test, but the image is still returned, so the comparisons that follow run and
    // report too. An empty database name means the connection's own database.
    CTqbbData Loaded(int nNo, const QString &sub = QString(), bool dataOnly = false,
                     const QString &database = QString())
    {
        CTqbbData image;
        EXPECT_TRUE(ReportRows(&db, database).LoadFromDb(image, nNo, sub, dataOnly));
        return image;
    }

    // The tail is a table name with an optional Where clause and goes into the statement as it
    // stands.
    int Count(const QString &tail) { return ReadLong(&db, QStringLiteral("Select Count(*) From ") + tail).value(); }

    CTqbbDataStore store{&db};
};

TEST_F(CTqbbDataStoreDb, WholeReportComesBackAndASecondSaveReplacesIt)
{
    CTqbbData image = FullImage(3, 4);
    ASSERT_TRUE(store.SaveToDb(image, 7, QString(), false));
    // A second report under its own number, to show that replacing report 7 later takes away the
    // rows of that number alone.
    CTqbbData other = MakeImage(2, 2);
    ASSERT_TRUE(store.SaveToDb(other, 8, QString(), false));

    const CTqbbData back = Loaded(7);
    ExpectSameStoredImage(back, image);
    // FullImage sets no title of its own here; for the report itself, as against a child table,
    // the load gives the report's name as the title.
    EXPECT_EQ(back.m_strTitle, QStringLiteral("月报表"));
    EXPECT_EQ(back.m_nCurCol, 0) << "the view state starts afresh";
    EXPECT_EQ(back.m_nSelMode, 0);
    EXPECT_TRUE(back.m_extraRegions.isEmpty());
    EXPECT_EQ(back.Variables().m_nModule, 3);
    EXPECT_EQ(back.Variables().m_nReport, 7);
    EXPECT_EQ(ReadString(&db, QStringLiteral("Select sizePaper From bbInfo1 Where nNo=7")),
              QStringLiteral("2100 2970"))
        << "the paper's own size is stored";

    CTqbbData smaller = FullImage(1, 2);
    // Report 7 still has the variable #a from the first save. An empty set must take its row away,
    // which the comparison of the variables checks after the load.
    smaller.Variables() = CReportVarSet();
    ASSERT_TRUE(store.SaveToDb(smaller, 7, QString(), false));
    ExpectSameStoredImage(Loaded(7), smaller);
    // A grid of 1 x 2 has one row height and two column widths, hence three rows. Any size left
    // over from the earlier 3 x 4 grid would make the count larger.
    EXPECT_EQ(Count(QStringLiteral("bbInfo3 Where nNo=7")), 3);
    EXPECT_EQ(Loaded(8).nRowNum, 2) << "another report's rows stay";

    // A report that does not exist is an ordinary answer of false, with no message to the user.
    CTqbbData missing;
    EXPECT_FALSE(ReportRows(&db).LoadFromDb(missing, 99, QString(), false));
    EXPECT_EQ(messages.count(), 0);
}

// A report name or a cell holding NUL is refused with a message on both
// engines (the server engine would keep the text up to the NUL), and the
// report stored before stays.
TEST_F(CTqbbDataStoreDb, ANameOrACellHoldingNulIsRefusedAndTheStoredReportStays)
{
    CTqbbData stored = FullImage(2, 2);
    ASSERT_TRUE(store.SaveToDb(stored, 5, QString(), false));
    // QStringLiteral takes the length from the array, so this string has three characters with the
    // NUL in the middle. A QString made from a plain char pointer would end at the "a", and the
    // case would not be tested.
    const QString nul = QStringLiteral("a\0b");
    CTqbbData named = FullImage(2, 2);
    named.sNa = nul;
    CTqbbData cell = FullImage(2, 2);
    cell.m_cellTexts.Set(1, Parts(nul, QString(), QString()));
    for (CTqbbData *image : {&named, &cell}) {
        // The messages are emptied in each round, because the check reads the first text and would
        // otherwise see the one of the round before. The message shows the NUL as a question mark.
        messages.clear();
        EXPECT_FALSE(store.SaveToDb(*image, 5, QString(), false));
        EXPECT_EQ(messages.texts().value(0), QStringLiteral("“a?b”中含有不能保存的控制字符！"))
            << messages.texts().join(u'\n').toStdString();
        ExpectSameStoredImage(Loaded(5), stored);
    }
}

// Two workstations saving one report at once: the second waits for the
// first and then replaces what it wrote, variables included.
TEST_F(CTqbbDataStoreDb, TwoConnectionsSavingOneReportAtOnceLeaveOneCopy)
{
    CTqbbData stored = FullImage(2, 2);
    ASSERT_TRUE(store.SaveToDb(stored, 5, QString(), false));
    // A second connection to the same source and year takes the part of the other workstation. The
    // thread below uses this one alone, while the test's own thread keeps to db.
    CDatabase workstation;
    ASSERT_TRUE(workstation.Open(source.source(), kYear));

    CTqbbData first = FullImage(3, 4);
    CTqbbData second = FullImage(3, 4);
    // Every cell text gets a B in front, so a result mixed from the two saves would differ from
    // second in at least one cell.
    second.m_cellTexts.EditAll([](QStringList &texts) {
        for (QString &text : texts)
            text.prepend(u'B');
    });
    second.sNa = QStringLiteral("第二个");
    // The save runs inside a transaction of the caller and so keeps its locks after SaveToDb has
    // returned. That holds the second save back until the commit below.
    ASSERT_TRUE(db.BeginTrans());
    ASSERT_TRUE(store.SaveToDb(first, 5, QString(), false));
    bool saved = false;
    std::thread other([&] { saved = CTqbbDataStore(&workstation).SaveToDb(second, 5, QString(), false); });
    // The commit must wait until the other connection is really held up by a lock. Committing
    // earlier could let the first save end before the second began, and the test would pass
    // without the two ever meeting.
    EXPECT_TRUE(source.awaitLockWaiter());
    ASSERT_TRUE(db.CommitTrans());
    other.join();

    // The flag is written by the other thread and read only after join, which puts the two
    // accesses in order without a lock.
    EXPECT_TRUE(saved);
    // FullImage has one variable, so one header row, one title row and one TQVAR row make up a
    // single copy. Rows inserted by both saves would give 2.
    EXPECT_EQ(Count(QStringLiteral("bbInfo Where nNo=5")), 1);
    EXPECT_EQ(Count(QStringLiteral("bbInfo7 Where nNo=5")), 1);
    EXPECT_EQ(Count(QStringLiteral("TQVAR Where nNo=5")), 1);
    ExpectSameStoredImage(Loaded(5), second);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CTqbbDataStoreDb, ChildTableKeepsItsValuesAndTheParentsReportingNumber)
{
    CTqbbData parent = FullImage(2, 3);
    parent.srptNo = QStringLiteral("12");
    ASSERT_TRUE(store.SaveToDb(parent, 5, QString(), false));

    // Starts from the stored report, as a child table's window does: each text already has its
    // three parts, and the value is added as the fourth. Of the 2 x 3 cells, cell 4 gets an empty
    // value, so five rows are expected in bbInfo6.
    CTqbbData child = Loaded(5);
    for (qsizetype i = 0; i < child.m_cellTexts.size(); ++i)
        child.m_cellTexts.Edit(i, [&](QString &text) {
            text += kSep + (i == 4 ? QString() : QStringLiteral("值%1").arg(i));
        });
    child.m_strTitle = QStringLiteral("一月");
    child.srptNo = QStringLiteral("12\\1");
    // The child number is given with a slash and read back with a backslash. Both name the same
    // table, and the stored form is the one with the backslash, as the count in bbInfo6 shows.
    ASSERT_TRUE(store.SaveToDb(child, 5, QStringLiteral("1/2"), false));

    const CTqbbData back = Loaded(5, QStringLiteral("1\\2"));
    EXPECT_EQ(back.m_cellTexts, child.m_cellTexts);
    EXPECT_EQ(back.m_strTitle, QStringLiteral("一月"));
    EXPECT_EQ(back.srptNo, QStringLiteral("12\\1"));
    EXPECT_EQ(Count(QStringLiteral("bbInfo6 Where nNo=5 And sSubNo='1\\2'")), 5);
    // The row with an empty sSubNo belongs to the report itself. Saving the child, whose number is
    // 12\1, must leave the parent's 12 in it.
    EXPECT_EQ(ReadString(&db, QStringLiteral("Select srptNo From bbInfo7 Where nNo=5 And sSubNo=''")),
              QStringLiteral("12"));

    // With dataOnly the cells hold the child's values alone, without the three parts or
    // separators. Cell (1, 1) is the fourth in counting from 0, the one saved empty. The variables
    // are not read, yet the arrays still fit the grid.
    const CTqbbData data = Loaded(5, QStringLiteral("1\\2"), true);
    EXPECT_EQ(data.CellText(0, 1), QStringLiteral("值1"));
    EXPECT_EQ(data.CellText(1, 1), QString());
    EXPECT_TRUE(data.HasSoundLayout());
    EXPECT_EQ(data.Variables().GetSize(), 0);

    // Saving the parent alone leaves the child's values.
    CTqbbData parentAgain = Loaded(5);
    ASSERT_TRUE(store.SaveToDb(parentAgain, 5, QString(), false));
    EXPECT_EQ(Count(QStringLiteral("bbInfo6 Where nNo=5")), 5);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CTqbbDataStoreDb, AnotherDatabaseOfTheSameSourceIsReachedByName)
{
    CDatabase previous;
    // Makes the tables in the other database and closes that connection at once. From here on it
    // is reached through db and the database's name only.
    ASSERT_TRUE(OpenWithTables(previous, kOtherYear));
    previous.Close();

    CTqbbData image = FullImage(2, 2);
    ASSERT_TRUE(CTqbbDataStore(&db, kOtherYear).SaveToDb(image, 3, QStringLiteral("1"), false));
    EXPECT_EQ(Count(QStringLiteral("bbInfo")) + Count(QStringLiteral("bbInfo5")) + Count(QStringLiteral("bbInfo7"))
                  + Count(QStringLiteral("TQVAR")),
              0)
        << "the connection's own tables are untouched";
    const CTqbbData back = Loaded(3, QStringLiteral("1"), false, kOtherYear);
    // The image was saved as child table 1 without any values, so each text comes back with an
    // empty fourth part. The separators added here make the two comparable.
    image.m_cellTexts.EditAll([](QStringList &texts) {
        for (QString &text : texts)
            text += kSep;
    });
    ExpectSameStoredImage(back, image);

    CTqbbData byPath;
    // The first part of a path of three names the database, followed by the report and the child
    // table. The connection's own tables are empty, as counted above, so a result can only come
    // from the other database.
    ASSERT_TRUE(ReportRows::LoadByPath(byPath, QStringLiteral("wxp00012023\\3\\1"), &db));
    EXPECT_EQ(byPath.nColNum, 2);

    // A database name goes into the text of the statements, so one with a blank, a semicolon or a
    // dot is turned down by both the save and the load, without a message. That bbInfo still
    // exists shows that the name was not run as part of a statement.
    for (const QString &name : {QStringLiteral("x; Drop Table bbInfo"), QStringLiteral("a.b")}) {
        CTqbbData other;
        EXPECT_FALSE(CTqbbDataStore(&db, name).SaveToDb(image, 3, QString(), false));
        EXPECT_FALSE(ReportRows(&db, name).LoadFromDb(other, 3, QString(), false));
    }
    EXPECT_EQ(ReadTableExists(&db, QStringLiteral("bbInfo")), true);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CTqbbDataStoreDb, ScriptChunksNeverSplitACharacterAndKeepTheirBlanks)
{
    const struct
    {
        QString script;
        // The expected widths of the stored pieces in GBK bytes. A piece ends as soon as it has
        // reached 27 bytes: 28 letters give 27 and 1, but 26 letters and a Chinese character of
        // two bytes give 28, because the character stays whole, and the x follows in a piece of 1.
        // An empty script gives no piece.
        QList<int> chunkBytes;
    } cases[] = {
        {QString(27, u'a'), {27}},
        {QString(28, u'a'), {27, 1}},
        {QString(26, u'a') + QStringLiteral("汇x"), {28, 1}},
        {QStringLiteral("总计   "), {7}},
        {QString(27, u'a') + QStringLiteral("  "), {27, 2}},
        {QString(), {}},
    };
    for (const auto &c : cases) {
        CTqbbData image = MakeImage(1, 1);
        image.m_strScript = c.script;
        // Writes the bbInfo4 rows of report 1 anew in every round. The last case expects no pieces
        // although the one before left two, so the writer must also clear what was there.
        ASSERT_TRUE(store.WriteReport(1, [&](const ReportRowWriter &rows) { return rows.WriteBbInfo4(image, 1); }));
        CTqDbRd rd(0, 0, 1, &db);
        ASSERT_TRUE(rd.Open(QStringLiteral("Select sValue From bbInfo4 Where nNo=1 And sFlg='7' Order By ny")));
        QList<int> bytes;
        for (; !rd.IsEOF(); rd.MoveNext()) {
            // Each piece ends with a blank and \x0F. The mark keeps the script's own blanks from
            // standing at the end of the value, where they would be trimmed; its two bytes are
            // taken off before the widths are compared.
            EXPECT_TRUE(rd.m_strValues[0].endsWith(QStringLiteral(" \x0F")));
            bytes.append(Gbk::byteWidth(rd.m_strValues[0]) - 2);
        }
        EXPECT_EQ(bytes, c.chunkBytes) << c.script.toStdString();
        CTqbbData back = MakeImage(1, 1);
        // ReadBbInfo4 returns the number of rows it read, which must be all the rows of the
        // report, whether they hold formats or script.
        EXPECT_EQ(ReportRows(&db).ReadBbInfo4(back, 1), Count(QStringLiteral("bbInfo4 Where nNo=1")));
        EXPECT_EQ(back.m_strScript, c.script);
    }
}

TEST_F(CTqbbDataStoreDb, OnlyFormatsAwayFromTheStoredDefaultsAreWritten)
{
    CTqbbData image = MakeImage(2, 2);
    // The fills are the values for which no row is written: line styles 1 1, white cells, number
    // formats 2 2 and zero for the rest. Nothing may be left in bbInfo4 after them.
    image.m_lineStyles.fill({1, 1});
    image.m_lineColors.fill({0, 0});
    image.m_backColors.fill(0xFFFFFF);
    image.m_aligns.fill({0, 0});
    image.m_spanStarts.fill({0, 0});
    image.m_spanEnds.fill({0, 0});
    image.m_numFormats.fill({2, 2});
    ASSERT_TRUE(store.WriteReport(1, [&](const ReportRowWriter &rows) { return rows.WriteBbInfo4(image, 1); }));
    EXPECT_EQ(Count(QStringLiteral("bbInfo4")), 0);

    // Lines are kept for the corners of the grid and not for its cells: 2 x 2 cells have 3 x 3
    // corners, so index 8 is the last. Cells are counted by rows of two, which makes index 3 the
    // cell at the bottom right.
    image.m_lineStyles[8] = {0, 3};  // the bottom-right corner
    image.m_numFormats[3] = {-1, 0}; // a text cell
    ASSERT_TRUE(store.WriteReport(1, [&](const ReportRowWriter &rows) { return rows.WriteBbInfo4(image, 1); }));
    EXPECT_EQ(Count(QStringLiteral("bbInfo4")), 2);

    // Two rows are enough to restore all the arrays, because a place without a row reads as its
    // default. If the defaults of the writer and the reader ever part, formats change without an
    // error and this comparison fails.
    CTqbbData back = MakeImage(2, 2);
    EXPECT_EQ(ReportRows(&db).ReadBbInfo4(back, 1), 2);
    EXPECT_TRUE(back.m_lineStyles == image.m_lineStyles);
    EXPECT_TRUE(back.m_lineColors == image.m_lineColors);
    EXPECT_TRUE(back.m_numFormats == image.m_numFormats);
    EXPECT_EQ(back.m_backColors, image.m_backColors);
}

TEST_F(CTqbbDataStoreDb, CellPartsKeepQuotesAndStoreOnlyWhatIsThere)
{
    CTqbbData image = MakeImage(1, 3);
    // The first cell has an audit part alone and must take one row, with flag 2, and none for its
    // empty text and fetch part. The third has no separators at all and comes back with them, its
    // text as the first part.
    image.m_cellTexts = {Parts(QString(), QString(), QStringLiteral("a>0")),
                         Parts(QStringLiteral("it's"), QStringLiteral("sql('a''b')"), QString()),
                         QStringLiteral("plain")};
    ASSERT_TRUE(store.WriteReport(1, [&](const ReportRowWriter &rows) { return rows.WriteBbInfo5(image, 1); }));
    EXPECT_EQ(Count(QStringLiteral("bbInfo5 Where nx=1")), 1);
    EXPECT_EQ(ReadString(&db, QStringLiteral("Select sFlg From bbInfo5 Where nx=1")), QStringLiteral("2"));
    // Quotes inside a cell part are stored as \x0F and turned back on reading. The literal is in
    // pieces because a and b are hexadecimal digits and would otherwise be read as part of the
    // escape before them.
    EXPECT_EQ(ReadString(&db, QStringLiteral("Select sValue From bbInfo5 Where nx=2 And sFlg='1'")),
              QStringLiteral("sql(\x0F" "a\x0F\x0F" "b\x0F)"));

    CTqbbData back = MakeImage(1, 3);
    ASSERT_TRUE(ReportRows(&db).ReadBbInfo5(back, 1));
    EXPECT_EQ(back.m_cellTexts,
              (QStringList{image.m_cellTexts[0], image.m_cellTexts[1], Parts(QStringLiteral("plain"), {}, {})}));
}

// Cell parts and child values longer than their column lie in several rows
// and come back whole: blanks, quotes and characters at the seams included.
TEST_F(CTqbbDataStoreDb, LongCellTextsAreSplitOverRowsAndComeBackWhole)
{
    // The lengths put awkward characters at the seam of a 250 byte row. Here 124 characters of two
    // bytes, an x and a blank make exactly 250, so a plain cut would leave the blank at the end of
    // a row, where it would be trimmed.
    const QString longest = QString(124, u'格') + QStringLiteral("x ") + QString(3000, u'字');
    // After 249 letters a character of two bytes would lie across the seam. The 300 quotes are
    // more than one row holds, and the last three characters are blanks that a read takes off,
    // which is why chopped(3) is expected further down.
    const QString child = QString(249, u'y') + QStringLiteral("式 ") + QString(300, u'\'') + QStringLiteral("  z  \t");
    CTqbbData image = MakeImage(1, 2);
    // Both markers take the same 240 blanks. A run of that length still fits into one row with a
    // letter after it, whereas the 300 blanks in
    // ValuesThatDoNotFitAreRefusedBeforeAnythingIsWritten do not.
    const QString blanks = QStringLiteral("a%1b%1c").arg(QString(240, u' '));
    // Each of these characters takes two units of a QString, so a cut between the halves would
    // spoil it.
    const QString faces = QStringLiteral("\U0001F600").repeated(260);
    image.m_cellTexts = {Parts(longest, QString(249, u'x') + QStringLiteral("式"), blanks) + kSep + child,
                         Parts(QStringLiteral("short"), QString(), QString()) + kSep + faces};
    ASSERT_TRUE(store.SaveToDb(image, 4, QStringLiteral("1"), false)) << messages.texts().join(u'\n').toStdString();
    EXPECT_GT(Count(QStringLiteral("bbInfo5 Where nNo=4")), 3 + 2);
    EXPECT_EQ(Count(QStringLiteral("bbInfo5 Where nNo=4 And length(sValue) > 250")), 0);

    const CTqbbData back = Loaded(4, QStringLiteral("1"));
    EXPECT_EQ(back.CellText(0, 0), image.m_cellTexts[0].chopped(3)) << "trailing blanks go, as for any text";
    EXPECT_EQ(back.CellText(0, 1), image.m_cellTexts[1]);
    EXPECT_EQ(messages.count(), 0);

    CTqbbData values;
    // A path of report and child table reads the values alone, so the same long text is now
    // checked without its three parts.
    ASSERT_TRUE(ReportRows::LoadByPath(values, QStringLiteral("4\\1"), &db));
    EXPECT_EQ(values.m_cellTexts.value(0), child.chopped(3));

    // The rows of a cell are joined longest first, whatever their order in
    // the table.
    ASSERT_EQ(ExecSql(&db, QStringLiteral("Delete From bbInfo6 Where nNo=4 And nx=2")), 1);
    // The shorter piece is inserted first, so reading in the order of insertion would give
    // "deabc". The length of a row is what tells its place, so the rows of one cell text have to
    // differ in length.
    for (const char *piece : {"de", "abc"})
        ASSERT_EQ(
            ExecSql(&db, QStringLiteral("Insert Into bbInfo6 Values(4,'1',2,1,'%1')").arg(QLatin1String(piece))), 1);
    ASSERT_TRUE(ReportRows::LoadByPath(values, QStringLiteral("4\\1"), &db));
    EXPECT_EQ(values.m_cellTexts.value(1), QStringLiteral("abcde"));
}

// What cannot be stored whole is refused with a message before any row is
// written: a name, signature, password or reporting number wider than its
// column, and a cell text that does not split into rows.
TEST_F(CTqbbDataStoreDb, ValuesThatDoNotFitAreRefusedBeforeAnythingIsWritten)
{
    // A whole report with a child table is stored first. Each refused save is then compared with
    // it, which would show any row written before the refusal.
    CTqbbData kept = FullImage(1, 2);
    ASSERT_TRUE(store.SaveToDb(kept, 4, QStringLiteral("1"), false));
    const CTqbbData before = Loaded(4);
    // Nine digits and eight backslashes make 17 characters, two more than the column of the child
    // number takes.
    const QString longSub = QStringLiteral("1\\2\\3\\4\\5\\6\\7\\8\\9");
    // Widths count in GBK bytes: 31 Chinese characters make 62 and go over the limit of 60. Cell
    // texts fail by how they split. A row cannot end in a blank, so 300 blanks before an x find no
    // seam. Rows joined by falling length need different lengths, so at most 250 + 249 + ... + 1 =
    // 31375 bytes fit, fewer than the 40000 letters here.
    const struct
    {
        std::function<void(CTqbbData &)> change;
        // Empty for a save of the report itself. The title and the child value are stored only
        // with a child table, so those cases need a child number to reach their check.
        QString sub;
        QString message;
    } cases[] = {
        {[](CTqbbData &i) { i.sNa = QString(31, u'报'); }, QString(),
         QStringLiteral("报表名称“%1”超过60个字符！").arg(QString(31, u'报'))},
        {[](CTqbbData &i) { i.sCopyRight = QStringLiteral("12345678901"); }, QString(),
         QStringLiteral("报表签名“12345678901”超过10个字符！")},
        {[](CTqbbData &i) { i.sReadPsd = QString(21, u'p'); }, QString(), QStringLiteral("报表口令超过20个字符！")},
        {[](CTqbbData &i) { i.srptNo = QString(21, u'1'); }, QString(),
         QStringLiteral("上报表号“%1”超过20个字符！").arg(QString(21, u'1'))},
        {[](CTqbbData &i) { i.m_strTitle = QString(61, u't'); }, QStringLiteral("1"),
         QStringLiteral("子表名称“%1”超过60个字符！").arg(QString(61, u't'))},
        {[](CTqbbData &) {}, longSub, QStringLiteral("子表编号“%1”超过15个字符！").arg(longSub)},
        {[](CTqbbData &i) { i.m_cellTexts.Set(1, QString(300, u' ') + u'x'); }, QString(),
         QStringLiteral("第1行第2列的内容过长！")},
        {[](CTqbbData &i) { i.m_cellTexts.Set(0, Parts(QString(), QString(), QString(40000, u'a'))); }, QString(),
         QStringLiteral("第1行第1列的内容过长！")},
        {[](CTqbbData &i) { i.m_cellTexts.Edit(1, [](QString &text) { text += kSep + QString(9000, u'字'); }); },
         QStringLiteral("1"),
         QStringLiteral("第1行第2列的内容过长！")},
    };
    for (const auto &c : cases) {
        messages.clear();
        CTqbbData image = kept;
        c.change(image);
        EXPECT_FALSE(store.SaveToDb(image, 4, c.sub, false)) << c.message.toStdString();
        // Comparing the whole list demands exactly one message, so a refusal may neither be silent
        // nor be followed by the error of a statement.
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        ExpectSameStoredImage(Loaded(4), before);
    }
    EXPECT_EQ(Count(QStringLiteral("bbInfo Where nNo=4")), 1);
}

TEST_F(CTqbbDataStoreDb, RowsOutsideTheGridAreSkipped)
{
    // Coordinates in the tables count from 1, nx for the column and ny for the row. In this grid
    // of 2 x 2, nx 3 with ny 1 would work out at index 0 * 2 + 2 = 2, the first cell of the second
    // row, so the column has to be checked by itself and not only the index.
    const char *const rows[] = {
        "Insert Into bbInfo Values(9,'坏表','Tqbb-> 1.0','','',2,2)",
        "Insert Into bbInfo3 Values(9,'1',0,11)",
        "Insert Into bbInfo3 Values(9,'1',3,12)",
        "Insert Into bbInfo3 Values(9,'0',2,13)",
        // A cell code one column past the grid would land in the next row.
        "Insert Into bbInfo4 Values(9,'2',3,1,'255')",
        "Insert Into bbInfo4 Values(9,'2',1,0,'255')",
        "Insert Into bbInfo4 Values(9,'0',3,3,'2 2')",
        "Insert Into bbInfo4 Values(9,'0',4,1,'2 2')",
        "Insert Into bbInfo4 Values(9,'3',1,1,'x y')",
        "Insert Into bbInfo4 Values(9,'4',2,2,'5 0')",
        "Insert Into bbInfo4 Values(9,'9',1,1,'1 1')",
        "Insert Into bbInfo4 Values(9,'',1,1,'1 1')",
        "Insert Into bbInfo4 Values(9,'5',2,1,'1 1')",
        "Insert Into bbInfo5 Values(9,'0',3,1,'wrapped')",
        "Insert Into bbInfo5 Values(9,'0',1,3,'below')",
        "Insert Into bbInfo5 Values(9,'0',2,2,'kept')",
        // No part of a cell text has this code.
        "Insert Into bbInfo5 Values(9,'3',2,2,'no part')",
        "Insert Into bbInfo6 Values(9,'1',0,1,'left')",
        "Insert Into bbInfo6 Values(9,'1',1,2,'child')",
    };
    for (const char *sql : rows)
        ASSERT_EQ(ExecSql(&db, QString::fromUtf8(sql)), 1) << sql;

    const CTqbbData image = Loaded(9, QStringLiteral("1"));
    EXPECT_TRUE(image.HasSoundLayout());
    EXPECT_EQ(image.m_rowHeights, (QList<qint32>{0, 0}));
    // The one size inside the grid is that of column 2; positions 0 and 3 are dropped, and sizes
    // without a row are 0.
    EXPECT_EQ(image.m_colWidths, (QList<qint32>{0, 13}));
    EXPECT_EQ(image.m_backColors, (QList<qint32>{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}));
    // Lines reach one place further than cells, so position 3, 3 is the last corner here and is
    // accepted, while nx 4 is not. The same nx 3 is refused for a back colour.
    EXPECT_TRUE(image.m_lineStyles[8] == CTqbbData::Pair(2, 2));
    // The row for this cell holds "x y", which is no pair of numbers, so the default stays.
    EXPECT_TRUE(image.m_aligns[0] == CTqbbData::Pair(0, 0));
    EXPECT_TRUE(image.m_spanStarts[3] == CTqbbData::Pair(0, 0)) << "a span outside the grid";
    EXPECT_TRUE(image.m_spanEnds[1] == CTqbbData::Pair(1, 1));
    EXPECT_EQ(image.CellText(1, 0), Parts({}, {}, {}) + kSep + QStringLiteral("child"));
    EXPECT_EQ(image.CellText(1, 1), Parts(QStringLiteral("kept"), {}, {}) + kSep);
    EXPECT_EQ(image.CellText(0, 0), Parts({}, {}, {}) + kSep);
}

// The cell tables' values read as every stored text reads: trimmed on the
// right of any blank (the ideographic one included), cut to 255 GBK bytes,
// a leading byte-order mark kept, the quote mark of bbInfo5 turned back.
TEST_F(CTqbbDataStoreDb, CellValuesAreTrimmedAndCutAsEveryStoredText)
{
    // 130 characters of two bytes are 260 bytes. The cut at 255 falls inside the 128th character,
    // which is dropped whole, so 127 characters or 254 bytes are expected below.
    const QString wide = QString(130, u'格');
    const QString rows[] = {
        QStringLiteral("Insert Into bbInfo Values(9,'值表','Tqbb-> 1.0','','',1,3)"),
        QStringLiteral("Insert Into bbInfo4 Values(9,'3',1,1,' 2  1 ')"),
        QStringLiteral("Insert Into bbInfo4 Values(9,'2',2,1,'255\u3000')"),
        QStringLiteral("Insert Into bbInfo5 Values(9,'0',1,1,'\uFEFFbom \u3000\t')"),
        QStringLiteral("Insert Into bbInfo5 Values(9,'1',2,1,'%1')").arg(wide),
        QStringLiteral("Insert Into bbInfo5 Values(9,'2',3,1,'it\x0Fs  ')"),
        QStringLiteral("Insert Into bbInfo6 Values(9,'1',1,1,'子\u3000')"),
    };
    for (const QString &sql : rows)
        ASSERT_EQ(ExecSql(&db, sql), 1) << sql.toStdString();

    const CTqbbData image = Loaded(9, QStringLiteral("1"));
    EXPECT_TRUE(image.m_aligns[0] == CTqbbData::Pair(2, 1));
    EXPECT_EQ(image.m_backColors[1], 255);
    EXPECT_EQ(image.CellText(0, 0), Parts(QStringLiteral("\uFEFFbom"), {}, {}) + kSep + QStringLiteral("子"));
    EXPECT_EQ(image.CellText(0, 1), Parts({}, wide.left(127), {}) + kSep);
    EXPECT_EQ(image.CellText(0, 2), Parts({}, {}, QStringLiteral("it's")) + kSep);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CTqbbDataStoreDb, UnusableGridCountsAreRefusedWithAMessage)
{
    // Negative counts, and a pair whose product of 10,000,000,000 cells goes beyond a 32-bit int
    // although each count alone fits.
    const std::pair<int, int> counts[] = {{-1, 2}, {2, -3}, {100000, 100000}};
    for (const auto &[rows, columns] : counts) {
        messages.clear();
        ASSERT_TRUE(ExecSql(&db, QStringLiteral("Delete From bbInfo")));
        const QString sql = QStringLiteral("Insert Into bbInfo Values(9,'x','','','',%1,%2)").arg(rows).arg(columns);
        ASSERT_TRUE(ExecSql(&db, sql));
        CTqbbData image;
        EXPECT_FALSE(ReportRows(&db).LoadFromDb(image, 9, QString(), false));
        EXPECT_FALSE(ReportRows::LoadByPath(image, QStringLiteral("9\\1"), &db));
        EXPECT_EQ(image.nRowNum, 0);
        EXPECT_TRUE(image.sNa.isEmpty());
        // Both ways of loading refuse the header, each with its own message, hence two equal
        // texts. The image given to them stays empty, so no caller sees counts without the arrays
        // that belong to them.
        EXPECT_EQ(messages.texts(), QStringList(2, QStringLiteral("报表9的行列数不正确！")));
    }
}

TEST_F(CTqbbDataStoreDb, AFailedSaveKeepsTheStoredReport)
{
    CTqbbData stored = FullImage(2, 2);
    ASSERT_TRUE(store.SaveToDb(stored, 3, QString(), false));
    // A check on the column makes an insert of bbInfo5 fail after the
    // header and the page rows have been replaced.
    ASSERT_TRUE(ExecSql(&db, QStringLiteral("Drop Table bbInfo5")));
    ASSERT_TRUE(ExecSql(&db, QStringLiteral("Create Table bbInfo5 (nNo int, sFlg varchar(1), nx int, ny int, "
                                            "sValue varchar(250), CHECK (sValue <> 'bad'))")));
    // The new table is empty, so the cell parts of the stored report are written back before the
    // failing save is tried. Otherwise the comparison with stored would fail for a reason of its
    // own.
    ASSERT_TRUE(store.WriteReport(3, [&](const ReportRowWriter &rows) { return rows.WriteBbInfo5(stored, 3); }));

    // Name, number of columns and page scale all differ from the stored report, so if any row
    // replaced before the failure stayed, the comparison below would show it.
    CTqbbData changed = FullImage(2, 3);
    changed.sNa = QStringLiteral("新名");
    changed.nScrFact = 150;
    changed.m_cellTexts.Set(5, QStringLiteral("bad"));
    EXPECT_FALSE(store.SaveToDb(changed, 3, QString(), false));
    EXPECT_EQ(messages.count(), 1) << "the statement box";
    ExpectSameStoredImage(Loaded(3), stored);

    // Under the caller's transaction the caller decides.
    messages.clear();
    // Inside a transaction the caller began, the failed save returns false and does not end the
    // transaction. The stored report is only compared after the caller's own rollback.
    ASSERT_TRUE(db.BeginTrans());
    EXPECT_FALSE(store.SaveToDb(changed, 3, QString(), false));
    ASSERT_TRUE(db.Rollback());
    ExpectSameStoredImage(Loaded(3), stored);
}

// A save's change, from the report as stored (3 x 4, its cell 3 wider
// than a row of bbInfo5, child table 1 with a value in every cell but one,
// cell 6 of it wide too).
struct SavedChange
{
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores.
    const char *name;
    std::function<void(CTqbbData &image)> change;
};

// Each character takes two bytes in GBK, so 200 of them make 400 bytes, more than the 250 of one
// row.
QString Wide(const QString &head, int characters)
{
    return head + QString(characters, u'宽');
}

const SavedChange kSavedChanges[] = {
    {"ATypedCell", [](CTqbbData &image) { image.m_cellTexts.Set(5, Parts(QStringLiteral("改'"), QStringLiteral("bb(1,'x')"), {})); }},
    {"PartsEmptiedAndFilled",
     [](CTqbbData &image) {
         // The text of cell 1 stays while its fetch part goes and an audit part comes, so one row
         // is to be deleted and another inserted beside an untouched one. Cell 2 loses everything,
         // its child value included, and may leave no row.
         image.m_cellTexts.Set(1, Parts(QStringLiteral("格1"), {}, QStringLiteral("b>1")));
         image.m_cellTexts.Set(2, QString());
     }},
    {"Formats",
     [](CTqbbData &image) {
         // Values set to a stored default, as here and with 1 1 and 2 2 below, must have no row
         // afterwards, while the others need one. The case mixes both, because a save that only
         // updated rows would get the first kind wrong.
         image.m_backColors[2] = 0xFFFFFF;
         image.m_backColors[7] = 0x00FF00;
         image.m_lineStyles[6] = {1, 1};
         image.m_lineStyles[0] = {2, 3};
         image.m_numFormats[9] = {2, 2};
         image.m_aligns[4] = {7, 4};
         image.m_spanStarts[4] = {0, 1};
     }},
    {"AWideCellWidened", [](CTqbbData &image) { image.m_cellTexts.Set(3, Parts(Wide(QStringLiteral("宽了"), 300), {}, {})); }},
    {"AWideCellMadeShort", [](CTqbbData &image) { image.m_cellTexts.Set(3, Parts(QStringLiteral("短"), {}, {})); }},
    {"ACellMadeWide", [](CTqbbData &image) { image.m_cellTexts.Set(8, Parts(Wide(QStringLiteral("新宽"), 200), {}, QStringLiteral("a>1"))); }},
    {"ChildValues",
     [](CTqbbData &image) {
         // WithoutChildText leaves the separator before the value in place, so the new value is
         // appended without one. The four cells cover a value replaced, one added to the empty
         // cell 4, a wide one replaced by another wide one, and one removed.
         image.m_cellTexts.Set(0, CTqbbDoc::WithoutChildText(image.m_cellTexts[0]) + QStringLiteral("改值"));
         image.m_cellTexts.Set(4, CTqbbDoc::WithoutChildText(image.m_cellTexts[4]) + QStringLiteral("新值"));
         image.m_cellTexts.Set(6, CTqbbDoc::WithoutChildText(image.m_cellTexts[6]) + Wide(QStringLiteral("改宽"), 140));
         image.m_cellTexts.Set(11, CTqbbDoc::WithoutChildText(image.m_cellTexts[11]));
         image.m_strTitle = QStringLiteral("二月");
     }},
    {"SizesAndPage",
     [](CTqbbData &image) {
         image.m_rowHeights[1] = 99;
         image.m_colWidths[3] = 0;
         image.rectBound.left = 300;
         image.nScrFact = 120;
     }},
    {"ScriptBreaksAndVariables",
     [](CTqbbData &image) {
         // The old script of 17 bytes lies in one row. This one has 20 characters of two bytes and
         // three blanks, 43 bytes in all, and so needs two pieces of 28 and 15 bytes.
         image.m_strScript = QStringLiteral("新的汇总脚本，比二十七个字节长得多的一段   ");
         image.m_rowBreaks = {0, 2};
         image.Variables().Add(CReportVar(QStringLiteral("#b"), QStringLiteral("2"), CReportVar::TypeAny, QString()));
     }},
    {"NameAndPasswords",
     [](CTqbbData &image) {
         image.sNa = QStringLiteral("新名");
         image.sWritePsd.clear();
     }},
    {"ARowInserted",
     [](CTqbbData &image) {
         // The grid grows to 4 x 4 and every cell from index 4 on moves down one row, with no
         // record of the insertion passed to the save. The new row starts at index 4.
         ASSERT_TRUE(ReportRowsColumns::InsertRows(image, 1, 1));
         image.m_cellTexts.Set(4, Parts(QStringLiteral("新行"), {}, {}));
     }},
};

// Shows what the tables hold as plain lists of text, so that two ways of saving can be compared
// row for row. A comparison of loaded images would miss rows that a load skips.
class StoredTablesDb : public CTqbbDataStoreDb
{
protected:
    // The rows of every table of report nNo, its number left out, each as
    // its table's name and values, in order.
    QStringList RowsOf(int nNo)
    {
        // A column that is not named here is not compared, so a column added to one of these
        // tables has to be added to its list as well.
        static const std::pair<const char *, const char *> tables[] = {
            {"bbInfo", "sNa,sCopyRight,sWritePsd,sReadPsd,nRowNum,nColNum"},
            {"bbInfo1", "rectBound,rectStatic,sizePaper,bIsRowFirst,nScrFact,nLpFact"},
            {"bbInfo2", "sFlg,sValue"},
            {"bbInfo3", "sFlg,nxy,nValue"},
            {"bbInfo4", "sFlg,nx,ny,sValue"},
            {"bbInfo5", "sFlg,nx,ny,sValue"},
            {"bbInfo6", "sSubNo,nx,ny,sValue"},
            {"bbInfo7", "sSubNo,sNa,srptNo"},
            {"TQVAR", "nSoft,SVAR,SEXP,SNOTE,NTYPE"},
        };
        QStringList rows;
        for (const auto &[table, columns] : tables) {
            const QStringList names = QString::fromLatin1(columns).split(u',');
            QStringList texts;
            // Every value is read as text, and a null counts as an empty text, so the two do not
            // show up as a difference. The cast is wider than the 250 characters of a cell row and
            // cuts none of them.
            for (const QString &name : names)
                texts << QStringLiteral("coalesce(CAST(%1 AS varchar(300)),'')").arg(name);
            CTqDbRd rd(0, 0, int(names.size()), &db);
            EXPECT_TRUE(rd.Open(QStringLiteral("Select %1 From %2 Where nNo=?").arg(texts.join(u','), QLatin1String(table)),
                                {nNo}));
            for (; !rd.IsEOF(); rd.MoveNext())
                rows << QLatin1String(table) + u'|' + rd.m_strValues.join(u'|');
        }
        // The queries give no order, so the rows are sorted here. Sorting keeps duplicates, so a
        // row stored twice still makes the lists differ.
        rows.sort();
        return rows;
    }
};

class SavedChangesDb : public StoredTablesDb, public testing::WithParamInterface<SavedChange>
{
};

// The save of what changed stores exactly the rows that a save of the
// whole report stores, for the report and for a child table.
TEST_P(SavedChangesDb, ASaveOfWhatChangedStoresWhatAWholeSaveStores)
{
    CTqbbData read = FullImage(3, 4);
    read.m_cellTexts.Set(3, Parts(Wide(QStringLiteral("宽"), 200), QStringLiteral("f()"), {}));
    for (qsizetype i = 0; i < read.m_cellTexts.size(); ++i)
        read.m_cellTexts.Edit(i, [&](QString &text) {
            text += kSep + (i == 4 ? QString() : i == 6 ? Wide(QStringLiteral("子"), 130) : QStringLiteral("值%1").arg(i));
        });
    read.m_strTitle = QStringLiteral("一月");
    // The same image goes under two numbers. Report 5 will get the save of what changed and report
    // 6 the whole save, and the check that both hold equal rows now rules out a difference that
    // was there before.
    for (int number : {5, 6})
        ASSERT_TRUE(store.SaveToDb(read, number, QStringLiteral("1"), false));
    const CTqbbData stored = Loaded(5, QStringLiteral("1"));
    ASSERT_EQ(RowsOf(5), RowsOf(6));

    CTqbbData image = stored;
    // The variables are assigned on their own after each copy of an image, so that every copy
    // starts with the full set whatever the copying of the image does with them.
    image.Variables() = stored.Variables();
    GetParam().change(image);
    // An ASSERT inside a change only leaves that function and not the test. Without this line the
    // test would go on with an image changed halfway.
    ASSERT_FALSE(HasFatalFailure());
    // Copied before either save runs, so that nothing the first save may do to its image can reach
    // the second.
    CTqbbData whole = image;
    whole.Variables() = image.Variables();
    ASSERT_TRUE(store.SaveChangesToDb(image, stored, true, 5, QStringLiteral("1")));
    ASSERT_TRUE(store.SaveToDb(whole, 6, QStringLiteral("1"), false));
    EXPECT_EQ(RowsOf(5), RowsOf(6));
    ExpectSameStoredImage(Loaded(5, QStringLiteral("1")), Loaded(6, QStringLiteral("1")));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// The suite has no prefix, and its tests are named after the entries. kSavedChanges is defined
// above in the same source file and is therefore initialised before this uses it.
INSTANTIATE_TEST_SUITE_P(, SavedChangesDb, testing::ValuesIn(kSavedChanges),
                         [](const testing::TestParamInfo<SavedChange> &info) { return std::string(info.param.name); });

// Rows and columns inserted and deleted in a child table's window, in
// order, as the window records them.
struct MovedRows
{
    const char *name;
    // Has to append a record for every insertion and deletion in the order they are made: each
    // position refers to the grid as the earlier ones left it.
    std::function<void(CTqbbData &image, QList<CTqbbDoc::RowColChange> &changes)> change;
};

// A record holds column, row, number of columns and number of rows, positive for an insertion. The
// ASSERT returns before the record is appended, so a failed insertion is not recorded.
void InsertRowsAt(CTqbbData &image, QList<CTqbbDoc::RowColChange> &changes, int row, int count)
{
    ASSERT_TRUE(ReportRowsColumns::InsertRows(image, row, count));
    changes.append({0, row, 0, count});
}

void InsertColumnsAt(CTqbbData &image, QList<CTqbbDoc::RowColChange> &changes, int column, int count)
{
    ASSERT_TRUE(ReportRowsColumns::InsertColumns(image, column, count));
    changes.append({column, 0, count, 0});
}

// Negative counts mark a deletion. One of the two counts is 0 when only rows or only columns go.
// The cursor is there because the call wants one; its result is not looked at.
void DeleteAt(CTqbbData &image, QList<CTqbbDoc::RowColChange> &changes, int column, int row, int columns, int rows)
{
    ReportCursor cursor;
    ASSERT_TRUE(ReportRowsColumns::DeleteRowsColumns(image, cursor, column, row, columns, rows));
    changes.append({column, row, -columns, -rows});
}

const MovedRows kMovedRows[] = {
    {"ARowInsertedAtTheTop",
     [](CTqbbData &image, QList<CTqbbDoc::RowColChange> &changes) {
         InsertRowsAt(image, changes, 0, 1);
         image.m_cellTexts.Set(1, Parts(QStringLiteral("新行"), {}, {}) + kSep + QStringLiteral("新值"));
     }},
    {"AColumnDeletedInTheMiddle",
     [](CTqbbData &image, QList<CTqbbDoc::RowColChange> &changes) { DeleteAt(image, changes, 1, 0, 1, 0); }},
    {"ARowDeletedAndAColumnInserted",
     [](CTqbbData &image, QList<CTqbbDoc::RowColChange> &changes) {
         // The grid goes from 3 x 4 to 2 x 4 and then 2 x 5. Index 2 is afterwards in the first
         // row of the inserted column, so a format has to be written in a place that had no stored
         // row.
         DeleteAt(image, changes, 0, 1, 0, 1);
         InsertColumnsAt(image, changes, 2, 1);
         image.m_backColors[2] = 0x00FF00;
     }},
    {"RowsInsertedThenColumnsDeletedAndAppended",
     [](CTqbbData &image, QList<CTqbbDoc::RowColChange> &changes) {
         // The grid goes from 3 x 4 to 5 x 4, 5 x 2, 5 x 3 and last 4 x 3. The row deleted at the
         // end, row 2, is one of the two just inserted, so the records cannot be applied in
         // another order or each against the first grid.
         InsertRowsAt(image, changes, 1, 2);
         DeleteAt(image, changes, 0, 0, 2, 0);
         InsertColumnsAt(image, changes, image.nColNum, 1);
         DeleteAt(image, changes, 0, 2, 0, 1);
     }},
};

class MovedRowsDb : public StoredTablesDb, public testing::WithParamInterface<MovedRows>
{
};

// A save that moves the stored rows of rows and columns inserted and
// deleted stores what a save of the whole table and its child tables
// stores: the window's child table 1 and child table 2, which it did not
// read, follow the rows and columns.
TEST_P(MovedRowsDb, ASaveThatMovesTheRowsStoresWhatAWholeSaveStores)
{
    CTqbbData read = FullImage(3, 4);
    read.m_cellTexts.Set(3, Parts(Wide(QStringLiteral("宽"), 200), QStringLiteral("f()"), {}));
    // A merged area stores the places of cells as its values. Moving the rows is therefore not
    // enough: the numbers inside them have to move too.
    read.m_spanStarts[5] = {1, 1};
    read.m_spanEnds[5] = {2, 1};
    CTqbbData other = read;
    for (qsizetype i = 0; i < read.m_cellTexts.size(); ++i) {
        read.m_cellTexts.Edit(i, [&](QString &text) { text += kSep + QStringLiteral("值%1").arg(i); });
        // Child table 2 holds bare values, one for each cell, that differ from those of child
        // table 1. A row moved under the wrong child number would show.
        other.m_cellTexts.Set(i, QStringLiteral("他%1").arg(i));
    }
    read.m_strTitle = QStringLiteral("一月");
    other.m_strTitle = QStringLiteral("二月");
    for (int number : {5, 6}) {
        ASSERT_TRUE(store.SaveToDb(read, number, QStringLiteral("1"), false));
        ASSERT_TRUE(StoreChildTable(store, other, number, QStringLiteral("2")));
    }
    ASSERT_EQ(RowsOf(5), RowsOf(6));
    const CTqbbData stored = Loaded(5, QStringLiteral("1"));

    CTqbbData image = stored;
    image.Variables() = stored.Variables();
    QList<CTqbbDoc::RowColChange> changes;
    GetParam().change(image, changes);
    ASSERT_FALSE(HasFatalFailure());
    CTqbbData whole = image;
    whole.Variables() = image.Variables();
    // The claim names the report and the child table and carries the stamp read after the last
    // write to report 5. No other write comes between it and the save, so the outcome must be
    // Written.
    ReportClaim claim{5, QStringLiteral("1"), {}};
    ASSERT_TRUE(store.ReadStamp(5, claim.sSubNo, claim.stamp));
    const ReportWrite moved = store.SaveTable(image, stored, claim, CTqbbDataStore::Saving::Changes,
                                              CTqbbDataStore::WriteAs::SameReport, {}, changes);
    EXPECT_EQ(moved.outcome, ReportWrite::Written);

    // Does for report 6 by hand what the moving save must do for child table 2 of report 5. The
    // values are read before the whole save, because the load takes the grid from the report's
    // header and would otherwise lay the old values over the new grid.
    CTqbbData values = Loaded(6, QStringLiteral("2"), true);
    ASSERT_EQ(CTqbbDoc::ApplyRowColumnChanges(changes, values, image.nColNum, image.nRowNum), 0);
    ASSERT_TRUE(store.SaveToDb(whole, 6, QStringLiteral("1"), false));
    ASSERT_TRUE(StoreChildTable(store, values, 6, QStringLiteral("2")));
    EXPECT_EQ(RowsOf(5), RowsOf(6));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(, MovedRowsDb, testing::ValuesIn(kMovedRows),
                         [](const testing::TestParamInfo<MovedRows> &info) { return std::string(info.param.name); });

// What did not change is not written again: a mark left in another cell's
// row stays. A row of a changed cell that does not hold what the saved
// image says (written past the store) has the report written whole.
TEST_F(CTqbbDataStoreDb, ASaveOfWhatChangedWritesItsRowsAlone)
{
    CTqbbData previous = FullImage(2, 2);
    ASSERT_TRUE(store.SaveToDb(previous, 5, QString(), false));
    previous = Loaded(5);
    // Both statements go past the store, so previous still holds the old text of cell 1 and the
    // old scale of 80. Anything written again without need would wipe out the mark or the 55.
    ASSERT_TRUE(ExecSql(&db, QStringLiteral("Update bbInfo5 Set sValue='记号' Where nx=2 And ny=1 And sFlg='0'")));
    ASSERT_TRUE(ExecSql(&db, QStringLiteral("Update bbInfo1 Set nScrFact=55")));

    CTqbbData current = previous;
    current.Variables() = previous.Variables();
    current.m_cellTexts.Set(0, Parts(QStringLiteral("新"), {}, {}));
    ASSERT_TRUE(store.SaveChangesToDb(current, previous, true, 5, QString()));
    CTqbbData back = Loaded(5);
    EXPECT_EQ(back.CellText(0, 0), current.CellText(0, 0));
    EXPECT_EQ(CTqbbDoc::GetPartVisibleText(back.CellText(0, 1), 0), QStringLiteral("记号"));
    EXPECT_EQ(back.nScrFact, 55);

    // From here the two images differ in cell 1 alone. Its row holds the mark and not the text
    // that previous has, so the save cannot rely on the stored rows and writes the whole report;
    // the comparison then also finds the scale back at 80.
    previous = current;
    current.m_cellTexts.Set(1, Parts(QStringLiteral("又新"), {}, {}));
    ASSERT_TRUE(store.SaveChangesToDb(current, previous, true, 5, QString()));
    ExpectSameStoredImage(Loaded(5), current);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

TEST_F(CTqbbDataStoreDb, ReportPathLoadsTheGridSizeAndTheChildValuesOnly)
{
    CTqbbData parent = FullImage(2, 2);
    // Only the last cell gets a value. The cells of the loaded image are then empty texts but for
    // that one, without the three parts, which were stored as well.
    parent.m_cellTexts.Edit(3, [&](QString &text) { text += kSep + QStringLiteral("月值"); });
    parent.m_strTitle = QStringLiteral("一月");
    ASSERT_TRUE(store.SaveToDb(parent, 5, QStringLiteral("1"), false));

    for (const QString &path : {QStringLiteral("5\\1"), QStringLiteral("5/1")}) {
        CTqbbData image;
        ASSERT_TRUE(ReportRows::LoadByPath(image, path, &db));
        EXPECT_EQ(image.nRowNum, 2);
        EXPECT_EQ(image.m_cellTexts, (QStringList{{}, {}, {}, QStringLiteral("月值")}));
        EXPECT_EQ(image.m_strTitle, QStringLiteral("一月"));
        EXPECT_TRUE(image.HasSoundLayout());
    }

    CTqbbData none;
    EXPECT_FALSE(ReportRows::LoadByPath(none, QStringLiteral("99\\1"), &db)) << "no such report";
    EXPECT_EQ(none.nRowNum, 0);
    CTqbbData absent;
    // Report 5 exists, so this fails on the child table alone. The two paths after it look like
    // file names and are not taken for report numbers, even where the first part is a number. None
    // of these refusals shows a message.
    EXPECT_FALSE(ReportRows::LoadByPath(absent, QStringLiteral("5\\2"), &db)) << "no such child table";
    EXPECT_FALSE(ReportRows::LoadByPath(none, QStringLiteral("月报.krz"), &db));
    EXPECT_FALSE(ReportRows::LoadByPath(none, QStringLiteral("5\\1.txt"), &db));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CTqbbDataStoreDb, TablesAreCreatedOnceWithTheirIndexes)
{
    // The fixture's tables are already there, as the other tests rely on, so this is a repeated
    // call. It must succeed and stay silent.
    EXPECT_TRUE(ReportTables::Create(&db));
    EXPECT_EQ(messages.count(), 0);
    QStringList names = db.engine()->tables();
    names.sort(Qt::CaseInsensitive);
    for (const char *table : {"bbInfo", "bbInfo1", "bbInfo2", "bbInfo3", "bbInfo4", "bbInfo5", "bbInfo6", "bbInfo7"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(table))) << table;
    // Texts keep their length on both engines.
    ASSERT_TRUE(ExecSql(&db, QStringLiteral("Insert Into bbInfo7 Values(1,'1','a','')")));
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select length(sNa) From bbInfo7")), 1);
}

// A year of an earlier layout, whose cell tables have the indexes of their
// keys alone, gets the indexes that hold the values in their place, once;
// its reports come back as they were stored.
TEST_F(CTqbbDataStoreDb, CellTablesOfAnEarlierLayoutGetIndexesHoldingTheirValues)
{
    CTqbbData image = FullImage(3, 4);
    ASSERT_TRUE(store.SaveToDb(image, 6, QStringLiteral("1"), false)) << messages.texts().join(u'\n').toStdString();
    const CTqbbData stored = Loaded(6, QStringLiteral("1"));
    const struct
    {
        const char *table;
        const char *key;
    } earlier[] = {{"bbInfo4", "sFlg"}, {"bbInfo5", "sFlg"}, {"bbInfo6", "sSubNo"}};
    for (const auto &t : earlier) {
        // Puts back the earlier state by hand: the index that holds the values goes, and one over
        // the key columns alone takes its place.
        ASSERT_TRUE(ExecSql(&db, QStringLiteral("Drop Index %1_Rows").arg(QLatin1String(t.table))));
        ASSERT_TRUE(ExecSql(&db, QStringLiteral("Create Index %1_NNO On %1 (nNo, %2, nx, ny)")
                                     .arg(QLatin1String(t.table), QLatin1String(t.key))));
    }
    // Lists each index by name and columns in their order. All is put in lower case, so that the
    // way an engine writes names makes no difference.
    const auto indexes = [this](const char *table) {
        QStringList found;
        for (const SqlIndex &index : db.engine()->indexes(QLatin1String(table)))
            found << index.name.toLower() + u' ' + index.columns.join(u',').toLower();
        return found;
    };
    // The first pass replaces the indexes and the second finds them replaced already. The whole
    // list is compared, so an old index left beside the new one fails, as does a second copy.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_TRUE(ReportTables::ReplaceCellIndexes(&db));
        EXPECT_EQ(indexes("bbInfo4"), QStringList{QStringLiteral("bbinfo4_rows nno,sflg,nx,ny,svalue")});
        EXPECT_EQ(indexes("bbInfo5"), QStringList{QStringLiteral("bbinfo5_rows nno,sflg,nx,ny,svalue")});
        EXPECT_EQ(indexes("bbInfo6"), QStringList{QStringLiteral("bbinfo6_rows nno,ssubno,nx,ny,svalue")});
    }
    ExpectSameStoredImage(Loaded(6, QStringLiteral("1")), stored);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// Every writer of a report's rows counts its write in the report's stamp;
// the generation moves only when the report under the number goes (a
// deletion, a renumbering) or another comes (a new report), and a window's
// report is followed over renumberings to where it is, or to its end.
TEST_F(CTqbbDataStoreDb, EveryWriterCountsItsWriteAndTheGenerationTellsWhatBecameOfAReport)
{
    CTqbbData image = FullImage(2, 2);
    // The header is inserted by a plain statement, so no stamp is written with it. Such a report
    // reads as generation 0 with 0 saves, and that is no error.
    ASSERT_TRUE(ExecSql(&db, QStringLiteral("Insert Into bbInfo(nNo,sNa,nRowNum,nColNum) Values(3,'旧',2,2)")));
    const auto stampOf = [this](int number) {
        ReportStamp stamp;
        EXPECT_TRUE(store.ReadStamp(number, stamp));
        return std::pair{stamp.generation, stamp.saves};
    };
    EXPECT_EQ(stampOf(3), (std::pair{0, 0})) << "a report stored before the stamps";
    // A job of the gate's on report 5.
    const auto job = [this](const CTqbbDataStore::Job &write) {
        // The job is captured by copy, because the function returned is run later, when the
        // parameter it came from is gone.
        return [this, write] { return store.WriteReport(5, write); };
    };
    // The first entry stores the report, so the writers of single tables have one to work on. The
    // last two change nothing, one with equal images and one with an empty job, and must be
    // counted all the same.
    const std::pair<const char *, std::function<bool()>> writers[] = {
        {"SaveToDb", [&] { return store.SaveToDb(image, 5, QString(), false); }},
        {"a child table", [&] { return store.SaveToDb(image, 5, QStringLiteral("1"), false); }},
        {"WriteBbInfo", job([&](const ReportRowWriter &rows) { return rows.WriteBbInfo(image, 5); })},
        {"WriteBbInfo1", job([&](const ReportRowWriter &rows) { return rows.WriteBbInfo1(image, 5); })},
        {"WriteBbInfo2", job([&](const ReportRowWriter &rows) { return rows.WriteBbInfo2(image, 5); })},
        {"WriteBbInfo3", job([&](const ReportRowWriter &rows) { return rows.WriteBbInfo3(image, 5); })},
        {"WriteBbInfo4", job([&](const ReportRowWriter &rows) { return rows.WriteBbInfo4(image, 5); })},
        {"WriteBbInfo5", job([&](const ReportRowWriter &rows) { return rows.WriteBbInfo5(image, 5); })},
        {"WriteBbInfo6", [&] { return StoreChildTable(store, image, 5, QStringLiteral("1")); }},
        {"WriteBbInfo7",
         job([&](const ReportRowWriter &rows) { return rows.WriteBbInfo7(image, 5, QStringLiteral("1")); })},
        {"SaveChangesToDb", [&] { return store.SaveChangesToDb(image, image, true, 5, QString()); }},
        {"WriteReport", job([](const ReportRowWriter &) { return true; })},
    };
    int saves = 0;
    for (const auto &[name, write] : writers) {
        ASSERT_TRUE(write()) << name;
        // Each writer may raise the count by exactly one, also when it writes several tables. The
        // generation stays 0, since it is the same report throughout.
        EXPECT_EQ(stampOf(5), (std::pair{0, ++saves})) << name;
    }
    ReportStamp written;
    // Saving as a new report under a number in use moves the generation from 0 to 1, while the
    // count goes on, from 12 to 13. The stamp is handed back by the save itself.
    ASSERT_TRUE(store.SaveChangesToDb(image, image, false, 5, QString(), CTqbbDataStore::WriteAs::NewReport, &written));
    EXPECT_EQ(std::pair(written.generation, written.saves), (std::pair{1, saves + 1}));

    // 5 goes to 8 and 8 to 9, 3 to 5; 6 is made and deleted.
    const int childRows = Count(QStringLiteral("bbInfo6 Where nNo=5"));
    ASSERT_GT(childRows, 0);
    // The order matters: 5 has to move to 8 before 8 can move on, and 3 can only take the number 5
    // once that is free. The chain makes a report that has to be followed over two steps.
    ASSERT_TRUE(store.RenumberReport(5, 8));
    ASSERT_TRUE(store.RenumberReport(8, 9));
    ASSERT_TRUE(store.RenumberReport(3, 5));
    ASSERT_TRUE(store.SaveToDb(image, 6, QString(), false, CTqbbDataStore::WriteAs::NewReport));
    ASSERT_TRUE(store.DeleteReport(6));
    EXPECT_EQ(Count(QStringLiteral("bbInfo Where nNo=6")) + Count(QStringLiteral("bbInfo7 Where nNo=6"))
                  + Count(QStringLiteral("TQVAR Where nNo=6")),
              0);
    EXPECT_EQ(Count(QStringLiteral("bbInfo6 Where nNo=9")), childRows) << "the child table went along";
    const struct
    {
        int number;
        int generation;
        ReportFate::Kind kind;
        int now;
    } fates[] = {
        {5, 1, ReportFate::Renumbered, 9}, {5, 0, ReportFate::Replaced, 5}, {3, 0, ReportFate::Renumbered, 5},
        {6, 1, ReportFate::Deleted, 6},    {9, 1, ReportFate::Here, 9},     {7, 0, ReportFate::Here, 7},
    };
    for (const auto &f : fates) {
        ReportFate fate;
        ASSERT_TRUE(store.ReadFate(f.number, f.generation, fate));
        EXPECT_EQ(fate.kind, f.kind) << f.number << ' ' << f.generation;
        EXPECT_EQ(fate.number, f.now) << f.number << ' ' << f.generation;
    }
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}
