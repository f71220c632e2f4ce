// Pagination of a report: the room a page leaves, the pages across and
// down (all, or up to a given cell), and the body block of each page, with
// fixed rows and columns, break marks, printing by columns and by rows,
// the print scale, and the cases that leave no page.
#include "report/model/ReportPagination.h"

#include <gtest/gtest.h>

namespace {

// One row of columns of the given widths on a page of that width and a
// length that holds the row, no margins.
CTqbbData ColumnReport(const QList<qint32> &widths, int fixedLeft, int fixedRight, int pageWidth)
{
    CTqbbData image;
    image.nColNum = int(widths.size());
    image.nRowNum = 1;
    image.m_colWidths = widths;
    image.m_rowHeights = {100};
    image.rectBound = {0, 0, 0, 0};
    image.rectStatic = {fixedLeft, 0, fixedRight, 0};
    image.sizePaper = QSize(pageWidth, 1000);
    return image;
}

// The body blocks across as "first-last" (0-based, inclusive).
QStringList BlocksAcross(const ReportPagination &pagination, int pages)
{
    QStringList blocks;
    for (int p = 0; p < pages; ++p) {
        const ReportPagination::Range range = pagination.PageRange(p, 0);
        blocks.append(QStringLiteral("%1-%2").arg(range.firstColumn).arg(range.endColumn - 1));
    }
    return blocks;
}

} // namespace

TEST(ReportPaginationTest, PagesAcrossFollowTheRoomTheMarksAndTheMode)
{
    const QList<qint32> tens(10, 100);
    const struct
    {
        const char *what;
        QList<qint32> widths;
        int fixedLeft;
        int fixedRight;
        int pageWidth;
        int scale;
        bool byColumns;
        QList<qint32> marks;
        QStringList blocks;
    } cases[] = {
        // Room 300 for columns of 100: a page holds the columns that fill
        // it exactly.
        {"exact fill", tens, 1, 1, 500, 100, false, {}, {"1-3", "4-6", "7-8"}},
        {"a mark ends its page", tens, 1, 1, 500, 100, false, {2}, {"1-2", "3-5", "6-8"}},
        {"by columns: each with every fixed one", tens, 1, 1, 500, 100, true, {3},
         {"1-1", "2-2", "3-3", "4-4", "5-5", "6-6", "7-7", "8-8"}},
        {"a column wider than the room", {100, 100, 500, 100, 100}, 1, 1, 500, 100, false, {}, {"1-1", "2-2", "3-3"}},
        {"twice the scale, half the room", {100, 50, 50, 50, 100}, 1, 1, 600, 200, false, {}, {"1-2", "3-3"}},
        {"no fixed columns", {100, 100, 100}, 0, 0, 1000, 100, false, {}, {"0-2"}},
        {"fixed columns cover all", {100, 100}, 1, 1, 1000, 100, false, {}, {}},
        {"no room", {100, 100, 100}, 1, 1, 200, 100, false, {}, {}},
    };
    for (const auto &c : cases) {
        CTqbbData image = ColumnReport(c.widths, c.fixedLeft, c.fixedRight, c.pageWidth);
        image.m_colBreaks = c.marks;
        image.nLpFact = c.scale;
        const ReportPagination pagination(image, false, c.byColumns);
        const QSize pages = pagination.CountPages(c.scale);
        EXPECT_EQ(pages.width(), c.blocks.size()) << c.what;
        EXPECT_EQ(pages.height(), c.blocks.isEmpty() ? 0 : 1) << c.what;
        EXPECT_EQ(BlocksAcross(pagination, pages.width()), c.blocks) << c.what;
    }
}

TEST(ReportPaginationTest, RowsAreCutTheSameWayUnderTheFixedRows)
{
    CTqbbData image;
    image.nColNum = 1;
    image.nRowNum = 12;
    image.m_colWidths = {100};
    image.m_rowHeights = QList<qint32>(12, 100);
    image.m_rowHeights[0] = 150;
    image.rectBound = {10, 50, 10, 50};
    image.rectStatic = {0, 2, 0, 1};
    // Length 800 less margins 100 and fixed rows 350: room 350.
    image.sizePaper = QSize(500, 800);
    ReportPagination pagination(image, false, false);
    QSize room;
    ASSERT_TRUE(pagination.PageBodySize(100, room));
    EXPECT_EQ(room, QSize(480, 350));
    EXPECT_EQ(pagination.CountPages(100), QSize(1, 3));
    EXPECT_EQ(pagination.PageRange(0, 0), (ReportPagination::Range{0, 2, 1, 5}));
    EXPECT_EQ(pagination.PageRange(0, 2), (ReportPagination::Range{0, 8, 1, 11}));
    EXPECT_EQ(pagination.PageRange(0, 3), ReportPagination::Range{}) << "no such page";
    // Up to the page that holds row 5; a fixed row or none: the first.
    EXPECT_EQ(pagination.CountPagesUpTo(100, 0, 5), QSize(1, 2));
    EXPECT_EQ(pagination.CountPagesUpTo(100, 0, 11), QSize(1, 3));
    EXPECT_EQ(pagination.CountPagesUpTo(100, -1, 1), QSize(1, 1));
    // By rows every row comes with the three fixed ones: one a page.
    EXPECT_EQ(ReportPagination(image, true, false).CountPages(100), QSize(1, 9));
    EXPECT_EQ(pagination.SumSizes(0, 0, 1, 3), QSize(100, 350));
}
