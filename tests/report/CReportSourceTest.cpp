// Report sources: loading report files and reports of the year database,
// the plain parent text of whole-report cells, and adding one report's
// numbers into another.
#include "MessageRecorder.h"
#include "TestDataSource.h"
#include "TestImage.h"
#include "YearDatabaseFixture.h"
#include "db/SqlHelpers.h"
#include "report/model/CReportSource.h"
#include "report/model/CTqbbDataStore.h"
#include "report/model/ReportTables.h"
#include "shell/frame/CTqApp.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {


// Checks that a report source ends up with exactly the cells it should, and that a load that fails
// leaves the previous contents alone. Sources are either built in memory through SetData or loaded
// from report files in a temporary folder and from reports saved into a year database. The failure
// tests share one pattern: fill a source with a known cell, copy it, make the call and compare the
// two. A MessageRecorder in the loading tests tells a quiet refusal from one that also raises a
// message.
CReportSource Source(const QString &name, int rows, int columns, const QStringList &cells)
{
    CReportSource source;
    source.SetData(name, rows, columns, cells);
    return source;
}

// The second argument must be a copy taken before the call under test. The check covers the loaded
// flag, name, row count and cell texts.
void ExpectUnchanged(const CReportSource &source, const CReportSource &before)
{
    EXPECT_EQ(source.m_bLoaded, before.m_bLoaded);
    EXPECT_EQ(source.m_strName, before.m_strName);
    EXPECT_EQ(source.m_nRows, before.m_nRows);
    EXPECT_EQ(source.m_cellTexts, before.m_cellTexts);
}

} // namespace

TEST(CReportSource, StartsEmptyWithTodaysDateAndResetsToEmpty)
{
    // Starts from a filled source with a moved row, so the checks below can pass only if Reset
    // really clears them.
    CReportSource source = Source(QStringLiteral("a.KRZ"), 1, 1, {QStringLiteral("x")});
    source.m_nCurRow = 3;
    source.Reset();
    EXPECT_FALSE(source.m_bLoaded);
    EXPECT_TRUE(source.m_strName.isEmpty());
    EXPECT_EQ(source.m_nRows + source.m_nCols + source.m_nCurRow + source.m_nCurCol, 0);
    EXPECT_EQ(source.CellText(0, 0), QString());
    EXPECT_EQ(QDate(source.m_nYear, source.m_nMonth, source.m_nDay), QDate::currentDate());
}

TEST(CReportSource, CellTextsOutsideTheGridOrTheCellsHeldAreEmpty)
{
    // Three texts for a 2 by 2 grid: cell (1, 0) is index 1 * 2 + 0 = 2, the last text held, and
    // (1, 1) is index 3, inside the grid but past the list.
    const CReportSource source = Source(QStringLiteral("r"), 2, 2, {QStringLiteral("a"), QStringLiteral("b"),
                                                                    QStringLiteral("c")});
    EXPECT_EQ(source.CellText(1, 0), QStringLiteral("c"));
    EXPECT_EQ(source.CellText(1, 1), QString()) << "fewer cells than the grid";
    // Column 2 must be refused by the grid width: taken as a plain index, 0 * 2 + 2 would wrongly
    // return "c" from the next row.
    EXPECT_EQ(source.CellText(0, 2), QString());
    EXPECT_EQ(source.CellText(-1, 0), QString());
}

TEST(CReportSource, LoadsReportFilesByTheirExtensionAndRefusesOthers)
{
    MessageRecorder messages;
    QTemporaryDir folder;
    CTqbbData image = MakeImage(2, 3);
    // The literal is split after each \x01 because a hex escape takes in all hex digits that
    // follow, and both "bb" and "a" would be read as part of it.
    image.m_cellTexts.Set(1, QStringLiteral("甲\x01" "bb()\x01" "a>0"));
    const QString whole = folder.filePath(QStringLiteral("月报.KRZ"));
    const QString data = folder.filePath(QStringLiteral("月报/一月.krd"));
    ASSERT_TRUE(image.SaveFile(whole));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("月报")));
    ASSERT_TRUE(image.SaveFile(data));

    // The third name is the second with backslashes, so Load has to find the file through either
    // separator while m_strName keeps the spelling it was given.
    for (const QString &name : {whole, data, QString(data).replace(u'/', u'\\')}) {
        CReportSource source;
        source.m_nCurRow = 4;
        ASSERT_TRUE(source.Load(name, nullptr)) << name.toStdString();
        EXPECT_TRUE(source.m_bLoaded);
        EXPECT_EQ(source.m_strName, name) << "the name is kept as given";
        EXPECT_EQ(source.m_nRows, 2);
        EXPECT_EQ(source.m_nCols, 3);
        EXPECT_EQ(source.m_nCurRow, 0);
        EXPECT_EQ(source.m_cellTexts, image.m_cellTexts);
    }

    const CReportSource before = Source(QStringLiteral("kept"), 1, 1, {QStringLiteral("1")});
    // The copy holds a valid report image, so its extension is the reason for refusing it.
    QFile::copy(whole, folder.filePath(QStringLiteral("表.xls")));
    for (const QString &name : {folder.filePath(QStringLiteral("无.KRZ")), folder.filePath(QStringLiteral("表.xls")),
                                folder.path() + QStringLiteral("/月报.KRZ/")}) {
        CReportSource source = before;
        EXPECT_FALSE(source.Load(name, nullptr)) << name.toStdString();
        ExpectUnchanged(source, before);
    }
    EXPECT_EQ(messages.count(), 0);
}

TEST(CReportSource, PlainCellTextKeepsTheParentTextOfWholeReportsWithoutCodes)
{
    // Besides its text 甲 and 乙, the cell carries escape codes, a font name ended by \x1c, and two
    // further parts after \x01. The whole-report case must drop all of these.
    const QString cell = QStringLiteral("\x1bO宋体\x1c甲\x1bG乙\x1bH\x01sum(A1:B2)\x01" "A1>0");
    QString text = cell;
    Source(QStringLiteral("/r/月报.krz"), 1, 1, {}).PlainCellText(text);
    EXPECT_EQ(text, QStringLiteral("甲乙"));

    // A data file and a database path are not whole reports, so their text comes back untouched,
    // codes included.
    for (const QString &name : {QStringLiteral("/r/一月.KRD"), QStringLiteral("WXP00012024\\5\\1")}) {
        text = cell;
        Source(name, 1, 1, {}).PlainCellText(text);
        EXPECT_EQ(text, cell) << name.toStdString();
    }
}

TEST(CReportSource, AccumulateAddsScaledNumbersIntoNumericCellsOnly)
{
    const QList<CTqbbData::Pair> numeric(4, {2, 2});
    // The added number is divided by 10 to the power k and rounded to d decimals: 12345 with k 4
    // is 1.2345, which gives 2.2345 on top of 1 with d 4, and 1.23 on an empty cell with d 2. A
    // sum of zero becomes an empty text. The target stays as it was when either text is not a
    // plain number, as with "1,000", or when the format starts with -1.
    const struct
    {
        QString target;
        QString added;
        int k;
        int d;
        CTqbbData::Pair format;
        QString sum;
    } cases[] = {
        {QStringLiteral("1"), QStringLiteral("12345"), 4, 4, {2, 2}, QStringLiteral("2.2345")},
        {QString(), QStringLiteral("12345"), 4, 2, {2, 2}, QStringLiteral("1.23")},
        {QStringLiteral("0.5"), QStringLiteral("1.5"), 0, 2, {0, 0}, QStringLiteral("2")},
        {QStringLiteral("1234567"), QStringLiteral("1"), 0, 0, {2, 2}, QStringLiteral("1234568")},
        {QStringLiteral("1"), QStringLiteral("-1"), 0, 2, {2, 2}, QString()},
        {QStringLiteral("1,000"), QStringLiteral("1"), 0, 2, {2, 2}, QStringLiteral("1,000")},
        {QStringLiteral("1"), QStringLiteral("合计"), 0, 2, {2, 2}, QStringLiteral("1")},
        {QStringLiteral("1"), QStringLiteral("2"), 0, 2, {-1, 0}, QStringLiteral("1")},
    };
    for (const auto &c : cases) {
        CReportSource target = Source(QStringLiteral("t"), 1, 1, {c.target});
        target.AccumulateFrom(Source(QStringLiteral("s"), 1, 1, {c.added}), {c.format}, c.k, c.d);
        EXPECT_EQ(target.m_cellTexts.value(0), c.sum) << c.target.toStdString() << " + " << c.added.toStdString();
    }
}

TEST(CReportSource, AccumulateWorksOverTheCommonCellsInTheTargetsLayout)
{
    // The target has 2 columns, the source 3: cell (1, 0) is index 2 of the
    // target's formats, index 3 of the source's cells.
    CReportSource target = Source(QStringLiteral("t"), 2, 2, {QStringLiteral("1"), QStringLiteral("1"),
                                                              QStringLiteral("1"), QStringLiteral("1")});
    // Every source cell is 5, so the result shows which target cells were added to. The third row
    // and column have no counterpart in the target and are ignored.
    const CReportSource source = Source(QStringLiteral("s"), 3, 3, QStringList(9, QStringLiteral("5")));
    // Indexes 0 and 2 are numeric, which are cells (0, 0) and (1, 0) of the target. Looking up (1,
    // 0) with the source's width would hit index 3, a -1 format, and leave that cell at 1.
    const QList<CTqbbData::Pair> formats = {{0, 0}, {-1, 0}, {0, 0}, {-1, 0}};
    target.AccumulateFrom(source, formats, 0, 2);
    EXPECT_EQ(target.m_cellTexts, (QStringList{QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("6"),
                                               QStringLiteral("1")}));

    // A report that was not loaded adds nothing and takes nothing away.
    const CReportSource before = target;
    target.AccumulateFrom(CReportSource(), formats, 0, 2);
    ExpectUnchanged(target, before);
    // Too few formats or cells: those cells stay out.
    CReportSource shortTarget = Source(QStringLiteral("t"), 2, 2, {QStringLiteral("1")});
    // One text and one format for a 2 by 2 grid: the first cell becomes 6 and the list must not
    // grow to the grid's size.
    shortTarget.AccumulateFrom(source, {{0, 0}}, 0, 2);
    EXPECT_EQ(shortTarget.m_cellTexts, QStringList{QStringLiteral("6")});
}

class CReportSourceDb : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(YearDatabaseFixture::create(source, kYear));
        CDatabase *db = app.m_accountDb.GetDatabase();
        ASSERT_TRUE(db->Open(source.source(), kYear));
        ASSERT_TRUE(ReportTables::Create(db));
        CTqbbData parent = MakeImage(2, 2);
        ASSERT_TRUE(CTqbbDataStore(db).SaveToDb(parent, 5, QString(), false));
        // Appends a part behind three \x01 separators to each text before the image is saved again
        // as child table 1. Loading that child must give back just this last part.
        parent.m_cellTexts.EditAll([](QStringList &texts) {
            for (QString &text : texts)
                text += QStringLiteral("\x01\x01\x01值");
        });
        ASSERT_TRUE(CTqbbDataStore(db).SaveToDb(parent, 5, QStringLiteral("1"), false));
    }

    // Members are destroyed in reverse order: app, which holds the open database, goes before the
    // data source it was opened from, and the recorder outlives both.
    MessageRecorder messages;
    TestDataSource source;
    CTqApp app;
};

TEST_F(CReportSourceDb, LoadsTheValuesOfADatabaseReportPath)
{
    CReportSource report;
    ASSERT_TRUE(report.Load(QStringLiteral("5\\1"), app.m_accountDb.GetDatabase()));
    EXPECT_EQ(report.m_strName, QStringLiteral("5\\1"));
    EXPECT_EQ(report.m_nRows, 2);
    EXPECT_EQ(report.m_cellTexts, QStringList(4, QStringLiteral("值")));

    // A report, or a child table of a report, that is not in the directory
    // is not loaded: formulas would take it for empty cells.
    for (const QString &path : {kYear + QStringLiteral("\\9\\1"), QStringLiteral("5\\2"), QStringLiteral("9")}) {
        // The paths cover an unknown report with a year in front, an unknown child of the existing
        // report 5, and an unknown report without a child.
        CReportSource missing = Source(QStringLiteral("kept"), 1, 1, {QStringLiteral("1")});
        const CReportSource before = missing;
        EXPECT_FALSE(missing.Load(path, app.m_accountDb.GetDatabase())) << path.toStdString();
        ExpectUnchanged(missing, before);
    }
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CReportSourceDb, AReportThatCannotBeReadIsNotLoaded)
{
    // Without this table a statement fails outright, unlike a lookup that finds no report, which
    // raises no message.
    ASSERT_TRUE(ExecSql(app.m_accountDb.GetDatabase(), QStringLiteral("Drop Table bbInfo")));
    CReportSource report = Source(QStringLiteral("kept"), 1, 1, {QStringLiteral("1")});
    const CReportSource before = report;
    EXPECT_FALSE(report.Load(QStringLiteral("5\\1"), app.m_accountDb.GetDatabase()));
    ExpectUnchanged(report, before);
    EXPECT_EQ(messages.count(), 1) << "the statement error box";
}
