// Page settings of forms and lists: defaults, comparison, and their round
// trip through TQPAGESET, TQFONT and FIELDWIDTH of a year database.
#include "MessageRecorder.h"
#include "ScopedToolkitHost.h"
#include "TestDataSource.h"
#include "YearDatabaseFixture.h"
#include "db/CDatabase.h"
#include "db/SqlHelpers.h"
#include "toolkit/printing/CFormPageSet.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

TEST(CFormPageSet, StartsFromTheBuiltInDefaults)
{
    const CFormPageSet page;
    EXPECT_EQ(page.AllPage, 1);
    EXPECT_EQ(page.SelectPage, 0);
    EXPECT_EQ(page.MaxPage, 5);
    EXPECT_EQ(page.FromPage, 1);
    EXPECT_EQ(page.ToPage, 1);
    EXPECT_EQ(page.PageRow, 25);
    EXPECT_EQ(page.PageWidth, 2100);
    EXPECT_EQ(page.PageLength, 2970);
    EXPECT_EQ(page.PageLeft, 200);
    EXPECT_EQ(page.PageTop, 200);
    EXPECT_EQ(page.PageRight, 200);
    EXPECT_EQ(page.PageBottom, 200);
    EXPECT_EQ(page.PageCopies, 1);
    // These defaults follow the palette of the running desktop, so they are compared with the
    // palette and not with a fixed colour.
    const COLORREF text = FromQColor(QGuiApplication::palette().color(QPalette::WindowText));
    for (COLORREF colour : {page.TopicColor, page.HeadColor, page.TextColor, page.TailColor, page.OutBox, page.FormLine})
        EXPECT_EQ(colour, text);

    const struct
    {
        int height;
        const char *face;
    } fonts[] = {{-29, "黑体"}, {-14, "楷体_GB2312"}, {-14, "宋体"}, {-14, "楷体_GB2312"}};
    // The table above must have as many rows as FontCount and stand in the order of the font
    // indexes; a new font needs a row there, or this loop reads past its end.
    for (int i = 0; i < CFormPageSet::FontCount; ++i) {
        EXPECT_EQ(page.m_fonts[i].lfHeight, fonts[i].height) << i;
        EXPECT_EQ(page.m_fonts[i].lfFaceName, QString::fromUtf8(fonts[i].face)) << i;
        EXPECT_EQ(page.m_fonts[i].lfWeight, 400);
        EXPECT_EQ(page.m_fonts[i].lfCharSet, 134);
        EXPECT_EQ(page.m_fonts[i].lfPitchAndFamily, 32);
    }
    EXPECT_TRUE(page.m_strFieldMode.isEmpty());
    EXPECT_TRUE(page.m_widths.isEmpty());
}

TEST(CFormPageSet, ComparesPageValuesWidthsAndFontsButNotTheFieldMode)
{
    CFormPageSet a;
    CFormPageSet b;
    // The field mode says which record the settings belong to and does not count as a difference,
    // so a page loaded under one mode can equal a page that has none.
    b.m_strFieldMode = QStringLiteral("其他");
    EXPECT_FALSE(a != b);
    b.m_fonts[CFormPageSet::BodyFont].lfFaceName = QStringLiteral("黑体");
    EXPECT_TRUE(a != b);
    // Copying a again removes the previous difference, so each of the following checks has a
    // single cause.
    b = a;
    b.m_widths = {10};
    EXPECT_TRUE(a != b);
    b = a;
    b.FormLine = 1;
    EXPECT_TRUE(a != b);
}

// Runs on the engine under test; the year database holds the three tables.
class CFormPageSetDb : public testing::Test
{
protected:
    // A failing ASSERT here keeps the test body from running, so the tests can take an open
    // database with its tables for granted.
    void SetUp() override
    {
        ASSERT_TRUE(YearDatabaseFixture::create(source));
        ASSERT_TRUE(db.Open(source.source(), QStringLiteral("wxp00012024")));
        CFormPageSet::CreatePageSetTable(&db);
        CFormPageSet::CreateFontTable(&db);
    }
    // A message box nobody expected fails the test, with its text in the output. Tests that
    // provoke messages must clear them before they end.
    void TearDown() override { EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString(); }

    MessageRecorder messages;
    TestDataSource source;
    // Declared after source and so destroyed before it: the database goes while its data source
    // still exists.
    CDatabase db;
    ScopedToolkitHost host;
};

TEST_F(CFormPageSetDb, ALandscapeRecordComesBackAsSaved)
{
    // The quote would break an SQL literal that is not escaped, and the %1 would be replaced if
    // the text passed through a later arg() call. Both must come back unchanged.
    const QString mode = QStringLiteral("it's %1");
    CFormPageSet saved;
    saved.PageCopies = 0;
    // Wider than long, so this is landscape. Save swaps the two sides to 2100 by 2970 for the
    // table, and Load has to swap them back.
    saved.PageWidth = 2970;
    saved.PageLength = 2100;
    saved.PageRow = 45;
    saved.TopicColor = TqRgb(255, 0, 0);
    saved.m_fonts[CFormPageSet::HeadFont].lfFaceName = QStringLiteral("O'Font");
    saved.m_fonts[CFormPageSet::HeadFont].lfItalic = 255;
    saved.m_fonts[CFormPageSet::TitleFont].lfWeight = 700;
    // The zero in the middle must keep its place; dropping it would shift the widths after it by
    // one column.
    saved.m_widths = {80, 120, 0, 45, 200};
    saved.Save(&db, 3, mode);

    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select PageWidth From TQPAGESET Where nFlag=3")), 2100)
        << "the table holds portrait order";
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select PageLength From TQPAGESET Where nFlag=3")), 2970);

    CFormPageSet loaded;
    loaded.Load(&db, 3, mode);
    // The comparison ignores the field mode, which is why the mode is checked on its own below.
    EXPECT_FALSE(loaded != saved);
    EXPECT_EQ(loaded.PageWidth, 2970);
    EXPECT_EQ(loaded.PageLength, 2100);
    EXPECT_EQ(loaded.m_strFieldMode, mode);
    EXPECT_EQ(loaded.m_fonts[CFormPageSet::HeadFont].lfFaceName, QStringLiteral("O'Font"));
    EXPECT_EQ(loaded.m_fonts[CFormPageSet::TailFont].lfFaceName, QStringLiteral("楷体_GB2312"));
    EXPECT_EQ(loaded.m_widths, (QList<uint>{80, 120, 0, 45, 200}));
}

TEST_F(CFormPageSetDb, SavingAgainReplacesTheRows)
{
    CFormPageSet page;
    page.m_widths = {1, 2, 3, 4, 5};
    page.Save(&db, 7, QStringLiteral("A"));
    // Fewer widths than before: without a delete first, rows of the old five would survive and the
    // count of 3 below would be wrong.
    page.m_widths = {9, 8, 7};
    page.Save(&db, 7, QStringLiteral("A"));
    // The field mode is part of the key. Saving B adds a second TQPAGESET row and leaves the
    // widths and fonts of A as they were.
    page.Save(&db, 7, QStringLiteral("B"));
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From FIELDWIDTH Where NFLAG=7 And SFIELDMODE='A'")), 3);
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From TQPAGESET Where nFlag=7")), 2);
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From TQFONT Where nFlag=7 And sFieldMode='A'")), 4);

    CFormPageSet loaded;
    loaded.Load(&db, 7, QStringLiteral("A"));
    EXPECT_EQ(loaded.m_widths, (QList<uint>{9, 8, 7}));
}

TEST_F(CFormPageSetDb, NoRowsGiveTheDefaultsWithTheModulesHook)
{
    CFormPageSet loaded;
    // Set to values that are not defaults, so the test shows that Load overwrites them even when
    // the tables hold nothing for this record.
    loaded.PageRow = 99;
    loaded.m_widths = {5};
    loaded.m_fonts[CFormPageSet::BodyFont].lfHeight = -50;
    loaded.Load(&db, 12, QStringLiteral("明细"));
    EXPECT_FALSE(loaded != CFormPageSet()) << "defaults, and no widths";
    EXPECT_EQ(loaded.m_strFieldMode, QStringLiteral("明细"));

    // The hook adjusts the page after the built-in defaults are set, so flag 13, which it passes
    // over, gets back a PageCopies of 1 although the object still held 0.
    host.pageDefaults = [](int nFlag, const QString &sFieldMode, CFormPageSet &page) {
        if (nFlag == 12 && sFieldMode == QStringLiteral("明细"))
            page.PageCopies = 0;
    };
    loaded.Load(&db, 12, QStringLiteral("明细"));
    EXPECT_EQ(loaded.PageCopies, 0);
    loaded.Load(&db, 13, QStringLiteral("明细"));
    EXPECT_EQ(loaded.PageCopies, 1);

    // ResetDefaults goes through the hook, whereas SetBuiltInDefaults does not.
    loaded.ResetDefaults(12, QStringLiteral("明细"));
    EXPECT_EQ(loaded.PageCopies, 0);
    loaded.SetBuiltInDefaults();
    EXPECT_EQ(loaded.PageCopies, 1);
}

TEST_F(CFormPageSetDb, AMissingFontRowKeepsThatFont)
{
    CFormPageSet page;
    page.m_fonts[CFormPageSet::BodyFont].lfHeight = -20;
    page.Save(&db, 4, QString());
    // nOrd is the font's index: 2 is the body font and 0 the title font.
    ExecSql(&db, QStringLiteral("Delete From TQFONT Where nFlag=4 And nOrd=2"));
    // Each of these characters takes two bytes in the count, so 15 of them fill 30 of the 31 bytes
    // and a sixteenth would be split.
    ExecSql(&db, QStringLiteral("Update TQFONT Set lfFaceName='") + QString(40, QChar(0x6C49))
                     + QStringLiteral("' Where nFlag=4 And nOrd=0"));

    CFormPageSet loaded;
    // Neither the saved -20 nor the default -14, so the check shows that the font already in the
    // object stays. Defaults come in only when the record itself has no row.
    loaded.m_fonts[CFormPageSet::BodyFont].lfHeight = -33;
    loaded.Load(&db, 4, QString());
    EXPECT_EQ(loaded.m_fonts[CFormPageSet::BodyFont].lfHeight, -33);
    EXPECT_EQ(loaded.m_fonts[CFormPageSet::TitleFont].lfFaceName, QString(15, QChar(0x6C49)))
        << "a face is cut to 31 bytes without splitting a character";
}

TEST_F(CFormPageSetDb, LoadCreatesAMissingWidthTable)
{
    // The drop must be made good silently, since TearDown fails on any message.
    ExecSql(&db, QStringLiteral("Drop Table FIELDWIDTH"));
    CFormPageSet loaded;
    loaded.Load(&db, 1, QString());
    EXPECT_EQ(ReadTableExists(&db, QStringLiteral("FIELDWIDTH")), true);
}

// A save goes on after a failing statement; a load stops at its first
// failing read, which is all that is told, and says it could not read.
TEST_F(CFormPageSetDb, AFailingWriteIsShownAndTheNextOneRunsAFailingReadEndsTheLoad)
{
    ExecSql(&db, QStringLiteral("Drop Table TQFONT"));
    CFormPageSet page;
    page.PageRow = 60;
    page.Save(&db, 2, QString());
    EXPECT_EQ(messages.count(), 5) << "the delete and the four inserts of TQFONT";
    messages.clear();
    CFormPageSet loaded;
    EXPECT_FALSE(loaded.Load(&db, 2, QString()));
    // Differs from the default of 25, so the page row was read before the fonts failed; what Load
    // has read by then stays in the object although it returns false.
    EXPECT_EQ(loaded.PageRow, 60);
    EXPECT_EQ(messages.count(), 1) << "the first font select's box alone";
    messages.clear();
}

} // namespace
