// Rows and columns inserted and deleted with every array of the report in
// step: what inserted rows and columns copy, how merged ranges, fixed
// rows and page marks follow, what a deletion refuses and where it leaves
// the cursor; sizes from a dragged border and over a range.
#include "TestImage.h"

#include "report/view/ReportColors.h"
#include "report/view/ReportRowsColumns.h"

#include <gtest/gtest.h>

namespace {

using Pair = CTqbbData::Pair;
const Pair kSilver{0xC0C0C0, 0xC0C0C0};

// A 4 x 3 image whose row 1 is merged across columns A to B, and whose
// cells B2:B4 are merged across rows.
CTqbbData MergedImage()
{
    CTqbbData image = MakeImage(4, 3);
    for (int i = 0; i < image.m_aligns.size(); ++i)
        image.m_aligns[i] = {0, 0}, image.m_spanStarts[i] = image.m_spanEnds[i] = {0, 0};
    for (int c = 0; c <= 1; ++c) {
        const int i = image.CellIndex(0, c);
        image.m_aligns[i] = {6, 0};
        image.m_spanStarts[i] = {0, 0};
        image.m_spanEnds[i] = {1, 0};
    }
    for (int r = 1; r <= 3; ++r) {
        const int i = image.CellIndex(r, 1);
        image.m_aligns[i] = {0, 4};
        image.m_spanStarts[i] = {0, 1};
        image.m_spanEnds[i] = {0, 3};
    }
    return image;
}

TEST(ReportRowsColumnsTest, AnEmptyReportGrowsWithDefaults)
{
    CTqbbData image;
    ASSERT_TRUE(ReportRowsColumns::InsertColumns(image, 0, 2));
    ASSERT_TRUE(ReportRowsColumns::InsertRows(image, 0, 3));
    EXPECT_TRUE(image.HasSoundLayout());
    EXPECT_EQ(image.m_colWidths, (QList<qint32>{300, 300}));
    EXPECT_EQ(image.m_rowHeights, (QList<qint32>{70, 70, 70}));
    for (const Pair &style : image.m_lineStyles)
        EXPECT_EQ(style, (Pair{1, 1}));
    for (const Pair &colour : image.m_lineColors)
        EXPECT_EQ(colour, kSilver);
    for (qint32 background : image.m_backColors)
        EXPECT_EQ(quint32(background), ReportColors::kWindow);
    for (const Pair &format : image.m_numFormats)
        EXPECT_EQ(format, (Pair{2, 2}));
    EXPECT_FALSE(ReportRowsColumns::InsertRows(image, 0, 0));
}

TEST(ReportRowsColumnsTest, InsertedRowsCopyTheirTemplateAndMergedRangesGrow)
{
    CTqbbData image = MergedImage();
    const CTqbbData before = image;
    // Two rows before row 3, inside the range merged down B2:B4.
    ASSERT_TRUE(ReportRowsColumns::InsertRows(image, 2, 2));
    EXPECT_TRUE(image.HasSoundLayout());
    EXPECT_EQ(image.nRowNum, 6);
    EXPECT_EQ(image.CellText(4, 0), before.CellText(2, 0));
    EXPECT_EQ(image.CellText(2, 0), QString());
    EXPECT_EQ(image.m_rowHeights, (QList<qint32>{50, 51, 52, 52, 52, 53}));
    // The merged range down column B now ends two rows lower; the one
    // across row 1 lies above and stays.
    EXPECT_EQ(image.m_spanEnds.at(image.CellIndex(1, 1)).second, 5);
    EXPECT_EQ(image.m_spanStarts.at(image.CellIndex(1, 1)).second, 1);
    EXPECT_EQ(image.m_spanEnds.at(image.CellIndex(0, 1)), (Pair{1, 0}));
    // The new rows take the template row's attributes and top edge.
    EXPECT_EQ(image.m_backColors.at(image.CellIndex(3, 2)), before.m_backColors.at(before.CellIndex(2, 2)));
    EXPECT_EQ(image.m_lineStyles.at(image.VertexIndex(3, 0)), before.m_lineStyles.at(before.VertexIndex(2, 0)));
    EXPECT_EQ(image.m_numFormats.at(image.CellIndex(2, 1)), (Pair{2, 2}));

    // Appended rows copy the last row; the bottom edge stays at the bottom.
    CTqbbData appended = MakeImage(3, 2);
    const CTqbbData old = appended;
    ASSERT_TRUE(ReportRowsColumns::InsertRows(appended, 3, 2));
    for (int c = 0; c <= 2; ++c) {
        EXPECT_EQ(appended.m_lineStyles.at(appended.VertexIndex(5, c)), old.m_lineStyles.at(old.VertexIndex(3, c)));
        EXPECT_EQ(appended.m_lineStyles.at(appended.VertexIndex(4, c)), old.m_lineStyles.at(old.VertexIndex(2, c)));
    }
    EXPECT_EQ(appended.m_rowHeights, (QList<qint32>{50, 51, 52, 52, 52}));
}

TEST(ReportRowsColumnsTest, InsertedColumnsMoveFixedColumnsAndMarks)
{
    CTqbbData image = MergedImage();
    image.rectStatic = {1, 1, 1, 0};
    image.m_colBreaks = {2};
    ASSERT_TRUE(ReportRowsColumns::InsertColumns(image, 0, 1));
    EXPECT_TRUE(image.HasSoundLayout());
    EXPECT_EQ(image.rectStatic.left, 2) << "inserted among the left fixed columns";
    EXPECT_EQ(image.m_colBreaks, (QList<qint32>{3}));
    // The range across row 1 holds the template column A: it grows.
    EXPECT_EQ(image.m_spanStarts.at(image.CellIndex(0, 2)).first, 0);
    EXPECT_EQ(image.m_spanEnds.at(image.CellIndex(0, 2)).first, 2);
    EXPECT_EQ(image.m_colWidths, (QList<qint32>{200, 200, 201, 202}));
}

TEST(ReportRowsColumnsTest, DeletionKeepsWhatRemainsAndUndoesBrokenRanges)
{
    CTqbbData image = MergedImage();
    image.rectStatic = {0, 2, 0, 1};
    image.m_rowBreaks = {1, 3};
    const CTqbbData before = image;
    ReportCursor cursor;
    cursor.column = 2;
    cursor.row = 3;
    cursor.mode = ReportCursor::Ranges;
    cursor.anchor = {1, 1, 2, 3};
    // Column B (the right half of the title's range) and rows 2 to 3.
    ASSERT_TRUE(ReportRowsColumns::DeleteRowsColumns(image, cursor, 1, 1, 1, 2));
    EXPECT_TRUE(image.HasSoundLayout());
    EXPECT_EQ(image.nRowNum, 2);
    EXPECT_EQ(image.nColNum, 2);
    EXPECT_EQ(image.m_colWidths, (QList<qint32>{200, 202}));
    EXPECT_EQ(image.m_rowHeights, (QList<qint32>{50, 53}));
    EXPECT_EQ(image.CellText(1, 1), before.CellText(3, 2));
    // The title's range is one cell now: its code falls back to centre.
    EXPECT_EQ(image.m_aligns.at(0), (Pair{2, 0}));
    EXPECT_EQ(image.m_spanStarts.at(0), (Pair{0, 0}));
    EXPECT_EQ(image.m_spanEnds.at(0), (Pair{0, 0}));
    // The bottom edge keeps its styles over the remaining columns.
    EXPECT_EQ(image.m_lineStyles.at(image.VertexIndex(2, 1)), before.m_lineStyles.at(before.VertexIndex(4, 2)));
    EXPECT_EQ(image.rectStatic.top, 1) << "a fixed row went";
    EXPECT_EQ(image.m_rowBreaks, (QList<qint32>{1})) << "the mark on a deleted row went, the one below moved up";
    EXPECT_EQ(cursor.mode, ReportCursor::Cell);
    EXPECT_EQ(cursor.column, 1);
    EXPECT_EQ(cursor.row, 1);
}

TEST(ReportRowsColumnsTest, DeletionRefusesWhatWouldLeaveNoGrid)
{
    const struct
    {
        int sc, sr, nc, nr;
    } refused[] = {
        {0, 0, 0, 4}, // every row
        {0, 0, 3, 0}, // every column
        {0, 0, 0, 0}, // nothing
        {0, 3, 0, 2}, // past the last row
        {-1, 0, 1, 0},
        {3, 4, 1, 1},
    };
    for (const auto &r : refused) {
        CTqbbData image = MakeImage(4, 3);
        const CTqbbData before = image;
        ReportCursor cursor;
        EXPECT_FALSE(ReportRowsColumns::DeleteRowsColumns(image, cursor, r.sc, r.sr, r.nc, r.nr));
        EXPECT_TRUE(image.IsCellsEqual(before) && image.IsSizesEqual(before));
    }
}

TEST(ReportRowsColumnsTest, SizesFromABorderAndOverARange)
{
    CTqbbData image = MakeImage(5, 4);
    ReportCursor cursor;
    cursor.mode = ReportCursor::Ranges;
    // Whole rows 2 to 4, selected upward.
    cursor.anchor = {3, 3, 0, 1};
    // 38 pixels at 100 % are 100 tenths of a millimetre.
    ReportRowsColumns::SetSizeForSelection(image, cursor, -1, 2, 38);
    EXPECT_EQ(image.m_rowHeights, (QList<qint32>{50, 100, 100, 100, 54}));
    // A row outside the selection changes nothing.
    ReportRowsColumns::SetSizeForSelection(image, cursor, -1, 4, 10);
    EXPECT_EQ(image.m_rowHeights.at(4), 54);

    const ReportRowsColumns::SizeRange size = ReportRowsColumns::GetSizeRange(image, cursor);
    EXPECT_EQ(size.range, (CTqbbData::Rect{0, 1, 3, 3}));
    EXPECT_TRUE(size.uniformHeight);
    EXPECT_FALSE(size.uniformWidth);
    EXPECT_EQ(size.height, 100);
    ReportRowsColumns::SetSizes(image, size.range, 250, 0, true, false);
    EXPECT_EQ(image.m_colWidths, (QList<qint32>{250, 250, 250, 250}));
    EXPECT_EQ(image.m_rowHeights.at(1), 100);
}

} // namespace
