// The grid drawn cell by cell: aligned, spread and merged texts, side
// lines (thin along the headings, the last row's bottom line, none inside
// a merged range) and the inverted colours of selected cells.
#include "GridImage.h"
#include "report/model/CTqbbDoc.h"
#include "report/view/CodedTextPainter.h"
#include "report/view/ReportColors.h"
#include "report/view/ReportGridPainter.h"
#include "ui/PrintPainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// 264 tenths of a millimetre are 100 pixels at 100 %, 80 are 30.
constexpr int kCellWidth = 100;
constexpr int kCellHeight = 30;

CTqbbData BlankGrid(int rows, int columns)
{
    CTqbbData image = GridImage(rows, columns);
    image.m_lineStyles.fill({0, 0});
    image.m_colWidths.fill(264);
    return image;
}

void SetCell(CTqbbData &image, int column, int row, const QString &text, CTqbbData::Pair align = {0, 0})
{
    const int index = image.CellIndex(row, column);
    image.m_cellTexts.Set(index, text);
    image.m_aligns[index] = align;
}

// Cell (c, r) at (c x 100, r x 30) of an image a cell wider and higher.
QImage Paint(const CTqbbDoc &doc)
{
    const CTqbbData &grid = doc.Image();
    QImage image((grid.nColNum + 1) * kCellWidth, (grid.nRowNum + 1) * kCellHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PrintPainter dc(&painter);
    const ReportGeometry geometry = ReportGeometry::ForScreen(grid);
    ReportGridPainter::Area area;
    area.client = image.rect();
    area.drawRect = image.rect();
    area.lastColumn = grid.nColNum - 1;
    area.lastRow = grid.nRowNum - 1;
    area.showCurrent = false;
    ReportGridPainter(dc, doc, geometry, ReportDevice(), area).DrawGrid(image.rect());
    return image;
}

// The first and last columns of the strip [top, bottom) that hold ink.
std::pair<int, int> InkSpan(const QImage &image, int left, int right, int top, int bottom)
{
    int first = -1;
    int last = -1;
    for (int x = left; x < right; ++x) {
        for (int y = top; y < bottom; ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

int TextWidth(const QString &text)
{
    QImage surface(1, 1, QImage::Format_RGB32);
    QPainter painter(&surface);
    PrintPainter dc(&painter);
    return CodedTextPainter(dc, ReportDevice()).Walk(text, {}).width;
}

TEST(ReportGridPainterTest, TextsAreAlignedInsideTheirCells)
{
    CTqbbData image = BlankGrid(3, 2);
    const QString shortText = QStringLiteral("居中");
    const QString longText = QStringLiteral("一二三四五六七八九十");
    SetCell(image, 0, 0, shortText, {2, 0});
    SetCell(image, 0, 1, longText, {2, 0});
    SetCell(image, 0, 2, QStringLiteral("分散"), {3, 0});
    CTqbbDoc doc;
    doc.LoadImage(image);
    const QImage shot = Paint(doc);

    // Centred: from left + 5 + (90 - width) / 2.
    const int width = TextWidth(shortText);
    const auto [first, last] = InkSpan(shot, 0, kCellWidth, 2, kCellHeight - 2);
    const int start = 5 + (90 - width) / 2;
    EXPECT_GE(first, start);
    EXPECT_LE(last, start + width);
    // Wider than the cell: from left + 5, clipped on the right.
    const auto [wideFirst, wideLast] = InkSpan(shot, 0, kCellWidth + 20, kCellHeight + 2, 2 * kCellHeight - 2);
    EXPECT_LE(wideFirst, 5 + 3);
    EXPECT_LT(wideLast, kCellWidth - 5);
    // Spread over one break: three equal gaps.
    const int unit = TextWidth(QStringLiteral("分"));
    const int gap = (90 - 2 * unit) / 3;
    const auto [spreadFirst, spreadLast] = InkSpan(shot, 0, kCellWidth, 2 * kCellHeight + 2, 3 * kCellHeight - 2);
    EXPECT_NEAR(spreadFirst, 5 + gap, 3);
    EXPECT_NEAR(spreadLast, 5 + 2 * gap + 2 * unit, 5) << "the third gap follows the last character";
}

TEST(ReportGridPainterTest, LinesAndMergedRanges)
{
    CTqbbData image = BlankGrid(3, 3);
    for (auto &style : image.m_lineStyles)
        style = {1, 1};
    // The first row merged across its three columns, centred.
    for (int c = 0; c < 3; ++c) {
        image.m_aligns[c] = {6, 0};
        image.m_spanStarts[c] = {0, 0};
        image.m_spanEnds[c] = {2, 0};
    }
    SetCell(image, 0, 0, QStringLiteral("标题"), {6, 0});
    // A thick left line along the headings.
    image.m_lineStyles[image.VertexIndex(1, 0)].first = 2;
    CTqbbDoc doc;
    doc.LoadImage(image);
    const QImage shot = Paint(doc);
    const QRgb black = qRgb(0, 0, 0);
    // No line inside the merged row, lines between the cells of the next.
    EXPECT_NE(shot.pixel(kCellWidth, kCellHeight / 2), black);
    EXPECT_NE(shot.pixel(2 * kCellWidth, kCellHeight / 2), black);
    EXPECT_EQ(shot.pixel(kCellWidth, kCellHeight + kCellHeight / 2), black);
    // The title once, across the three columns' middle.
    const int width = TextWidth(QStringLiteral("标题"));
    const auto [first, last] = InkSpan(shot, 1, 3 * kCellWidth - 1, 3, kCellHeight - 3);
    EXPECT_NEAR(first, 5 + (290 - width) / 2, 3);
    EXPECT_NEAR(last, 5 + (290 + width) / 2, 3);
    // The last row's bottom line; the thick line by the headings stays thin.
    EXPECT_EQ(shot.pixel(kCellWidth / 2, 3 * kCellHeight), black);
    EXPECT_EQ(shot.pixel(0, kCellHeight + 10), black);
    EXPECT_NE(shot.pixel(1, kCellHeight + 10), black);
}

TEST(ReportGridPainterTest, SelectedCellsShowInvertedColours)
{
    CTqbbData image = BlankGrid(1, 3);
    image.m_backColors[1] = 0x123456;
    SetCell(image, 0, 0, QStringLiteral("选中"));
    CTqbbDoc doc;
    doc.LoadImage(image);
    ReportCursor cursor = doc.Cursor();
    cursor.mode = ReportCursor::Ranges;
    cursor.anchor = {0, 0, 1, 0};
    doc.SetCursor(cursor);
    const QImage shot = Paint(doc);
    EXPECT_EQ(shot.pixel(kCellWidth - 3, 3), qRgb(0, 0, 0)) << "white turns black";
    EXPECT_EQ(shot.pixel(kCellWidth + 50, 15), qRgb(0, 0, 0)) << "an odd colour turns to window text";
    EXPECT_EQ(shot.pixel(2 * kCellWidth + 50, 15), qRgb(255, 255, 255)) << "not selected";
    bool whiteText = false;
    for (int x = 5; x < 60 && !whiteText; ++x) {
        for (int y = 5; y < kCellHeight - 3; ++y)
            whiteText = whiteText || qGray(shot.pixel(x, y)) > 200;
    }
    EXPECT_TRUE(whiteText) << "the text turns white";
}

TEST(ReportGridPainterTest, StackedLinesOfARangeMergedAcrossRows)
{
    CTqbbData image = BlankGrid(4, 1);
    for (int r = 0; r < 4; ++r) {
        image.m_aligns[r] = {0, 4};
        image.m_spanStarts[r] = {0, 0};
        image.m_spanEnds[r] = {0, 3};
    }
    SetCell(image, 0, 0, QStringLiteral("甲"), {0, 4});
    SetCell(image, 0, 2, QStringLiteral("乙"), {0, 4});
    CTqbbDoc doc;
    doc.LoadImage(image);
    const QImage shot = Paint(doc);
    // Two lines share the 120 pixels: one in each half.
    int inkRows = 0;
    bool upper = false;
    bool lower = false;
    for (int y = 0; y < 4 * kCellHeight; ++y) {
        const bool ink = InkSpan(shot, 2, kCellWidth - 2, y, y + 1).first >= 0;
        inkRows += ink;
        upper = upper || (ink && y < 60);
        lower = lower || (ink && y >= 60);
    }
    EXPECT_TRUE(upper);
    EXPECT_TRUE(lower);
    EXPECT_GT(inkRows, 0);
}

} // namespace
