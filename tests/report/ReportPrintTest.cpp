// Printing a report: the page order, and a report of 200 rows with fixed
// heading rows, a fixed left column and a fixed footer row printed to a PDF
// file, every page repeating them around its own block and filling the page
// placeholders; the first two pages are saved as pictures. A new report
// built with inserted rows and columns prints as it stands; a report
// without a page says why it prints nothing. In the program's frame a new
// report's blank sheet prints on its one page, and a table typed into it
// and widened by a column prints without pages of empty grid beyond it,
// the grid where the page setup puts it.
#include "GridImage.h"
#include "PrintTestSupport.h"
#include "ReportDeskFixture.h"
#include "ReportWindowFixture.h"

#include "report/view/CRowColumnOpDlg.h"
#include "report/view/CTqbbFormatBar.h"
#include "report/view/ReportPrintJob.h"
#include "res/CommandIds.h"
#include "ui/ControlIds.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QToolBar>

namespace {

constexpr int kRows = 200;
constexpr int kColumns = 8;

// A title row holding the page placeholders, a row of column headings, a
// left column of row names, numbers, and a total row at the foot; the title
// and headings, the names and the total are the fixed area.
CTqbbData LongReport()
{
    CTqbbData image = GridImage(kRows, kColumns);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            QString text;
            if (r == 0)
                text = c == 0 ? QStringLiteral("电量月报 第") + QChar(0x14) + QStringLiteral("页 共") + QChar(0x15)
                        + QStringLiteral("页")
                              : QString();
            else if (r == 1)
                text = c == 0 ? QStringLiteral("项目") : QStringLiteral("栏%1").arg(c);
            else if (r == kRows - 1)
                text = c == 0 ? QStringLiteral("合计") : QStringLiteral("%1").arg(c * 1000);
            else
                text = c == 0 ? QStringLiteral("第%1行").arg(r + 1) : QString::number(r * 10 + c);
            const int cell = image.CellIndex(r, c);
            image.m_cellTexts.Set(cell, text);
            image.m_backColors[cell] = r < 2 ? 0xE0E0E0 : 0xFFFFFF;
            image.m_aligns[cell] = {c == 0 ? 0 : 1, 0};
        }
    }
    image.m_colWidths.fill(250);
    image.m_colWidths[0] = 500;
    image.rectStatic = {1, 2, 0, 1};
    return image;
}

// The ruled lines of a printed page in millimetres from the sheet's top
// (left) edge: runs of pixel rows (columns) that are inked, the light grey
// of a new report's grid included, over half the page's width (height).
// Each row and column prints in whole device pixels, cut down from its
// size: 36 rows of 7 mm end up to 1 mm short of 252 mm.
struct PageGrid
{
    QList<double> across;
    QList<double> down;
};

PageGrid RuledGrid(const QImage &page, int dpi)
{
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    const auto inked = [&grey](int line, bool row) {
        const int length = row ? grey.width() : grey.height();
        int ink = 0;
        for (int i = 0; i < length; ++i)
            ink += (row ? grey.constScanLine(line)[i] : grey.constScanLine(i)[line]) < 230 ? 1 : 0;
        return ink >= length / 2;
    };
    // The middle of each run of inked lines.
    const auto rules = [&](int lines, bool row) {
        QList<double> found;
        int first = -1;
        for (int i = 0; i <= lines; ++i) {
            const bool ruled = i < lines && inked(i, row);
            if (ruled && first < 0)
                first = i;
            if (!ruled && first >= 0) {
                found.append((first + i) / 2.0 * 25.4 / dpi);
                first = -1;
            }
        }
        return found;
    };
    return {rules(grey.height(), true), rules(grey.width(), false)};
}

} // namespace

TEST(ReportPrintJobTest, PagesRunDownOrAcrossFirst)
{
    // 3 across, 2 down: page 4 down first is column 1, row 1; across first
    // column 0, row 1.
    EXPECT_EQ(ReportPrintJob::PagePosition(4, QSize(3, 2), false), QPoint(1, 1));
    EXPECT_EQ(ReportPrintJob::PagePosition(4, QSize(3, 2), true), QPoint(0, 1));
    EXPECT_EQ(ReportPrintJob::PagePosition(6, QSize(3, 2), false), QPoint(2, 1));
    EXPECT_EQ(ReportPrintJob::PagePosition(3, QSize(3, 2), true), QPoint(2, 0));
}

class ReportPrintWindowTest : public ReportWindowFixture
{
};

TEST_F(ReportPrintWindowTest, EveryPageRepeatsTheFixedRowsAndColumns)
{
    if (!HasPopplerTools())
        GTEST_SKIP() << "pdftotext and pdftoppm are needed";
    ScopedPdfOutput pdf;
    Open(LongReport());
    CommandState state(Cmd::FilePrint);
    ASSERT_TRUE(View()->updateCommand(state));
    EXPECT_TRUE(state.enabled);
    ReportPrintJob counted(*doc);
    CPrintInfo info;
    info.m_bDirect = true;
    ASSERT_TRUE(counted.OnPreparePrinting(&info));
    // Across: room 1700 less the name column 500 takes 4 of the 7 body
    // columns and then 3; down: 2520 less 3 fixed rows leaves 28 rows a page
    // for 197 body rows.
    ASSERT_EQ(counted.Pages(), QSize(2, 8));

    ASSERT_TRUE(frame->RunCommand(Cmd::FilePrint));
    ASSERT_TRUE(pdf.exists());
    EXPECT_EQ(pdf.dialogs, 1);
    const QStringList pages = PdfText(pdf.file()).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 16);
    for (int n = 1; n <= 16; ++n) {
        const QString &page = pages[n - 1];
        const QString where = QStringLiteral("page %1").arg(n);
        EXPECT_TRUE(page.contains(QStringLiteral("电量月报 第%1页 共16页").arg(n))) << where.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("项目"))) << where.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("合计"))) << where.toStdString();
        // Down first: pages 1 to 8 hold columns B to E, 9 to 16 F to H.
        const bool left = n <= 8;
        EXPECT_EQ(page.contains(QStringLiteral("栏1")), left) << where.toStdString();
        EXPECT_EQ(page.contains(QStringLiteral("栏7")), !left) << where.toStdString();
        // Its own rows only, with their names in the fixed column.
        const int firstRow = 3 + (n - 1) % 8 * 28;
        EXPECT_TRUE(page.contains(QStringLiteral("第%1行").arg(firstRow))) << where.toStdString();
        EXPECT_FALSE(page.contains(QStringLiteral("第%1行").arg(firstRow + 28))) << where.toStdString();
    }
    for (int n = 1; n <= 2; ++n)
        EXPECT_TRUE(QFile::exists(SavePagePng(pdf.file(), QStringLiteral("report-page-%1").arg(n), n)));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

TEST_F(ReportPrintWindowTest, PreviewAndAReportWithoutAPage)
{
    if (!HasPopplerTools())
        GTEST_SKIP() << "pdftotext and pdftoppm are needed";
    CTqbbData image = LongReport();
    image.bIsRowFirst = 1;
    {
        ScopedPdfOutput pdf;
        Open(image);
        ASSERT_TRUE(frame->RunCommand(Cmd::FilePrintPreview));
        EXPECT_EQ(pdf.previews, 1);
        const QStringList pages = PdfText(pdf.file()).split(u'\f', Qt::SkipEmptyParts);
        ASSERT_EQ(pages.size(), 16);
        EXPECT_TRUE(pages[1].contains(QStringLiteral("栏7"))) << "across first: page 2 is the right half";
        EXPECT_TRUE(pages[1].contains(QStringLiteral("第3行")));
        Close();
    }

    // No page to print: nothing printed, and the reason said.
    struct NoPage
    {
        CTqbbData::Rect margins;
        CTqbbData::Rect fixed;
        const char *says;
    };
    const NoPage cases[] = {
        {{1050, 250, 1050, 200}, image.rectStatic, "纸张去掉页边距和固定行、栏以后放不下表格！"},
        {image.rectBound, {1, 100, 1, 100}, "报表的固定行、栏占满了整张表，没有可以打印的单元格！"},
    };
    for (const NoPage &c : cases) {
        ScopedPdfOutput none;
        image.rectBound = c.margins;
        image.rectStatic = c.fixed;
        Open(image);
        messages.clear();
        ASSERT_TRUE(frame->RunCommand(Cmd::FilePrint));
        EXPECT_FALSE(none.exists());
        EXPECT_EQ(none.dialogs, 0);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.texts().first().startsWith(QString::fromUtf8(c.says))) << messages.texts().first().toStdString();
        EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("“打印页面设置”")));
        Close();
    }
}

// A new report, rows and columns added to its blank sheet with the
// insertion command and its cells typed, prints all its cells through the
// window's print button without a visit to the page setup.
TEST_F(ReportPrintWindowTest, ANewReportBuiltWithInsertedRowsAndColumnsPrints)
{
    if (!HasPopplerTools())
        GTEST_SKIP() << "pdftotext and pdftoppm are needed";
    ScopedPdfOutput pdf;
    auto *made = new CTqbbDoc;
    ASSERT_TRUE(made->onNewDocument());
    Show(made);
    ScopedModalRunner runner;
    runner.Answer<CRowColumnOpDlg>([](CRowColumnOpDlg &dialog) {
        FindControlAs<QLineEdit>(&dialog, CRowColumnOpDlg::IdRowCount)->setText(QStringLiteral("3"));
        FindControlAs<QLineEdit>(&dialog, CRowColumnOpDlg::IdColumnCount)->setText(QStringLiteral("3"));
        FindControlAs<QAbstractButton>(&dialog, DlgId::Ok)->click();
        return dialog.result();
    });
    const int rows = doc->Image().nRowNum;
    const int columns = doc->Image().nColNum;
    ASSERT_GT(rows * columns, 0) << "a new report opens on a blank sheet";
    ASSERT_TRUE(frame->RunCommand(Cmd::InsertRowsColumns));
    ASSERT_EQ(doc->Image().nRowNum, rows + 3);
    ASSERT_EQ(doc->Image().nColNum, columns + 3);
    QStringList texts;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            texts.append(QStringLiteral("格%1%2").arg(r + 1).arg(c + 1));
            ASSERT_TRUE(doc->SetCellText(c, r, texts.last()));
        }
    }
    QAction *print = nullptr;
    QAction *preview = nullptr;
    for (QAction *action : frame->ReportBar()->actions()) {
        if (action->data().toInt() == Cmd::FilePrint)
            print = action;
        if (action->data().toInt() == Cmd::FilePrintPreview)
            preview = action;
    }
    ASSERT_TRUE(print && preview);
    frame->UpdateBars();
    ASSERT_TRUE(print->isEnabled());
    print->trigger();
    ASSERT_TRUE(pdf.exists()) << messages.texts().join(u'\n').toStdString();
    const QString text = PdfText(pdf.file());
    for (const QString &cell : std::as_const(texts))
        EXPECT_TRUE(text.contains(cell)) << cell.toStdString();
    ASSERT_TRUE(preview->isEnabled());
    preview->trigger();
    EXPECT_EQ(pdf.previews, 1);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

class ReportDeskPrintDb : public ReportDeskFixture
{
protected:
    // Ctrl+N on "我的报表": a new report on its blank sheet.
    CTqbbDoc *NewReport()
    {
        CTqbbTree *tree = ReportTree();
        if (!tree)
            return nullptr;
        tree->setCurrentItem(tree->topLevelItem(0));
        Press(Qt::Key_N, Qt::ControlModifier);
        return ActiveReport();
    }

    // Ctrl+P to the PDF file; its number of pages.
    int PrintPages(const ScopedPdfOutput &pdf)
    {
        Press(Qt::Key_P, Qt::ControlModifier);
        return pdf.exists() ? PdfPageCount(pdf.file()) : 0;
    }

    static constexpr int kDpi = 150;
};

// The blank sheet fills the room between the margins exactly: 36 rows of
// 7 mm under the top margin of 25 mm down to the bottom one at 277 mm, 5
// columns of 30 mm from the left margin of 20 mm.
TEST_F(ReportDeskPrintDb, ANewReportsBlankSheetPrintsOnOnePage)
{
    if (!HasPopplerTools())
        GTEST_SKIP() << "pdftotext and pdftoppm are needed";
    CTqbbDoc *report = NewReport();
    ASSERT_TRUE(report);
    ASSERT_EQ(report->Image().nRowNum, 36);
    ASSERT_EQ(report->Image().nColNum, 5);
    ScopedPdfOutput pdf;
    EXPECT_EQ(PrintPages(pdf), 1);
    EXPECT_EQ(pdf.dialogs, 1);
    SavePagePng(pdf.file(), QStringLiteral("report-new-blank-sheet"));
    const PageGrid grid = RuledGrid(PdfPageImage(pdf.file(), 1, kDpi), kDpi);
    ASSERT_EQ(grid.across.size(), 37) << "36 rows";
    ASSERT_EQ(grid.down.size(), 6) << "5 columns";
    EXPECT_NEAR(grid.across.first(), 25.0, 0.3);
    EXPECT_NEAR(grid.across.last(), 277.0, 1.0);
    EXPECT_NEAR(grid.down.first(), 20.0, 0.3);
    EXPECT_NEAR(grid.down.last(), 170.0, 0.5);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// A table of 7 rows typed into the first four columns, a column inserted
// before its second: the table (A to E) fits the page, the sheet's last
// column (F) and its rows below the table are empty grid and print no
// page of their own, until a line of their own makes them a form.
TEST_F(ReportDeskPrintDb, ATableWithAnInsertedColumnPrintsWithoutPagesOfEmptyGrid)
{
    if (!HasPopplerTools())
        GTEST_SKIP() << "pdftotext and pdftoppm are needed";
    CTqbbDoc *report = NewReport();
    ASSERT_TRUE(report);
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 4; ++c)
            ASSERT_TRUE(report->SetCellText(c, r, QStringLiteral("表%1%2").arg(r + 1).arg(QChar(u'A' + c))));
    }
    runner.Answer<CRowColumnOpDlg>([](CRowColumnOpDlg &dialog) {
        FindControlAs<QLineEdit>(&dialog, CRowColumnOpDlg::IdStartColumn)->setText(QStringLiteral("B"));
        FindControlAs<QLineEdit>(&dialog, CRowColumnOpDlg::IdColumnCount)->setText(QStringLiteral("1"));
        dialog.OnOK();
        return dialog.result();
    });
    ASSERT_TRUE(ChooseMenuItem(Cmd::InsertRowsColumns));
    ASSERT_EQ(report->Image().nColNum, 6);
    ASSERT_EQ(report->GetCellPart(2, 0, 0), QStringLiteral("表1B"));
    ScopedPdfOutput pdf;
    EXPECT_EQ(PrintPages(pdf), 1);
    const QString text = PdfText(pdf.file());
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 4; ++c)
            EXPECT_TRUE(text.contains(QStringLiteral("表%1%2").arg(r + 1).arg(QChar(u'A' + c)))) << r << c;
    }
    SavePagePng(pdf.file(), QStringLiteral("report-inserted-column"));
    const PageGrid grid = RuledGrid(PdfPageImage(pdf.file(), 1, kDpi), kDpi);
    ASSERT_EQ(grid.down.size(), 6) << "columns A to E";
    EXPECT_NEAR(grid.down.first(), 20.0, 0.3);
    EXPECT_NEAR(grid.down.last(), 170.0, 0.5);
    ASSERT_EQ(grid.across.size(), 37) << "the sheet's 36 rows";
    EXPECT_NEAR(grid.across.last(), 277.0, 1.0);

    // Black lines of its own on the last cell ("框网皆细" on the format
    // bar) make the sheet a form to fill in by hand: its last column
    // prints on a page of its own.
    report->MoveCursor(5, 35, 0);
    auto *window = qobject_cast<CTqbbChildFrm *>(frame->mdiArea()->activeSubWindow());
    ASSERT_TRUE(window);
    QAction *thin = nullptr;
    for (QAction *action : window->FormatBar()->actions()) {
        if (action->data().toInt() == Cmd::LinesAllThin)
            thin = action;
    }
    ASSERT_TRUE(thin);
    QCoreApplication::processEvents();
    ASSERT_TRUE(thin->isEnabled());
    thin->trigger();
    ScopedPdfOutput ruled;
    EXPECT_EQ(PrintPages(ruled), 2);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}
