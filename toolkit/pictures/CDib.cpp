/*
 * Holds a bitmap file as raw bytes in m_block and finds in its headers just what it needs to work
 * on them: colour depth, place of the colour table and size of its entries. LoadFile() and Read()
 * both end in readBlock(), which fills the block and has takeHeaders() check it; the three fields
 * describe a picture only after that. Pixels are decoded only in CreateDDB(), on a copy, and
 * Write() puts out the stored block.
 */
#include "CDib.h"

#include "core/AtomicFile.h"
#include "core/BoundedFile.h"
#include "core/MessageBox.h"
#include "res/StringTable.h"
#include "toolkit/desktop/WaitCursor.h"

#include <QFile>
#include <QCursor>
#include <QGuiApplication>
#include <QtEndian>

#include <algorithm>
#include <iterator>
#include <new>

namespace {

constexpr int kOpenFailedString = 61697;
constexpr qint64 kFileHeaderSize = 14;
constexpr qint64 kCoreHeaderSize = 12;
constexpr qint64 kInfoHeaderSize = 40;
constexpr quint32 kBitfields = 3;

const char *const kReadError = "读取位图文件时出现错误！";
const char *const kNotBitmap = "不是有效的位图文件！";
const char *const kNoMemory = "不能给位图分配内存！";
const char *const kWriteError = "写位图文件时出现错误！";

void showStop(const QString &text)
{
    ShowMessage(text, MsgButtons::Ok, MsgIcon::Stop);
}

quint16 word(const QByteArray &block, qint64 at)
{
    // Reads byte-wise, so the offset need not be aligned, but it must lie in the block: callers
    // check the size first.
    return qFromLittleEndian<quint16>(block.constData() + at);
}

quint32 dword(const QByteArray &block, qint64 at)
{
    return qFromLittleEndian<quint32>(block.constData() + at);
}

// Whether the pixel rows of an uncompressed bitmap, each padded to four
// bytes, fit into `available` bytes.
bool uncompressedBitsFit(qint64 width, qint64 height, int bitCount, qint64 available)
{
    static constexpr int kDepths[] = {1, 4, 8, 16, 24, 32};
    if (width <= 0 || height == 0 || std::find(std::begin(kDepths), std::end(kDepths), bitCount) == std::end(kDepths))
        return false;
    // Rounds the row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, 151 / 32 gives 4
    // units, 16 bytes.
    const qint64 stride = (width * bitCount + 31) / 32 * 4;
    // A negative height means rows stored top-down. Dividing the space instead of multiplying the
    // rows keeps the test free of overflow.
    return (height < 0 ? -height : height) <= available / stride;
}

void putColor(QByteArray &block, qsizetype at, QRgb color)
{
    block[at] = char(qBlue(color));
    block[at + 1] = char(qGreen(color));
    block[at + 2] = char(qRed(color));
}

QRgb colorAt(const QByteArray &block, qsizetype at)
{
    const auto *bytes = reinterpret_cast<const uchar *>(block.constData() + at);
    return qRgb(bytes[2], bytes[1], bytes[0]);
}

} // namespace

CDib::CDib(QObject *parent) : Document(parent) {}

void CDib::clear()
{
    m_block = QByteArray();
    m_bitCount = 0;
    m_colorTable = 0;
    m_colorEntrySize = 4;
}

bool CDib::LoadFile(const QString &path)
{
    QFile file;
    if (!BoundedFile::openOrTell(file, path, kMaxFileBytes, MsgIcon::Stop)) {
        // A file that cannot be opened also drops the picture held before, as a failed read does.
        clear();
        return false;
    }
    QString error;
    {
        // The block ends the wait cursor before a message box can appear.
        WaitCursor wait;
        error = readBlock(file);
    }
    if (error.isEmpty())
        return true;
    showStop(error);
    return false;
}

bool CDib::Read(QIODevice &device)
{
    const QString error = readBlock(device);
    if (error.isEmpty())
        return true;
    showStop(error);
    return false;
}

// The error text, empty on success; on failure the document is empty.
QString CDib::readBlock(QIODevice &device)
{
    clear();
    const qint64 length = device.size();
    try {
        m_block = QByteArray(length, '\0');
    } catch (const std::bad_alloc &) {
        return QString::fromUtf8(kNoMemory);
    }
    device.seek(0);
    const qint64 got = device.read(m_block.data(), length);
    QString error;
    if (got < 0)
        error = LoadResourceString(kOpenFailedString);
    else if (got < length)
        error = QString::fromUtf8(kReadError);
    else if (!m_block.startsWith("BM") || !takeHeaders())
        error = QString::fromUtf8(kNotBitmap);
    if (!error.isEmpty())
        clear();
    return error;
}

// Takes the colour depth and the colour table's place from the headers;
// false when the headers, the colour table (with the bit masks that may
// precede it), the bits offset or the rows of an uncompressed bitmap reach
// past the end of the file, or an uncompressed bitmap has no picture.
bool CDib::takeHeaders()
{
    const qint64 size = m_block.size();
    if (size < kFileHeaderSize + 4)
        return false;
    const qint64 infoSize = dword(m_block, kFileHeaderSize);
    const bool core = infoSize == kCoreHeaderSize;
    if ((!core && infoSize < kInfoHeaderSize) || kFileHeaderSize + infoSize > size)
        return false;
    const qint64 info = kFileHeaderSize;
    // The 12-byte core header has 16-bit sizes at 4 and 6 and the depth at 10; the longer one has
    // signed 32-bit sizes at 4 and 8 and the depth at 14.
    const int bitCount = word(m_block, info + (core ? 10 : 14));
    const qint64 width = core ? word(m_block, info + 4) : qint32(dword(m_block, info + 4));
    const qint64 height = core ? word(m_block, info + 6) : qint32(dword(m_block, info + 8));
    const quint32 compression = core ? 0 : dword(m_block, info + 16);
    const qint64 colorsUsed = core ? 0 : dword(m_block, info + 32);

    // Three 4-byte masks follow a 40-byte header with bit fields; longer headers contain them, so
    // the table starts directly after.
    const qint64 table = info + infoSize + (!core && infoSize == kInfoHeaderSize && compression == kBitfields ? 12 : 0);
    const int entrySize = core ? 3 : 4;
    qint64 entries = 0;
    if (bitCount <= 8)
        entries = colorsUsed != 0 ? colorsUsed : qint64(1) << bitCount;
    // GetMonoColors() and SetMonoColors() touch two entries, so both must lie in the file even if
    // the header states one.
    if (bitCount == 1)
        entries = qMax<qint64>(entries, 2);
    // An 8-bit bitmap with a 40-byte header and no stated count needs 54 + 256 * 4 = 1078 bytes
    // here.
    if (table + entries * entrySize > size)
        return false;

    const qint64 bits = dword(m_block, 10);
    if (bits < info + infoSize || bits >= size)
        return false;
    // The length of compressed rows depends on their content, so only plain rows can be checked by
    // size.
    if (compression == 0 || compression == kBitfields) {
        if (!uncompressedBitsFit(width, height, bitCount, size - bits))
            return false;
    }
    m_bitCount = bitCount;
    m_colorTable = table;
    m_colorEntrySize = entrySize;
    return true;
}

bool CDib::Write(QIODevice &device) const
{
    if (device.write(m_block) == m_block.size())
        return true;
    showStop(QString::fromUtf8(kWriteError));
    return false;
}

bool CDib::onOpenDocument(const QString &path)
{
    // The base class hears of the path only after a successful load.
    return LoadFile(path) && Document::onOpenDocument(path);
}

bool CDib::onSaveDocument(const QString &path)
{
    AtomicFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        showStop(QString::fromUtf8(kWriteError));
        return false;
    }
    if (!Write(file))
        return false;
    if (!file.commit()) {
        showStop(QString::fromUtf8(kWriteError));
        return false;
    }
    return Document::onSaveDocument(path);
}

bool CDib::GetMonoColors(QRgb *color0, QRgb *color1) const
{
    if (m_bitCount != 1)
        return false;
    *color0 = colorAt(m_block, m_colorTable);
    *color1 = colorAt(m_block, m_colorTable + m_colorEntrySize);
    return true;
}

void CDib::SetMonoColors(QRgb color0, QRgb color1)
{
    if (m_bitCount != 1)
        return;
    // Changes the stored block, so the new colours go out with the next Write().
    putColor(m_block, m_colorTable, color0);
    putColor(m_block, m_colorTable + m_colorEntrySize, color1);
}

QImage CDib::DecodeBitmap(const QByteArray &file)
{
    return QImage::fromData(file, "BMP");
}

QPixmap CDib::CreateDDB(QSize *size) const
{
    if (m_block.isEmpty()) {
        *size = QSize(0, 0);
        return {};
    }
    // The copy detaches on the first putColor(), so the black and white entries do not reach the
    // stored file.
    QByteArray block = m_block;
    if (m_bitCount == 1) {
        putColor(block, m_colorTable, qRgb(0, 0, 0));
        putColor(block, m_colorTable + m_colorEntrySize, qRgb(255, 255, 255));
    }
    const QImage image = DecodeBitmap(block);
    if (image.isNull())
        return {};
    *size = image.size();
    return QPixmap::fromImage(image);
}
