// The mouse in the report view: what lies under the pointer, selection by
// a press on the corner, headings and cells (Shift and Ctrl too), by a
// drag and by the auto-scroll that goes on while the pointer is outside
// the grid; a border dragged to a new size, shown as a line over the grid
// while it moves and recorded as one undo step.
#include "ReportWindowFixture.h"
#include "SampleReport.h"

#include "report/view/ReportSelection.h"
#include "res/CommandIds.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QStatusBar>
#include <QUndoStack>

namespace {

// At 100 %: headings 30 x 20 pixels; column A 136 pixels, the others 113;
// row 1 45 pixels, the others 30.
constexpr int kGridLeft = 30;
constexpr int kGridTop = 20;
constexpr int kColumnA = 136;
constexpr int kColumn = 113;
constexpr int kRow1 = 45;
constexpr int kRow = 30;

// The centre of a cell, in client pixels, with nothing scrolled.
QPoint CellCentre(int column, int row)
{
    const int x = kGridLeft + (column == 0 ? kColumnA / 2 : kColumnA + (column - 1) * kColumn + kColumn / 2);
    const int y = kGridTop + (row == 0 ? kRow1 / 2 : kRow1 + (row - 1) * kRow + kRow / 2);
    return {x, y};
}

class ReportMouseTest : public ReportWindowFixture
{
protected:
    void Send(QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, View()->mapToGlobal(at), button, held, modifiers);
        QCoreApplication::sendEvent(View(), &event);
    }
    void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Send(QEvent::MouseButtonPress, at, modifiers);
        Send(QEvent::MouseButtonRelease, at, modifiers);
    }
    void Drag(QPoint from, QPoint to)
    {
        Send(QEvent::MouseButtonPress, from);
        Send(QEvent::MouseMove, to);
        Send(QEvent::MouseButtonRelease, to);
    }
};

TEST_F(ReportMouseTest, BordersLieWithinThreePixelsOfAnEdge)
{
    Open(SampleReport(12, 6));
    CTqbbView *view = View();
    const int edgeA = kGridLeft + kColumnA;
    const struct
    {
        QPoint at;
        int mode;
        QPoint cell;
    } cases[] = {
        {{5, 5}, CTqbbView::MouseHeading, {-1, -1}},
        {{edgeA - 4, 10}, CTqbbView::MouseHeading, {0, -1}},
        {{edgeA - 3, 10}, CTqbbView::MouseBorder, {0, -1}},
        {{edgeA + 3, 10}, CTqbbView::MouseBorder, {0, -1}},
        {{10, kGridTop + kRow1}, CTqbbView::MouseBorder, {-1, 0}},
        {{10, kGridTop + kRow1 + 10}, CTqbbView::MouseHeading, {-1, 1}},
        {CellCentre(2, 3), CTqbbView::MouseCell, {2, 3}},
        {CellCentre(0, 0), CTqbbView::MouseCurrentCell, {0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        QPoint cell;
        int grab = 0;
        int mode = view->CellAtPoint(c.at, &cell);
        if (mode == CTqbbView::MouseNone)
            mode = view->HeadingAtPoint(c.at, &cell, &grab);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(cell, c.cell);
    }
}

TEST_F(ReportMouseTest, PressesSelectCellsHeadingsAndTheWholeGrid)
{
    Open(SampleReport(12, 6));
    Click(CellCentre(3, 4));
    Click({5, 5});
    ReportCursor cursor = doc->Cursor();
    EXPECT_EQ(cursor.mode, ReportCursor::Ranges);
    EXPECT_EQ(ReportSelection::Normalized(cursor.anchor), (CTqbbData::Rect{0, 0, 5, 11}));
    EXPECT_EQ(QPoint(cursor.column, cursor.row), QPoint(0, 0));

    Click({CellCentre(2, 0).x(), 10});
    cursor = doc->Cursor();
    EXPECT_EQ(ReportSelection::Normalized(cursor.anchor), (CTqbbData::Rect{2, 0, 2, 11})) << "column C";
    Click({10, CellCentre(0, 3).y()}, Qt::ShiftModifier);
    cursor = doc->Cursor();
    EXPECT_EQ(ReportSelection::Normalized(cursor.anchor), (CTqbbData::Rect{0, 0, 5, 3})) << "shift: rows to 4";

    // A click and two Ctrl-clicks: the first two cells become regions.
    Click(CellCentre(1, 2));
    EXPECT_EQ(doc->Cursor().mode, ReportCursor::Cell);
    Click(CellCentre(3, 2), Qt::ControlModifier);
    Click(CellCentre(4, 5), Qt::ControlModifier);
    cursor = doc->Cursor();
    EXPECT_EQ(cursor.extraRegions, (QList<CTqbbData::Rect>{{1, 2, 1, 2}, {3, 2, 3, 2}}));
    EXPECT_EQ(ReportSelection::Normalized(cursor.anchor), (CTqbbData::Rect{4, 5, 4, 5}));
    EXPECT_FALSE(View()->QueryCommand(Cmd::EditCopy).enabled);

    // A plain click on the current cell puts the caret at the clicked
    // character and leaves one cell selected.
    Click(CellCentre(0, 2));
    Click({kGridLeft + kColumnA - 4, CellCentre(0, 2).y()});
    cursor = doc->Cursor();
    EXPECT_EQ(cursor.mode, ReportCursor::Cell);
    EXPECT_EQ(cursor.caret, 5) << "after the whole text";
}

TEST_F(ReportMouseTest, DraggingSelectsAndScrollsWhileOutsideTheGrid)
{
    Open(SampleReport(12, 30), QSize(600, 400));
    Drag(CellCentre(1, 2), CellCentre(3, 4));
    ReportCursor cursor = doc->Cursor();
    EXPECT_EQ(cursor.mode, ReportCursor::Ranges);
    EXPECT_EQ(ReportSelection::Normalized(cursor.anchor), (CTqbbData::Rect{1, 2, 3, 4}));

    // Out to the right: each step of the drag and each tick of the timer
    // takes one more column and scrolls.
    Send(QEvent::MouseButtonPress, CellCentre(1, 2));
    Send(QEvent::MouseMove, {View()->width() + 20, CellCentre(1, 2).y()});
    const int reached = doc->Cursor().anchor.right;
    EXPECT_GT(reached, 1);
    QElapsedTimer waited;
    waited.start();
    while (doc->Cursor().anchor.right < reached + 2 && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_GE(doc->Cursor().anchor.right, reached + 2) << "the timer kept extending";
    EXPECT_GT(View()->FirstVisibleColumn(), 0);
    Send(QEvent::MouseButtonRelease, {View()->width() + 20, CellCentre(1, 2).y()});
    const int after = doc->Cursor().anchor.right;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 250);
    EXPECT_EQ(doc->Cursor().anchor.right, after) << "the release stopped the timer";
}

TEST_F(ReportMouseTest, DraggedBordersResizeAsOneUndoStep)
{
    Open(SampleReport(12, 6));
    const CTqbbData opened = doc->Image();
    const int edgeB = kGridLeft + kColumnA + kColumn;
    // Column B 38 pixels wider: 151 pixels are 398 tenths of a millimetre.
    Send(QEvent::MouseButtonPress, {edgeB + 1, 10});
    Send(QEvent::MouseMove, {edgeB + 39, 200});
    EXPECT_EQ(View()->ResizeLine(), edgeB + 38);
    EXPECT_EQ(frame->StatusText(0), QStringLiteral("B 栏宽：39.8毫米"));
    const QImage shot = SaveShot(frame, QStringLiteral("ReportBorderDrag.png"));
    EXPECT_EQ(shot.pixelColor(View()->mapTo(frame, QPoint(edgeB + 38, 300))), QColor(Qt::black)) << "the line";
    Send(QEvent::MouseButtonRelease, {edgeB + 39, 200});
    EXPECT_EQ(View()->ResizeLine(), -1);
    EXPECT_EQ(frame->StatusText(0), QString());
    EXPECT_EQ(doc->Image().m_colWidths.at(1), 398);
    EXPECT_EQ(doc->undoStack()->count(), 1);
    View()->OnEditUndo();
    EXPECT_EQ(doc->Image().m_colWidths, opened.m_colWidths);

    // A row border dragged 10 pixels above its row's top collapses the row
    // and shortens the one above by the rest.
    const int bottomOfRow3 = kGridTop + kRow1 + 2 * kRow;
    Drag({10, bottomOfRow3}, {10, bottomOfRow3 - kRow - 10});
    EXPECT_EQ(doc->Image().m_rowHeights.mid(0, 4), (QList<qint32>{120, 52, 0, 80}));

    // A border before a hidden column drags the hidden one open again.
    CTqbbData hidden = SampleReport(12, 6);
    hidden.m_colWidths[2] = 0;
    Close();
    Open(hidden);
    Drag({edgeB + 2, 10}, {edgeB + 40, 10});
    EXPECT_EQ(doc->Image().m_colWidths.at(1), 300);
    EXPECT_EQ(doc->Image().m_colWidths.at(2), 100);
}

TEST_F(ReportMouseTest, ALineShowsInEveryPaneThatSharesTheBorder)
{
    Open(SampleReport(12, 6));
    frame->Splitter()->Split(2, 2);
    Settle();
    const int edgeB = kGridLeft + kColumnA + kColumn;
    Send(QEvent::MouseButtonPress, {edgeB, 10});
    Send(QEvent::MouseMove, {edgeB + 20, 10});
    EXPECT_EQ(frame->Splitter()->Pane(0, 0)->ResizeLine(), edgeB + 20);
    EXPECT_EQ(frame->Splitter()->Pane(1, 0)->ResizeLine(), edgeB + 20) << "the pane below shows the same columns";
    EXPECT_EQ(frame->Splitter()->Pane(0, 1)->ResizeLine(), -1);
    Send(QEvent::MouseButtonRelease, {edgeB + 20, 10});
    EXPECT_EQ(frame->Splitter()->Pane(1, 0)->ResizeLine(), -1);
    EXPECT_EQ(doc->undoStack()->count(), 1);
}

} // namespace
