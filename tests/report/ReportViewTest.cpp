// The report window's panes: paper sizes turned into pixels, headings per
// pane, scrolling by whole columns and rows shared by the panes of one
// splitter column or row, and the window drawn in a 2 x 2 split at two
// zooms; every button of its bars named by its prompt, in its tool tip and
// in the window's status bar while the pointer rests on it.
#include "ReportWindowFixture.h"
#include "SampleReport.h"
#include "TestImage.h"

#include "report/view/CTqbbFormatBar.h"
#include "report/view/ReportColors.h"
#include "report/view/ReportGeometry.h"
#include "res/CommandIds.h"
#include "ui/IconTheme.h"
#include "ui/MenuBuilder.h"

#include <QComboBox>
#include <QEnterEvent>
#include <QStatusBar>
#include <QToolBar>

namespace {

// Paper sizes are first checked against ReportGeometry alone, with an image filled by hand; the
// other tests open a report window and drive its frame, splitter, bars and panes. All panes show
// one document, so a zoom set there is read back from each pane, while the first visible column is
// common to panes above each other and the first visible row to panes side by side. Expected
// pixels follow from the paper size, the zoom and the factor 0.379147, cut to whole pixels for
// each column or row before they are summed.
TEST(ReportGeometryTest, SizesArePixelsOfEachColumnSummed)
{
    CTqbbData image;
    image.nColNum = 4;
    image.nRowNum = 2;
    image.m_colWidths = {254, 254, 1, 254};
    image.m_rowHeights = {80, 53};
    // Here first is the width of a 254 column, narrow that of the column of size 1, and fourEnd
    // and rowsEnd are the whole grid's width and height. Cutting each column first matters: at 100
    // % three columns of 96 give 288, whereas the sizes summed first, 763 x 0.379147, would give
    // 289.
    const struct
    {
        int zoom;
        int first;
        int narrow;
        int fourEnd;
        int rowsEnd;
    } cases[] = {
        // trunc(254 x 100 x 0.379147 x 0.01) = 96; the narrow column takes
        // no pixel; trunc(80 x 0.379147) = 30, trunc(53 x 0.379147) = 20.
        {100, 96, 0, 288, 50},
        {25, 24, 0, 72, 12},
        {200, 192, 0, 576, 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.zoom);
        image.nScrFact = c.zoom;
        const ReportGeometry geometry = ReportGeometry::ForScreen(image);
        EXPECT_EQ(geometry.ColumnWidth(0), c.first);
        EXPECT_EQ(geometry.ColumnWidth(2), c.narrow);
        EXPECT_EQ(geometry.ColumnsBefore(2), 2 * c.first);
        EXPECT_EQ(geometry.ColumnsBefore(3), 2 * c.first) << "a column under a pixel wide moves nothing";
        EXPECT_EQ(geometry.Width(), c.fourEnd);
        EXPECT_EQ(geometry.Height(), c.rowsEnd);
    }
    // The last case left the zoom at 200; the offsets below are worked out for 100 %.
    image.nScrFact = 100;
    const ReportGeometry geometry = ReportGeometry::ForScreen(image);
    int start = -1;
    EXPECT_EQ(geometry.ColumnAtOffset(0, &start), 0);
    EXPECT_EQ(geometry.ColumnAtOffset(96, &start), 0) << "the right edge at the offset";
    EXPECT_EQ(geometry.ColumnAtOffset(97, &start), 1);
    EXPECT_EQ(start, 96);
    // An offset beyond the grid gives the last column instead of failing. That column starts at
    // 192, after two of 96 and the narrow one of no width.
    EXPECT_EQ(geometry.ColumnAtOffset(5000, &start), 3) << "the last column at most";
    EXPECT_EQ(start, 192);
}

class ReportViewTest : public ReportWindowFixture
{
};

// Pane takes the splitter row first, then the column. Just the left panes carry row headings and
// just the top ones column headings, so the lower right pane has none and the others lack a width
// or a height.
TEST_F(ReportViewTest, SplitWindowDrawsEveryPaneAtTwoZooms)
{
    Open(SampleReport(40, 12));
    frame->Splitter()->Split(2, 2);
    Settle();
    ASSERT_EQ(frame->Splitter()->Panes().size(), 4);
    for (CTqbbView *pane : frame->Splitter()->Panes())
        EXPECT_EQ(pane->GetDocument(), doc);
    // Each pane is also a view of the document, which is how one change of settings reaches all
    // four.
    EXPECT_EQ(doc->views().size(), 4);

    const struct
    {
        int zoom;
        const char *file;
        // Size of the corner heading in the upper left pane. It grows with the zoom: 30 x 20 at
        // 100 % becomes 45 x 30 at 150 %.
        QSize firstHeading;
    } zooms[] = {{100, "ReportView100.png", {30, 20}}, {150, "ReportView150.png", {45, 30}}};
    for (const auto &z : zooms) {
        SCOPED_TRACE(z.zoom);
        // The zoom is part of the report's image, so it is changed in a copy and handed to the
        // document, not set on a pane.
        CTqbbData settings = doc->Image();
        settings.nScrFact = z.zoom;
        doc->ChangeSettings(settings);
        const QImage shot = SaveShot(frame, QString::fromLatin1(z.file));
        ASSERT_FALSE(shot.isNull());
        ReportSplitter *splitter = frame->Splitter();
        EXPECT_EQ(splitter->Pane(0, 0)->GetHeadingSize(), z.firstHeading);
        EXPECT_EQ(splitter->Pane(0, 1)->GetHeadingSize(), QSize(0, z.firstHeading.height()));
        EXPECT_EQ(splitter->Pane(1, 0)->GetHeadingSize(), QSize(z.firstHeading.width(), 0));
        EXPECT_EQ(splitter->Pane(1, 1)->GetHeadingSize(), QSize(0, 0));
        // The corner heading of the first pane is the button face.
        const QImage first = splitter->Pane(0, 0)->grab().toImage();
        // The point (10, 8) lies inside the corner at both zooms, clear of the edges of the 30 x
        // 20 heading.
        EXPECT_EQ(first.pixelColor(10, 8), ToQColor(ReportColors::kButtonFace));
    }
}

TEST_F(ReportViewTest, FormatBarHiddenAndShownKeepsItsBoxes)
{
    // A Qt tool bar hides the items it has no room for, which the visibility checks below would
    // take for boxes lost by the command; hence the wide window.
    Open(SampleReport(3, 3), QSize(1600, 400));
    ASSERT_TRUE(frame->RunCommand(Cmd::FormatBar));
    EXPECT_TRUE(frame->FormatBar()->isHidden());
    EXPECT_FALSE(frame->QueryCommand(Cmd::FormatBar).checked);
    ASSERT_TRUE(frame->RunCommand(Cmd::FormatBar));
    EXPECT_FALSE(frame->FormatBar()->isHidden());
    for (QComboBox *box : {frame->FormatBar()->FontNameBox(), frame->FormatBar()->FontSizeBox(),
                           frame->FormatBar()->ZoomBox()}) {
        // Asked relative to the frame, so the answer depends on the box and the bar being shown
        // and not on whether the frame itself is on the screen.
        EXPECT_TRUE(box->isVisibleTo(frame));
        EXPECT_TRUE(box->isEnabled());
    }
    // The frame's commands reach the active pane: the status bar names the
    // current cell.
    View()->ProcessKey(Qt::Key_Down, Qt::NoModifier);
    // Column and row count from zero in the code, but the text counts rows from one: Down from the
    // first cell leads to row index 1, shown as 2 in column A.
    EXPECT_EQ(frame->StatusText(2), QStringLiteral("A栏,2行"));
}

TEST_F(ReportViewTest, EveryBarButtonShowsItsPromptAsToolTipAndInTheStatusBar)
{
    IconTheme::install();
    Open(SampleReport(3, 3), QSize(1400, 400));
    // Buttons of both bars by command. Actions without a command number are passed over, and a
    // command found on both bars keeps the button met last.
    QHash<int, QAction *> buttons;
    for (QToolBar *bar : {frame->ReportBar(), static_cast<QToolBar *>(frame->FormatBar())}) {
        for (QAction *action : bar->actions()) {
            if (const int command = MenuBuilder::commandOf(action)) {
                buttons.insert(command, action);
                EXPECT_FALSE(action->toolTip().isEmpty()) << command;
                // Qt shows an action's status tip in the status bar when it is hovered, so the two
                // texts must agree for the prompt to be the same in both places.
                EXPECT_EQ(action->statusTip(), action->toolTip()) << command;
            }
        }
    }
    const struct
    {
        int command;
        const char *prompt;
    } prompts[] = {{Cmd::LinesNoGrid, "去掉网格线"},          {Cmd::LinesNoFrame, "去掉边框线"},
                   {Cmd::LinesFrameThick, "框粗"},            {Cmd::EditParentText, "母表正文编辑状态"},
                   {Cmd::ReportCalc, "报表计算"},             {Cmd::EditRedo, "恢复撤消"},
                   {Cmd::LinesFrameThickGridThin, "框粗网细"}};
    for (const auto &p : prompts) {
        ASSERT_TRUE(buttons.contains(p.command)) << p.prompt;
        EXPECT_EQ(buttons[p.command]->toolTip(), QString::fromUtf8(p.prompt));
    }
    // Where the theme pictures a command its button shows the picture.
    if (!QIcon::fromTheme(QStringLiteral("document-print")).isNull()) {
        for (const int command : {Cmd::FilePrint, Cmd::EditCopy, Cmd::EditUndo})
            EXPECT_FALSE(buttons[command]->icon().isNull()) << command;
    }
    EXPECT_TRUE(buttons[Cmd::LinesNoGrid]->icon().isNull()) << "no picture: the button shows its text";

    // The pointer on a button: its prompt in the window's status bar, until
    // it leaves.
    QWidget *noGrid = frame->ReportBar()->widgetForAction(buttons[Cmd::LinesNoGrid]);
    // The map holds the buttons of both bars, but widgetForAction knows only those of its own bar
    // and returns null for others.
    ASSERT_NE(noGrid, nullptr);
    // The events are sent straight to the button, so the result does not hang on where the real
    // pointer is.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(noGrid, &enter);
    EXPECT_EQ(frame->StatusBar()->currentMessage(), QStringLiteral("去掉网格线"));
    // Taken between enter and leave, while the prompt still stands in the status bar.
    SaveShot(frame, QStringLiteral("ReportWindowBars.png"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(noGrid, &leave);
    EXPECT_TRUE(frame->StatusBar()->currentMessage().isEmpty());
}

// At 25 % the heading of 30 x 20 shrinks to 7 x 5, the half pixel of 7.5 being cut. Cell (2, 0)
// begins after the heading and two columns: 360 gives 34 pixels and 300 gives 28, so x is 7 + 34 +
// 28 = 69, and y is the heading's height alone.
TEST_F(ReportViewTest, HeadingsFollowTheZoom)
{
    CTqbbData image = SampleReport(3, 3);
    image.nScrFact = 25;
    Open(image);
    EXPECT_EQ(View()->GetHeadingSize(), QSize(7, 5));
    EXPECT_EQ(View()->CellToPoint(2, 0),
              QPoint(7 + ReportGeometry::Pixels(360, 25, 0.379147) + ReportGeometry::Pixels(300, 25, 0.379147), 5))
        << "first column 360, second 300 at 25 %";
}

TEST_F(ReportViewTest, ScrollingMovesByWholeColumnsAndRows)
{
    Open(SampleReport(60, 20), QSize(500, 300));
    CTqbbView *view = View();
    const int lastColumn = 19;
    const int lastRow = 59;
    const struct
    {
        const char *name;
        bool across;
        int code;
        // Pixels from the left edge of the grid, used while the thumb is dragged: 254 lies past
        // the first two columns, 136 + 113 = 249, and so selects column 2. Releasing the thumb
        // moves nothing, so 900 leaves column 2 in place.
        int position;
        int startColumn;
        int startRow;
        int column;
        int row;
    } cases[] = {
        {"line right", true, CTqbbView::SB_LINERIGHT, 0, 0, 0, 1, 0},
        {"line right at the last", true, CTqbbView::SB_LINERIGHT, 0, lastColumn, 0, lastColumn, 0},
        {"line left at the first", true, CTqbbView::SB_LINELEFT, 0, 0, 0, 0, 0},
        {"page right at the last", true, CTqbbView::SB_PAGERIGHT, 0, lastColumn, 0, lastColumn, 0},
        {"page left at the first", true, CTqbbView::SB_PAGELEFT, 0, 0, 0, 0, 0},
        // 113 pixels per column after the first's 136: the grid of 500 less
        // heading and scroll bar holds three, the fourth reaches beyond.
        {"page right", true, CTqbbView::SB_PAGERIGHT, 0, 0, 0, 3, 0},
        {"thumb on a column", true, CTqbbView::SB_THUMBTRACK, 136 + 113 + 5, 0, 0, 2, 0},
        {"thumb released", true, CTqbbView::SB_THUMBPOSITION, 900, 2, 0, 2, 0},
        {"line down", false, CTqbbView::SB_LINEDOWN, 0, 0, 0, 0, 1},
        {"bottom", false, CTqbbView::SB_BOTTOM, 0, 0, 0, 0, lastRow},
        {"top", false, CTqbbView::SB_TOP, 0, 0, 30, 0, 0},
        {"page up at the first", false, CTqbbView::SB_PAGEUP, 0, 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets its own starting position, so none depends on where the one before it
        // stopped.
        view->SetFirstVisible(c.startColumn, c.startRow);
        if (c.across)
            view->OnHScroll(c.code, c.position);
        else
            view->OnVScroll(c.code, c.position);
        // Both directions are checked in every case: scrolling across must leave the first row
        // alone, and scrolling down the first column.
        EXPECT_EQ(view->FirstVisibleColumn(), c.column);
        EXPECT_EQ(view->FirstVisibleRow(), c.row);
    }
}

TEST_F(ReportViewTest, PanesOfOneSplitterColumnScrollAcrossTogether)
{
    Open(SampleReport(60, 20));
    ReportSplitter *splitter = frame->Splitter();
    splitter->Split(2, 2);
    Settle();
    // Scrolled from the upper left pane, the column is passed on to the pane below but not to the
    // one beside it; for rows, started in the lower right pane further down, it is the reverse.
    splitter->Pane(0, 0)->ScrollPanesToColumn(CTqbbView::SB_LINERIGHT, 0);
    EXPECT_EQ(splitter->Pane(1, 0)->FirstVisibleColumn(), 1) << "the pane below follows";
    EXPECT_EQ(splitter->Pane(0, 1)->FirstVisibleColumn(), 0);
    splitter->Pane(1, 1)->ScrollPanesToRow(CTqbbView::SB_LINEDOWN, 0);
    EXPECT_EQ(splitter->Pane(1, 0)->FirstVisibleRow(), 1) << "the pane beside follows";
    EXPECT_EQ(splitter->Pane(0, 1)->FirstVisibleRow(), 0);
    splitter->Split(1, 1);
    EXPECT_EQ(splitter->Panes().size(), 1);
    // Checked right after the split is undone, with no events processed in between: the removed
    // panes must have left the document's views by the time Split returns.
    EXPECT_EQ(doc->views().size(), 1);
}

TEST_F(ReportViewTest, ReportWithoutGridIgnoresScrolling)
{
    // A default image has no columns or rows, so there is no last column to stop at and no cell to
    // move to. Scroll codes that elsewhere move by a line or a page must leave both positions at
    // 0, and the key is reported as not handled.
    Open(CTqbbData());
    View()->OnVScroll(CTqbbView::SB_LINEDOWN, 0);
    View()->OnHScroll(CTqbbView::SB_PAGERIGHT, 0);
    EXPECT_EQ(View()->FirstVisibleRow(), 0);
    EXPECT_EQ(View()->FirstVisibleColumn(), 0);
    EXPECT_FALSE(View()->ProcessKey(Qt::Key_Down, Qt::NoModifier));
}

} // namespace
