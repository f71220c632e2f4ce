// The background picture: reading BMP files of every pixel format, refusing
// damaged ones, drawing, and writing them back.
#include "BmpBuilder.h"
#include "toolkit/pictures/CDibImage.h"

#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

// The top byte is a full alpha because QImage::pixel returns opaque colours for pictures without
// alpha. The values given to BmpBuilder::pixel leave it out.
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kBlack = 0xFF000000;

// The buffer is gone when this returns, so the image must have taken over everything it needs by
// then.
bool readBytes(CDibImage &image, const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return image.Read(&buffer);
}

// Entry i is the grey i, so the red part of a decoded pixel gives back its palette index.
QList<QRgb> greyRamp(int entries)
{
    QList<QRgb> table;
    for (int i = 0; i < entries; ++i)
        table.append(qRgb(i, i, i));
    return table;
}

TEST(CDibImage, TrueColourLoadsWithoutPaletteAndPaintsTopDown)
{
    const QByteArray file =
        BmpBuilder(3, 2, 24).pixel(0, 0, 0xFF0000).pixel(2, 0, 0x00FF00).pixel(1, 1, 0x0000FF).bytes();
    CDibImage image;
    ASSERT_TRUE(readBytes(image, file)) << image.LastError().toStdString();
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(image.Height(), 2);
    EXPECT_EQ(image.BitCount(), 24);
    EXPECT_TRUE(image.Palette().isEmpty());
    // Three pixels of 3 bytes make 9, and rows are padded to a multiple of 4, which gives 12.
    EXPECT_EQ(image.PackedRowLength(), 9);
    EXPECT_EQ(image.AlignedRowLength(), 12);
    EXPECT_EQ(image.ColorTableEntries(), 0);
    EXPECT_EQ(image.Info().size(), CDibImage::kInfoBlockSize);

    QImage canvas(6, 4, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    // At twice the size each picture pixel covers a 2 by 2 block: canvas (5, 1) lies in pixel (2,
    // 0), (3, 3) in (1, 1), and (0, 3) in (0, 1), which was never set and stays black.
    image.DrawStretched(&painter, 0, 0, 6, 4);
    painter.end();
    EXPECT_EQ(canvas.pixel(0, 0), kRed) << "the first stored row is the bottom one";
    EXPECT_EQ(canvas.pixel(5, 1), kGreen);
    EXPECT_EQ(canvas.pixel(3, 3), kBlue);
    EXPECT_EQ(canvas.pixel(0, 3), kBlack);
}

TEST(CDibImage, PaletteHasOneEntryPerColourOfTheImage)
{
    struct Case
    {
        int bits;
        int clrUsed;
        int tableEntries;
        int expectedPalette;
    };
    // With biClrUsed 0 the palette has as many entries as the bit count can address, 256, 16 or 2;
    // otherwise the field gives the number.
    const Case cases[] = {{8, 0, 256, 256}, {8, 16, 16, 16}, {4, 0, 16, 16}, {1, 0, 2, 2}, {1, 2, 2, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, biClrUsed " << c.clrUsed);
        CDibImage image;
        ASSERT_TRUE(readBytes(image, BmpBuilder(4, 1, c.bits).colours(greyRamp(c.tableEntries), c.clrUsed).bytes()));
        EXPECT_EQ(image.PaletteEntries(), c.expectedPalette);
        EXPECT_EQ(image.Palette().size(), c.expectedPalette);
        // In the ramp the last entry's grey is the count less one, so a palette read from a
        // shifted position would show here.
        EXPECT_EQ(image.Palette().last(), qRgb(c.expectedPalette - 1, c.expectedPalette - 1, c.expectedPalette - 1));
    }
}

TEST(CDibImage, EveryPixelFormatDecodes)
{
    const QList<QRgb> table = {kBlack, kRed, kGreen, kBlue};
    struct Case
    {
        const char *name;
        QByteArray file;
        QRgb expected;
    };
    // Every file sets only its bottom right pixel. At 1 bit, x = 8 is the first pixel of the
    // second byte, and at 4 bits x = 2 is likewise. Index 200 has no entry in a table of four and
    // decodes as black. The last case puts red in the low byte, so 0xFF is red there although it
    // is blue without masks.
    const Case cases[] = {
        {"1 bit", BmpBuilder(9, 2, 1).colours({kBlack, kRed}).pixel(8, 1, 1).bytes(), kRed},
        {"4 bits", BmpBuilder(3, 2, 4).colours(table, 4).pixel(2, 1, 3).bytes(), kBlue},
        {"8 bits", BmpBuilder(3, 2, 8).colours(table, 4).pixel(2, 1, 2).bytes(), kGreen},
        {"8 bits, index beyond the palette", BmpBuilder(3, 2, 8).colours(table, 4).pixel(2, 1, 200).bytes(), kBlack},
        {"16 bits 5-5-5", BmpBuilder(3, 2, 16).pixel(2, 1, 0x7C00).bytes(), kRed},
        {"16 bits 5-6-5 masks", BmpBuilder(3, 2, 16).masks(0xF800, 0x07E0, 0x001F).pixel(2, 1, 0x07E0).bytes(), kGreen},
        {"32 bits", BmpBuilder(3, 2, 32).pixel(2, 1, 0x0000FF).bytes(), kBlue},
        {"32 bits masks", BmpBuilder(3, 2, 32).masks(0xFF, 0xFF00, 0xFF0000).pixel(2, 1, 0xFF).bytes(), kRed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CDibImage image;
        ASSERT_TRUE(readBytes(image, c.file)) << image.LastError().toStdString();
        // The bottom right pixel lies in the row stored first, so a picture decoded upside down
        // fails here.
        const QPoint at(image.Width() - 1, image.Height() - 1);
        EXPECT_EQ(image.Image().pixel(at), c.expected);
        EXPECT_EQ(image.Image().pixel(0, 0), kBlack);
    }
}

TEST(CDibImage, ReadsFromWhereTheFileIsPositioned)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("packed.dat"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The filler moves the BMP away from the start, so its pixel offset of 54 must be counted from
    // where reading began and not from byte 0 of the file.
    out.write(QByteArray(37, 'x'));
    out.write(BmpBuilder(2, 2, 24).fill(0x00FF00).bytes());
    out.close();

    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    in.seek(37);
    CDibImage image;
    ASSERT_TRUE(image.Read(&in)) << image.LastError().toStdString();
    EXPECT_EQ(image.Image().pixel(1, 1), kGreen);
}

TEST(CDibImage, DamagedFilesAreRefusedAndLeaveNoPicture)
{
    // This makes 130 bytes: 54 of headers, 64 for 16 colours and three rows of 4.
    const QByteArray good = BmpBuilder(4, 3, 8).colours(greyRamp(16), 16).fill(5).bytes();
    // Each call changes a fresh copy of the good file. put32 writes four bytes, so a change at
    // BiBitCount also covers the low half of the compression field, which is 0 either way.
    auto with = [&good](int offset, quint32 value) {
        QByteArray file = good;
        BmpBuilder::put32(file, offset, value);
        return file;
    };
    struct Case
    {
        const char *name;
        QByteArray file;
    };
    // Cutting at 54 + 30 ends inside the eighth colour, and an offset of 20 points into headers
    // that end at 54. Width 0xFFFFFFFE is -2 as a signed number. Compression 2 is the 4-bit
    // run-length code, which does not fit 8-bit pixels.
    const Case cases[] = {
        {"not BM", QByteArray("XM") + good.mid(2)},
        {"OS/2 header", with(BmpBuilder::BiSize, 12)},
        {"empty", QByteArray()},
        {"file header only", good.left(14)},
        {"information header cut", good.left(40)},
        {"colour table cut", good.left(54 + 30)},
        {"pixel rows cut", good.left(good.size() - 1)},
        {"pixel offset beyond the file", with(BmpBuilder::BfOffBits, 0x7FFFFFF0)},
        {"pixel offset inside the header", with(BmpBuilder::BfOffBits, 20)},
        {"zero width", with(BmpBuilder::BiWidth, 0)},
        {"negative width", with(BmpBuilder::BiWidth, 0xFFFFFFFE)},
        {"zero height", with(BmpBuilder::BiHeight, 0)},
        {"height far beyond the data", with(BmpBuilder::BiHeight, 0x7FFFFFFF)},
        {"width far beyond the data", with(BmpBuilder::BiWidth, 30000)},
        {"unknown bit count", with(BmpBuilder::BiBitCount, 7)},
        {"run-length code of another depth", with(BmpBuilder::BiCompression, 2)},
        {"palette of more than 256 colours", with(BmpBuilder::BiClrUsed, 300)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CDibImage image;
        // A good picture is loaded first, so the checks below show that a refused file also clears
        // what was there before.
        ASSERT_TRUE(readBytes(image, good));
        EXPECT_FALSE(readBytes(image, c.file));
        EXPECT_FALSE(image.IsLoaded());
        EXPECT_TRUE(image.Image().isNull());
        EXPECT_EQ(image.Width(), 0);
        EXPECT_FALSE(image.LastError().isEmpty());
    }
}

// Rows compressed as runs take the length the header gives, or the rest of
// the file where a writer left it 0; never more than the file holds.
TEST(CDibImage, RunLengthRowsAreReadWithinTheFile)
{
    // Bottom up: five of grey 9, five of grey 2, then three of 1 and two of 4.
    const QByteArray runs("\x05\x09\x00\x00\x05\x02\x00\x00\x03\x01\x02\x04\x00\x01", 14);
    // In these codes a pair is a count and a colour index, 00 00 ends a row and 00 01 ends the
    // picture. The length of 14 is given because the bytes contain zeros, at which a C string
    // would end.
    const QByteArray good = BmpBuilder(5, 3, 8).colours(greyRamp(16), 16).compressed(runs).bytes();
    // This is the offset of biSizeImage, which BmpBuilder::Field does not list.
    constexpr int kSizeImage = 34;
    auto with = [&good](int offset, quint32 value) {
        QByteArray file = good;
        BmpBuilder::put32(file, offset, value);
        return file;
    };
    for (const QByteArray &file : {good, with(kSizeImage, 0)}) {
        CDibImage image;
        ASSERT_TRUE(readBytes(image, file)) << image.LastError().toStdString();
        EXPECT_EQ(image.Bits(), runs);
        QList<int> greys;
        // The pixels are collected from the top down, so the row stored last comes first in the
        // expected list.
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x)
                greys << qRed(image.Image().pixel(x, y));
        }
        EXPECT_EQ(greys, (QList<int>{1, 1, 1, 4, 4, 2, 2, 2, 2, 2, 9, 9, 9, 9, 9}));
    }
    // Fifteen is one byte more than the runs have, and -3 is stored as 0xFFFFFFFD, the form a
    // negative height has in the header.
    for (const QByteArray &file : {with(kSizeImage, 15), with(BmpBuilder::BiHeight, quint32(-3))}) {
        CDibImage image;
        EXPECT_FALSE(readBytes(image, file)) << "runs beyond the file, or rows top-down";
        EXPECT_FALSE(image.LastReason().isEmpty());
    }
}

TEST(CDibImage, PixelBlockIsSizedFromTheHeaderNotFromTheFileSize)
{
    QByteArray file = BmpBuilder(2, 2, 24).fill(0x0000FF).bytes();
    BmpBuilder::put32(file, BmpBuilder::BfSize, 0);
    CDibImage image;
    ASSERT_TRUE(readBytes(image, file)) << "writers that leave bfSize 0 still give a picture";
    // Two pixels take 6 bytes, padded to 8, and there are two rows.
    EXPECT_EQ(image.Bits().size(), 2 * 8);

    file += QByteArray(100, '\x7F');
    // bfSize now counts the 100 extra bytes too, so a reader that sized the pixel block by it
    // would take them in.
    BmpBuilder::put32(file, BmpBuilder::BfSize, quint32(file.size()));
    ASSERT_TRUE(readBytes(image, file));
    EXPECT_EQ(image.Bits().size(), 2 * 8) << "bytes after the last row are not taken";
}

TEST(CDibImage, WrittenFileReadsBackTheSame)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.bmp"));
    struct Case
    {
        QByteArray file;
        quint32 pixelOffset;
        quint32 sizeImage; // compressed rows keep their length
    };
    const QByteArray runs("\x05\x09\x00\x00\x05\x02\x00\x00\x03\x01\x02\x04\x00\x01", 14);
    // A written 8-bit file has a full table of 256 entries, 1024 bytes, although only 16 colours
    // were read. The masks take 12 bytes, and a 24-bit file has nothing between headers and rows.
    const Case cases[] = {
        {BmpBuilder(5, 3, 8).colours(greyRamp(16), 16).pixel(4, 2, 9).bytes(), 14 + 40 + 1024, 0},
        {BmpBuilder(5, 3, 24).pixel(4, 2, 0x123456).bytes(), 14 + 40, 0},
        {BmpBuilder(5, 3, 16).masks(0xF800, 0x07E0, 0x001F).pixel(4, 2, 0xF81F).bytes(), 14 + 40 + 12, 0},
        {BmpBuilder(5, 3, 8).colours(greyRamp(16), 16).compressed(runs).bytes(), 14 + 40 + 1024, 14},
    };
    for (const Case &c : cases) {
        CDibImage image;
        ASSERT_TRUE(readBytes(image, c.file));
        // All cases write to the same path. The 24-bit file of 102 bytes follows one of 1102, so
        // the bfSize check below would notice leftovers of the longer file.
        ASSERT_TRUE(image.WriteFile(path));

        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + BmpBuilder::BfOffBits), c.pixelOffset);
        EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + BmpBuilder::BfSize), quint32(bytes.size()));
        EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 34), c.sizeImage) << "biSizeImage";

        CDibImage again;
        ASSERT_TRUE(again.ReadFile(path)) << again.LastError().toStdString();
        EXPECT_EQ(again.Image(), image.Image());
        EXPECT_EQ(again.Palette(), image.Palette());
    }
}

TEST(CDibImage, EmptyImageDrawsAndWritesNothing)
{
    CDibImage image;
    QImage canvas(4, 4, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    image.Draw(&painter, 0, 0);
    EXPECT_EQ(image.DrawRect(&painter, QRect(0, 0, 4, 4), QRect(0, 0, 4, 4)), 0);
    painter.end();
    EXPECT_EQ(canvas.pixel(1, 1), 0xFFFFFFFF);

    QBuffer buffer;
    // The buffer is open for writing, so a failed Write can only come from the image being empty.
    buffer.open(QIODevice::WriteOnly);
    EXPECT_FALSE(image.Write(&buffer));
    EXPECT_EQ(buffer.size(), 0);
    EXPECT_FALSE(image.ReadFile(QStringLiteral("/nonexistent/picture.bmp")));
}

TEST(CDibImage, DrawRectCopiesAPartCountedFromTheTop)
{
    CDibImage image;
    // The source part starts at (2, 1), so the red pixel must land in the corner of the
    // destination. Counted from the bottom, the same rectangle would miss that corner.
    ASSERT_TRUE(readBytes(image, BmpBuilder(4, 4, 24).pixel(2, 1, 0xFF0000).bytes()));
    QImage canvas(4, 4, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    EXPECT_EQ(image.DrawRect(&painter, QRect(0, 0, 2, 2), QRect(2, 1, 2, 2)), 4);
    painter.end();
    EXPECT_EQ(canvas.pixel(0, 0), kRed);
    EXPECT_EQ(canvas.pixel(1, 1), kBlack);
    EXPECT_EQ(canvas.pixel(3, 3), 0xFFFFFFFF) << "nothing beyond the destination's size";
}

// Mutated files of every format must be read or refused without touching
// memory outside the file (the sanitizers watch), and a picture that is
// accepted must be consistent.
TEST(CDibImage, MutatedFilesNeverReadOutOfBounds)
{
    // There is a seed for each way of storing pixels. The 8-bit runs also hold a literal run, 00
    // 03 with three pixels and a padding byte, and a jump, 00 02 01 01. Index 19 is the last of 20
    // colours, so a mutation that shortens the palette leaves pixels beyond it.
    const QList<QByteArray> seeds = {
        BmpBuilder(7, 5, 1).colours({kBlack, kRed}).fill(1).bytes(),
        BmpBuilder(7, 5, 4).colours(greyRamp(16)).fill(3).bytes(),
        BmpBuilder(7, 5, 8).colours(greyRamp(20), 20).fill(19).bytes(),
        BmpBuilder(7, 5, 16).fill(0x1234).bytes(),
        BmpBuilder(7, 5, 16).masks(0xF800, 0x07E0, 0x001F).fill(0xFFFF).bytes(),
        BmpBuilder(7, 5, 24).fill(0xABCDEF).bytes(),
        BmpBuilder(7, 5, 32).masks(0xFF0000, 0xFF00, 0xFF).fill(0x808080).bytes(),
        BmpBuilder(7, 5, 8)
            .colours(greyRamp(20), 20)
            .compressed(QByteArray("\x07\x13\x00\x00\x00\x03\x01\x02\x03\x00\x00\x02\x01\x01\x00\x01", 16))
            .bytes(),
        BmpBuilder(7, 5, 4)
            .colours(greyRamp(16))
            .compressed(QByteArray("\x07\x12\x00\x00\x00\x03\x12\x30\x00\x01", 10))
            .bytes(),
    };
    const quint32 extremes[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFF, 40, 54};
    // The seed is fixed and the standard defines this generator's sequence, so a failing round
    // comes back on every run.
    std::mt19937 random(20240611);
    int accepted = 0;
    for (int round = 0; round < 4000; ++round) {
        // The nine seeds take turns, which gives each about 444 of the 4000 rounds.
        QByteArray file = seeds[round % seeds.size()];
        const int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits; ++e) {
            // Most edits hit the headers, where the sizes are.
            const int span = random() % 4 == 0 ? int(file.size()) : 58;
            // A span of 58 covers the 54 header bytes and the four after them, the first colour,
            // mask or pixels.
            const int at = int(random() % quint32(span));
            if (random() % 3 == 0 && at + 4 <= file.size())
                BmpBuilder::put32(file, at, extremes[random() % std::size(extremes)]);
            else
                file[at] = char(random());
        }
        if (random() % 5 == 0)
            file.truncate(int(random() % quint32(file.size() + 1)));

        // Each round has its own image, so nothing from a file accepted earlier can hide a fault
        // in this one.
        CDibImage image;
        if (!readBytes(image, file))
            continue;
        ++accepted;
        ASSERT_EQ(image.Image().size(), QSize(image.Width(), image.Height()));
        if (image.Compression() == 0 || image.Compression() == 3) { // rows as they are, not runs
            ASSERT_EQ(image.Bits().size(), qsizetype(image.AlignedRowLength()) * image.Height());
        }
        // The canvas is never compared: drawing a picture that may be far larger than 8 by 8 only
        // has to stay within memory.
        QImage canvas(8, 8, QImage::Format_RGB32);
        QPainter painter(&canvas);
        image.Draw(&painter, 0, 0);
        painter.end();
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.Write(&out));
    }
    // Without a minimum the loop would also pass if Read refused every file, and the checks on
    // accepted pictures would never run.
    EXPECT_GT(accepted, 100) << "the mutations should leave many files readable";
}

} // namespace
