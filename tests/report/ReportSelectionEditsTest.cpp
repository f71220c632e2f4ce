// The commands over the selection: font changes applied to selected
// characters or cells as one undo step, the look at the caret with the
// attributes mixed in the selection, the numeric format of the selection,
// and the selected numbers as the calculator's sum.
#include "TestImage.h"

#include "report/model/CTqbbDoc.h"
#include "report/view/CodedText.h"
#include "report/view/ReportSelectionEdits.h"

#include <QUndoStack>

#include <gtest/gtest.h>

namespace {

// Escape character that opens an attribute code in a cell text. In these tests the letter G after
// it starts bold text and H ends it.
const QString kEditEsc = QString(QChar(0x1B));

// Pairs with the code ESC G: ApplyFontToSelection is given both the font state and the code, and
// the two must describe the same change.
CellFont Bold()
{
    CellFont state = CellFont::Default();
    state.font.lfWeight = CellFont::kBold;
    return state;
}

class ReportSelectionEditsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Two rows of four columns, filled row by row, so a cell's index is row * 4 + column.
        // Index 5 (column 1, row 1) is half bold and index 6 (column 2, row 1) is empty.
        CTqbbData image = MakeImage(2, 4);
        const QStringList texts = {QStringLiteral("12"), QString(), QStringLiteral("abc"), QStringLiteral("3.5"),
                                   QStringLiteral("abcdef"), kEditEsc + QStringLiteral("Gab") + kEditEsc + QStringLiteral("Hcd"),
                                   QString(), QStringLiteral("x")};
        image.m_cellTexts = texts;
        // One format for the eight cells, so that setting {2, 2} again later has nothing to
        // change.
        image.m_numFormats = QList<CTqbbData::Pair>(8, {2, 2});
        doc.LoadImage(image);
    }
    // The anchor reads left, top, right, bottom, so {0, 0, 3, 0} is the whole first row. The caret
    // is put at the end of the character range.
    void Select(int mode, CTqbbData::Rect anchor, int column = 0, int row = 0, int from = 0, int to = 0)
    {
        ReportCursor cursor;
        cursor.column = column;
        cursor.row = row;
        cursor.caret = to;
        cursor.mode = mode;
        cursor.anchor = anchor;
        cursor.charFrom = from;
        cursor.charTo = to;
        doc.SetCursor(cursor);
    }

    CTqbbDoc doc;
};

TEST_F(ReportSelectionEditsTest, FontChangesOfCharactersAndRanges)
{
    const QString bold = kEditEsc + QStringLiteral("G");
    // The end is exclusive: 1 to 3 of "abcdef" is "bc". The H code expected after it keeps "def"
    // from turning bold.
    Select(ReportCursor::Characters, {0, 1, 0, 1}, 0, 1, 1, 3);
    // The result is false although the cell text does change, so it can't be read as "nothing was
    // done".
    EXPECT_FALSE(ReportSelectionEdits::ApplyFontToSelection(doc, Bold(), bold));
    EXPECT_EQ(doc.GetCellPart(0, 1, 0), QStringLiteral("a") + bold + QStringLiteral("bc") + kEditEsc + QStringLiteral("Hdef"));
    // No characters in an empty cell: text typed there is bold.
    Select(ReportCursor::Cell, {2, 1, 2, 1}, 2, 1);
    ReportSelectionEdits::ApplyFontToSelection(doc, Bold(), bold);
    EXPECT_EQ(doc.GetCellPart(2, 1, 0), bold);
    // Ranges: every cell over its whole text, one step.
    const int steps = doc.undoStack()->count();
    Select(ReportCursor::Ranges, {0, 0, 3, 0});
    EXPECT_TRUE(ReportSelectionEdits::ApplyFontToSelection(doc, Bold(), bold));
    EXPECT_EQ(doc.undoStack()->count(), steps + 1);
    EXPECT_EQ(doc.GetCellPart(0, 0, 0), bold + QStringLiteral("12"));
    EXPECT_EQ(doc.GetCellPart(2, 0, 0), bold + QStringLiteral("abc"));
}

TEST_F(ReportSelectionEditsTest, CaretFontAndMixedAttributes)
{
    CellFont state;
    QString mixed;
    // Positions count visible characters and skip the codes: 0 to 4 is "abcd", of which "ab" is
    // bold.
    Select(ReportCursor::Characters, {1, 1, 1, 1}, 1, 1, 0, 4);
    ReportSelectionEdits::GetCaretFont(doc, state, mixed);
    EXPECT_TRUE(state.IsBold());
    EXPECT_EQ(mixed, kEditEsc + QStringLiteral("G")) << "some selected character is not bold";
    Select(ReportCursor::Characters, {1, 1, 1, 1}, 1, 1, 0, 2);
    ReportSelectionEdits::GetCaretFont(doc, state, mixed);
    EXPECT_TRUE(mixed.isEmpty());
    Select(ReportCursor::Ranges, {0, 0, 1, 1});
    ReportSelectionEdits::GetCaretFont(doc, state, mixed);
    EXPECT_FALSE(state.IsBold());
    // The mixed string carries the code of the first cell's own state, here H because "12" is not
    // bold.
    EXPECT_EQ(mixed, kEditEsc + QStringLiteral("H")) << "some cell is bold where the first is not";
}

TEST_F(ReportSelectionEditsTest, NumericFormatAndSumOfTheSelection)
{
    Select(ReportCursor::Ranges, {0, 0, 3, 0});
    EXPECT_FALSE(ReportSelectionEdits::SetNumberFormat(doc, 2, 2)) << "nothing differs";
    EXPECT_EQ(doc.undoStack()->count(), 0);
    Select(ReportCursor::Ranges, {0, 0, 1, 0});
    EXPECT_TRUE(ReportSelectionEdits::SetNumberFormat(doc, 0, 3));
    EXPECT_EQ(doc.undoStack()->count(), 1);
    Select(ReportCursor::Ranges, {0, 0, 3, 0});
    CTqbbData::Pair pair;
    bool uniform = true;
    ReportSelectionEdits::GetNumberFormat(doc, pair, uniform);
    // The pair comes from the first cell; columns 2 and 3 still have {2, 2}, which clears the
    // uniform flag.
    EXPECT_EQ(pair, CTqbbData::Pair(0, 3));
    EXPECT_FALSE(uniform);
    // The empty cell and "abc" are left out of the sum.
    EXPECT_EQ(ReportSelectionEdits::SumExpression(doc), QStringLiteral("12+3.5"));
    // A single cell gives no expression, even though it holds the number 12.
    Select(ReportCursor::Cell, {0, 0, 0, 0});
    EXPECT_TRUE(ReportSelectionEdits::SumExpression(doc).isEmpty());
}

} // namespace
