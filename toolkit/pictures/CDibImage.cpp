#include "CDibImage.h"

#include "CDib.h"
#include "CDibImageDecoder.h"
#include "core/AtomicFile.h"
#include "core/BoundedFile.h"

#include <QFile>
#include <QPainter>
#include <QtEndian>

namespace {

constexpr int kFileHeaderSize = 14;
constexpr quint16 kBitmapType = 0x4D42; // "BM"
constexpr int kMaxSide = 32768;
constexpr qint64 kMaxPixels = qint64(1) << 26;

bool isKnownBitCount(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

QByteArray fileHeader(quint32 fileSize, quint32 pixelOffset)
{
    QByteArray header(kFileHeaderSize, '\0');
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

bool CDibImage::Fail(const QString &message)
{
    Clear();
    m_strLastError = message;
    return false;
}

quint32 CDibImage::HeaderField(int offset) const
{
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
    return qAbs(qint32(HeaderField(8)));
}

int CDibImage::BitCount() const
{
    return int(HeaderField(14) & 0xFFFF);
}

int CDibImage::Compression() const
{
    return int(HeaderField(16));
}

int CDibImage::PaletteEntries() const
{
    const quint32 used = HeaderField(32);
    if (used != 0)
        return int(qMin<quint32>(used, 1u << 16));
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
        m_strLastError = QStringLiteral("Error:Not a regular file\n");
        return false;
    case BoundedFile::TooLarge:
        m_strLastError = QStringLiteral("Error:File too large\n");
        return false;
    case BoundedFile::Unreadable:
        break;
    }
    m_strLastError = QStringLiteral("Error:Cannot open the file\n");
    return false;
}

bool CDibImage::Read(QIODevice *file)
{
    Clear();
    m_strLastError.clear();
    const qint64 start = file->pos();
    const QByteArray header = file->read(kFileHeaderSize);
    if (header.size() < kFileHeaderSize || qFromLittleEndian<quint16>(header.constData()) != kBitmapType)
        return Fail(QStringLiteral("Error:Unexpected file type, not a DIB\n"));
    const quint32 pixelOffset = qFromLittleEndian<quint32>(header.constData() + 10);

    m_info = file->read(kInfoHeaderSize);
    if (m_info.size() < kInfoHeaderSize)
        return Fail(QStringLiteral("Error:Truncated information header\n"));
    if (HeaderField(0) != kInfoHeaderSize)
        return Fail(QStringLiteral("Error:OS2 PM BMP Format not supported\n"));
    const qint32 width = qint32(HeaderField(4));
    const qint32 height = qint32(HeaderField(8));
    const int bits = BitCount();
    if (width <= 0 || height == 0 || width > kMaxSide || height > kMaxSide || height < -kMaxSide
        || qint64(width) * qAbs(height) > kMaxPixels)
        return Fail(QStringLiteral("Error:Unsupported picture size\n"));
    const bool bitFields = Compression() == CDibImageDecoder::kBitFields;
    if (!isKnownBitCount(bits) || !(Compression() == 0 || (bitFields && (bits == 16 || bits == 32))))
        return Fail(QStringLiteral("Error:Unsupported pixel format\n"));
    if (bits <= 8 && PaletteEntries() > 256)
        return Fail(QStringLiteral("Error:Colour table too large\n"));

    // The colour table area is filled from whatever follows the header.
    const QByteArray table = file->read(kInfoBlockSize - kInfoHeaderSize);
    const int tableNeeded = bitFields ? 12 : (bits <= 8 ? 4 * PaletteEntries() : 0);
    if (table.size() < tableNeeded)
        return Fail(QStringLiteral("Error:Truncated colour table\n"));
    m_info += table;
    m_info.resize(kInfoBlockSize, '\0');

    const qint64 pixelBytes = CDibImageDecoder::AlignedRowLength(width, bits) * qAbs(height);
    if (pixelOffset < kFileHeaderSize + kInfoHeaderSize || start + qint64(pixelOffset) + pixelBytes > file->size())
        return Fail(QStringLiteral("Error:Pixel data shorter than the header promises\n"));
    if (!file->seek(start + pixelOffset))
        return Fail(QStringLiteral("Error:Cannot seek to the pixel data\n"));
    m_bits = file->read(pixelBytes);
    if (m_bits.size() != pixelBytes)
        return Fail(QStringLiteral("Error:Pixel data shorter than the header promises\n"));

    BuildPalette();
    m_image = CDibImageDecoder::Decode(m_info, m_bits, m_palette);
    if (m_image.isNull())
        return Fail(QStringLiteral("Error:Not enough memory for the picture\n"));
    return true;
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
    const int tableBytes = 4 * ColorTableEntries();
    const quint32 pixelOffset = kFileHeaderSize + kInfoHeaderSize + tableBytes;
    qToLittleEndian<quint32>(0, m_info.data() + 20); // biSizeImage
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
    const QRect part(source.topLeft(), destination.size());
    painter->drawImage(destination.topLeft(), m_image, part);
    return Height();
}
