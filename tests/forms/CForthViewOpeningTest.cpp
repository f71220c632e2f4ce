// A module's form opened through its template in the module's own view on
// the fourth layer: its totals row on screen and paper, odd and even pages
// to a PDF file, the previews with the frames' bars hidden until they end,
// and the form opened again.
#include "FormModuleFixture.h"
#include "PrintTestSupport.h"
#include "StationReportDoc.h"

#include "forms/document/CTqDocTemplate.h"
#include "forms/view/CFormChildFrm.h"
#include "forms/view/CForthView.h"
#include "res/CommandIds.h"
#include "shell/frame/COutBox.h"
#include "shell/frame/CTqTemplateBox.h"
#include "ui/PrintPainter.h"

#include <QDate>
#include <QPainter>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QStatusBar>
#include <QToolBar>

namespace {

// Module and template are both given this number; change it here so that the two stay alike.
constexpr int kStationModule = 11;

// The monthly report's view: one totals row.
class StationTotalsView : public CForthView
{
public:
    using CForthView::CForthView;
    void BuildForm() override
    {
        // The count is set before the base class builds the form, so the layout made there already
        // has the totals row in it.
        SetFormFootRowCount(1);
        CForthView::BuildForm();
    }
};

class StationModule : public CFormDataType
{
public:
    void RegisterTemplates() override
    {
        m_nModuleNumber = kStationModule;
        m_nMenuId = 322;
        m_strTabLabel = QStringLiteral("供电所");
        // The first function makes the document and keeps it in last; the second makes its view.
        // The static_cast holds because this template creates no other kind of document than the
        // first function's.
        auto *reports = new CTqDocTemplate(
            this, 322, [this]() -> CTqDoc * { return last = new StationReportDoc; },
            [](Document *doc) -> View * { return new StationTotalsView(static_cast<CTqDoc *>(doc)); }, {},
            StationReportDoc::kKind, 0);
        reports->m_nModuleNumber = kStationModule;
        reports->AddEntry(0, QStringLiteral("供电所月报"), QString(), true, QStringLiteral("0001"), IconId::Report, 0);
        AddTemplate(reports);
    }

    // A QPointer turns null when the document is deleted, which is how a test can see that a form
    // was really closed.
    QPointer<StationReportDoc> last;
};

class ForthViewOpeningDb : public FormModuleFixture<StationModule>
{
protected:
    // Opens the report by the module's own path, from the selected list entry. If no window came
    // up, value(0) gives null and the casts pass it on, so a test gets null and can print the
    // recorded messages instead of crashing.
    StationTotalsView *OpenReport()
    {
        select({0});
        module->OpenDocument();
        auto *child = qobject_cast<CFormChildFrm *>(frame()->mdiArea()->subWindowList().value(0));
        return child ? dynamic_cast<StationTotalsView *>(child->view()) : nullptr;
    }
    CFormChildFrm *Child() { return qobject_cast<CFormChildFrm *>(frame()->mdiArea()->subWindowList().value(0)); }
    // The visibility of the template box, the information box and the
    // frame's tool bar and status bar.
    QList<bool> Bars()
    {
        return {!frame()->TemplateBox()->isHidden(), !frame()->OutBox()->isHidden(), !Child()->ToolBar()->isHidden(),
                !Child()->StatusBar()->isHidden()};
    }
    // Household counts of the report's rows 0 to end - 1, as the totals row
    // shows them.
    static QString HouseholdTotal(int end)
    {
        int sum = 0;
        for (int row = 0; row < end; ++row)
            sum += 10 + row % 7;
        return QLocale(QLocale::English).toString(sum);
    }
};

TEST_F(ForthViewOpeningDb, AReportTotalsOnScreenAndPrintsOddAndEvenPages)
{
    StationTotalsView *view = OpenReport();
    ASSERT_TRUE(view) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(view->FormFootRowCount(), 1);
    frame()->resize(1100, 760);
    frame()->show();
    QCoreApplication::processEvents();
    // Scrolling to the row after the last brings the end of the table into the picture. Events are
    // processed before and after, so that the layout and then the scrolled view are complete when
    // it is taken.
    view->ScrollToRow(StationReportDoc::kRows);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame()->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/FormForthView.png")));
    {
        RecordingDevice page;
        QPainter painter(&page);
        PrintPainter dc(&painter);
        // The totals are worked out first and then drawn. This painter is not set to printing, so
        // the sum takes in all rows of the report and not those of one page.
        view->CalcPageTotals(&dc);
        view->DrawPageTotals(&dc);
        EXPECT_TRUE(page.find(HouseholdTotal(StationReportDoc::kRows))) << "every row on screen";
        EXPECT_TRUE(page.find(u8("合   计")));
    }

    ScopedPdfOutput pdf;
    // This command just sets which pages are wanted; the print itself is started by FilePrint
    // through the frame.
    ASSERT_TRUE(view->executeCommand(Cmd::PrintOddPages));
    ASSERT_TRUE(frame()->runCommand(Cmd::FilePrint));
    ASSERT_TRUE(pdf.exists()) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    if (!HasPopplerTools())
        GTEST_SKIP() << "pdftotext is not installed";
    const int rows = view->GetRowsPerPage(true);
    // Rounds up without counting an empty page: with 40 rows to a page, 80 rows give 79 / 40 + 1 =
    // 2 pages and 81 give 3.
    const int pages = (StationReportDoc::kRows - 1) / rows + 1;
    // More than three pages make page 3 a full one, which the row and total checks below rely on.
    ASSERT_GT(pages, 3);
    // Odd pages round up and even ones, further down, round down: of 5 pages, 3 and 2.
    EXPECT_EQ(PdfPageCount(pdf.file()), (pages + 1) / 2);
    const QString month = QStringLiteral("%1年%2月").arg(QDate::currentDate().year()).arg(QDate::currentDate().month());
    // pdftotext spaces the characters of a page as it sees fit.
    const QString second = PdfText(pdf.file(), 2, 2).remove(u' ');
    SavePagePng(pdf.file(), QStringLiteral("FormOddPage3"), 2);
    EXPECT_TRUE(second.contains(u8("第3页"))) << "the second sheet is page 3";
    // Page 3 starts with row 2 * rows. Row number rows is the first of page 2 and must be missing
    // from this sheet.
    EXPECT_TRUE(second.contains(StationReportDoc::LineName(2 * rows)));
    EXPECT_FALSE(second.contains(StationReportDoc::LineName(rows)));
    EXPECT_TRUE(second.contains(u8("累计"))) << "a running total on paper";
    // The running total covers the pages before as well, including page 2, which was not printed:
    // rows 0 to 3 * rows - 1.
    EXPECT_TRUE(second.contains(HouseholdTotal(3 * rows)));
    EXPECT_TRUE(second.contains(month)) << "the date note";

    ASSERT_TRUE(view->executeCommand(Cmd::PrintEvenPages));
    ASSERT_TRUE(frame()->runCommand(Cmd::FilePrint));
    EXPECT_EQ(PdfPageCount(pdf.file()), pages / 2);
    const QString first = PdfText(pdf.file(), 1, 1).remove(u' ');
    EXPECT_TRUE(first.contains(u8("第2页")));
    EXPECT_TRUE(first.contains(StationReportDoc::LineName(rows)));
}

// A range of one page holds no even page: the operator is told, nothing
// goes to the printer.
TEST_F(ForthViewOpeningDb, EvenPagesOfAOnePageRangeAreSaidToBeNone)
{
    StationTotalsView *view = OpenReport();
    ASSERT_TRUE(view) << messages.texts().join(u'\n').toStdString();
    ScopedPdfOutput pdf;
    ScopedModalRunner firstPage;
    // Accepts the print dialog with the range 1 to 1. The answer stays in force for the second
    // print, so odd pages are tried on the same range and page 1 comes out.
    firstPage.Answer<QPrintDialog>([](QPrintDialog &dialog) {
        dialog.printer()->setPrintRange(QPrinter::PageRange);
        dialog.printer()->setFromTo(1, 1);
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(view->executeCommand(Cmd::PrintEvenPages));
    ASSERT_TRUE(frame()->runCommand(Cmd::FilePrint));
    EXPECT_FALSE(pdf.exists());
    EXPECT_EQ(messages.texts(), QStringList{u8("所选的打印范围内没有偶数页！")});
    ASSERT_TRUE(view->executeCommand(Cmd::PrintOddPages));
    ASSERT_TRUE(frame()->runCommand(Cmd::FilePrint));
    EXPECT_TRUE(pdf.exists()) << "page 1 is odd";
}

// The bars hidden while a preview shows come back as they were; an overlay
// preview shows no title, and the next plain print draws grid and caption
// again.
TEST_F(ForthViewOpeningDb, APreviewHidesTheBarsUntilItEnds)
{
    StationTotalsView *view = OpenReport();
    ASSERT_TRUE(view);
    frame()->show();
    // One bar is shown and another hidden on purpose. With this mixture, a preview that simply
    // showed every bar at its end would not match the state before.
    frame()->OutBox()->show();
    Child()->StatusBar()->hide();
    const QList<bool> before = Bars();
    ScopedPdfOutput pdf;
    ScopedModalRunner runner;
    QList<bool> during;
    bool overlayDuring = false;
    // Runs in place of the modal preview, while the bars are hidden and the overlay state is on.
    // The preview is not really shown, so the paint request is sent by hand; it makes the view
    // draw its pages into the PDF file.
    runner.Answer<QPrintPreviewDialog>([&](QPrintPreviewDialog &preview) {
        during = Bars();
        overlayDuring = view->IsOverlay();
        emit preview.paintRequested(preview.printer());
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(view->executeCommand(Cmd::OverlayPreview));
    EXPECT_EQ(during, (QList<bool>{false, false, false, false}));
    EXPECT_TRUE(overlayDuring);
    EXPECT_EQ(Bars(), before);
    EXPECT_FALSE(view->IsOverlay());
    ASSERT_TRUE(pdf.exists());
    if (!HasPopplerTools())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString overlay = PdfText(pdf.file(), 1, 1).remove(u' ');
    EXPECT_TRUE(overlay.contains(StationReportDoc::LineName(0)));
    EXPECT_FALSE(overlay.contains(u8("供电所电量电费月报表")));
    // The one character covers both 合计 and 累计, so neither kind of totals row may be on the page.
    EXPECT_FALSE(overlay.contains(u8("计")));

    // The same answer serves this second preview, whose pages replace the overlay ones in the
    // file.
    ASSERT_TRUE(view->executeCommand(Cmd::FilePrintPreview));
    EXPECT_EQ(Bars(), before);
    const QString plain = PdfText(pdf.file(), 1, 1).remove(u' ');
    EXPECT_TRUE(plain.contains(u8("供电所电量电费月报表")));
    EXPECT_TRUE(plain.contains(u8("累计")));
}

TEST_F(ForthViewOpeningDb, TheFormOpensAgainWithDataOnlyWhenItNeedsData)
{
    StationTotalsView *view = OpenReport();
    ASSERT_TRUE(view);
    // The first document is remembered here because opening the form again puts the new one into
    // module->last.
    QPointer<StationReportDoc> first = module->last;
    ASSERT_TRUE(view->executeCommand(Cmd::FileOpen));
    // The frame goes, then with its view the document.
    for (int round = 0; round < 2; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the document was closed";
    ASSERT_TRUE(module->last);
    EXPECT_EQ(windows(), 1) << "and opened again";
    EXPECT_EQ(module->last->Rows().size(), StationReportDoc::kRows);

    // The old view went with its frame, so the pointer from the start must not be used any more
    // and the view is fetched from the new window.
    view = dynamic_cast<StationTotalsView *>(Child()->view());
    ASSERT_TRUE(view);
    // FileNew closes the window and asks for the form without data. This report needs data, so no
    // window is left, and the operator gets no message about it.
    ASSERT_TRUE(view->executeCommand(Cmd::FileNew));
    for (int round = 0; round < 2; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows(), 0) << "a form that needs data does not open empty";
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

} // namespace
