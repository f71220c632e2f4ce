// Printing a form view: pages and the first body row of each, the paper
// and orientation given to the printer, the columns across the paper, the
// messages that stop a print job, and the page setup command storing the
// settings of the form.
#include "PrintTestSupport.h"
#include "FormDocFixture.h"
#include "FormGridFixture.h"
#include "res/CommandIds.h"
#include "ui/PrintPainter.h"

#include <QPageLayout>
#include <QPainter>

namespace {

const QString kPrintBody = QStringLiteral("TEXT");

// A bare view whose rows per page on paper the test chooses.
class PagedView : public CTqFormView
{
public:
    PagedView() : CTqFormView(nullptr) {}
    // Replaces the count for paper alone. On screen, and while pageRows is 0, the real calculation
    // is used, so the view can be laid out before the test sets a value.
    int GetRowsPerPage(bool bPrinting) const override
    {
        return bPrinting && pageRows > 0 ? pageRows : CTqFormView::GetRowsPerPage(bPrinting);
    }
    int pageRows = 0;
};

TEST(CTqFormViewPrint, PagesHoldTheRowsThatFitAndStartWhereTheLastEnded)
{
    PagedView view;
    view.resize(800, 600);
    view.onInitialUpdate();
    view.pageRows = 100;
    // The page count is the number of rows divided by 100 and rounded up. The pairs sit on both
    // sides of the borders: 100 rows still fill one page, 101 need a second.
    for (const auto &[rows, pages] : {std::pair{1, 1}, {100, 1}, {101, 2}, {200, 2}, {201, 3}}) {
        view.SetRowCount(rows);
        EXPECT_EQ(view.GetPageCount(true), pages) << rows << " rows";
    }
    view.pageRows = 40;
    QImage image(100, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    PrintPainter dc(&painter);
    dc.SetPrinting(true);
    CPrintInfo info;
    // Pages count from 1, so with 40 rows a page the third starts at row (3 - 1) x 40 = 80.
    // OnPrepareDC takes the page from the print info, so it has to run before the first row is
    // asked for.
    info.m_nCurPage = 3;
    view.OnPrepareDC(&dc, &info);
    EXPECT_EQ(view.GetFirstVisibleRow(&dc), 80);
}

class CTqFormViewPaper : public FormGridFixture
{
protected:
    // Prepares a print job as a direct print would, answering its
    // messages.
    bool Prepare()
    {
        CPrintInfo info;
        info.m_bDirect = true;
        return view->OnPreparePrinting(&info);
    }

    // Catches the output of a print job, so that a test can tell from the file whether anything
    // was printed.
    ScopedPdfOutput pdf;
    MessageRecorder messages;
};

TEST_F(CTqFormViewPaper, ALandscapePageGoesToThePrinterAsItsPaperLiesAndTurns)
{
    Open(10, false);
    CFormPageSet &set = view->PageSet();
    // The paper is given in tenths of a millimetre, 297 by 210 mm. It is wider than long, which
    // makes the page a landscape one.
    set.PageWidth = 2970;
    set.PageLength = 2100;
    // A count of 0 copies must not stop the job: Prepare still succeeds and no message appears.
    set.PageCopies = 0;
    ASSERT_TRUE(Prepare());
    const QPageLayout layout = CAppPrinter::Instance().Printer()->pageLayout();
    // Qt keeps the sheet and its orientation apart, so the size is that of the upright sheet, 210
    // by 297, and the turn shows in the orientation alone.
    const QSizeF paper = layout.pageSize().size(QPageSize::Millimeter);
    EXPECT_NEAR(paper.width(), 210, 0.5);
    EXPECT_NEAR(paper.height(), 297, 0.5);
    EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_NEAR(view->PaperScaleX(), 1200 * 0.003937824, 1e-9);

    const int n = view->ColumnCount();
    // Paper width and right margin are scaled and cut to whole units separately: 2970 x 4.7253888
    // gives 14034 and 200 x 4.7253888 gives 945, so the last column ends at 13089.
    EXPECT_EQ(view->GetColumnLeft(n, true, kPrintBody, 0, false), int(2970 * view->PaperScaleX()) - int(200 * view->PaperScaleX()))
        << "the last column ends at the right margin";
    const int d = view->GetCharWidth(kPrintBody, true);
    // The last column is left out, as it ends at the margin and need not be a whole number of
    // characters wide.
    for (int col = 0; col < n - 1; ++col) {
        const int width = view->GetColumnLeft(col + 1, true, kPrintBody, 0, false)
                          - view->GetColumnLeft(col, true, kPrintBody, 0, false);
        EXPECT_EQ(width % d, 0) << "column " << col << " in whole characters but for a carried one";
    }
}

TEST_F(CTqFormViewPaper, APageThatHoldsNoRowStopsTheJobWithItsMessage)
{
    const struct
    {
        const char *what;
        int width, length, spacing;
        const char *message;
    } cases[] = {
        {"no paper", 0, 2970, 25, "纸张尺寸必须大于0！"},
        {"a negative length", 2100, -10, 25, "纸张尺寸必须大于0！"},
        {"spacing too large", 2100, 2970, 3000, "行距太大，或纸张太小！"},
        {"a spacing that leaves no row height", 2100, 2970, -400, "行距太大，或纸张太小！"},
    };
    for (const auto &c : cases) {
        Open(10, false);
        // The recorder lives through the whole test, so the messages of the case before must go
        // before exactly one is expected.
        messages.clear();
        view->PageSet().PageWidth = c.width;
        view->PageSet().PageLength = c.length;
        view->PageSet().PageRow = c.spacing;
        EXPECT_FALSE(Prepare()) << c.what;
        EXPECT_EQ(messages.texts(), QStringList{u8(c.message)}) << c.what;
        // The print command itself must stop as well and leave no file. It runs after the texts
        // are compared, so a message it shows does not add to the expected one.
        view->OnFilePrint(Cmd::FilePrintDirect);
        EXPECT_FALSE(pdf.exists()) << c.what;
        TearDown();
    }
}

TEST_F(CTqFormViewPaper, APrintedPageCarriesTheFormAndLeavesTheSelection)
{
    Open(30, false);
    // Selects a block of four rows before printing, to show that the page still holds the rows
    // outside it, from the first to the last, and that the block is there afterwards.
    Select(2, 0, 5, 3);
    view->OnFilePrint(Cmd::FilePrintDirect);
    ASSERT_TRUE(pdf.exists());
    EXPECT_EQ(messages.count(), 0);
    // The text can be read back only with pdftotext; the checks that a file exists and that no
    // message appeared have already run without it.
    if (!HasPopplerTools())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString text = PdfText(pdf.file());
    for (const char *word : {"测试报表", "项目", "名称", "数量", "名称0", "名称29", "单位：元"})
        EXPECT_TRUE(text.contains(u8(word))) << word;
    // The spaces are taken out first, because the extracted text may have them between the words
    // and the number.
    EXPECT_TRUE(QString(text).remove(u' ').contains(u8("第1页")));
    EXPECT_TRUE(view->HasBlock()) << "printing leaves the selection";
}

// Where the rows "名称0" and "名称1" are drawn and in what font.
struct DrawnRows
{
    // The distance between the baselines of the two rows, that is the row height with its spacing.
    int pitch = 0;
    int pixels = 0;
    QPoint at;

    bool operator==(const DrawnRows &) const = default;
    // GoogleTest finds this function by the argument's type and uses it to show the values when a
    // comparison fails.
    friend void PrintTo(const DrawnRows &rows, std::ostream *out)
    {
        *out << "pitch " << rows.pitch << ", " << rows.pixels << " pixels, row 1 at (" << rows.at.x() << ", "
             << rows.at.y() << ")";
    }
};

// A page set in fonts too small to read on screen (the statistics print
// their many columns in 7) shows them at the height of the built-in page
// fonts, its rows, caret and clicks following, and prints in its own.
TEST_F(CTqFormViewPaper, FontsTooSmallToReadShowLegiblyAndPrintAsSet)
{
    const auto draw = [this](bool printing) {
        // Paper is drawn at 1200 dots per inch and the screen at 96, so sizes are compared within
        // one device and not between the two.
        RecordingDevice page(printing ? 1200 : 96, printing ? QSize(14000, 9900) : QSize(800, 480));
        QPainter painter(&page);
        PrintPainter dc(&painter);
        dc.SetPrinting(printing);
        view->OnDraw(&dc);
        painter.end();
        const RecordingDevice::Text *first = page.find(u8("名称0"));
        const RecordingDevice::Text *second = page.find(u8("名称1"));
        EXPECT_TRUE(first && second);
        // A row that was not drawn gives zeros instead of a null pointer being read; the
        // expectation above has already recorded the failure.
        if (!first || !second)
            return DrawnRows{};
        return DrawnRows{int(second->baseline.y() - first->baseline.y()), first->font.pixelSize(),
                         second->baseline.toPoint()};
    };
    struct Measured
    {
        DrawnRows screen, paper;
        int caret = 0;
    };
    // Opens a form with head and body fonts of the given height, then measures it on screen and on
    // paper. Every call uses a new form, so the three heights do not affect one another.
    const auto measure = [&](int height) {
        Open(30, true);
        for (const int font : {CFormPageSet::HeadFont, CFormPageSet::BodyFont})
            view->PageSet().m_fonts[font].lfHeight = -height;
        // The fonts were changed behind the view's back, so it has to work out its layout again
        // before it draws or takes a click.
        view->UpdateScrollSizes(true);
        Measured m;
        m.screen = draw(false);
        // Text stands on its baseline, so two pixels to the right and three up is a point inside
        // the name in row 1.
        Click(m.screen.at - QPoint(-2, 3));
        EXPECT_EQ(Current().row, 1) << height << ": a click on a row's text finds its row";
        // The height of the input method's cursor rectangle stands for that of the caret. The call
        // goes through QWidget, where the function is public, and still reaches the view's
        // override if there is one.
        m.caret = static_cast<QWidget *>(view.get())->inputMethodQuery(Qt::ImCursorRectangle).toRect().height();
        EXPECT_TRUE(Prepare()) << height;
        m.paper = draw(true);
        TearDown();
        return m;
    };
    const Measured small = measure(7);
    const Measured builtIn = measure(14);
    const Measured large = measure(20);

    EXPECT_EQ(small.screen, builtIn.screen) << "drawn at the built-in height";
    EXPECT_EQ(small.caret, builtIn.caret);
    EXPECT_GE(small.screen.pixels, 12) << "a Chinese character 12 pixels high";
    EXPECT_GT(large.screen.pitch, builtIn.screen.pitch) << "a larger font stays as set";
    EXPECT_GT(large.caret, builtIn.caret);

    EXPECT_LT(small.paper.pitch, builtIn.paper.pitch) << "the paper keeps the page's font";
    // The comparison is in whole numbers: if the built-in font came out 100 pixels high, the small
    // one could be 66 at most, since 66 x 3 / 2 = 99.
    EXPECT_LT(small.paper.pixels * 3 / 2, builtIn.paper.pixels);
    EXPECT_LT(builtIn.paper.pitch, large.paper.pitch);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// The form's page settings stored by the page setup command, on the
// engine under test.
class FormPageSetupDb : public FormDocFixture
{
};

// Stands in for the user at the page setup dialog. The edit is applied before the answer is given,
// so a cancelled run still hands back changed settings, as when someone types and then cancels.
class AnsweredView : public CForthView
{
public:
    using CForthView::CForthView;
    bool RunPageSetupDialog(CFormPageSet &pageSet) override
    {
        ++runs;
        // An empty function means that the user changes nothing.
        if (edit)
            edit(pageSet);
        return accept;
    }
    bool accept = true;
    std::function<void(CFormPageSet &)> edit;
    int runs = 0;
};

TEST_F(FormPageSetupDb, OkStoresTheSettingsChangedOrNotAndCancelStoresNothing)
{
    auto *doc = new LineListDoc;
    open(*doc);
    doc->AppendBlankRow();
    auto view = std::make_unique<AnsweredView>(doc);
    view->resize(800, 500);
    view->onInitialUpdate();
    // Picks out the settings of this form, under the same number and mode that Load is given
    // further down.
    const QString key = QStringLiteral("nFlag=240 And sFieldMode='0'");
    view->accept = false;
    view->edit = [](CFormPageSet &set) { set.PageRow = 40; };
    view->OnPageSetup();
    EXPECT_EQ(count(QStringLiteral("TQPAGESET"), key), 0) << "cancelled";
    // The edit wrote 40 into the settings given to the dialog, yet the view still has 25, so a
    // change reaches the view only once the dialog is accepted.
    EXPECT_EQ(view->PageSet().PageRow, 25);

    view->accept = true;
    // Without this the edit of the cancelled run would be applied again, and the case would no
    // longer be one without changes.
    view->edit = {};
    view->OnPageSetup();
    EXPECT_EQ(count(QStringLiteral("TQPAGESET"), key), 1) << "confirmed without changes";

    view->edit = [](CFormPageSet &set) {
        set.PageRow = 40;
        set.m_widths[0] = 30;
    };
    view->OnPageSetup();
    EXPECT_EQ(view->PageSet().PageRow, 40);
    EXPECT_EQ(view->ColumnWidths().value(0), 30) << "the widths come back into the view";
    // Reads the settings back into a fresh object, so the values checked come from the database
    // and not from the view.
    CFormPageSet stored;
    stored.Load(db(), 240, QStringLiteral("0"));
    EXPECT_EQ(stored.PageRow, 40);
    EXPECT_EQ(stored.m_widths.value(0), 30u);
    // One dialog for each of the three calls: cancelled, confirmed unchanged and confirmed with
    // changes.
    EXPECT_EQ(view->runs, 3);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

} // namespace
