// The painter layer of printing: fonts from LOGFONT heights, text placed
// by its alignment with the width it measures, and clipped, filled text.
#include "ui/PrintPainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QString kSample = QStringLiteral("打印Print 598");

LOGFONT fontOf(int height, const QString &face = QStringLiteral("宋体"))
{
    LOGFONT font;
    font.lfHeight = height;
    font.lfWeight = 400;
    font.lfFaceName = face;
    return font;
}

QImage blankPage()
{
    QImage image(600, 200, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels; without the fill two blank pages could differ, and
    // comparing whole images would mean nothing.
    image.fill(Qt::white);
    return image;
}

// The text drawn with the alignment at the point, on a blank page.
QImage drawn(int align, QPoint at, const LOGFONT &font)
{
    QImage image = blankPage();
    QPainter painter(&image);
    PrintPainter dc(&painter);
    dc.SelectFont(font);
    dc.SetTextAlign(align);
    dc.TextOut(at.x(), at.y(), kSample);
    return image;
}

TEST(PrintPainter, AFontHeightNamesTheCellOrTheCharacterHeight)
{
    QImage image = blankPage();
    QPainter painter(&image);
    PrintPainter dc(&painter);
    // The sign of lfHeight chooses the measure: 40 asks for a cell 40 pixels high, checked by the
    // text's extent to within a pixel, while -40 asks for characters of 40, which must be the
    // font's pixel size exactly.
    for (int height : {16, 40, 97}) {
        dc.SelectFont(fontOf(height));
        EXPECT_NEAR(dc.GetTextExtent(kSample).height(), height, 1) << "cell height " << height;
        dc.SelectFont(fontOf(-height, QStringLiteral("楷体_GB2312")));
        EXPECT_EQ(painter.font().pixelSize(), height) << "character height " << height;
    }
    dc.SelectFont(fontOf(0));
    EXPECT_GT(painter.font().pixelSize(), 0);
}

TEST(PrintPainter, TextIsPlacedByItsAlignmentWithTheWidthItMeasures)
{
    const LOGFONT font = fontOf(40);
    QImage measure = blankPage();
    QPainter painter(&measure);
    PrintPainter dc(&painter);
    dc.SelectFont(font);
    const QSize extent = dc.GetTextExtent(kSample);
    painter.end();

    const QImage leftTop = drawn(PrintPainter::TA_LEFT | PrintPainter::TA_TOP, QPoint(20, 30), font);
    // Without this, a painter that draws nothing would pass the two comparisons below.
    EXPECT_NE(leftTop, blankPage());
    EXPECT_EQ(drawn(PrintPainter::TA_RIGHT | PrintPainter::TA_TOP, QPoint(20 + extent.width(), 30), font), leftTop);
    // The half is rounded down: for a width of 101 the point lies at 20 + 50 = 70, and the text
    // must start at 70 - 50 = 20 again to give the same pixels.
    EXPECT_EQ(drawn(PrintPainter::TA_CENTER | PrintPainter::TA_BOTTOM,
                    QPoint(20 + extent.width() / 2, 30 + extent.height()), font),
              leftTop)
        << "centred and bottom-aligned at the same box";
}

TEST(PrintPainter, ClippedOpaqueTextStaysInItsRectangle)
{
    QImage image = blankPage();
    image.fill(Qt::yellow);
    QPainter painter(&image);
    PrintPainter dc(&painter);
    dc.SelectFont(fontOf(60));
    dc.SetBkColor(0xFFFFFF);
    // Covers x 50 to 89 and y 50 to 109; the sample at height 60 is far wider, so unclipped glyphs
    // or background would run past the right edge.
    const QRect box(50, 50, 40, 60);
    dc.ExtTextOut(50, 50, PrintPainter::ETO_CLIPPED | PrintPainter::ETO_OPAQUE, box, kSample);
    painter.end();
    bool inked = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (!box.contains(x, y))
                ASSERT_EQ(colour, QColor(Qt::yellow)) << x << "," << y;
            else
                inked = inked || colour.lightness() < 128;
        }
    }
    // The check of the outside also holds when nothing is drawn; a dark pixel inside shows that
    // the text is there.
    EXPECT_TRUE(inked);
}

} // namespace
