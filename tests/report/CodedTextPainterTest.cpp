// Coded texts measured and drawn run by run: the measured width is the
// drawn width, runs never end inside a Chinese character, the walk starts
// at a first visible character, stops at a last one or at a pixel, inverts
// selected characters, scales fonts by the zoom or the printer, and fills
// in page numbers only when printing.
#include "report/view/CodedTextPainter.h"
#include "report/view/ReportColors.h"
#include "ui/PrintPainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QString kRunEsc = QString(QChar(0x1B));
const QString kRunFs = QString(QChar(0x1C));

// A white surface of 400 x 60 with a painter layer on it.
struct Surface
{
    explicit Surface(const ReportDevice &device = ReportDevice()) : image(400, 60, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        painter.begin(&image);
        dc.SetBkColor(ReportColors::kWindow);
        dc.SetTextColor(ReportColors::kWindowText);
        dc.SetTextAlign(PrintPainter::TA_BOTTOM);
        walker.emplace(dc, device);
    }
    CodedTextPainter::Result Measure(const QString &text, CodedTextPainter::Options options = {})
    {
        options.start.reset();
        return walker->Walk(text, options);
    }
    CodedTextPainter::Result Draw(const QString &text, CodedTextPainter::Options options = {})
    {
        options.start = QPoint(10, 40);
        options.clip = QRect(10, 5, 380, 40);
        const CodedTextPainter::Result result = walker->Walk(text, options);
        painter.end();
        return result;
    }
    // The columns from `from` on that hold a pixel other than white.
    int RightmostInk() const
    {
        for (int x = image.width() - 1; x >= 0; --x) {
            for (int y = 0; y < image.height(); ++y) {
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return x;
            }
        }
        return -1;
    }
    QImage image;
    QPainter painter;
    PrintPainter dc{&painter};
    std::optional<CodedTextPainter> walker;
};

TEST(CodedTextPainterTest, MeasuredWidthIsDrawnWidth)
{
    const QString text = QStringLiteral("月报") + kRunEsc + QStringLiteral("G粗体") + kRunEsc + QStringLiteral("H abc");
    Surface measuring;
    const int width = measuring.Measure(text).width;
    Surface drawing;
    EXPECT_EQ(drawing.Draw(text).width, width);
    EXPECT_LE(drawing.RightmostInk(), 10 + width);
    EXPECT_GE(drawing.RightmostInk(), 10 + width - 4);
    EXPECT_EQ(measuring.Measure(text).visible, QStringLiteral("月报粗体 abc"));
}

TEST(CodedTextPainterTest, IndicesTargetsAndCharacters)
{
    Surface s;
    const QString latin = QStringLiteral("abcdef");
    const QString chinese = QStringLiteral("中文");
    const int whole = s.Measure(latin).width;
    const int rest = s.Measure(QStringLiteral("def")).width;
    CodedTextPainter::Options from3;
    from3.firstVisible = 3;
    EXPECT_EQ(s.Measure(latin, from3).width, rest) << "the first three bytes take no room";
    CodedTextPainter::Options none;
    none.lastVisible = 0;
    EXPECT_EQ(s.Measure(latin, none).width, 0);
    CodedTextPainter::Options atZero;
    atZero.target = 0;
    EXPECT_EQ(s.Measure(latin, atZero).reached, 0);
    CodedTextPainter::Options beyond;
    beyond.target = whole + 50;
    EXPECT_EQ(s.Measure(latin, beyond).reached, 6);
    // A last index inside a Chinese character takes the character whole.
    CodedTextPainter::Options half;
    half.lastVisible = 1;
    const CodedTextPainter::Result first = s.Measure(chinese, half);
    EXPECT_EQ(first.reached, 2);
    EXPECT_EQ(first.width, s.Measure(QStringLiteral("中")).width);
    CodedTextPainter::Options second;
    second.target = first.width + 1;
    EXPECT_EQ(s.Measure(chinese, second).reached, 2) << "the pixel lies in the second character";
}

TEST(CodedTextPainterTest, FontsScaleWithZoomAndPrinter)
{
    const QString codesOnly = kRunEsc + QStringLiteral("P24") + kRunFs;
    const struct
    {
        bool printing;
        double scale;
        QString text;
        int height;
    } cases[] = {
        {false, 0.5, codesOnly, 12},
        {false, 0.5, QString(), 8},
        {false, 1.0, QStringLiteral("x"), 16},
        // A printer whose y scale is three times the screen's, at 100 %.
        {true, 3.0, QStringLiteral("x"), 48},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.height);
        ReportDevice device;
        device.printing = c.printing;
        device.fontScale = c.scale;
        Surface s(device);
        const CodedTextPainter::Result result = s.Measure(c.text);
        EXPECT_NEAR(result.height, c.height, 1);
        if (c.text != QStringLiteral("x")) {
            EXPECT_EQ(result.width, 0);
        }
    }
}

TEST(CodedTextPainterTest, PagePlaceholdersOnlyWhenPrinting)
{
    const QString text = QStringLiteral("第") + QChar(0x14) + QStringLiteral("页共") + QChar(0x15) + QStringLiteral("页");
    Surface screen;
    EXPECT_EQ(screen.Measure(text).visible, QStringLiteral("第页共页"));
    ReportDevice printer;
    printer.printing = true;
    printer.pageNumber = 3;
    printer.pageCount = 12;
    Surface paper(printer);
    EXPECT_EQ(paper.Measure(text).visible, QStringLiteral("第3页共12页"));
}

TEST(CodedTextPainterTest, SelectedCharactersAreInverted)
{
    Surface s;
    const QString text = QStringLiteral("aaaaaaaa");
    const int unit = s.Measure(QStringLiteral("a")).width;
    CodedTextPainter::Options options;
    options.charFrom = 5;
    options.charTo = 2;
    s.Draw(text, options);
    const int y = 20;
    EXPECT_EQ(s.image.pixel(10 + 3 * unit, y), qRgb(0, 0, 0)) << "inside the selection: black ground";
    EXPECT_EQ(s.image.pixel(10 + unit / 2, y), qRgb(255, 255, 255));
    EXPECT_EQ(s.image.pixel(10 + 6 * unit + unit / 2, y), qRgb(255, 255, 255));
}

} // namespace
