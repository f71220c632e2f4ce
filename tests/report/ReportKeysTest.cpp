// Caret, selection and typing in the report view, driven as tables of a
// starting state, the keys and text that arrive, and the state they leave:
// the current cell, the caret and the selection in the document, the text
// of the cell, and the undo steps recorded. In a child table a cell that
// holds a parent text takes no typing, and says so.
#include "ReportWindowFixture.h"
#include "SampleReport.h"

#include "report/view/ReportSelection.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QStatusBar>
#include <QUndoStack>

namespace {

// Cells of a 5 x 4 report; column C is hidden (narrower than a pixel).
CTqbbData KeysReport()
{
    // Cells are numbered row by row, four to a row: index i is column i % 4 and row i / 4, so
    // index 8 is A3 and index 11 is D3.
    CTqbbData image = SampleReport(5, 4);
    const QStringList texts = {QStringLiteral("abcdef"), QStringLiteral("中文字"), QString(), QStringLiteral("x"),
                               QStringLiteral("12"), QString(), QString(), QStringLiteral("3.5"),
                               QStringLiteral("sum(A1:B2)+2"), QStringLiteral("#d"), QString(), QString()};
    for (int i = 0; i < image.m_cellTexts.size(); ++i) {
        // value(i) gives an empty string past the end of the list, so the twelve texts fill rows 1
        // to 3 and rows 4 and 5 are emptied. The cases that end on the last row expect that empty
        // text.
        image.m_cellTexts.Set(i, texts.value(i));
        image.m_aligns[i] = {0, 0};
        // The span of a cell starts and ends at the cell itself, so no merged cells change where a
        // key leads: index 9 gives {1, 2} twice, which is B3.
        image.m_spanStarts[i] = {i % 4, i / 4};
        image.m_spanEnds[i] = {i % 4, i / 4};
    }
    image.m_colWidths[2] = 1;
    return image;
}

// One step of a case, a key press or a piece of text. A text is written {0, {}, "a"}, where the
// empty braces stand for no modifiers and are needed to reach the third field.
struct Input
{
    int key; // 0: type `text`
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    const char *text = "";
};

// One row of a test table, filled by position. A field added or moved here shifts the meaning of
// the values in both tables below, so those rows must change with it.
struct KeyCase
{
    const char *name;
    // Start: current cell, caret, selection mode and anchor.
    int column;
    int row;
    int caret;
    // In these tables 0 is a single cell, 1 is selected characters inside the cell, and 2 is a
    // range of cells whose corners are in the anchor.
    int mode;
    // Corners are given as left, top, right, bottom, counted from 0: {3, 1, 0, 1} runs from D2
    // back to A2.
    CTqbbData::Rect anchor;
    QList<Input> inputs;
    // Expected.
    int endColumn;
    int endRow;
    int endCaret;
    int endMode;
    CTqbbData::Rect endAnchor;
    const char *text; // the current cell's text afterwards
    int steps;        // undo steps recorded
};

constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kCtrl = Qt::ControlModifier;

class ReportKeysTest : public ReportWindowFixture
{
protected:
    // Opens a fresh report for the case, so the undo steps counted at the end are the case's own,
    // and then puts the whole starting state in with one SetCursor.
    void Start(const KeyCase &c)
    {
        Open(KeysReport());
        ReportCursor cursor;
        cursor.column = c.column;
        cursor.row = c.row;
        cursor.caret = c.caret;
        // Both ends of the character selection stand at the caret, so a case starts with no
        // characters selected. Those that need some select them with Shift keys among their
        // inputs.
        cursor.charFrom = c.caret;
        cursor.charTo = c.caret;
        cursor.mode = c.mode;
        cursor.anchor = c.anchor;
        doc->SetCursor(cursor);
    }
    void Send(const Input &input)
    {
        if (input.key == 0)
            View()->TypeText(QString::fromUtf8(input.text), input.modifiers);
        else
            View()->ProcessKey(input.key, input.modifiers);
    }
    // The array is taken by reference so that its length N is deduced and a table can grow without
    // a count to maintain.
    template <size_t N>
    void Run(const KeyCase (&cases)[N])
    {
        for (const KeyCase &c : cases) {
            SCOPED_TRACE(c.name);
            Start(c);
            for (const Input &input : c.inputs)
                Send(input);
            const ReportCursor cursor = doc->Cursor();
            EXPECT_EQ(cursor.column, c.endColumn);
            EXPECT_EQ(cursor.row, c.endRow);
            EXPECT_EQ(cursor.caret, c.endCaret);
            EXPECT_EQ(cursor.mode, c.endMode);
            // A selection made backwards may hold its corners in reverse, so the anchor is put in
            // order before it is compared. Expected anchors must therefore be written with left
            // and top first.
            EXPECT_EQ(ReportSelection::Normalized(cursor.anchor), c.endAnchor);
            EXPECT_EQ(CurrentText(), QString::fromUtf8(c.text));
            EXPECT_EQ(doc->undoStack()->count(), c.steps);
            // The checks above are EXPECTs, so a failing case still gets here and its window is
            // closed before the next case opens another. An ASSERT would return from Run first and
            // skip the remaining cases.
            Close();
        }
    }
    // Reads the cell that is current after the inputs, which need not be the one the case started
    // in, and the part of it that the edit state selects.
    QString CurrentText() const
    {
        const ReportCursor cursor = doc->Cursor();
        return doc->GetCellPart(cursor.column, cursor.row, doc->m_nEditState);
    }
};

TEST_F(ReportKeysTest, KeysMoveTheCaretAndTheSelection)
{
    // Caret positions count a Latin letter as 1 and a Chinese character as 2, so "中文字" ends at 6
    // and Right from 2 leads to 4. Moving right from the end of B1 passes hidden column C and
    // lands in D1. With Shift, Down and then Right grow the range from A1 to {0, 0, 1, 1} while A1
    // stays the current cell.
    const KeyCase cases[] = {
        {"right inside a Latin text", 0, 0, 2, 0, {0, 0, 0, 0}, {{Qt::Key_Right}}, 0, 0, 3, 0, {0, 0, 0, 0}, "abcdef", 0},
        {"right over a Chinese character", 1, 0, 2, 0, {1, 0, 1, 0}, {{Qt::Key_Right}}, 1, 0, 4, 0, {1, 0, 1, 0},
         "中文字", 0},
        {"left over a Chinese character", 1, 0, 4, 0, {1, 0, 1, 0}, {{Qt::Key_Left}}, 1, 0, 2, 0, {1, 0, 1, 0},
         "中文字", 0},
        {"right at the end skips the hidden column", 1, 0, 6, 0, {1, 0, 1, 0}, {{Qt::Key_Right}}, 3, 0, 1, 0,
         {3, 0, 3, 0}, "x", 0},
        {"left at the start", 1, 0, 0, 0, {1, 0, 1, 0}, {{Qt::Key_Left}}, 0, 0, 0, 0, {0, 0, 0, 0}, "abcdef", 0},
        {"shift right three times", 0, 0, 0, 0, {0, 0, 0, 0},
         {{Qt::Key_Right, kShift}, {Qt::Key_Right, kShift}, {Qt::Key_Right, kShift}}, 0, 0, 3, 1, {0, 0, 0, 0},
         "abcdef", 0},
        {"then right collapses and moves", 0, 0, 0, 0, {0, 0, 0, 0},
         {{Qt::Key_Right, kShift}, {Qt::Key_Right, kShift}, {Qt::Key_Right}}, 0, 0, 3, 0, {0, 0, 0, 0}, "abcdef",
         0},
        {"enter moves down with the caret at 0", 0, 0, 3, 0, {0, 0, 0, 0}, {{Qt::Key_Return}}, 0, 1, 0, 0,
         {0, 1, 0, 1}, "12", 0},
        {"enter on the last row", 0, 4, 0, 0, {0, 4, 0, 4}, {{Qt::Key_Return}}, 0, 4, 0, 0, {0, 4, 0, 4}, "", 0},
        {"tab to the next shown column", 1, 1, 0, 0, {1, 1, 1, 1}, {{Qt::Key_Tab}}, 3, 1, 0, 0, {3, 1, 3, 1}, "3.5",
         0},
        {"ctrl end", 0, 0, 0, 0, {0, 0, 0, 0}, {{Qt::Key_End, kCtrl}}, 3, 4, 0, 0, {3, 4, 3, 4}, "", 0},
        {"ctrl home", 3, 4, 0, 0, {3, 4, 3, 4}, {{Qt::Key_Home, kCtrl}}, 0, 0, 0, 0, {0, 0, 0, 0}, "abcdef", 0},
        {"end and shift home select the text", 0, 0, 0, 0, {0, 0, 0, 0}, {{Qt::Key_End}, {Qt::Key_Home, kShift}}, 0,
         0, 0, 1, {0, 0, 0, 0}, "abcdef", 0},
        {"shift down extends a range", 0, 0, 0, 0, {0, 0, 0, 0}, {{Qt::Key_Down, kShift}, {Qt::Key_Right, kShift}}, 0,
         0, 0, 2, {0, 0, 1, 1}, "abcdef", 0},
        {"escape collapses a range", 0, 0, 0, 2, {0, 0, 3, 3}, {{Qt::Key_Escape}}, 0, 0, 0, 0, {0, 0, 0, 0},
         "abcdef", 0},
        {"ctrl down to the last row", 3, 0, 0, 0, {3, 0, 3, 0}, {{Qt::Key_Down, kCtrl}}, 3, 4, 0, 0, {3, 4, 3, 4}, "",
         0},
    };
    Run(cases);
}

TEST_F(ReportKeysTest, TypingAndDeletingEditTheCellAsUndoSteps)
{
    // Consecutive typing is one undo step until a key intervenes: "a", Left, "b" gives "ba" in two
    // steps. Replacing selected characters also counts two steps. Typing over a range records
    // nothing and falls back to the single cell, whereas Delete empties the range in one step and
    // makes its top left cell current, here A2 for {3, 1, 0, 1}.
    const KeyCase cases[] = {
        {"two Chinese characters into an empty cell", 3, 2, 0, 0, {3, 2, 3, 2}, {{0, {}, "中文"}}, 3, 2, 4, 0,
         {3, 2, 3, 2}, "中文", 1},
        {"letters one by one make one step", 3, 2, 0, 0, {3, 2, 3, 2}, {{0, {}, "a"}, {0, {}, "b"}}, 3, 2, 2, 0,
         {3, 2, 3, 2}, "ab", 1},
        {"a key closes the typing step", 3, 2, 0, 0, {3, 2, 3, 2}, {{0, {}, "a"}, {Qt::Key_Left}, {0, {}, "b"}}, 3, 2, 1,
         0, {3, 2, 3, 2}, "ba", 2},
        {"typed at the caret", 0, 0, 3, 0, {0, 0, 0, 0}, {{0, {}, "中"}}, 0, 0, 5, 0, {0, 0, 0, 0}, "abc中def", 1},
        {"control characters are not typed", 3, 2, 0, 0, {3, 2, 3, 2}, {{0, {}, "\x01\t"}}, 3, 2, 0, 0, {3, 2, 3, 2},
         "", 0},
        {"backspace at the start", 0, 0, 0, 0, {0, 0, 0, 0}, {{Qt::Key_Backspace}}, 0, 0, 0, 0, {0, 0, 0, 0}, "abcdef",
         0},
        {"delete at the end", 0, 0, 6, 0, {0, 0, 0, 0}, {{Qt::Key_Delete}}, 0, 0, 6, 0, {0, 0, 0, 0}, "abcdef", 0},
        {"backspace takes a Chinese character", 1, 0, 4, 0, {1, 0, 1, 0}, {{Qt::Key_Backspace}}, 1, 0, 2, 0,
         {1, 0, 1, 0}, "中字", 1},
        {"delete takes a Chinese character", 1, 0, 0, 0, {1, 0, 1, 0}, {{Qt::Key_Delete}}, 1, 0, 0, 0, {1, 0, 1, 0},
         "文字", 1},
        {"typing replaces selected characters", 0, 0, 0, 0, {0, 0, 0, 0},
         {{Qt::Key_Right, kShift}, {Qt::Key_Right, kShift}, {0, {}, "X"}}, 0, 0, 1, 0, {0, 0, 0, 0}, "Xcdef", 2},
        {"typing over a range types nothing", 0, 0, 0, 2, {0, 0, 1, 1}, {{0, {}, "z"}}, 0, 0, 0, 0, {0, 0, 0, 0},
         "abcdef", 0},
        {"delete empties the anchor range", 3, 1, 0, 2, {3, 1, 0, 1}, {{Qt::Key_Delete}}, 0, 1, 0, 0, {0, 1, 0, 1}, "",
         1},
    };
    Run(cases);
}

TEST_F(ReportKeysTest, ReadOnlyReportTakesNoTyping)
{
    Open(KeysReport());
    // Set after opening, so the report is filled first. The checks cover typed text, the Delete
    // key and the caret, which has an empty rectangle in a read-only report.
    doc->m_bReadOnly = true;
    View()->TypeText(QStringLiteral("x"));
    View()->ProcessKey(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(doc->GetCellPart(0, 0, 0), QStringLiteral("abcdef"));
    EXPECT_EQ(doc->undoStack()->count(), 0);
    EXPECT_TRUE(View()->CaretRect().isEmpty());
}

TEST_F(ReportKeysTest, AChildTableRefusesTypingOverAParentTextAndSaysSo)
{
    Open(KeysReport());
    doc->m_bIsChild = true;
    doc->SetEditState(CTqbbDoc::EditChildText);
    // Selects a cell and sends a real key event to the view instead of calling TypeText, so the
    // refusal and its message are tested along the path a user's key takes.
    const auto typeInto = [&](int column, int row) {
        View()->SetCurrentCell(column, row, false, CTqbbView::RedrawFormer);
        QKeyEvent digit(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
        QCoreApplication::sendEvent(View(), &digit);
    };
    // A1 holds the parent text "abcdef", so the digit must leave the child part empty and record
    // no undo step.
    typeInto(0, 0);
    EXPECT_EQ(doc->GetCellPart(0, 0, CTqbbDoc::EditChildText), QString());
    EXPECT_EQ(doc->undoStack()->count(), 0);
    EXPECT_EQ(frame->StatusBar()->currentMessage(), QStringLiteral("该单元格有母表正文，不能填写子表数据！"));
    // An empty cell of the parent takes the child's value.
    typeInto(1, 1);
    EXPECT_EQ(doc->GetCellPart(1, 1, CTqbbDoc::EditChildText), QStringLiteral("7"));
    EXPECT_EQ(doc->undoStack()->count(), 1);
    // The accepted digit also has to clear the message left by the refusal in A1.
    EXPECT_TRUE(frame->StatusBar()->currentMessage().isEmpty());
}

TEST_F(ReportKeysTest, KeyboardAndInputMethodEventsReachTheCell)
{
    Open(KeysReport());
    // Starts from the document's own cursor and changes just the cell, to the empty D3, so that
    // the text read back below comes from the two events alone.
    doc->SetCursor([&] {
        ReportCursor cursor = doc->Cursor();
        cursor.column = 3;
        cursor.row = 2;
        return cursor;
    }());
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(View(), &letter);
    // A committed string from an input method arrives without a key press, so it needs its own way
    // into the cell. It must be added after the "a" already typed.
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("报表"));
    QCoreApplication::sendEvent(View(), &composed);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(View(), &down);
    EXPECT_EQ(doc->GetCellPart(3, 2, 0), QStringLiteral("a报表"));
    EXPECT_EQ(doc->Cursor().row, 3);
}

TEST_F(ReportKeysTest, CaretStandsAfterTheMeasuredText)
{
    Open(KeysReport());
    View()->SetCurrentCell(0, 0, false, CTqbbView::RedrawFormer);
    View()->ProcessKey(Qt::Key_End, Qt::NoModifier);
    // Both rectangles are in the view's client pixels, so they can be compared directly.
    const QRect cell = View()->ClientCellRect(0, 0);
    const QRect caret = View()->CaretRect();
    ASSERT_FALSE(caret.isEmpty());
    EXPECT_GT(caret.x(), cell.x() + 3);
    EXPECT_LT(caret.x(), cell.x() + cell.width());
    // y() + height() is the edge just below the rectangle. QRect::bottom() would be one pixel
    // less, so the two must not be mixed here.
    EXPECT_EQ(caret.y() + caret.height(), cell.y() + cell.height() - 3);
    // A click on the cell's first letter puts the caret before it.
    View()->SetCurrentCell(cell.x() + 4, cell.center().y(), true, CTqbbView::RedrawFormer);
    EXPECT_EQ(doc->Cursor().caret, 0);
}

TEST_F(ReportKeysTest, HelpKeywordIsTheFormulaWordAtTheCaret)
{
    Open(KeysReport());
    // In "sum(A1:B2)+2" caret 2 is inside the word and caret 12 is after the last character, and
    // both give "sum". In "#d" caret 1 gives "#", and the empty D3 gives an empty keyword.
    const struct
    {
        int column;
        int row;
        int caret;
        const char *keyword;
    } cases[] = {{0, 2, 2, "sum"}, {0, 2, 12, "sum"}, {1, 2, 1, "#"}, {3, 2, 0, ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keyword);
        ReportCursor cursor = doc->Cursor();
        cursor.column = c.column;
        cursor.row = c.row;
        cursor.caret = c.caret;
        doc->SetCursor(cursor);
        EXPECT_EQ(View()->GetHelpKeyword(), QString::fromUtf8(c.keyword));
    }
}

} // namespace
