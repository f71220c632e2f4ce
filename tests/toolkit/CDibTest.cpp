// The bitmap document: reading a .bmp byte for byte, refusing damaged files
// with the program's messages, converting for drawing (1-bit: bit 0 black,
// bit 1 white), the monochrome colour table, writing back, and a fuzz run.
#include "toolkit/pictures/CDib.h"

#include "MessageRecorder.h"
#include "OddFiles.h"
#include "toolkit/pictures/CDibImage.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

// Builds small bitmaps in memory, field by field, and passes them to a CDib through a temporary
// file or a QBuffer. The byte helpers stack up: put16 and put32 append little-endian values, rows
// pads the pixel data, and bmpFile or coreMonoFile put a header and colour table in front by way
// of withFileHeader. The fixture gives a test its own folder, message recorder and document; what
// went in is then compared with Data, the pixels from CreateDDB and the recorded messages. Several
// tests reuse one document, so they also check that a new read replaces the last.
void put16(QByteArray &b, quint32 v)
{
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}

// Low half first: 0x00000036 becomes 36 00 00 00. A negative height passed as quint32 keeps its
// bits, so -1 is stored as ff ff ff ff.
void put32(QByteArray &b, quint32 v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

// Overwrites four bytes in place, so later offsets stay put as long as at + 4 lies within the
// array.
void set32(QByteArray &b, int at, quint32 v)
{
    QByteArray bytes;
    put32(bytes, v);
    b.replace(at, 4, bytes);
}

// Rows from the bottom up, each padded to four bytes.
QByteArray rows(const QList<QByteArray> &bottomUp)
{
    QByteArray bits;
    // The row is taken by value because the padding changes it; a 6-byte row of two 24-bit pixels
    // grows to 8.
    for (QByteArray row : bottomUp) {
        while (row.size() % 4 != 0)
            row.append('\0');
        bits += row;
    }
    return bits;
}

// Here info is everything between the 14-byte file header and the pixels, colour table included,
// since the offset is worked out from its size: 14 + 40 + 8 = 62 for a 1-bit file with two
// colours.
QByteArray withFileHeader(const QByteArray &info, const QByteArray &bits)
{
    QByteArray file("BM");
    const quint32 offset = 14 + quint32(info.size());
    put32(file, offset + quint32(bits.size()));
    put32(file, 0);
    put32(file, offset);
    return file + info + bits;
}

// A file with the 40-byte information header; `masks` go between the
// header and the colour table.
QByteArray bmpFile(int width, int height, int bitCount, const QList<QRgb> &palette, const QByteArray &bits,
                   quint32 compression = 0, const QByteArray &masks = {})
{
    QByteArray info;
    put32(info, 40);
    put32(info, quint32(width));
    put32(info, quint32(height));
    put16(info, 1);
    put16(info, quint32(bitCount));
    put32(info, compression);
    put32(info, quint32(bits.size()));
    put32(info, 2835);
    put32(info, 2835);
    put32(info, quint32(palette.size()));
    put32(info, 0);
    info += masks;
    // Entries are stored blue, green, red, zero. The tests patch fields at fixed file offsets that
    // follow from this layout: width at 18, height at 22, depth at 28, colour count at 46, table
    // at 54 when there are no masks.
    for (QRgb c : palette) {
        info.append(char(qBlue(c)));
        info.append(char(qGreen(c)));
        info.append(char(qRed(c)));
        info.append('\0');
    }
    return withFileHeader(info, bits);
}

// A 1-bit file with the old 12-byte core header (3-byte colour entries).
QByteArray coreMonoFile(int width, int height, QRgb color0, QRgb color1, const QByteArray &bits)
{
    QByteArray info;
    put32(info, 12);
    put16(info, quint32(width));
    put16(info, quint32(height));
    put16(info, 1);
    put16(info, 1);
    for (QRgb c : {color0, color1}) {
        info.append(char(qBlue(c)));
        info.append(char(qGreen(c)));
        info.append(char(qRed(c)));
    }
    return withFileHeader(info, bits);
}

// 2 x 2, 24 bits: top row red, white; bottom row blue, green.
QByteArray colourFile()
{
    // The lengths are given explicitly because the pixel bytes contain zeros, at which a plain C
    // string would end. The lower row comes first, and a pixel is blue, green, red.
    return bmpFile(2, 2, 24, {},
                   rows({QByteArray("\xff\x00\x00\x00\xff\x00", 6), QByteArray("\x00\x00\xff\xff\xff\xff", 6)}));
}

// 8 x 1, 1 bit: the pixels 1 0 1 0 0 0 0 1.
QByteArray monoFile(QRgb color0, QRgb color1)
{
    // 0xa1 is 1010 0001, and the highest bit is the leftmost pixel.
    return bmpFile(8, 1, 1, {color0, color1}, rows({QByteArray(1, char(0xa1))}));
}

class CDibTest : public testing::Test
{
protected:
    // Returning destroys the QFile, which closes it, so the data is on disk before the caller
    // opens the path. Calls with the default name overwrite the same file.
    QString write(const QByteArray &data, const QString &name = QStringLiteral("picture.bmp"))
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return path;
    }

    QTemporaryDir dir;
    // Declared ahead of dib, so the recorder exists before the document and outlives it.
    MessageRecorder messages;
    CDib dib;
};

TEST_F(CDibTest, AValidFileIsHeldByteForByteAndConverted)
{
    const QByteArray data = colourFile();
    ASSERT_TRUE(dib.LoadFile(write(data)));
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(dib.Data(), data);
    EXPECT_EQ(dib.BitCount(), 24);
    QSize size;
    const QImage image = dib.CreateDDB(&size).toImage();
    EXPECT_EQ(size, QSize(2, 2));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(1, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(0, 1), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::green));
}

TEST_F(CDibTest, MonochromeBitmapsDrawBitZeroBlackAndBitOneWhite)
{
    const QByteArray bits = rows({QByteArray(1, char(0xa1))});
    // The tables disagree with the drawing rule on purpose: in the first file entry 1 is black,
    // yet a set bit must still come out white. The second has neither black nor white, and the
    // third reaches the same rule through the 12-byte header.
    const QByteArray files[] = {monoFile(qRgb(255, 255, 255), qRgb(0, 0, 0)),
                                monoFile(qRgb(200, 0, 0), qRgb(0, 0, 200)),
                                coreMonoFile(8, 1, qRgb(255, 255, 255), qRgb(0, 0, 0), bits)};
    for (const QByteArray &data : files) {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        ASSERT_TRUE(dib.Read(buffer));
        QSize size;
        const QImage image = dib.CreateDDB(&size).toImage();
        ASSERT_EQ(size, QSize(8, 1));
        const QColor expected[] = {Qt::white, Qt::black, Qt::white, Qt::black,
                                   Qt::black, Qt::black, Qt::black, Qt::white};
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(image.pixelColor(x, 0), expected[x]) << x;
        EXPECT_EQ(dib.Data(), data); // the document keeps its own colours
    }
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CDibTest, MonochromeColourTableIsReadAndReplaced)
{
    const QByteArray data = monoFile(qRgb(255, 255, 255), qRgb(0, 0, 0));
    ASSERT_TRUE(dib.LoadFile(write(data)));
    QRgb color0 = 0;
    QRgb color1 = 0;
    ASSERT_TRUE(dib.GetMonoColors(&color0, &color1));
    EXPECT_EQ(color0, qRgb(255, 255, 255));
    EXPECT_EQ(color1, qRgb(0, 0, 0));
    dib.SetMonoColors(qRgb(1, 2, 3), qRgb(4, 5, 6));
    ASSERT_TRUE(dib.GetMonoColors(&color0, &color1));
    EXPECT_EQ(color0, qRgb(1, 2, 3));
    EXPECT_EQ(color1, qRgb(4, 5, 6));
    // The table starts at 14 + 40 = 54, and qRgb(1, 2, 3) lies there reversed as 3, 2, 1, 0.
    EXPECT_EQ(dib.Data().mid(54, 8), QByteArray("\x03\x02\x01\x00\x06\x05\x04\x00", 8));

    // A 24-bit picture has no two-colour table: reading it fails, and setting it must leave the
    // bytes untouched.
    ASSERT_TRUE(dib.LoadFile(write(colourFile())));
    EXPECT_FALSE(dib.GetMonoColors(&color0, &color1));
    dib.SetMonoColors(qRgb(1, 2, 3), qRgb(4, 5, 6));
    EXPECT_EQ(dib.Data(), colourFile());
}

TEST_F(CDibTest, DamagedFilesAreRefusedAndLeaveNoPicture)
{
    const QByteArray good = colourFile(); // 14 + 40 header bytes, bits at 54, 16 bytes of rows
    // Patches one field of a fresh copy, so a case differs from the good file only in those four
    // bytes.
    auto with32 = [&good](int at, quint32 value) {
        QByteArray data = good;
        set32(data, at, value);
        return data;
    };
    const QString notBitmap = QStringLiteral("不是有效的位图文件！");
    const struct
    {
        const char *name;
        QByteArray data;
    } cases[] = {
        {"empty file", QByteArray()},
        {"no BM", QByteArray("BA") + good.mid(2)},
        {"only BM", QByteArray("BM")},
        {"cut in the file header", good.left(12)},
        {"cut in the information header", good.left(40)},
        {"information header too small", with32(14, 30)},
        {"information header past the end", with32(14, 4000)},
        {"bits offset past the end", with32(10, quint32(good.size()))},
        {"bits offset inside the headers", with32(10, 20)},
        {"rows past the end", with32(22, 3)},
        {"no width", with32(18, 0)},
        {"no standard depth", with32(28, 7)},
        {"colour table past the end",
         bmpFile(2, 1, 8, {qRgb(1, 1, 1)}, rows({QByteArray(2, '\0')})).replace(46, 4, "\xff\x00\x00\x00")},
        {"bit masks past the end", bmpFile(1, 1, 32, {}, QByteArray(4, '\0'), 3).left(54 + 8)},
    };
    for (const auto &c : cases) {
        // A good picture is loaded first, so that an empty document afterwards shows the refusal
        // dropped it. The messages are cleared after this step to leave only those of the refusal.
        ASSERT_TRUE(dib.LoadFile(write(good)));
        messages.clear();
        EXPECT_FALSE(dib.LoadFile(write(c.data))) << c.name;
        ASSERT_EQ(messages.texts(), QStringList{notBitmap}) << c.name;
        EXPECT_EQ(messages.requests().first().icon, MsgIcon::Stop);
        EXPECT_TRUE(dib.IsEmpty()) << c.name;
        EXPECT_EQ(dib.BitCount(), 0);
        // Starts at a size other than zero, so the check below proves that CreateDDB writes it
        // even when it fails.
        QSize size(5, 5);
        EXPECT_TRUE(dib.CreateDDB(&size).isNull()) << c.name;
        EXPECT_EQ(size, QSize(0, 0));
    }
}

TEST_F(CDibTest, TopDownAndRunLengthBitmapsAreAccepted)
{
    // A negative height marks rows stored from the top down; the sign must not be taken for a huge
    // row count.
    const QByteArray topDown = bmpFile(2, -1, 24, {}, rows({QByteArray(6, '\x7f')}));
    // Run-length data as count and colour index: 4 of colour 0, end of line, 4 of colour 1, end of
    // bitmap. Rows run from the bottom up, so red is the lower one.
    const QByteArray rle8 = bmpFile(4, 2, 8, {qRgb(255, 0, 0), qRgb(0, 0, 255)},
                                    QByteArray("\x04\x00\x00\x00\x04\x01\x00\x01", 8), 1);
    for (const QByteArray &data : {topDown, rle8}) {
        ASSERT_TRUE(dib.LoadFile(write(data)));
        QSize size;
        EXPECT_FALSE(dib.CreateDDB(&size).isNull());
    }
    // The document still holds the last file of the loop, the run-length one.
    QSize size;
    const QImage image = dib.CreateDDB(&size).toImage();
    EXPECT_EQ(size, QSize(4, 2));
    EXPECT_EQ(image.pixelColor(0, 1), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(3, 0), QColor(Qt::blue));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CDibTest, AFileThatCannotBeOpenedGivesTheOpenFailureWithItsPathAndWhy)
{
    const QString missing = dir.filePath(QStringLiteral("missing.bmp"));
    EXPECT_FALSE(dib.LoadFile(missing));
    ASSERT_EQ(messages.texts(),
              QStringList{QStringLiteral("打开文档失败。\n文件：%1\n文件不存在。请检查文件夹和文件名是否正确。").arg(missing)});
    EXPECT_EQ(messages.requests().first().icon, MsgIcon::Stop);
    EXPECT_TRUE(dib.IsEmpty());
}

TEST_F(CDibTest, OnlyARegularFileOfAPicturesSizeIsRead)
{
    const QString zero = OddFiles::zeroDevice(dir.path(), QStringLiteral("zero.bmp"));
    // One byte over the limit, the smallest size that must be refused.
    const QString huge = OddFiles::sparse(dir.path(), QStringLiteral("huge.bmp"), CDib::kMaxFileBytes + 1, "BM");
    EXPECT_FALSE(dib.LoadFile(zero));
    EXPECT_FALSE(dib.LoadFile(huge));
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("“%1”不是普通文件，不能读取！").arg(zero),
                                             QStringLiteral("文件“%1”超过256兆字节，不能读取！").arg(huge)}));
    EXPECT_TRUE(dib.IsEmpty());

    // The image class refuses the same two files but keeps its reason in LastError, where the
    // document shows a message.
    CDibImage image;
    EXPECT_FALSE(image.ReadFile(zero));
    EXPECT_EQ(image.LastError(), QStringLiteral("Error:Not a regular file\n"));
    EXPECT_FALSE(image.ReadFile(huge));
    EXPECT_EQ(image.LastError(), QStringLiteral("Error:File too large\n"));
}

// A device that says it is longer than what it delivers.
class ShortDevice : public QBuffer
{
public:
    explicit ShortDevice(const QByteArray &data)
    {
        // The data must be set before opening, since QBuffer ignores setData while open.
        setData(data);
        open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return QBuffer::size() + 10; }
};

TEST_F(CDibTest, AShortReadIsAReadError)
{
    // The 70 bytes form a good picture but the device claims 80, so only the missing 10 can cause
    // the failure.
    ShortDevice device(colourFile());
    EXPECT_FALSE(dib.Read(device));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("读取位图文件时出现错误！")});
    EXPECT_TRUE(dib.IsEmpty());
}

TEST_F(CDibTest, SavingWritesTheFileBack)
{
    const QByteArray data = monoFile(qRgb(10, 20, 30), qRgb(40, 50, 60));
    ASSERT_TRUE(dib.onOpenDocument(write(data)));
    const QString copy = dir.filePath(QStringLiteral("copy.bmp"));
    ASSERT_TRUE(dib.onSaveDocument(copy));
    QFile written(copy);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), data);
    EXPECT_EQ(dib.pathName(), copy);
    EXPECT_EQ(messages.count(), 0);

    const QString writeError = QStringLiteral("写位图文件时出现错误！");
    // Neither failed write may change the path, which must still name the last copy saved.
    EXPECT_FALSE(dib.onSaveDocument(dir.filePath(QStringLiteral("no/such/folder.bmp"))));
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_FALSE(dib.Write(readOnly));
    EXPECT_EQ(messages.texts(), (QStringList{writeError, writeError}));
    EXPECT_EQ(dib.pathName(), copy);
}

TEST_F(CDibTest, EmptyDocumentGivesNoPixmapAndNoSize)
{
    QSize size(7, 7);
    EXPECT_TRUE(dib.CreateDDB(&size).isNull());
    EXPECT_EQ(size, QSize(0, 0));
}

// Mutated bitmaps: every one is either read whole or refused with one
// message, and a read one converts without reading past its end.
TEST_F(CDibTest, MutatedFilesNeverCrash)
{
    const QList<QByteArray> seeds = {
        colourFile(),
        monoFile(qRgb(255, 255, 255), qRgb(0, 0, 0)),
        coreMonoFile(9, 3, qRgb(0, 0, 0), qRgb(255, 255, 255), rows({"\xff\x80", "\x55\x00", "\xaa\x80"})),
        bmpFile(3, 3, 8, {qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(7, 8, 9)}, rows({"\0\1\2", "\2\1\0", "\1\1\1"})),
        bmpFile(5, 2, 4, {qRgb(9, 9, 9), qRgb(200, 0, 0)}, rows({"\x01\x10\x00", "\x11\x11\x10"})),
        bmpFile(3, 2, 32, {}, QByteArray(24, '\x40'), 3,
                QByteArray("\x00\x00\xff\x00\x00\xff\x00\x00\xff\x00\x00\x00", 12)),
        bmpFile(4, 2, 8, {qRgb(255, 0, 0), qRgb(0, 0, 255)}, QByteArray("\x04\x00\x00\x00\x04\x01\x00\x01", 8), 1),
    };
    const quint32 extremes[] = {0, 1, 0x7fffffff, 0x80000000, 0xffffffff, 0xffff, 54, 4000};
    // The fixed seed repeats the same run, so the round number printed by a failure can be reached
    // again.
    std::mt19937 random(20240607);
    int accepted = 0;
    for (int round = 0; round < 4000; ++round) {
        QByteArray data = seeds[int(random() % seeds.size())];
        const int mutations = 1 + int(random() % 4);
        // Stops once a truncation has left nothing, because the byte mutation takes a remainder by
        // the size.
        for (int m = 0; m < mutations && !data.isEmpty(); ++m) {
            switch (random() % 4) {
            case 0: // one byte, mostly in the headers
                // Three times in four the byte is among the first 70, where the headers and colour
                // table lie.
                data[int(random() % (random() % 4 ? qMin<qsizetype>(data.size(), 70) : data.size()))] = char(random());
                break;
            case 1:
                data.truncate(int(random() % (data.size() + 1)));
                break;
            case 2:
                // The offset is even and at most 2 + 2 * 26 = 54, so the last write ends at 58.
                // Shorter data would grow instead of being overwritten.
                if (data.size() >= 58) {
                    const int at = 2 + 2 * int(random() % 27);
                    set32(data, at, extremes[random() % std::size(extremes)]);
                }
                break;
            default:
                data.append(QByteArray(int(random() % 9), char(random())));
                break;
            }
        }
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        messages.clear();
        const bool read = dib.Read(buffer);
        ASSERT_EQ(read, !dib.IsEmpty()) << round;
        ASSERT_EQ(messages.count(), read ? 0 : 1) << round;
        if (!read)
            continue;
        ++accepted;
        // Compares the whole input, so bytes appended after the pixels must be kept too.
        ASSERT_EQ(dib.Data(), data) << round;
        QSize size;
        const QPixmap pixmap = dib.CreateDDB(&size);
        // A file may pass the reader and still give no pixmap; only the size of a real one is
        // checked.
        if (!pixmap.isNull()) {
            ASSERT_EQ(pixmap.size(), size) << round;
        }
        QRgb color0 = 0;
        QRgb color1 = 0;
        // The result is ignored: the call only has to cope with whatever header was accepted.
        dib.GetMonoColors(&color0, &color1);
    }
    EXPECT_GT(accepted, 100); // the run reaches the conversion, not only the refusals
}

} // namespace
