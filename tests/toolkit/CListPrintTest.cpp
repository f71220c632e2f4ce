// List printing: the settings rows of a list, the page marks, the printed
// table (to a PDF file, read back with pdftotext, and on a recording page),
// the list's print commands and the page setup dialog.
#include "DialogDriver.h"
#include "MessageRecorder.h"
#include "PrintTestSupport.h"
#include "ScopedProgramFolder.h"
#include "ScopedToolkitHost.h"
#include "WindowTextFit.h"
#include "TestDataSource.h"
#include "YearDatabaseFixture.h"
#include "db/CDatabase.h"
#include "db/SqlHelpers.h"
#include "res/CommandIds.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "toolkit/dialogs/CFontSetDlg.h"
#include "toolkit/dialogs/CTqDlg.h"
#include "toolkit/lists/CTqListCtrl.h"
#include "toolkit/printing/CListPageSetupDlg.h"
#include "toolkit/printing/CListPrintJob.h"
#include "ui/ControlIds.h"
#include "ui/PrintPainter.h"
#include "ui/QtTranslations.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QFileInfo>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A list of customers: code, name, and an amount aligned right.
class CustomerList : public CTqListCtrl
{
public:
    using CTqListCtrl::CTqListCtrl;

    // Column 2, the amount, answers 1 and the others 0; the ruled-table test below depends on this
    // when it measures where the text 124.50 ends in its cell.
    int GetColumnFormat(int column) const override { return column == 2 ? 1 : 0; }

    // The columns go in before the rows that fill them. Row 2, for instance, holds H002, 用户2 and
    // 102.50, so a single text found in the output tells which row was printed. Codes padded to
    // three digits keep one code from being part of another. With 0 rows the list still has its
    // columns, which the empty-list test needs.
    void Fill(int rows)
    {
        Initialize();
        SetViewType(LVS_REPORT);
        InsertColumns({QStringLiteral("户号"), QStringLiteral("户名"), QStringLiteral("电费")}, {80, 160, 80});
        for (int i = 0; i < rows; ++i)
            AddRow({QStringLiteral("H%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("用户%1").arg(i),
                    QStringLiteral("%1.50").arg(100 + i)},
                   -1);
    }
};

// %0 stands for the page and %1 for the number of pages. A percent sign followed by anything else,
// or by nothing, is dropped while the text around it stays: "%%0" loses its first sign and still
// prints 3, and "100%x" becomes "100x".
TEST(CListPrintJob, PutsThePageAndThePagesIntoTheMarks)
{
    const struct
    {
        const char *text;
        const char *printed;
    } cases[] = {
        {"   第 %0/%1 页", "   第 3/12 页"},
        {"%0%", "3"},
        {"%%0", "3"},
        {"100%x", "100x"},
        {"%1-%2", "12-2"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CListPrintJob::ReplacePlaceholders(QString::fromUtf8(c.text), 3, 12), QString::fromUtf8(c.printed))
            << c.text;
}

// Runs on the engine under test, with the year database as the list's
// store and PDF output instead of a printer.
class ListPrintDb : public testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running without a database. The host gets the
    // same database because the tests that go through the list's own commands hand none to a job
    // themselves.
    void SetUp() override
    {
        ASSERT_TRUE(YearDatabaseFixture::create(source));
        ASSERT_TRUE(db.Open(source.source(), QStringLiteral("wxp00012024")));
        host.database = &db;
    }

    // Settings live in group 9002 with the list's key as CsN, one row for each stored value, so
    // the count shows how much Save really wrote.
    int RowCount(int key)
    {
        return ReadLong(&db, QStringLiteral("Select Count(*) From SysCsTab Where Cs=9002 And CsN=%1").arg(key)).value();
    }
    // The code of a setting is kept as text in CsNa, hence the quotes around %2. An expected value
    // is compared as the stored string, before Load has interpreted it.
    QString Value(int key, int code)
    {
        return ReadString(&db,
                            QStringLiteral("Select CsVal From SysCsTab Where Cs=9002 And CsN=%1 And CsNa='%2'")
                                .arg(key)
                                .arg(code)).value();
    }

    // A job for the list with the settings saved for key 501 first.
    std::unique_ptr<CListPrintJob> Job(CTqListCtrl *list)
    {
        // The job only borrows the list and the database, so both must outlive it. It looks its
        // settings up by key 501, which means SaveSettings has to run before the job does. Used as
        // a temporary, as in Job(&list)->OnFilePrint(...), the job lives until that statement
        // ends.
        auto job = std::make_unique<CListPrintJob>();
        job->m_set.m_nListKey = 501;
        job->m_pList = list;
        job->m_pDatabase = &db;
        return job;
    }
    void SaveSettings(const CListPrintSet &settings)
    {
        // Works on a copy, so the caller's settings keep their own key while the stored ones get
        // the 501 that Job asks for.
        CListPrintSet stored = settings;
        stored.m_nListKey = 501;
        stored.Save(&db);
    }

    // The order of these members counts: they are destroyed from the last to the first, so the
    // host that points at db goes before db, and db goes before the source it was opened from.
    ScopedProgramFolder folder;
    MessageRecorder messages;
    TestDataSource source;
    CDatabase db;
    ScopedToolkitHost host;
};

TEST_F(ListPrintDb, SettingsKeepOnlyWhatDiffersFromTheDefaultsAndTheTexts)
{
    // Saving untouched settings still writes the title, header and footer texts, under codes 10 to
    // 12. Other values leave no row while they equal their default.
    CListPrintSet defaults;
    defaults.m_nListKey = 7;
    defaults.Save(&db);
    EXPECT_EQ(RowCount(7), 3) << "the three texts only";
    EXPECT_EQ(Value(7, 12), QStringLiteral("   第 %0/%1 页"));

    CListPrintSet set;
    set.m_nListKey = 8;
    // The texts cover what storing could spoil: a quote that would end an SQL string, a line
    // break, and a null string. The null one still takes a row and compares equal to an empty
    // string after loading.
    set.m_strTexts = {QStringLiteral("It's 用户"), QStringLiteral("a\r\nb"), QString()};
    set.m_nHeights[CListPrintSet::Body] = 95;
    set.m_nMargins[2] = 150;
    set.m_nPaperWidth = 1840;
    set.m_nPaperLength = 2600;
    set.m_colors[CListPrintSet::Header] = TqRgb(255, 0, 0);
    set.m_bLandscape = true;
    set.m_fonts[CListPrintSet::Body].lfWeight = 700;
    set.m_fonts[CListPrintSet::Footer].lfFaceName = QStringLiteral("黑体");
    set.Save(&db);
    // The code tells the setting and its part: heights start at 0, texts at 10, margins at 20,
    // paper at 30 and colours at 40. Fonts take a hundred for each part, counted from 100 for the
    // title, plus the font's field: 404 is the weight (4) of the body font, 313 the face (13) of
    // the footer font. Pure red reads 255 because red is the lowest byte of the colour.
    const struct
    {
        int code;
        const char *value;
    } rows[] = {{3, "95"},   {10, "It's 用户"}, {22, "150"}, {30, "1840"}, {31, "2600"},
                {41, "255"}, {50, "1"},         {404, "700"}, {313, "黑体"}};
    for (const auto &row : rows)
        EXPECT_EQ(Value(8, row.code), QString::fromUtf8(row.value)) << row.code;
    // Three texts and eight changed values: codes 3, 22, 30, 31, 41, 50, 313 and 404.
    EXPECT_EQ(RowCount(8), 11);

    // Paper is stored in portrait order and turned while loading: rows 1840 and 2600 come back as
    // width 2600 and length 1840 because the landscape row is set. So width and length are the two
    // values not compared with those of the set that was saved.
    CListPrintSet loaded;
    loaded.m_nListKey = 8;
    loaded.Load(&db);
    EXPECT_EQ(loaded.m_strTexts, set.m_strTexts);
    EXPECT_EQ(loaded.m_nHeights, set.m_nHeights);
    EXPECT_EQ(loaded.m_fonts, set.m_fonts);
    EXPECT_EQ(loaded.m_colors, set.m_colors);
    EXPECT_TRUE(loaded.m_bLandscape);
    EXPECT_EQ(loaded.m_nPaperWidth, 2600) << "oriented for landscape";
    EXPECT_EQ(loaded.m_nPaperLength, 1840);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ListPrintDb, ALongFaceNameIsCutAndUnknownCodesAreIgnored)
{
    // The rows are inserted directly in SQL to put values into the table that settings might not
    // write themselves: a face name of 20 characters, a code that belongs to no setting, and a
    // height that is no number.
    ExecSql(&db, QStringLiteral("Insert Into SysCsTab (Cs,CsN,CsNa,CsVal) Values (9002,9,'213','%1')")
                     .arg(QString(20, QChar(0x4E00))));
    ExecSql(&db, QStringLiteral("Insert Into SysCsTab (Cs,CsN,CsNa,CsVal) Values (9002,9,'60','5')"));
    ExecSql(&db, QStringLiteral("Insert Into SysCsTab (Cs,CsN,CsNa,CsVal) Values (9002,9,'0','x')"));
    CListPrintSet set;
    set.m_nListKey = 9;
    set.Load(&db);
    // Of the 20 characters 15 remain. The bad title height does not fall back to its default of
    // 120 but becomes 0.
    EXPECT_EQ(set.m_fonts[CListPrintSet::Header].lfFaceName, QString(15, QChar(0x4E00)));
    EXPECT_EQ(set.m_nHeights[CListPrintSet::Title], 0) << "a value that is not a number reads as 0";
}

TEST_F(ListPrintDb, AListPrintsToAPdfWithTitleHeadsRowsAndPageNumbers)
{
    if (!HasPopplerTools())
        GTEST_SKIP() << "pdftotext is not installed";
    // Stands in for a printer and its dialog, and counts how often the dialog was asked for.
    ScopedPdfOutput pdf;
    CListPrintSet settings;
    settings.m_strTexts[CListPrintSet::Title] = QStringLiteral("供电用户清单");
    settings.m_strTexts[CListPrintSet::Header] = QStringLiteral("城北供电所\r\n2024年3月");
    // Rows 200 tenths of a millimetre high leave room for 10 on a page, so the 25 items fall into
    // pages of 10, 10 and 5.
    settings.m_nHeights[CListPrintSet::Body] = 200;
    SaveSettings(settings);
    CustomerList list;
    list.Fill(25);
    Job(&list)->OnFilePrint(Cmd::FilePrint);

    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(pdf.dialogs, 1);
    // An ASSERT, since the loop below reads three pages one by one. The title, header, column
    // heads and footer must be on each of them, not just on the first.
    ASSERT_EQ(PdfPageCount(pdf.file()), 3) << "10 rows a page";
    for (int page = 1; page <= 3; ++page) {
        const QString text = PdfText(pdf.file(), page, page);
        SCOPED_TRACE(page);
        EXPECT_TRUE(text.contains(QStringLiteral("供电用户清单")));
        EXPECT_TRUE(text.contains(QStringLiteral("城北供电所")));
        EXPECT_TRUE(text.contains(QStringLiteral("2024年3月")));
        for (const QString &head : {QStringLiteral("户号"), QStringLiteral("户名"), QStringLiteral("电费")})
            EXPECT_TRUE(text.contains(head)) << head.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("第 %1/3 页").arg(page)));
        for (int item = 0; item < 25; ++item) {
            // Integer division gives the page of an item counted from 0: item 19 gives 1 and so
            // belongs to page 2, item 24 gives 2 and belongs to page 3. Checking for absence as
            // well catches a row printed twice.
            const bool here = item / 10 == page - 1;
            EXPECT_EQ(text.contains(QStringLiteral("H%1").arg(item, 3, 10, QLatin1Char('0'))), here) << item;
            // The blank after the number is needed: without it 用户1 would also be found in 用户10 to
            // 用户19 on the second page.
            EXPECT_EQ(text.contains(QStringLiteral("用户%1 ").arg(item)), here) << item;
        }
    }
    const QString png = SavePagePng(pdf.file(), QStringLiteral("list-page-1"));
    EXPECT_GT(QFileInfo(png).size(), 0) << png.toStdString();
}

TEST_F(ListPrintDb, PrintingFromTheListUsesItsKeyTitleAndOrientation)
{
    if (!HasPopplerTools())
        GTEST_SKIP() << "pdftotext is not installed";
    ScopedPdfOutput pdf;
    // The number of the owning dialog serves as the list's key, so the settings saved under 4712
    // further down are the ones this list finds.
    CTqDlg owner(4712);
    owner.setWindowTitle(QStringLiteral("电费清单"));
    // The dialog is the list's Qt parent and deletes it, so there is no delete here.
    auto *list = new CustomerList(&owner);
    // No rows: the print command must be enabled all the same, and it prints a page with the
    // column heads.
    list->Fill(0);
    ASSERT_TRUE(list->IsCommandEnabled(Cmd::FilePrint));
    list->executeCommand(Cmd::FilePrint);
    EXPECT_TRUE(PdfText(pdf.file()).contains(QStringLiteral("电费清单"))) << "no settings: the caption is the title";

    CListPrintSet landscape;
    landscape.m_nListKey = 4712;
    landscape.m_bLandscape = true;
    // Save writes the three texts even when they are empty. From here on a title is stored for
    // this key, and a stored title wins over the caption although it is empty.
    landscape.Save(&db);
    list->executeCommand(Cmd::FilePrint);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    ASSERT_EQ(PdfPageCount(pdf.file()), 1) << "an empty list prints one page";
    const QString text = PdfText(pdf.file());
    EXPECT_FALSE(text.contains(QStringLiteral("电费清单"))) << "the saved title (empty) replaces the caption";
    EXPECT_TRUE(text.contains(QStringLiteral("户名")));
    EXPECT_TRUE(text.contains(QStringLiteral("第 1/1 页")));
    // fullRect is the whole sheet with the orientation applied, so A4 lying on its side measures
    // 297 x 210. The half millimetre allows for rounding between units.
    const QSizeF paper = CAppPrinter::Instance().Printer()->pageLayout().fullRect(QPageLayout::Millimeter).size();
    EXPECT_NEAR(paper.width(), 297, 0.5) << "across the longer side";
    EXPECT_NEAR(paper.height(), 210, 0.5);
    SavePagePng(pdf.file(), QStringLiteral("list-landscape"));
}

// Printers or not, the print dialogs offer a PDF file as a printer of their
// own (the last of the list, after the machine's printers), with the file's
// name to choose; a preview needs no printer either.
TEST_F(ListPrintDb, ThePrintDialogsPrintToAPdfFileChosenInThemWithoutAPrinter)
{
    if (!HasPopplerTools())
        GTEST_SKIP() << "pdftotext is not installed";
    // The texts checked below, such as the name of the PDF entry and the title of the setup
    // dialog, come out in Chinese only once the translations are installed.
    QtTranslations::install();
    CAppPrinter::Instance().SetOutputFile(QString()); // no printer kept: the machine's, or none
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("清单.pdf"));
    QStringList printers;
    // The answers below keep references to the folder, the file name and the list of printers, so
    // the runner is declared after them and is gone before they are.
    ScopedModalRunner runner;
    runner.Answer<QPrintDialog>([&](QPrintDialog &dialog) {
        dialog.show(); // lists the printers, as the dialog's modal loop does
        // The controls belong to Qt's own dialog and can be reached only by their object names. If
        // they are not found the answer reports a failure and rejects: an ASSERT cannot be used in
        // a lambda that returns a value.
        auto *choice = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
        auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
        if (!choice || !name) {
            ADD_FAILURE() << "no printer choice or file name in the print dialog";
            return int(QDialog::Rejected);
        }
        printers.clear();
        for (int i = 0; i < choice->count(); ++i)
            printers << choice->itemText(i);
        choice->setCurrentIndex(choice->count() - 1);
        name->setText(file);
        // The same answer serves the setup dialog and the print dialog; the window title tells
        // them apart, so that one picture does not overwrite the other.
        SaveWindowPng(&dialog, dialog.windowTitle() == QStringLiteral("打印设置") ? QStringLiteral("PrintSetupDialog")
                                                                                 : QStringLiteral("PrintDialog"));
        // Clicking the button, rather than returning Accepted, lets the dialog take over the
        // chosen file itself; its result then shows whether it agreed.
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        return dialog.result();
    });
    int previews = 0;
    runner.Answer<QPrintPreviewDialog>([&](QPrintPreviewDialog &preview) {
        ++previews;
        // The preview window is not shown. Emitting paintRequested makes the job paint its pages
        // on this printer, as the preview would ask it to, and they end up in a file that can be
        // read back.
        QPrinter page(QPrinter::HighResolution);
        page.setOutputFormat(QPrinter::PdfFormat);
        page.setOutputFileName(dir.filePath(QStringLiteral("preview.pdf")));
        emit preview.paintRequested(&page);
        return int(QDialog::Accepted);
    });

    CAppPrinter::Instance().OnFilePrintSetup();
    ASSERT_FALSE(printers.isEmpty()) << "the print setup offers the PDF file too";
    EXPECT_EQ(printers.last(), QStringLiteral("打印到文件(PDF)"));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();

    CustomerList list;
    list.Fill(3);
    // Emptied so that the count further down can come only from the print dialog, not from the
    // setup dialog before it.
    printers.clear();
    Job(&list)->OnFilePrint(Cmd::FilePrint);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    const qsizetype installed = QPrinterInfo::availablePrinters().size();
    // Without printers the PDF entry stands alone. With two installed there are four entries: the
    // two, a separating line and the PDF file.
    EXPECT_EQ(printers.size(), installed == 0 ? 1 : installed + 2) << "the machine's printers, a line, the PDF file";
    const QString text = PdfText(file);
    // One text from each row and each column: the code of row 0, the name of row 1 and the amount
    // of row 2.
    for (const QString &row : {QStringLiteral("H000"), QStringLiteral("用户1"), QStringLiteral("102.50")})
        EXPECT_TRUE(text.contains(row)) << row.toStdString();

    Job(&list)->OnFilePrintPreview();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_TRUE(PdfText(dir.filePath(QStringLiteral("preview.pdf"))).contains(QStringLiteral("用户2")));
    // The application's printer is one object for the whole test process; clearing its output file
    // keeps later tests from printing into this temporary folder.
    CAppPrinter::Instance().SetOutputFile(QString());
}

// Either print dialog shows the name of the file it prints to whole, and
// has the size its contents need: no sizing handle of the window manager
// under its buttons.
TEST(PrintDialogs, ShowTheFilesNameWholeInTheSizeTheirContentsNeed)
{
    QtTranslations::install();
    CAppPrinter::Instance().SetOutputFile(QString());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("电量电费统计清单.pdf"));
    int dialogs = 0;
    ScopedModalRunner runner;
    runner.Answer<QPrintDialog>([&](QPrintDialog &dialog) {
        ++dialogs;
        dialog.show();
        auto *choice = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
        auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
        if (!choice || !name) {
            ADD_FAILURE() << "no printer choice or file name in the print dialog";
            return int(QDialog::Rejected);
        }
        // Taking the last entry, the PDF file, makes the dialog one that prints to a file, which
        // is the state whose name field is to be measured.
        choice->setCurrentIndex(choice->count() - 1);
        name->setText(file);
        const QStringList cut = CutTexts(&dialog);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
        // Equal minimum and maximum sizes are how a window is kept from being resized.
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "resizable";
        SaveWindowPng(&dialog, QStringLiteral("PrintDialog-%1").arg(dialogs));
        // Both dialogs are turned down, so nothing is printed, and RunPrintDialog must pass the
        // refusal on as false.
        return int(QDialog::Rejected);
    });
    CAppPrinter::Instance().OnFilePrintSetup();
    int from = 0;
    int to = 0;
    EXPECT_FALSE(CAppPrinter::Instance().RunPrintDialog(1, 3, &from, &to));
    // One dialog from the setup and one from the print call, which also gives their pictures
    // different numbers.
    EXPECT_EQ(dialogs, 2);
    CAppPrinter::Instance().SetOutputFile(QString());
}

TEST_F(ListPrintDb, APreviewShowsEveryPageWithoutAPrintDialog)
{
    if (!HasPopplerTools())
        GTEST_SKIP() << "pdftotext is not installed";
    ScopedPdfOutput pdf;
    CListPrintSet settings;
    // The same height and number of rows as in the printed test, so the preview has to divide them
    // into the same three pages.
    settings.m_nHeights[CListPrintSet::Body] = 200;
    SaveSettings(settings);
    CustomerList list;
    list.Fill(25);
    Job(&list)->OnFilePrintPreview();
    EXPECT_EQ(pdf.previews, 1);
    EXPECT_EQ(pdf.dialogs, 0);
    EXPECT_EQ(PdfPageCount(pdf.file()), 3);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ListPrintDb, APageHoldsItsRowsInTheRuledTableWithColumnsAcrossTheWidth)
{
    ScopedPdfOutput pdf; // no printer margins
    CustomerList list;
    list.Fill(25);
    CListPrintSet settings;
    settings.m_nHeights[CListPrintSet::Body] = 200;
    SaveSettings(settings);
    auto job = Job(&list);
    // OnFilePrint is left out here, so the test makes the job's calls itself and in order: columns
    // first, then OnBeginPrinting, then OnPrint for the page wanted.
    job->PrepareColumns();

    RecordingDevice device(254); // one dot per tenth of a millimetre
    QPainter painter(&device);
    PrintPainter dc(&painter);
    CPrintInfo info;
    // The number of pages is given by hand and appears in the footer as 3/3. Starting at page 3
    // shows that a page finds its first row from its own number, not from pages printed before it:
    // (3 - 1) * 10 = 20.
    info.SetMaxPage(3);
    info.m_nCurPage = 3;
    job->OnBeginPrinting(&dc, &info);
    job->OnPrint(&dc, &info);
    // Drawing has to be finished before the recorded texts and lines are looked at.
    painter.end();

    for (int item = 0; item < 25; ++item)
        EXPECT_EQ(device.find(QStringLiteral("H%1").arg(item, 3, 10, QLatin1Char('0'))) != nullptr, item >= 20) << item;
    ASSERT_NE(device.find(QStringLiteral("   第 3/3 页")), nullptr);
    // Columns share 2100 - 400 tenths of a mm as 80 : 160 : 80 on screen.
    int horizontal = 0;
    // A line with the same y at both ends is horizontal; the others are taken as vertical and
    // noted by their x.
    QList<double> verticals;
    for (const QLineF &line : device.lines()) {
        if (line.y1() == line.y2())
            ++horizontal;
        else
            verticals.append(line.x1());
    }
    // The column heads and 10 row places make 11 bands with 10 lines between them. This page has
    // only 5 items, so the empty places are ruled as well.
    EXPECT_EQ(horizontal, 10) << "one line under the titles and each row but the last";
    // 80 of 320 parts of 1700 are 425, and 160 parts are 850. Counted from the left margin of 200,
    // the lines stand at 625, 1475 and 1900, the right edge of each column.
    EXPECT_EQ(verticals, (QList<double>{200 + 425, 200 + 425 + 850, 200 + 425 + 850 + 425}));
    const RecordingDevice::Text *amount = device.find(QStringLiteral("124.50"));
    ASSERT_NE(amount, nullptr);
    // The width is measured with the font on the recording device itself, so it is in the same
    // dots as the baseline. The text should end at 1895, 5 short of the column's edge at 1900.
    const double right = amount->baseline.x() + QFontMetrics(amount->font, &device).horizontalAdvance(amount->text);
    EXPECT_NEAR(right, 200 + 1700 - 5, 1) << "right-aligned in its cell";
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ListPrintDb, RefusesPaperTooShortAndRowHeightsOfZero)
{
    ScopedPdfOutput pdf;
    CustomerList list;
    list.Fill(3);
    const struct
    {
        int body;
        int length;
        const char *message;
    } cases[] = {{80, 700, "纸张长度太小！"}, {0, 2970, "行高必须大于0！"}, {-5, 2970, "行高必须大于0！"}};
    // These settings are saved without the page setup dialog, so the job has to check them on its
    // own. It does so before asking for a printer: no dialog appears and no file is begun.
    for (const auto &c : cases) {
        CListPrintSet settings;
        settings.m_nHeights[CListPrintSet::Body] = c.body;
        settings.m_nPaperLength = c.length;
        SaveSettings(settings);
        messages.clear();
        Job(&list)->OnFilePrint(Cmd::FilePrint);
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(pdf.dialogs, 0);
        EXPECT_FALSE(pdf.exists());
    }
}

TEST_F(ListPrintDb, WarnsOnceOfTheLastMarginBelowThePrinters)
{
    ScopedPdfOutput pdf;
    CustomerList list;
    list.Fill(3);
    CListPrintSet settings;
    // The first and the last margin are both below the 0 of a PDF page, yet a single message
    // comes, about the bottom one. Unlike a bad row height, this is a warning and does not stop
    // the job.
    settings.m_nMargins = {-10, 200, 200, -1};
    SaveSettings(settings);
    Job(&list)->OnFilePrint(Cmd::FilePrint);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("下边纸边距太小！")});
    EXPECT_TRUE(pdf.exists()) << "printing goes on";
}

// The page setup dialog, driven through its controls.
class PageSetupDb : public ListPrintDb
{
protected:
    // Opens the dialog for key 501, lets `edit` change it and confirms;
    // returns the answer.
    int Run(const std::function<void(CListPageSetupDlg &)> &edit)
    {
        // The cast is unchecked and holds because the page setup dialog is what this answer is
        // given for. OnOK runs after each edit; when it refuses, the result stays Rejected and
        // DoModal returns that.
        ScopedDialogAnswer answer([&](CTqDlg &dialog) {
            auto &setup = static_cast<CListPageSetupDlg &>(dialog);
            edit(setup);
            setup.OnOK();
            return setup.result();
        });
        CListPageSetupDlg dlg;
        // Key and database must be set before DoModal, since the dialog shows what is stored for
        // that key.
        dlg.m_set.m_nListKey = 501;
        dlg.m_pDatabase = &db;
        return dlg.DoModal();
    }
    static QComboBox *Paper(CListPageSetupDlg &dlg)
    {
        return FindControlAs<QComboBox>(&dlg, CListPageSetupDlg::IdPaper);
    }
    static CCheckEdit *Edit(CListPageSetupDlg &dlg, int id) { return FindControlAs<CCheckEdit>(&dlg, id); }
};

TEST_F(PageSetupDb, ShowsTheDefaultsAndSavesAChosenPaper)
{
    // Each Run in a test opens on what the one before it saved. This first one confirms the
    // defaults, so only the three texts are written.
    EXPECT_EQ(Run([](CListPageSetupDlg &dlg) {
                  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("列表视图打印页面设置"));
                  EXPECT_EQ(Paper(dlg)->currentText(), QStringLiteral("2100 x 2970 A4纸"));
                  EXPECT_EQ(Edit(dlg, CListPageSetupDlg::IdTitleHeight)->text(), QStringLiteral("120"));
                  EXPECT_EQ(Edit(dlg, CListPageSetupDlg::IdBodyHeight)->text(), QStringLiteral("80"));
                  EXPECT_TRUE(FindControlAs<QRadioButton>(&dlg, CListPageSetupDlg::IdPortrait)->isChecked());
                  EXPECT_EQ(FindControlAs<QPlainTextEdit>(&dlg, CListPageSetupDlg::IdFooter)->toPlainText(),
                            QStringLiteral("   第 %0/%1 页"));
              }),
              QDialog::Accepted);
    EXPECT_EQ(RowCount(501), 3) << "A4 stores no paper rows";

    Run([](CListPageSetupDlg &dlg) {
        Paper(dlg)->setCurrentIndex(Paper(dlg)->findText(QStringLiteral("1840 x 2600 16开")));
        FindControlAs<QRadioButton>(&dlg, CListPageSetupDlg::IdLandscape)->setChecked(true);
        // The edit control separates lines with a line feed alone; the stored text has a carriage
        // return before it, as the checks below expect.
        FindControlAs<QPlainTextEdit>(&dlg, CListPageSetupDlg::IdHeader)->setPlainText(QStringLiteral("甲\n乙"));
    });
    EXPECT_EQ(Value(501, 30), QStringLiteral("1840")) << "portrait order";
    EXPECT_EQ(Value(501, 31), QStringLiteral("2600"));
    EXPECT_EQ(Value(501, 11), QStringLiteral("甲\r\n乙"));
    Run([](CListPageSetupDlg &dlg) {
        // Loading turns the paper for landscape, but the dialog turns it back for display, so the
        // same entry of the paper list is found again.
        EXPECT_EQ(Paper(dlg)->currentText(), QStringLiteral("1840 x 2600 16开")) << "still portrait";
        EXPECT_TRUE(FindControlAs<QRadioButton>(&dlg, CListPageSetupDlg::IdLandscape)->isChecked());
    });
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(PageSetupDb, ATypedPaperIsReadUpToItsSecondNumber)
{
    // Leading blanks are skipped and none are needed around the x.
    Run([](CListPageSetupDlg &dlg) { Paper(dlg)->setEditText(QStringLiteral("  2100x3000")); });
    EXPECT_EQ(Value(501, 31), QStringLiteral("3000"));
    Run([](CListPageSetupDlg &dlg) {
        // A size that is not in the list selects no entry and is shown with 自定义 after it. Typing
        // only 1800 next changes the width and leaves the length at the 3000 loaded before.
        EXPECT_EQ(Paper(dlg)->currentIndex(), -1);
        EXPECT_EQ(Paper(dlg)->currentText(), QStringLiteral("2100 x 3000 自定义"));
        Paper(dlg)->setEditText(QStringLiteral("1800"));
    });
    EXPECT_EQ(Value(501, 30), QStringLiteral("1800"));
    EXPECT_EQ(Value(501, 31), QStringLiteral("3000")) << "no second number keeps the length";
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(PageSetupDb, RefusesValuesThatCannotBePrintedAndStaysOpen)
{
    const struct
    {
        const char *paper;
        int field;
        const char *value;
        const char *message;
        // The focus goes to the control to be corrected, which is not always the one changed: a
        // right margin of 401 and the default left one of 200 make 601, more than the width of
        // 600, and the left margin gets the focus. A field of 0 in this table means that only the
        // paper is changed.
        int focus;
    } cases[] = {
        {"A4", 0, "", "未录入有效的纸张宽度！", CListPageSetupDlg::IdPaper},
        {"02100 x 2970", 0, "", "未录入有效的纸张宽度！", CListPageSetupDlg::IdPaper},
        {"2100 x 499", 0, "", "纸张术小！", CListPageSetupDlg::IdPaper},
        {"600 x 2970", CListPageSetupDlg::IdRight, "401", "纸张宽度无法与纸边距匹配！", CListPageSetupDlg::IdLeft},
        {"2100 x 600", CListPageSetupDlg::IdBottom, "401", "纸张长度无法与纸边距匹配！", CListPageSetupDlg::IdTop},
        {"2100 x 2970", CListPageSetupDlg::IdTop, "", "请键入一个整数。", CListPageSetupDlg::IdTop},
        {"2100 x 2970", CListPageSetupDlg::IdBodyHeight, "0", "行高必须大于0！", CListPageSetupDlg::IdBodyHeight},
    };
    for (const auto &c : cases) {
        messages.clear();
        QWidget *focused = nullptr;
        EXPECT_EQ(Run([&](CListPageSetupDlg &dlg) {
                      // The window is shown and activated so that setting the focus during OnOK
                      // can be read back from it.
                      dlg.show();
                      dlg.activateWindow();
                      Paper(dlg)->setEditText(QString::fromUtf8(c.paper));
                      if (c.field)
                          Edit(dlg, c.field)->setText(QString::fromUtf8(c.value));
                      // Called here to look at the focus right after the refusal. Run calls OnOK
                      // once more afterwards, so a message can come twice and only the first is
                      // compared.
                      dlg.OnOK();
                      focused = dlg.focusWidget();
                      EXPECT_EQ(focused, FindControl(&dlg, c.focus)) << c.paper << " " << c.value;
                  }),
                  QDialog::Rejected)
            << c.paper;
        EXPECT_EQ(messages.texts().value(0), QString::fromUtf8(c.message));
        // A refusal writes nothing, which also lets each case start from the defaults.
        EXPECT_EQ(RowCount(501), 0);
    }
}

TEST_F(PageSetupDb, AFontButtonTakesTheFontDialogsChoice)
{
    Run([](CListPageSetupDlg &dlg) {
        // A second answer inside the first: it has to be in place while the click below opens the
        // font dialog, and it ends with this edit.
        ScopedDialogAnswer fontAnswer([](CTqDlg &dialog) {
            auto &font = static_cast<CFontSetDlg &>(dialog);
            auto *sizes = FindControlAs<QComboBox>(&font, CFontSetDlg::IdSizes);
            sizes->setCurrentIndex(sizes->findText(QStringLiteral("20")));
            // Setting the index from code does not emit activated, which Qt sends for a user's
            // choice, so the test emits it itself.
            emit sizes->activated(sizes->currentIndex());
            // The tab is chosen first because SetState applies to the current one.
            font.SetCurrentTab(CFontSetDlg::Bold);
            font.SetState(CFontSetDlg::On);
            font.OnOK();
            return font.result();
        });
        FindControlAs<QPushButton>(&dlg, CListPageSetupDlg::IdBodyFont)->click();
    });
    EXPECT_EQ(Value(501, 400), QStringLiteral("20"));
    EXPECT_EQ(Value(501, 404), QStringLiteral("700"));
}

} // namespace
