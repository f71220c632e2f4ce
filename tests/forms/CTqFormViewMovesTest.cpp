// Moving through a form grid with keys and mouse: the current cell, the
// anchor of the selection, the caret within a cell and the scroll
// position after each input; and dragging column and row borders.
#include "FormGridFixture.h"

namespace {

using Mods = Qt::KeyboardModifiers;
using KeyPress = std::pair<int, Qt::KeyboardModifier>;

const QString kText = QStringLiteral("TEXT");
const QString kHead = QStringLiteral("HEAD");
const QString kFoot = QStringLiteral("FOOT");

// Adds nothing to the fixture but a suite name of its own; opening a form, sending keys and mouse
// events and reading the current cell are inherited.
class CTqFormViewMoves : public FormGridFixture
{
};

TEST_F(CTqFormViewMoves, KeysMoveTheCurrentCellAndTheSelection)
{
    // 40 rows, 4 columns, 17 rows on screen; head row 0 has two cells,
    // head row 1 none; the foot row one.
    struct Case
    {
        const char *what;
        bool writable;
        Cell start;
        int caret;
        QList<KeyPress> keys;
        Cell current;
        // Compared in every case. Without a selected block it equals the current cell; with Shift
        // it stays where the selection began.
        Cell anchor;
        // For this field and the two below, -1 means that the case does not check the value. It
        // cannot clash with a real expectation, since carets and scroll rows count from 0.
        int expectCaret = -1;
        int expectAnchorCaret = -1;
        int scroll = -1;
    };
    const Qt::KeyboardModifier none = Qt::NoModifier;
    const Qt::KeyboardModifier shift = Qt::ShiftModifier;
    const Qt::KeyboardModifier ctrl = Qt::ControlModifier;
    // The row numbers follow from 17 rows on screen. Rows 0 to 16 show at first, so Down from 16
    // scrolls by 1; Page Down goes from 2 to 2 + 17 = 19; Ctrl+End scrolls to 40 - 17 = 23. The
    // text in column 0 of row 5 has three characters, so End puts the caret at 3, and Right from
    // there enters the next cell at caret 0. Up from body column 2 lands on head column 1, since
    // that head row has just two cells.
    const Case cases[] = {
        {"Right moves on", false, {5, 0, kText}, 0, {{Qt::Key_Right, none}}, {5, 1, kText}, {5, 1, kText}},
        {"Tab at the last cell stays", false, {5, 3, kText}, 0, {{Qt::Key_Tab, none}}, {5, 3, kText}, {5, 3, kText}},
        {"Enter at the last cell goes to the next row's first", false, {5, 3, kText}, 0, {{Qt::Key_Return, none}},
         {6, 0, kText}, {6, 0, kText}},
        {"Shift+Tab goes back, Shift extending the block", false, {5, 2, kText}, 0, {{Qt::Key_Tab, shift}},
         {5, 1, kText}, {5, 2, kText}},
        {"Left at the first column stays", false, {5, 0, kText}, 0, {{Qt::Key_Left, none}}, {5, 0, kText},
         {5, 0, kText}},
        {"Up from the first row: the last head row with cells", false, {0, 2, kText}, 0, {{Qt::Key_Up, none}},
         {0, 1, kHead}, {0, 1, kHead}},
        {"Up at the first head row stays", false, {0, 1, kHead}, 0, {{Qt::Key_Up, none}}, {0, 1, kHead},
         {0, 1, kHead}},
        {"Down from the head skips its empty row into the body", false, {0, 0, kHead}, 0, {{Qt::Key_Down, none}},
         {0, 0, kText}, {0, 0, kText}},
        {"Down from the last row of a read-only form: the foot", false, {39, 2, kText}, 0, {{Qt::Key_Down, none}},
         {0, 0, kFoot}, {0, 0, kFoot}},
        {"Up from the foot: the last row shown", false, {0, 0, kFoot}, 0, {{Qt::Key_Up, none}}, {16, 0, kText},
         {16, 0, kText}},
        {"Down past the page scrolls a row", false, {16, 1, kText}, 0, {{Qt::Key_Down, none}}, {17, 1, kText},
         {17, 1, kText}, -1, -1, 1},
        {"Ctrl+End: the last row and column, scrolled there", false, {0, 0, kText}, 0, {{Qt::Key_End, ctrl}},
         {39, 3, kText}, {39, 3, kText}, -1, -1, 23},
        {"Ctrl+Home: back to the start", false, {39, 3, kText}, 0, {{Qt::Key_End, ctrl}, {Qt::Key_Home, ctrl}},
         {0, 0, kText}, {0, 0, kText}, -1, -1, 0},
        {"End: the row's last cell", false, {5, 0, kText}, 0, {{Qt::Key_End, none}}, {5, 3, kText}, {5, 3, kText}},
        {"Page Down: a page further", false, {2, 1, kText}, 0, {{Qt::Key_PageDown, none}}, {19, 1, kText},
         {19, 1, kText}, -1, -1, 17},
        {"Shift extends a block from the anchor", false, {5, 0, kText}, 0,
         {{Qt::Key_Right, shift}, {Qt::Key_Down, shift}}, {6, 1, kText}, {5, 0, kText}},
        {"A key without Shift collapses the block", false, {5, 0, kText}, 0,
         {{Qt::Key_Right, shift}, {Qt::Key_Right, none}}, {5, 2, kText}, {5, 2, kText}},
        {"In edit mode Right moves the caret first", true, {5, 0, kText}, 0, {{Qt::Key_Right, none}},
         {5, 0, kText}, {5, 0, kText}, 1, 1},
        {"In edit mode End puts the caret after the text", true, {5, 0, kText}, 0, {{Qt::Key_End, none}},
         {5, 0, kText}, {5, 0, kText}, 3},
        {"At the end of the text Right moves on", true, {5, 0, kText}, 3, {{Qt::Key_Right, none}}, {5, 1, kText},
         {5, 1, kText}, 0},
        {"Shift selects characters", true, {5, 0, kText}, 0, {{Qt::Key_Right, shift}, {Qt::Key_Right, shift}},
         {5, 0, kText}, {5, 0, kText}, 2, 0},
        {"Left steps back over a character", true, {5, 0, kText}, 2, {{Qt::Key_Left, none}}, {5, 0, kText},
         {5, 0, kText}, 1},
    };
    for (const Case &c : cases) {
        // Every case gets a fresh form, so no selection, caret or scroll position carries over
        // from the case before.
        Open(40, c.writable);
        // The expected rows and scroll positions in the table hold for exactly this page size, so
        // another one stops the test here rather than failing case after case.
        ASSERT_EQ(view->GetRowsPerPage(false), 17);
        // Brings a start row below the first page to the bottom of the screen: row 39 scrolls to
        // 39 - 16 = 23. Row 16 is left at scroll position 0, which the case of Down past the page
        // relies on.
        if (c.start.area == kText && c.start.row >= 17)
            view->ScrollToRow(c.start.row - 16);
        // SetCurrentCell returns 1 when it takes the cell and 0 when it refuses it, so a wrong
        // start stops the test before a key is sent.
        ASSERT_EQ(view->SetCurrentCell(c.start.row, c.start.col, c.caret, c.start.area, 0, 0, true), 1) << c.what;
        for (const KeyPress &key : c.keys)
            Key(key.first, key.second);
        EXPECT_EQ(Current(), c.current) << c.what;
        EXPECT_EQ(view->Anchor(), c.anchor) << c.what;
        if (c.expectCaret >= 0) {
            EXPECT_EQ(view->Caret(), c.expectCaret) << c.what;
        }
        if (c.expectAnchorCaret >= 0) {
            EXPECT_EQ(view->AnchorCaret(), c.expectAnchorCaret) << c.what;
        }
        if (c.scroll >= 0) {
            EXPECT_EQ(view->ScrollRow(), c.scroll) << c.what;
        }
        // Closes the form so that the next case can open its own. GoogleTest runs TearDown again
        // after the test, so the fixture's must bear being called twice in a row.
        TearDown();
    }
}

TEST_F(CTqFormViewMoves, ClicksChooseCellsRowsColumnsAndTheWholeBody)
{
    Open(40, false);
    // The x of the table's left border. A point two pixels further left belongs to a row but to no
    // column, which is how a click chooses a whole row or the whole body.
    const int left = view->GetColumnLineX(0, false, kText, 0);
    // Cell rectangles are in scrolled coordinates, so the scroll position is taken off to get a y
    // on the client.
    const auto middleY = [this](int row, const QString &area) {
        const QRect rect = view->GetCellRect(row, 0, area, nullptr);
        return rect.center().y() - view->ScrollRow();
    };
    // The current cell ends at the near end of what is chosen and the anchor at the far end: a
    // click beside row 6 gives the current cell (6, 0) and the anchor (6, 3), a click on column
    // head 2 gives (0, 2) and (39, 2).
    const struct
    {
        const char *what;
        Cell before;
        QPoint at;
        Mods modifiers;
        Cell current;
        Cell anchor;
    } cases[] = {
        {"a body cell", {0, 0, kText}, CellPoint(4, 2), {}, {4, 2, kText}, {4, 2, kText}},
        {"a note cell of the head", {0, 0, kText}, CellPoint(0, 1, kHead), {}, {0, 1, kHead}, {0, 1, kHead}},
        {"left of a body row: the row", {0, 0, kText}, QPoint(left - 2, middleY(6, kText)), {}, {6, 0, kText},
         {6, 3, kText}},
        {"Shift+click extends from the anchor", {3, 1, kText}, CellPoint(6, 2), Qt::ShiftModifier, {6, 2, kText},
         {3, 1, kText}},
        {"a column head: the column", {0, 0, kText}, CellPoint(1, 2, QStringLiteral("FORMHEAD")), {},
         {0, 2, kText}, {39, 2, kText}},
        {"left of the column heads: the whole body", {5, 1, kText},
         QPoint(left - 2, middleY(0, QStringLiteral("FORMHEAD"))), {}, {0, 0, kText}, {39, 3, kText}},
    };
    for (const auto &c : cases) {
        // The cases share one form, so each starts by setting the current cell again; the
        // Shift+click needs its anchor at (3, 1).
        Go(c.before.row, c.before.col, c.before.area);
        Click(c.at, c.modifiers);
        EXPECT_EQ(Current(), c.current) << c.what;
        EXPECT_EQ(view->Anchor(), c.anchor) << c.what;
        EXPECT_EQ(view->MouseStateNow(), CTqFormView::MouseIdle) << c.what;
    }

    Go(0, 0);
    // The press sets the anchor, the moves carry the current cell along, and the release at the
    // last point leaves the block as it is.
    Mouse(QEvent::MouseButtonPress, CellPoint(2, 0));
    Mouse(QEvent::MouseMove, CellPoint(3, 1));
    Mouse(QEvent::MouseMove, CellPoint(4, 2));
    Mouse(QEvent::MouseButtonRelease, CellPoint(4, 2));
    EXPECT_EQ(Current(), (Cell{4, 2, kText})) << "a drag selects a block";
    EXPECT_EQ(view->Anchor(), (Cell{2, 0, kText}));
    // In the block x counts columns and y counts rows, both ends included: columns 0 to 2 and rows
    // 2 to 4.
    EXPECT_EQ(view->SelectionBlock(), QRect(QPoint(0, 2), QPoint(2, 4)));
    Go(7, 1);
    // As with a click left of the column heads, the current cell goes to the first cell and the
    // anchor to the last, so the earlier position (7, 1) is lost.
    ASSERT_TRUE(view->executeCommand(57642));
    EXPECT_EQ(Current(), (Cell{0, 0, kText})) << "select all";
    EXPECT_EQ(view->Anchor(), (Cell{39, 3, kText}));
    EXPECT_EQ(view->SetCurrentCell(0, 0, 0, QStringLiteral("FORMHEAD"), 0, 0, true), 0) << "not a cell to stand on";
    EXPECT_EQ(view->SetCurrentCell(40, 0, 0, kText, 0, 0, true), 0) << "past the last row";
}

TEST_F(CTqFormViewMoves, AClickPutsTheCaretBeforeTheCharacterUnderIt)
{
    Open(10, true);
    const int x0 = view->GetColumnLeft(0, false, kText, 2, true);
    const int y = CellPoint(2, 0).y();
    const int two = view->GetTextWidth(u8("名称"), kText, false);
    // One pixel past the first two characters is still inside the third, so the caret goes before
    // it, at 2.
    Click(QPoint(x0 + two + 1, y));
    EXPECT_EQ(Current(), (Cell{2, 0, kText}));
    EXPECT_EQ(view->Caret(), 2);
    // The point must lie beyond the text but still in column 0. Where 300 pixels would pass the
    // test point of column 1, 40 are used instead.
    Click(QPoint(x0 + 300 > CellPoint(2, 1).x() ? x0 + 40 : x0 + 300, y));
    EXPECT_EQ(view->Caret(), 3) << "past the text: at its end";
}

TEST_F(CTqFormViewMoves, BordersDragColumnWidthsAndTheRowSpacing)
{
    Open(40, false);
    // A y inside row 5, away from the lines between rows, so that the hit test finds a column
    // border there and not a row border.
    const int rowTop = CellPoint(5, 1).y();
    const int border = view->GetColumnLineX(2, false, kText, 0);
    ASSERT_EQ(view->HitTest(QPoint(border, rowTop)).area, QStringLiteral("TEXTH"));
    Mouse(QEvent::MouseButtonPress, QPoint(border, rowTop));
    EXPECT_EQ(view->MouseStateNow(), CTqFormView::MouseDragging);
    // This x lies far to the left of the border, and the width stops at 0 instead of turning
    // negative.
    Mouse(QEvent::MouseMove, QPoint(5, rowTop));
    Mouse(QEvent::MouseButtonRelease, QPoint(5, rowTop));
    EXPECT_EQ(view->ColumnWidths()[1], 0) << "dragged far left: no characters";

    const int d = view->GetCharWidth(kText, false);
    const int start = view->GetColumnLineX(1, false, kText, 0);
    // No move comes between press and release: the release applies the distance by itself. Three
    // characters to the right turn a width of 10 into 13.
    Mouse(QEvent::MouseButtonPress, QPoint(start, rowTop));
    Mouse(QEvent::MouseButtonRelease, QPoint(start + 3 * d, rowTop));
    EXPECT_EQ(view->ColumnWidths()[0], 13) << "three characters wider";
    // The border is measured again, because the drag before has moved it.
    Mouse(QEvent::MouseButtonPress, QPoint(view->GetColumnLineX(1, false, kText, 0), rowTop));
    Mouse(QEvent::MouseButtonRelease, QPoint(view->GetColumnLineX(1, false, kText, 0), rowTop));
    EXPECT_EQ(view->ColumnWidths()[0], 13) << "ending where it started changes nothing";

    // Taken off the scroll position like the other y values, since mouse events and HitTest work
    // on the client.
    const int line = view->GetRowLineY(6, nullptr, kText) - view->ScrollRow();
    const QPoint onLine(CellPoint(5, 1).x(), line);
    ASSERT_EQ(view->HitTest(onLine).area, QStringLiteral("TEXTV"));
    Mouse(QEvent::MouseButtonPress, onLine);
    Mouse(QEvent::MouseButtonRelease, onLine + QPoint(0, 5));
    // A spacing of 25 is 5 pixels on screen, that is 0.2 pixels a unit; 10 pixels therefore store
    // as 10 / 0.2 = 50.
    EXPECT_EQ(view->PageSet().PageRow, 50) << "spacing 5 + 5 pixels";
    const QPoint moved(onLine.x(), view->GetRowLineY(6, nullptr, kText) - view->ScrollRow());
    ASSERT_EQ(view->HitTest(moved).area, QStringLiteral("TEXTV"));
    Mouse(QEvent::MouseButtonPress, moved);
    // Dragging 40 pixels up from a spacing of 10 would leave less than nothing. The setting stops
    // at 15, which is 15 x 0.2 = 3 pixels, so the rows stay apart and the line can still be
    // dragged.
    Mouse(QEvent::MouseButtonRelease, moved - QPoint(0, 40));
    EXPECT_EQ(view->PageSet().PageRow, 15) << "spacing of 2 pixels or less";
}

TEST_F(CTqFormViewMoves, AFormWithoutColumnsOrWithFewerRowsReadsNoCellOutOfRange)
{
    // The form has neither rows nor columns. The view still counts one of each, so the keys, the
    // typing and the painting below meet a cell with no data behind it.
    Open(0, true, {});
    EXPECT_EQ(view->ColumnCount(), 1) << "an empty grid of one column";
    EXPECT_EQ(view->RowCount(), 1);
    Key(Qt::Key_Down);
    Key(Qt::Key_End, Qt::ControlModifier);
    Type("1");
    // Grabbing paints the whole view, which makes it read the cells it shows.
    EXPECT_FALSE(view->grab().isNull());
    TearDown();

    Open(40, true);
    view->ScrollToRow(20);
    Go(30, 2);
    // The argument is a change and not a new count: 40 - 36 = 4 rows stay. The current row 30
    // falls back to the last one, 3, and the scroll position from 20 to 0, because four rows fit
    // on one page.
    doc->ResizeRows(-36);
    EXPECT_EQ(view->RowCount(), 4);
    EXPECT_EQ(Current(), (Cell{3, 2, kText})) << "the current cell within the rows left";
    EXPECT_EQ(view->ScrollRow(), 0);
    EXPECT_FALSE(view->grab().isNull());
    doc->undoStack()->undo();
    EXPECT_EQ(view->RowCount(), 40);
    view->onUpdate(nullptr, CTqDoc::HintFormChanged);
    // Undo brings the rows back but not the earlier position: the current cell stays at row 3 and
    // does not return to row 30.
    EXPECT_EQ(Current(), (Cell{3, 2, kText})) << "laid out again, the current cell kept";
}

} // namespace
