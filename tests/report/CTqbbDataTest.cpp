// The report image: a new image, the copy rule for its variables, and the
// block texts that undo and redo of batch edits keep.
#include "TestImage.h"

#include <gtest/gtest.h>

namespace {

// In a block this mark stands for a cell whose text stays as it is, so a block can span cells that
// did not change.
const QString kSame = QStringLiteral("\x03");

// Puts `texts` in place of MakeImage's own, row by row. Their number is not checked here, so a
// caller passes rows * columns of them: six for a 2 x 3 grid.
CTqbbData Grid(int rows, int columns, const QStringList &texts)
{
    CTqbbData image = MakeImage(rows, columns);
    image.m_cellTexts = texts;
    return image;
}

} // namespace

TEST(CTqbbData, NewImageHoldsTheDefaults)
{
    const CTqbbData image;
    EXPECT_EQ(image.nRowNum, 0);
    EXPECT_EQ(image.nColNum, 0);
    EXPECT_EQ(image.sCopyRight, QStringLiteral("Tqbb-> 1.0"));
    // Line styles and colours belong to the grid's vertices, one more than the cells in both
    // directions, so even a 0 x 0 image has (0 + 1) * (0 + 1) = 1 entry in both lists.
    EXPECT_EQ(image.m_lineStyles, (QList<CTqbbData::Pair>{{1, 1}}));
    EXPECT_EQ(image.m_lineColors, (QList<CTqbbData::Pair>{{0xC0C0C0, 0xC0C0C0}}));
    EXPECT_EQ(image.rectBound, (CTqbbData::Rect{200, 250, 200, 200}));
    EXPECT_EQ(image.rectStatic, (CTqbbData::Rect{1, 2, 1, 1}));
    EXPECT_EQ(image.sizePaper, QSize(2100, 2970));
    EXPECT_EQ(image.nScrFact, 100);
    EXPECT_EQ(image.nLpFact, 100);
    EXPECT_TRUE(image.HasSoundLayout());
}

TEST(CTqbbData, CopiesLeaveTheVariablesWithTheirImage)
{
    CTqbbData source = MakeImage(2, 3);
    source.m_strScript = QStringLiteral("汇总");
    source.m_extraRegions = {{0, 0, 1, 1}};
    // Differs from the 0 expected of the copy below, so a value carried over would show.
    source.Variables().m_nModule = 3;
    source.Variables().Add(CReportVar(QStringLiteral("#a"), QStringLiteral("1"), CReportVar::TypeAny, QString()));

    const CTqbbData copy(source);
    // Copy construction starts with no variables, although the texts, the script and the extra
    // regions come along.
    EXPECT_EQ(copy.Variables().GetSize(), 0);
    EXPECT_EQ(copy.Variables().m_nModule, 0);
    EXPECT_EQ(copy.m_cellTexts, source.m_cellTexts);
    EXPECT_EQ(copy.m_strScript, source.m_strScript);
    EXPECT_EQ(copy.m_extraRegions, source.m_extraRegions);

    CTqbbData target;
    target.Variables().Add(CReportVar(QStringLiteral("#own"), QString(), CReportVar::TypeText, QString()));
    // Assignment takes over the grid but leaves the target's own variables alone: #a is not added
    // and #own is not removed.
    target = source;
    ASSERT_EQ(target.Variables().GetSize(), 1);
    EXPECT_EQ(target.Variables().GetAt(0).m_strName, QStringLiteral("#own"));
    EXPECT_EQ(target.m_numFormats, source.m_numFormats);
    EXPECT_EQ(target.nColNum, 3);
}

// GetChangedBlock is called on the edited image and hands back the texts of `before`, so applying
// its result undoes the edit. Tabs part the columns and a line feed ends a row. The range reads
// left, top, right, bottom, both ends included: in the "corners" case X at column 0, row 0 and Y
// at column 2, row 1 give {0, 0, 2, 1}, and the four equal cells carry the mark.
TEST(CTqbbData, ChangedBlockHoldsTheOtherTextsOfTheSmallestChangedRange)
{
    const QString same = kSame;
    const struct
    {
        const char *what;
        CTqbbData now, before;
        QString block;
        CTqbbData::Rect range;
    } cases[] = {
        {"nothing differs", Grid(2, 2, {"a", "b", "c", "d"}), Grid(2, 2, {"a", "b", "c", "d"}), QString(), {}},
        {"one cell", Grid(2, 2, {"a", "b", "c", "X"}), Grid(2, 2, {"a", "b", "c", "d"}), "d\n", {1, 1, 1, 1}},
        {"corners", Grid(2, 3, {"X", "b", "c", "d", "e", "Y"}), Grid(2, 3, {"a", "b", "c", "d", "e", "f"}),
         "a\t" + same + "\t" + same + "\n" + same + "\t" + same + "\tf\n", {0, 0, 2, 1}},
        {"an empty old text", Grid(1, 2, {"a", "new"}), Grid(1, 2, {"a", ""}), "\n", {1, 0, 1, 0}},
        // Only the common 2 x 2 area counts, each image read with its own
        // column count.
        {"different sizes", Grid(2, 3, {"a", "b", "X", "c", "Y", "Z"}), Grid(3, 2, {"a", "b", "c", "d", "e", "f"}),
         "d\n", {1, 1, 1, 1}},
        {"an empty image", CTqbbData(), Grid(1, 1, {"a"}), QString(), {}},
    };
    for (const auto &c : cases) {
        CTqbbData::Rect range;
        EXPECT_EQ(c.now.GetChangedBlock(c.before, range), c.block) << c.what;
        // An empty block means that nothing changed, and the range is then left unchecked. A
        // single cell whose old text was empty still gives "\n", which keeps the two apart.
        if (!c.block.isEmpty()) {
            EXPECT_EQ(range, c.range) << c.what;
        }
    }
}

// ApplyBlock puts the block's first text at the given position and returns the overwritten texts
// as a block for the same place, with the mark where a cell did not change. In the cut case the
// block starts at column 1 of the last row, so of its nine texts just 1 and 2 find a cell,
// replacing e and f.
TEST(CTqbbData, ApplyBlockWritesInsideTheGridAndGivesTheInverse)
{
    const QString same = kSame;
    const struct
    {
        const char *what;
        QString block;
        // Blocks are placed by column first, while CellText and CellIndex take the row first.
        int column, row;
        QStringList after;
        QString inverse;
    } cases[] = {
        {"one cell", "X\n", 1, 0, {"a", "X", "c", "d", "e", "f"}, "b\n"},
        {"no line feed is one cell", "X", 2, 1, {"a", "b", "c", "d", "e", "X"}, "f\n"},
        {"an empty text empties the cell", "", 0, 0, {"", "b", "c", "d", "e", "f"}, "a\n"},
        {"tabs without a line feed write nothing", "X\tY", 0, 0, {"a", "b", "c", "d", "e", "f"}, ""},
        {"0x03 keeps a differing cell", same + "\tY\n", 0, 1, {"a", "b", "c", "d", "Y", "f"}, same + "\te\n"},
        {"an equal text reads as unchanged", "a\tQ\n", 0, 0, {"a", "Q", "c", "d", "e", "f"}, same + "\tb\n"},
        {"cut at the last column and row", "1\t2\t3\n4\t5\t6\n7\t8\t9\n", 1, 1, {"a", "b", "c", "d", "1", "2"},
         "e\tf\n"},
        {"outside the grid", "X\n", 3, 0, {"a", "b", "c", "d", "e", "f"}, ""},
        {"a negative position", "X\n", -1, 0, {"a", "b", "c", "d", "e", "f"}, ""},
    };
    for (const auto &c : cases) {
        CTqbbData image = Grid(2, 3, {"a", "b", "c", "d", "e", "f"});
        const QString inverse = image.ApplyBlock(c.block, c.column, c.row);
        EXPECT_EQ(image.m_cellTexts, c.after) << c.what;
        EXPECT_EQ(inverse, c.inverse) << c.what;
        // An empty inverse is no step (as a block it would empty a cell).
        if (inverse.isEmpty())
            continue;
        // The inverse carries no position of its own, so it has to go back to the column and row
        // of the first call.
        image.ApplyBlock(inverse, c.column, c.row);
        EXPECT_EQ(image.m_cellTexts, (QStringList{"a", "b", "c", "d", "e", "f"})) << c.what << ": undone";
    }
}

TEST(CTqbbData, ChangedBlockUndoesABatchEditWhateverTheTextsHold)
{
    // Texts that hold the block's own separators and marks (a value fetched
    // from the database may) come back as they were, and no other cell moves.
    const QStringList awkward{QStringLiteral("新\x01公式"), QString(), QStringLiteral("a\tb"), QStringLiteral("x\ny\n"),
                              QStringLiteral("\x03"), QStringLiteral("\x10t"), QStringLiteral("\x10")};
    const CTqbbData before = MakeImage(4, 5);
    CTqbbData after = before;
    // Seven texts on every third index, 0 to 18, fit the 20 cells. They reach from row 0 to row 3
    // and from column 0 to column 4 (index 9), so the block spans the whole grid with unchanged
    // cells in between.
    for (int i = 0; i < awkward.size(); ++i)
        after.m_cellTexts.Set(3 * i, awkward[i]);
    after.m_cellTexts.Set(1, QStringLiteral("\t\n"));
    CTqbbData::Rect range;
    const QString undo = after.GetChangedBlock(before, range);
    const QString redo = after.ApplyBlock(undo, range.left, range.top);
    EXPECT_EQ(after.m_cellTexts, before.m_cellTexts);
    // The undo block held the plain old texts; it is the redo block that holds the awkward ones.
    // This step shows that ApplyBlock writes its inverse in a form it can read back without loss.
    after.ApplyBlock(redo, range.left, range.top);
    for (int i = 0; i < awkward.size(); ++i)
        EXPECT_EQ(after.m_cellTexts[3 * i], awkward[i]) << i;
    EXPECT_EQ(after.m_cellTexts[1], QStringLiteral("\t\n"));
    // Index 2 lies between the changed cells 1 and 3, so it is inside the block and must pass
    // through both calls untouched.
    EXPECT_EQ(after.m_cellTexts[2], before.m_cellTexts[2]);

    CTqbbData one = before;
    // CellBlock turns one raw text into a block for one cell. Passed as it is, the text would be
    // split at the tab and b would land in column 3, which the last check rules out.
    one.ApplyBlock(CTqbbData::CellBlock(QStringLiteral("a\tb\n\x03")), 2, 1);
    EXPECT_EQ(one.CellText(1, 2), QStringLiteral("a\tb\n\x03"));
    EXPECT_EQ(one.CellText(1, 3), before.CellText(1, 3));
}
