// Print fields and print pages: reading a field's stored value, splitting
// its text into printed lines, drawing it at its place, the fields' and the
// paper size's rows, and the print sequence on the application's printer.
#include "DiskFaults.h"
#include "MessageRecorder.h"
#include "PrintTestSupport.h"
#include "TestDataSource.h"
#include "YearDatabaseFixture.h"
#include "db/CCsRecord.h"
#include "db/CDatabase.h"
#include "db/SqlHelpers.h"
#include "res/CommandIds.h"
#include "toolkit/printing/CPrintPage.h"
#include "toolkit/printing/PrinterPort.h"
#include "ui/PrintPainter.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QPainter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The text is filled beforehand to show that reading a record empties it: the stored value holds
// place and font but no text. The name and the number come from the record's own columns.
CPrintField fieldFrom(const QString &value)
{
    CCsRecord row;
    row.Set(7, 3, QStringLiteral("户名"), value);
    CPrintField field;
    field.m_strText = QStringLiteral("left over");
    field.FromCsRecord(row);
    return field;
}

TEST(CPrintField, ReadsItsStoredValueUpToTheFirstNumberWithoutABlank)
{
    const struct
    {
        const char *value;
        int x, y, height, weight, italic, underline, width;
        // The value lists x, y, height, weight, italic, a number that joins width and underline,
        // then the face. That number keeps the underline in its last digit: 401 is width 40 with
        // underline 1, and 30 is width 3 without. In "5 x 20 700 ..." the x reads as 0 and reading
        // goes on with 20. A value that ends early leaves the defaults, such as height 16, weight
        // 400 and 宋体.
        const char *face;
    } cases[] = {
        {"100 200 16 400 0 401 黑体", 100, 200, 16, 400, 0, 1, 40, "黑体"},
        {"100 200 16 400 1 30 ", 100, 200, 16, 400, 1, 0, 3, "宋体"},
        {"100 200 16 400 0", 100, 200, 16, 400, 0, 0, 0, "宋体"},
        {"5 x 20 700 0 0 仿宋_GB2312", 5, 0, 20, 700, 0, 0, 0, "仿宋_GB2312"},
        {"", 0, 0, 16, 400, 0, 0, 0, "宋体"},
    };
    for (const auto &c : cases) {
        const CPrintField field = fieldFrom(QString::fromUtf8(c.value));
        SCOPED_TRACE(c.value);
        EXPECT_EQ(field.m_nNumber, 3);
        EXPECT_EQ(field.m_strName, QStringLiteral("户名"));
        EXPECT_TRUE(field.m_strText.isEmpty());
        EXPECT_EQ(field.m_nX, c.x);
        EXPECT_EQ(field.m_nY, c.y);
        EXPECT_EQ(field.m_nHeight, c.height);
        EXPECT_EQ(field.m_nWeight, c.weight);
        EXPECT_EQ(field.m_nItalic, c.italic);
        EXPECT_EQ(field.m_nUnderline, c.underline);
        EXPECT_EQ(field.m_nPrintWidth, c.width);
        EXPECT_EQ(field.m_strFace, QString::fromUtf8(c.face));
    }
}

// The reverse of the reading above: 40 * 10 + 1 gives 401. The fields not set here show the
// defaults a new field writes.
TEST(CPrintField, WritesTheUnderlineIntoTheLastDigitOfThePrintWidth)
{
    CPrintField field;
    field.m_nNumber = 1001;
    field.m_strName = QStringLiteral("备注");
    field.m_nX = 12;
    field.m_nPrintWidth = 40;
    field.m_nUnderline = 1;
    CCsRecord row;
    field.ToCsRecord(row);
    EXPECT_EQ(row.m_nCsN, 1001);
    EXPECT_EQ(row.m_strCsNa, QStringLiteral("备注"));
    EXPECT_EQ(row.m_strCsVal, QStringLiteral("12 0 16 400 0 401 宋体"));
}

TEST(CPrintField, SplitsItsTextIntoLinesOfThePrintWidthNeverInsideACharacter)
{
    const struct
    {
        int number;
        const char *text;
        int width;
        // A wide character counts 2 and a narrow one 1. With width 3, "ab" and 一 would make 4, so
        // 一 starts the next line and c still fits beside it. Width 1 works as 2, or a wide
        // character would never fit. Width 0 does not split at all, and an empty text still makes
        // one line. Field number 1000 prints its name in place of its text.
        QStringList lines;
    } cases[] = {
        {1, "一二三四五", 3, {"一", "二", "三", "四", "五"}},
        {1, "abcdef", 1, {"ab", "cd", "ef"}},
        {1, "ab一cd", 3, {"ab", "一c", "d"}},
        {1, "abcdef", 0, {"abcdef"}},
        {1, "", 4, {""}},
        {1000, "ignored", 0, {"用户字域"}},
    };
    for (const auto &c : cases) {
        CPrintField field;
        field.m_nNumber = c.number;
        field.m_strName = QStringLiteral("用户字域");
        field.m_strText = QString::fromUtf8(c.text);
        field.m_nPrintWidth = c.width;
        QStringList lines;
        EXPECT_EQ(field.SplitLines(lines), c.lines.size()) << c.text;
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST(CPrintPage, DrawsAFieldAtItsPlaceWithItsLinesAroundIt)
{
    RecordingDevice device(254); // one dot per tenth of a millimetre
    QPainter painter(&device);
    PrintPainter dc(&painter);
    CPrintPage page;
    CPrintField field;
    field.m_nX = 300;
    field.m_nY = 500;
    field.m_nHeight = 20;
    field.m_nWeight = 700;
    // Width 2 holds one wide character, so the text becomes three lines, of which the second must
    // stand at the field's y.
    field.m_nPrintWidth = 2;
    field.m_strText = QStringLiteral("甲乙丙");
    page.PrintField(&dc, field);
    painter.end();

    ASSERT_EQ(device.texts().size(), 3);
    const RecordingDevice::Text *middle = device.find(QStringLiteral("乙"));
    ASSERT_NE(middle, nullptr);
    const QFontMetrics metrics(middle->font, &device);
    EXPECT_NEAR(middle->baseline.x(), 300, 1);
    // Text is drawn from its baseline; taking off the ascent gives the top of the line, which is
    // what m_nY places.
    EXPECT_NEAR(middle->baseline.y() - metrics.ascent(), 500, 1) << "the middle line's top is at 50 mm";
    // A height of 20 comes to about 50.8 dots on this device.
    EXPECT_NEAR(metrics.height(), 20 * 2.5394735772853, 1.5);
    EXPECT_EQ(middle->font.weight(), QFont::Bold);
    // The y axis points down, so the first line has the smaller value.
    EXPECT_LT(device.find(QStringLiteral("甲"))->baseline.y(), middle->baseline.y());
}

class CPrintPageDb : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(YearDatabaseFixture::create(source));
        ASSERT_TRUE(db.Open(source.source(), QStringLiteral("wxp00012024")));
    }

    // An ASSERT in a helper leaves only the helper: the failure is recorded, but the calling test
    // goes on.
    void Insert(int group, int number, const QString &name, const QString &value)
    {
        CCsRecord row(&db);
        row.Set(group, number, name, value);
        ASSERT_TRUE(row.Insert(row));
    }

    MessageRecorder messages;
    // The source is declared before the database opened from it and so is destroyed after it.
    TestDataSource source;
    CDatabase db;
};

TEST_F(CPrintPageDb, FieldsAndThePaperSizeLiveInTheItemsGroup)
{
    CPrintPage page;
    page.m_nPaperWidth = 2970;
    page.m_nPaperHeight = 4200;
    page.SavePaperSize(12, &db);
    // Saved a second time to show that an existing row is no obstacle: there is still a size to
    // read and no message appears.
    page.SavePaperSize(12, &db);
    EXPECT_EQ(ReadString(&db, QStringLiteral("Select CsNa From SysCsTab Where Cs=12 And CsN=0")),
              QStringLiteral("纸张尺寸"));
    EXPECT_EQ(ReadString(&db, QStringLiteral("Select CsVal From SysCsTab Where Cs=12 And CsN=0")),
              QStringLiteral("2970 4200"));

    CPrintField field;
    field.m_nNumber = 1002;
    // The quote would end an SQL string if it were not doubled on the way into the database.
    field.m_strName = QStringLiteral("O'Neil");
    field.m_nY = 80;
    field.Save(12, &db);
    // Number 5 goes in after 1002 but is expected first: the fields come back in the order of
    // their numbers, not of their insertion. The row of group 13 must not appear at all.
    Insert(12, 5, QStringLiteral("金额"), QStringLiteral("10 20 16 400 0 0 黑体"));
    Insert(13, 1, QStringLiteral("other"), QStringLiteral("1 1 1 1 1 1 x"));

    CPrintFieldArray fields;
    fields.append(CPrintField());
    // The answer counts the fields added, not the size of the array, which already had one. The
    // paper size shares group 12 as number 0 and is not counted as a field.
    EXPECT_EQ(CPrintField::LoadAll(12, fields, &db), 2);
    ASSERT_EQ(fields.size(), 3) << "appended after the one already there";
    EXPECT_EQ(fields[1].m_nNumber, 5);
    EXPECT_EQ(fields[2].m_strName, QStringLiteral("O'Neil"));
    EXPECT_EQ(fields[2].m_nY, 80);

    CPrintField loaded;
    EXPECT_EQ(loaded.Load(12, 5, &db), true);
    EXPECT_EQ(loaded.m_strFace, QStringLiteral("黑体"));
    // A number without a row answers false and also resets the field; 黑体 from the load before must
    // not stay behind.
    EXPECT_EQ(loaded.Load(12, 6, &db), false);
    EXPECT_EQ(loaded.m_nNumber, 0);
    EXPECT_EQ(loaded.m_strFace, QStringLiteral("宋体"));

    CPrintPage other;
    other.LoadPaperSize(12, &db);
    EXPECT_EQ(other.m_nPaperWidth, 2970);
    EXPECT_EQ(other.m_nPaperHeight, 4200);
    // Unlike a field, a paper size without a row keeps what the page had.
    other.LoadPaperSize(99, &db);
    EXPECT_EQ(other.m_nPaperWidth, 2970) << "no row leaves the size";
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CPrintPageDb, APaperSizeThatDoesNotReadFullyKeepsWhatItCannotRead)
{
    // Only the first number can be read, so the width becomes 1800 while the height keeps its
    // default of 2970.
    Insert(20, 0, QStringLiteral("纸张尺寸"), QStringLiteral("1800 wide"));
    CPrintPage page;
    page.LoadPaperSize(20, &db);
    EXPECT_EQ(page.m_nPaperWidth, 1800);
    EXPECT_EQ(page.m_nPaperHeight, 2970);
}

// The job is named by the main window's caption, whole.
const QString kLongCaption = QStringLiteral("Vorlan用电营业管理报表(5.0)：××单位(wxp00012024) - 电量电费统计报表(按营业机构)");

TEST(CPrintPage, PrintsItsFieldsOnOnePageOfThePdfNamedByTheMainWindow)
{
    if (!HasPopplerTools())
        GTEST_SKIP() << "pdftotext is not installed";
    MessageRecorder messages;
    ScopedPdfOutput pdf;
    // The window has to exist while the page prints, since its caption becomes the title of the
    // document.
    QMainWindow main;
    main.setWindowTitle(kLongCaption);
    CPrintPage page;
    // Sizes are in tenths of a millimetre: 1480 x 2100 is checked below as 148 x 210 mm.
    page.m_nPaperWidth = 1480;
    page.m_nPaperHeight = 2100;
    CPrintField field;
    field.m_nX = 200;
    field.m_nY = 300;
    field.m_strText = QStringLiteral("收款单位：城北供电所");
    page.m_fields.append(field);
    page.OnFilePrint(Cmd::FilePrintDirect);

    EXPECT_EQ(pdf.dialogs, 0) << "printing directly shows no print dialog";
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(PdfPageCount(pdf.file()), 1);
    EXPECT_TRUE(PdfText(pdf.file()).contains(QStringLiteral("收款单位：城北供电所")));
    EXPECT_EQ(PdfTitle(pdf.file()), kLongCaption);
    ASSERT_NE(CAppPrinter::Instance().Printer(), nullptr);
    const QSizeF paper = CAppPrinter::Instance().Printer()->pageLayout().fullRect(QPageLayout::Millimeter).size();
    EXPECT_NEAR(paper.width(), 148, 0.5);
    EXPECT_NEAR(paper.height(), 210, 0.5);
}

TEST(CPrintPage, ACancelledPrintDialogPrintsNothing)
{
    MessageRecorder messages;
    ScopedPdfOutput pdf;
    pdf.answer = false;
    CPrintPage page;
    page.OnFilePrint(Cmd::FilePrint);
    EXPECT_EQ(pdf.dialogs, 1);
    EXPECT_FALSE(pdf.exists());
    EXPECT_EQ(messages.count(), 0);
}

TEST(CPrintPage, RefusesAPaperSizeOfZero)
{
    MessageRecorder messages;
    ScopedPdfOutput pdf;
    CPrintPage page;
    // Only the height is wrong; the width keeps its default. One bad side is enough, and the
    // refusal comes before the output file is begun.
    page.m_nPaperHeight = 0;
    page.OnFilePrint(Cmd::FilePrintDirect);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("纸张尺寸必须大于0！")});
    EXPECT_FALSE(pdf.exists());
}

TEST(CPrintPage, WithoutAPrinterADirectJobGoesToAPdfFileInTheHomeFolder)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    // The home folder is taken from HOME, so pointing it at a temporary folder keeps the test's
    // file out of the user's own.
    QTemporaryDir home;
    const QByteArray ownHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    MessageRecorder messages;
    // Forgets any output file set earlier, so that the job has to look for a printer and, finding
    // none, choose a file itself.
    CAppPrinter::Instance().SetOutputFile(QString());
    CPrintPage page;
    page.OnFilePrint(Cmd::FilePrintDirect);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    const QFileInfo file(CAppPrinter::Instance().Printer()->outputFileName());
    EXPECT_EQ(file.absolutePath(), QFileInfo(home.path()).absoluteFilePath());
    EXPECT_TRUE(file.exists());
    // The printer and the environment belong to the whole process, so both are put back for the
    // tests that follow.
    CAppPrinter::Instance().SetOutputFile(QString());
    qputenv("HOME", ownHome);
}

TEST(CPrintPage, APreviewPaintsThePagesThroughTheRunner)
{
    MessageRecorder messages;
    ScopedPdfOutput pdf;
    QMainWindow main;
    main.setWindowTitle(kLongCaption);
    CPrintPage page;
    // The page has no fields, and the preview must still produce a page and name the job.
    page.OnFilePrintPreview();
    EXPECT_EQ(pdf.previews, 1);
    EXPECT_EQ(pdf.dialogs, 0);
    EXPECT_TRUE(pdf.exists());
    EXPECT_EQ(CAppPrinter::Instance().Printer()->docName(), kLongCaption) << "the preview's title names the job";
}

// A job into a PDF file that the disk cannot take whole leaves the file
// that was there and says so, whichever way it was started; a job that
// ends well replaces it.
TEST(CPrintPage, APdfFileIsReplacedOnlyByAWholeDocument)
{
    if (!HasPopplerTools())
        GTEST_SKIP() << "pdftotext is not installed";
    MessageRecorder messages;
    ScopedPdfOutput pdf;
    const QByteArray older = "%PDF-1.4 an older document\n";
    // Writes the older document and tells whether all of it got there, so the loop can stop early
    // instead of comparing against a file that was never written.
    const auto put = [&] {
        QFile file(pdf.file());
        return file.open(QIODevice::WriteOnly) && file.write(older) == older.size();
    };
    const auto content = [&] {
        QFile file(pdf.file());
        // A file that cannot be opened reads as empty, which differs from the older document and
        // so fails the comparison.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    CPrintPage page;
    CPrintField field;
    field.m_nX = 200;
    field.m_nY = 300;
    field.m_strText = QStringLiteral("收款单位：城北供电所");
    page.m_fields.append(field);
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"directly", [&] { page.OnFilePrint(Cmd::FilePrintDirect); }},
        {"through the print dialog", [&] { page.OnFilePrint(Cmd::FilePrint); }},
        {"from the preview", [&] { page.OnFilePrintPreview(); }},
    };
    for (const auto &[way, print] : ways) {
        SCOPED_TRACE(way);
        // The way tried before has replaced the file by its own document, so the older one is put
        // back for each.
        ASSERT_TRUE(put());
        messages.clear();
        {
            // The limit holds only inside this block. It has to be lifted before the folder is
            // examined and before the second print, which is meant to succeed.
            FileSizeLimit full(1000);
            print();
        }
        EXPECT_EQ(content(), older);
        ASSERT_EQ(messages.count(), 1);
        // Only the beginning is compared; what follows the sentence about the file is left open.
        EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral("打印文件“%1”无法写入，打印未完成！").arg(pdf.file())))
            << messages.texts().first().toStdString();
        // Hidden files are listed too, so a partly written temporary file left beside the document
        // would be noticed.
        EXPECT_EQ(QDir(QFileInfo(pdf.file()).path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("job.pdf")});

        messages.clear();
        // The same page object prints again, which shows that the failed job leaves nothing behind
        // that stops the next.
        print();
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
        EXPECT_TRUE(PdfText(pdf.file()).contains(QStringLiteral("收款单位：城北供电所")));
    }
}

TEST(CAppPrinter, PicksThePaperInThreePasses)
{
    using Paper = CAppPrinter::Paper;
    const struct
    {
        // Asked for 2100 x 2970. A paper one tenth off counts as equal and leaves the size as
        // asked. Otherwise another paper can be picked and its size handed back: 2159 x 3556 is
        // taken over 2159 x 2794, which is too short, and 2000 x 3000 is taken although it is
        // narrower. An entry marked true is picked without changing the size. With nothing
        // suitable the answer is -1 and the size stays.
        QList<Paper> papers;
        int picked;
        int width;
        int length;
    } cases[] = {
        {{{2159, 2794, false}, {2100, 2970, false}}, 1, 2100, 2970},
        {{{2101, 2969, false}}, 0, 2100, 2970},
        {{{2159, 2794, false}, {2159, 3556, false}}, 1, 2159, 3556},
        {{{1480, 2100, false}}, -1, 2100, 2970},
        {{{1480, 2100, false}, {2000, 3000, false}}, 1, 2000, 3000},
        {{{1480, 2100, false}, {0, 0, true}}, 1, 2100, 2970},
        {{}, -1, 2100, 2970},
    };
    for (const auto &c : cases) {
        // Both are read as the size wanted and may be overwritten with the size picked, so they
        // are set anew for each case.
        int width = 2100;
        int length = 2970;
        EXPECT_EQ(CAppPrinter::PickPaper(c.papers, &width, &length), c.picked);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(length, c.length);
    }
}

TEST(CAppPrinter, APdfFileTakesAnyPaperAndHasNoMargins)
{
    ScopedPdfOutput pdf;
    CAppPrinter &printer = CAppPrinter::Instance();
    int dpiX = 0;
    int dpiY = 0;
    // A size unlike the usual papers, wider than it is long, shows that a PDF file is not held to
    // a list of papers.
    ASSERT_TRUE(printer.PreparePrinter(2330, 1200, &dpiX, &dpiY));
    EXPECT_GT(dpiX, 0);
    EXPECT_EQ(dpiX, dpiY);
    EXPECT_TRUE(printer.HasSettings());
    EXPECT_EQ(printer.MarginX(), 0);
    EXPECT_EQ(printer.MarginY(), 0);
    // Landscape swaps the sides whatever their lengths: 233 mm across becomes 120, and the sheet
    // ends up higher than it is wide.
    printer.SetPrintOrientation(true);
    const QSizeF paper = printer.Printer()->pageLayout().fullRect(QPageLayout::Millimeter).size();
    EXPECT_NEAR(paper.width(), 120, 0.5) << "landscape";
    EXPECT_NEAR(paper.height(), 233, 0.5);
}

TEST(PrinterPort, UnknownPrinterHasNoPort)
{
    // Starts with a port name to show that it is emptied: the call answers true even for a printer
    // that does not exist, so a caller has to look at the port and not at the answer.
    QString port = QStringLiteral("LPT1:");
    EXPECT_TRUE(GetLocalPrinterPort(QStringLiteral("no such printer 列表"), &port));
    EXPECT_EQ(port, QString());
}

} // namespace
