/*
 * Loads a bitmap file into a header block, raw rows, a palette and a drawable QImage, and writes
 * the header and rows back as a file. Read() validates in order: file header, info header, size,
 * format, colour table, pixel range; BuildPalette() and the decoding rely on those checks. A
 * failed read goes through Fail(), which empties the picture and records message and reason, while
 * a failed write leaves the picture loaded. Sizes and depth are read from m_info on demand, so the
 * header is the one source for them.
 */
#include "CDibImage.h"

#include "CDib.h"
#include "CDibImageDecoder.h"
#include "core/AtomicFile.h"
#include "core/BoundedFile.h"

#include <QFile>
#include <QPainter>
#include <QtEndian>

namespace {

constexpr int kBitmapFileHeaderBytes = 14;
constexpr quint16 kBitmapType = 0x4D42; // "BM"
constexpr int kMaxSide = 32768;
constexpr qint64 kMaxPixels = qint64(1) << 26;

bool isKnownBitCount(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Run-length compression of 8 and of 4 bits per pixel, rows bottom-up.
constexpr int kRle8 = 1;
constexpr int kRle4 = 2;

bool isRunLength(int compression, int bits, qint32 height)
{
    return height > 0 && ((compression == kRle8 && bits == 8) || (compression == kRle4 && bits == 4));
}

QByteArray fileHeader(quint32 fileSize, quint32 pixelOffset)
{
    QByteArray header(kBitmapFileHeaderBytes, '\0');
    // Bytes 6 to 9 are reserved and stay zero; offset 2 takes the file size and 10 the start of
    // the pixels.
    qToLittleEndian<quint16>(kBitmapType, header.data());
    qToLittleEndian<quint32>(fileSize, header.data() + 2);
    qToLittleEndian<quint32>(pixelOffset, header.data() + 10);
    return header;
}

} // namespace

CDibImage::CDibImage() = default;

CDibImage::~CDibImage() = default;

void CDibImage::Clear()
{
    m_info.clear();
    m_bits.clear();
    m_palette.clear();
    m_image = QImage();
}

bool CDibImage::Fail(const QString &message, const QString &reason)
{
    Clear();
    m_strLastError = message;
    m_strLastReason = reason;
    return false;
}

quint32 CDibImage::HeaderField(int offset) const
{
    // Without a header each field reads as 0, which makes Width() and Height() 0 for an empty
    // picture.
    if (m_info.size() < kInfoHeaderSize)
        return 0;
    return qFromLittleEndian<quint32>(m_info.constData() + offset);
}

const uchar *CDibImage::ColorTable() const
{
    return m_info.isEmpty() ? nullptr : reinterpret_cast<const uchar *>(m_info.constData()) + kInfoHeaderSize;
}

int CDibImage::Width() const
{
    return qint32(HeaderField(4));
}

int CDibImage::Height() const
{
    // The sign only tells the row order: -200 is 200 rows stored top-down.
    return qAbs(qint32(HeaderField(8)));
}

int CDibImage::BitCount() const
{
    // The depth is a 16-bit field at offset 14; the upper half of the value read belongs to the
    // compression field at 16.
    return int(HeaderField(14) & 0xFFFF);
}

int CDibImage::Compression() const
{
    return int(HeaderField(16));
}

int CDibImage::PaletteEntries() const
{
    const quint32 used = HeaderField(32);
    // The cap keeps the int positive for a huge count. With 8 bits a stated 300 passes here as 300
    // and Read() then refuses it.
    if (used != 0)
        return int(qMin<quint32>(used, 1u << 16));
    // With no count stated, 4 bits give 16 entries; 24 and 32 bits have no palette.
    return BitCount() <= 16 ? 1 << BitCount() : 0;
}

int CDibImage::ColorTableEntries() const
{
    if (Compression() == CDibImageDecoder::kBitFields)
        return 3;
    switch (BitCount()) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

int CDibImage::PackedRowLength() const
{
    // Rounds up to whole bytes without row padding: 5 pixels of 4 bits are 20 bits, 27 / 8 gives
    // 3. The 64-bit product avoids overflow.
    return int((qint64(Width()) * BitCount() + 7) / 8);
}

int CDibImage::AlignedRowLength() const
{
    return int(CDibImageDecoder::AlignedRowLength(Width(), BitCount()));
}

bool CDibImage::ReadFile(const QString &fileName)
{
    QFile file;
    switch (BoundedFile::open(file, fileName, CDib::kMaxFileBytes)) {
    case BoundedFile::Opened:
        return Read(&file);
    case BoundedFile::NotRegular:
        return Fail(QStringLiteral("Error:Not a regular file\n"), QStringLiteral("不是普通文件"));
    case BoundedFile::TooLarge:
        return Fail(QStringLiteral("Error:File too large\n"), QStringLiteral("文件超过256兆字节"));
    case BoundedFile::Unreadable:
        break;
    }
    return Fail(QStringLiteral("Error:Cannot open the file\n"), QStringLiteral("文件不能打开"));
}

bool CDibImage::Read(QIODevice *file)
{
    Clear();
    m_strLastError.clear();
    m_strLastReason.clear();
    const QString truncated = QStringLiteral("文件不完整");
    const QString unsupported = QStringLiteral("不支持这种像素格式或压缩方式");
    // Offsets in the file header count from here, so a bitmap may begin in the middle of a device.
    const qint64 start = file->pos();
    const QByteArray header = file->read(kBitmapFileHeaderBytes);
    if (header.size() < kBitmapFileHeaderBytes || qFromLittleEndian<quint16>(header.constData()) != kBitmapType)
        return Fail(QStringLiteral("Error:Unexpected file type, not a DIB\n"), QStringLiteral("不是BMP位图文件"));
    const quint32 pixelOffset = qFromLittleEndian<quint32>(header.constData() + 10);

    m_info = file->read(kInfoHeaderSize);
    if (m_info.size() < kInfoHeaderSize)
        return Fail(QStringLiteral("Error:Truncated information header\n"), truncated);
    if (HeaderField(0) != kInfoHeaderSize)
        return Fail(QStringLiteral("Error:OS2 PM BMP Format not supported\n"), QStringLiteral("OS/2格式的位图"));
    const qint32 width = qint32(HeaderField(4));
    const qint32 height = qint32(HeaderField(8));
    const int bits = BitCount();
    // The bounds on each side come first: they keep qAbs() away from the smallest int and the
    // product small. A picture of 32768 x 2048 is exactly 2^26 pixels and passes.
    if (width <= 0 || height == 0 || width > kMaxSide || height > kMaxSide || height < -kMaxSide
        || qint64(width) * qAbs(height) > kMaxPixels)
        return Fail(QStringLiteral("Error:Unsupported picture size\n"), QStringLiteral("图像的宽度或高度不合理"));
    const bool bitFields = Compression() == CDibImageDecoder::kBitFields;
    const bool runLength = isRunLength(Compression(), bits, height);
    if (!isKnownBitCount(bits) || !(Compression() == 0 || runLength || (bitFields && (bits == 16 || bits == 32))))
        return Fail(QStringLiteral("Error:Unsupported pixel format\n"), unsupported);
    if (bits <= 8 && PaletteEntries() > 256)
        return Fail(QStringLiteral("Error:Colour table too large\n"), QStringLiteral("颜色表超过256种颜色"));

    // The colour table area is filled from whatever follows the header.
    const QByteArray table = file->read(kInfoBlockSize - kInfoHeaderSize);
    // Masks need 12 bytes, a palette 4 per entry; deeper pictures may end the read short, and the
    // rest is filled with zeros.
    const int tableNeeded = bitFields ? 12 : (bits <= 8 ? 4 * PaletteEntries() : 0);
    if (table.size() < tableNeeded)
        return Fail(QStringLiteral("Error:Truncated colour table\n"), truncated);
    m_info += table;
    m_info.resize(kInfoBlockSize, '\0');

    const qint64 pixelBytes = runLength ? RunLengthBytes(file->size() - start - qint64(pixelOffset))
                                        : CDibImageDecoder::AlignedRowLength(width, bits) * qAbs(height);
    // For compressed rows without a stated size, an offset past the end makes the rest of the file
    // negative, which the test for pixelBytes <= 0 catches.
    if (pixelOffset < kBitmapFileHeaderBytes + kInfoHeaderSize || pixelBytes <= 0
        || start + qint64(pixelOffset) + pixelBytes > file->size())
        return Fail(QStringLiteral("Error:Pixel data shorter than the header promises\n"), truncated);
    // The table read may have run into the pixels or stopped before them, so the position is set
    // afresh.
    if (!file->seek(start + pixelOffset))
        return Fail(QStringLiteral("Error:Cannot seek to the pixel data\n"), truncated);
    m_bits = file->read(pixelBytes);
    if (m_bits.size() != pixelBytes)
        return Fail(QStringLiteral("Error:Pixel data shorter than the header promises\n"), truncated);

    BuildPalette();
    m_image = runLength ? DecodeRunLength() : CDibImageDecoder::Decode(m_info, m_bits, m_palette);
    if (m_image.isNull())
        return Fail(QStringLiteral("Error:Not enough memory for the picture\n"), QStringLiteral("内存不足"));
    return true;
}

// The compressed rows take what the header says (biSizeImage), or, where
// a writer left that 0, the rest of the file.
qint64 CDibImage::RunLengthBytes(qint64 available) const
{
    const quint32 stated = HeaderField(20);
    return stated != 0 ? qint64(stated) : available;
}

// Compressed rows are expanded by the reader the frame's picture uses
// (CDib), from the header, colour table and rows as read.
QImage CDibImage::DecodeRunLength() const
{
    // The rebuilt file holds just the entries the header counts: 256 of them put the pixels at 14
    // + 40 + 1024 = 1078.
    const int tableBytes = 4 * PaletteEntries();
    const quint32 pixelOffset = kBitmapFileHeaderBytes + kInfoHeaderSize + tableBytes;
    const QByteArray bitmap = fileHeader(pixelOffset + quint32(m_bits.size()), pixelOffset)
                              + m_info.left(kInfoHeaderSize + tableBytes) + m_bits;
    const QImage image = CDib::DecodeBitmap(bitmap);
    // A picture of another size than the header states is treated as a failure, since Width() and
    // Height() come from the header.
    if (image.size() != QSize(Width(), Height()))
        return QImage();
    return image.convertToFormat(QImage::Format_RGB32);
}

void CDibImage::BuildPalette()
{
    m_palette.clear();
    if (BitCount() > 8)
        return;
    const uchar *table = ColorTable();
    const int entries = PaletteEntries();
    m_palette.reserve(entries);
    for (int i = 0; i < entries; ++i) {
        const uchar *quad = table + 4 * i; // blue, green, red, reserved
        m_palette.append(qRgb(quad[2], quad[1], quad[0]));
    }
}

bool CDibImage::WriteFile(const QString &fileName)
{
    AtomicFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        // The text is set directly because Fail() would clear the loaded picture.
        m_strLastError = QStringLiteral("Error:Cannot create the file\n");
        return false;
    }
    if (!Write(&file))
        return false;
    if (!file.commit()) {
        m_strLastError = QStringLiteral("Error:Cannot write the file\n");
        return false;
    }
    return true;
}

bool CDibImage::Write(QIODevice *file)
{
    if (!IsLoaded()) {
        m_strLastError = QStringLiteral("Error:No picture to write\n");
        return false;
    }
    // A full table for the depth is written even if the header counts fewer entries: 4 bits give
    // 64 bytes and pixels at 118.
    const int tableBytes = 4 * ColorTableEntries();
    const quint32 pixelOffset = kBitmapFileHeaderBytes + kInfoHeaderSize + tableBytes;
    // biSizeImage: compressed rows need their length.
    const bool runLength = isRunLength(Compression(), BitCount(), qint32(HeaderField(8)));
    // Plain rows may state 0 here, as their length follows from the size and depth.
    qToLittleEndian<quint32>(runLength ? quint32(m_bits.size()) : 0, m_info.data() + 20);
    const QByteArray data = fileHeader(pixelOffset + quint32(m_bits.size()), pixelOffset)
                            + m_info.left(kInfoHeaderSize + tableBytes) + m_bits;
    if (file->write(data) != data.size()) {
        m_strLastError = QStringLiteral("Error:Cannot write the file\n");
        return false;
    }
    m_strLastError.clear();
    return true;
}

void CDibImage::DrawStretched(QPainter *painter, int x, int y, int width, int height) const
{
    if (IsLoaded())
        painter->drawImage(QRect(x, y, width, height), m_image);
}

void CDibImage::Draw(QPainter *painter, int x, int y) const
{
    DrawStretched(painter, x, y, Width(), Height());
}

int CDibImage::DrawRect(QPainter *painter, const QRect &destination, const QRect &source) const
{
    if (!IsLoaded())
        return 0;
    // Only the corner of `source` counts; the size comes from the destination, so nothing is
    // stretched.
    const QRect part(source.topLeft(), destination.size());
    painter->drawImage(destination.topLeft(), m_image, part);
    // The full height of the picture, not the number of rows drawn.
    return Height();
}
