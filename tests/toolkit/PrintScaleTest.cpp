/*
 * Checks GetPrintScale on a PDF printer, a PDF writer, an image and a null device, expecting whole
 * numbers no lower than 1.
 */
#include "toolkit/printing/PrintScale.h"

#include <QImage>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(PrintScale, PrintScaleIsDevicePixelsPerQuarterMillimetreOnPaper)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("a.pdf")));
    printer.setResolution(600);
    // An inch holds 101.6 quarter millimetres, so 600 / 101.6 = 5.9, which is cut to 5, not
    // rounded to 6.
    EXPECT_EQ(GetPrintScale(&printer), 5);
    printer.setResolution(72);
    EXPECT_EQ(GetPrintScale(&printer), 1) << "below one pixel per quarter millimetre";

    QPdfWriter pdf(dir.filePath(QStringLiteral("b.pdf")));
    pdf.setResolution(1200);
    EXPECT_EQ(GetPrintScale(&pdf), 11);

    const QImage screenLike(2000, 100, QImage::Format_RGB32);
    EXPECT_EQ(GetPrintScale(&screenLike), 1);
    EXPECT_EQ(GetPrintScale(nullptr), 1);
}

} // namespace
