// Copy, cut and paste between report views and with other programs: a
// range copied in one window and pasted into another keeps its fonts;
// text from elsewhere lands as plain cells, cut at the grid's edge; a
// text without a complete line pastes nothing; characters cut and pasted
// inside a cell are one undo step each.
#include "ReportWindowFixture.h"
#include "SampleReport.h"

#include "report/view/ReportClipboard.h"
#include "res/CommandIds.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUndoStack>

namespace {

// The escape and the letter after it are codes, not text, so this cell shows 粗细. In the next
// constant the code P20 ends at kSampleFs, which leaves 大字 to be seen.
const QString kBoldCell = kSampleEsc + QStringLiteral("G粗") + kSampleEsc + QStringLiteral("H细");
const QString kTallCell = kSampleEsc + QStringLiteral("P20") + kSampleFs + QStringLiteral("大字");

CTqbbData CodedReport()
{
    // Eight rows by six columns, so the last column is 5 and the last row 7.
    CTqbbData image = SampleReport(8, 6);
    image.m_cellTexts.Set(image.CellIndex(1, 1), kBoldCell);
    image.m_cellTexts.Set(image.CellIndex(2, 2), kTallCell);
    return image;
}

class ReportClipboardTest : public ReportWindowFixture
{
protected:
    // Moves the current cell to the top left of the range first, then takes a copy of the cursor,
    // turns it into a range and sets it back. Changing the copy alone would not reach the
    // document.
    void SelectRange(const CTqbbData::Rect &range)
    {
        View()->SetCurrentCell(range.left, range.top, false, CTqbbView::RedrawFormer);
        ReportCursor cursor = doc->Cursor();
        cursor.mode = ReportCursor::Ranges;
        cursor.anchor = range;
        doc->SetCursor(cursor);
    }
    QString Cell(int column, int row) const { return doc->GetCellPart(column, row, CTqbbDoc::EditParentText); }
    // The clipboard is shared by the whole program, so a text left by one test could otherwise
    // reach the next.
    void SetUp() override { QGuiApplication::clipboard()->clear(); }
};

TEST_F(ReportClipboardTest, ARangeCopiedInOneWindowPastesWithItsFontsIntoAnother)
{
    Open(CodedReport());
    SelectRange({1, 1, 2, 2});
    ASSERT_TRUE(View()->RunCommand(Cmd::EditCopy));
    // Tabs part the columns and each row ends in a line feed. The font codes are missing from this
    // text, so they must travel beside it for the paste into the other window to bring them back.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("粗细\t%1\n%2\t大字\n").arg(Cell(2, 1), Cell(1, 2)));
    // Read before Close, since Cell reads the document that is open.
    const QStringList copied = {Cell(1, 1), Cell(2, 1), Cell(1, 2), Cell(2, 2)};
    Close();

    Open(SampleReport(8, 6));
    View()->SetCurrentCell(4, 4, false, CTqbbView::RedrawFormer);
    ASSERT_TRUE(View()->RunCommand(Cmd::EditPaste));
    EXPECT_EQ((QStringList{Cell(4, 4), Cell(5, 4), Cell(4, 5), Cell(5, 5)}), copied);
    EXPECT_EQ(Cell(4, 4), kBoldCell);
    EXPECT_EQ(doc->undoStack()->count(), 1);
}

TEST_F(ReportClipboardTest, TextFromElsewhereLandsAsPlainCellsCutAtTheGridsEdge)
{
    // Rows end at the line feed alone, so the carriage return of CR LF stays in the last cell of
    // its row. The 3 x 3 block starts at column 5, row 6, where one column and two rows are left:
    // 1 and 4 land, 7 falls off the bottom. Text with a tab but no line feed changes nothing and
    // adds no undo step.
    const struct
    {
        const char *name;
        QString text;
        QPoint at;
        QStringList expected; // cells from `at` across, then the next row; none: unchanged
        int steps;
    } cases[] = {
        {"a block", QStringLiteral("a\tb\nc\td\n"), {1, 2}, {"a", "b", "c", "d"}, 1},
        {"lines ended by CR LF", QStringLiteral("a\tb\r\nc\td\r\n"), {1, 2}, {"a", "b\r", "c", "d\r"}, 1},
        {"3 x 3 at the last column", QStringLiteral("1\t2\t3\n4\t5\t6\n7\t8\t9\n"), {5, 6}, {"1", "", "4", ""}, 1},
        {"no complete line", QStringLiteral("a\tb"), {1, 2}, {}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Open(SampleReport(8, 6));
        const QStringList before = {Cell(c.at.x(), c.at.y()), Cell(c.at.x() + 1, c.at.y())};
        // Both are read before the paste. In the case at column 5 they lie outside the grid and
        // read as empty.
        const QString right = Cell(c.at.x() + 1, c.at.y());
        const QString below = Cell(c.at.x() + 1, c.at.y() + 1);
        View()->SetCurrentCell(c.at.x(), c.at.y(), false, CTqbbView::RedrawFormer);
        QGuiApplication::clipboard()->setText(c.text);
        View()->RunCommand(Cmd::EditPaste);
        QStringList got = {Cell(c.at.x(), c.at.y()), Cell(c.at.x() + 1, c.at.y())};
        // A case that expects no change compares just the two cells noted in `before`.
        if (c.expected.size() > 2)
            got << Cell(c.at.x(), c.at.y() + 1) << Cell(c.at.x() + 1, c.at.y() + 1);
        if (c.at.x() == 5) {
            EXPECT_TRUE(right.isEmpty() && below.isEmpty()) << "nothing beyond the last column";
        }
        EXPECT_EQ(got, c.expected.isEmpty() ? before : c.expected);
        EXPECT_EQ(doc->undoStack()->count(), c.steps);
        Close();
    }
}

TEST_F(ReportClipboardTest, CodedCellsAreTakenOnlyWhileTheirTextIsOnTheClipboard)
{
    Open(CodedReport());
    SelectRange({1, 1, 2, 1});
    ASSERT_TRUE(View()->RunCommand(Cmd::EditCopy));
    // Another program puts the same visible text up on its own.
    QGuiApplication::clipboard()->setText(QGuiApplication::clipboard()->text());
    // The new text replaces what the copy put up, font codes included, although the visible text
    // is equal. The range is collapsed first because a paste over a range changes no cell.
    View()->CollapseSelection();
    View()->SetCurrentCell(3, 4, false, CTqbbView::RedrawFormer);
    View()->RunCommand(Cmd::EditPaste);
    EXPECT_EQ(Cell(3, 4), QStringLiteral("粗细"));
}

TEST_F(ReportClipboardTest, CharactersCutAndPastedAreOneStepEach)
{
    Open(SampleReport(8, 6));
    // The fetch formula of B3 stays through a paste into its parent text.
    View()->SelectEditState(CTqbbDoc::EditFetchFormula);
    doc->SetCellText(1, 2, QStringLiteral("dl(1)"));
    View()->SelectEditState(CTqbbDoc::EditParentText);
    View()->SetCurrentCell(0, 2, false, CTqbbView::RedrawFormer);
    ReportCursor cursor = doc->Cursor();
    cursor.mode = ReportCursor::Characters;
    // The end is exclusive: 0 to 1 takes the single character 1 out of 1号线.
    cursor.charFrom = 0;
    cursor.charTo = 1;
    doc->SetCursor(cursor);
    // Steps are counted from here, since entering the formula may have added one of its own.
    const int steps = doc->undoStack()->count();
    ASSERT_TRUE(View()->RunCommand(Cmd::EditCut));
    EXPECT_EQ(Cell(0, 2), QStringLiteral("号线"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1"));
    EXPECT_EQ(doc->undoStack()->count(), steps + 1);

    View()->SetCurrentCell(1, 2, false, CTqbbView::RedrawFormer);
    // CellText takes the row first and Cell the column, so both mean B3. CellText returns the
    // parts of the cell together, which lets the comparison after the undo cover the formula too.
    const QString whole = doc->Image().CellText(2, 1);
    // The clipboard holds 1 without a tab or line feed, so it is inserted into the text of B3
    // instead of being laid out as a block.
    View()->RunCommand(Cmd::EditPaste);
    EXPECT_EQ(Cell(1, 2), QStringLiteral("185")) << "one value goes in at the caret";
    EXPECT_EQ(doc->undoStack()->count(), steps + 2);
    View()->OnEditUndo();
    EXPECT_EQ(doc->Image().CellText(2, 1), whole) << "the formula came back with the text";
    View()->OnEditUndo();
    EXPECT_EQ(Cell(0, 2), QStringLiteral("1号线"));
}

TEST_F(ReportClipboardTest, PasteOverARangeOnlyCollapsesIt)
{
    Open(SampleReport(8, 6));
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    SelectRange({1, 2, 2, 3});
    const CTqbbData before = doc->Image();
    // With a range selected the command does no more than collapse it, and the text stays on the
    // clipboard. The second paste then meets a single cell and inserts the x.
    View()->RunCommand(Cmd::EditPaste);
    EXPECT_TRUE(doc->Image().IsCellsEqual(before));
    EXPECT_EQ(doc->Cursor().mode, ReportCursor::Cell);
    View()->RunCommand(Cmd::EditPaste);
    // The x goes in among what the cell already holds, so its presence is checked and not the
    // whole text.
    EXPECT_TRUE(Cell(doc->Cursor().column, doc->Cursor().row).contains(u'x'));
}

} // namespace
