/*
 * Unpacks uncompressed bitmap rows into a 32-bit QImage. Decode() gathers size, row order and
 * colour masks from the header into a Layout, then walks the picture from top to bottom and hands
 * each stored row to decodeRow(). That goes through the palette up to 8 bits per pixel and through
 * the masks above that. No state is kept between calls.
 */
#include "CDibImageDecoder.h"

#include <QtEndian>

#include <bit>

namespace {

struct Layout
{
    int width;
    int rows;
    bool bottomUp;
    int bitCount;
    bool bitFields;
    quint32 masks[3]; // red, green, blue
};

quint32 field32(const QByteArray &info, int offset)
{
    return qFromLittleEndian<quint32>(info.constData() + offset);
}

Layout layoutOf(const QByteArray &info)
{
    const auto height = qint32(field32(info, 8));
    Layout layout{};
    layout.width = qint32(field32(info, 4));
    layout.rows = height < 0 ? -height : height;
    layout.bottomUp = height > 0;
    layout.bitCount = qFromLittleEndian<quint16>(info.constData() + 14);
    layout.bitFields = field32(info, 16) == CDibImageDecoder::kBitFields;
    if (layout.bitFields) {
        // The masks lie right behind the 40-byte header, at offsets 40, 44 and 48, so the block
        // must hold at least 52 bytes here.
        for (int i = 0; i < 3; ++i)
            layout.masks[i] = field32(info, 40 + 4 * i);
    } else if (layout.bitCount == 16) {
        layout.masks[0] = 0x7C00;
        layout.masks[1] = 0x03E0;
        layout.masks[2] = 0x001F;
    } else {
        layout.masks[0] = 0xFF0000;
        layout.masks[1] = 0x00FF00;
        layout.masks[2] = 0x0000FF;
    }
    return layout;
}

// One colour component under a mask, scaled to 0..255.
int component(quint32 value, quint32 mask)
{
    if (mask == 0)
        return 0;
    // The early return keeps a zero mask from causing a division by zero. Mask 0x03E0 gives shift
    // 5 and maximum 31, so a part of 16 becomes 16 * 255 / 31 = 131. The 64-bit type keeps the
    // product from overflowing under wide masks.
    const int shift = std::countr_zero(mask);
    const quint64 maximum = mask >> shift;
    const quint64 part = (value & mask) >> shift;
    return int(part * 255 / maximum);
}

int indexAt(const uchar *row, int x, int bitCount)
{
    switch (bitCount) {
    case 1:
        // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
    default:
        return row[x];
    }
}

QRgb maskedPixel(const uchar *row, int x, const Layout &layout)
{
    // Three-byte pixels are assembled with blue lowest, so the same default masks serve 24 and 32
    // bits.
    quint32 value = 0;
    if (layout.bitCount == 16)
        value = qFromLittleEndian<quint16>(row + 2 * x);
    else if (layout.bitCount == 24)
        value = row[3 * x] | (row[3 * x + 1] << 8) | (quint32(row[3 * x + 2]) << 16);
    else
        value = qFromLittleEndian<quint32>(row + 4 * x);
    return qRgb(component(value, layout.masks[0]), component(value, layout.masks[1]),
                component(value, layout.masks[2]));
}

void decodeRow(const uchar *row, QRgb *out, const Layout &layout, const QList<QRgb> &palette)
{
    for (int x = 0; x < layout.width; ++x) {
        if (layout.bitCount <= 8) {
            const int index = indexAt(row, x, layout.bitCount);
            out[x] = index < palette.size() ? palette[index] : qRgb(0, 0, 0);
        } else {
            out[x] = maskedPixel(row, x, layout);
        }
    }
}

} // namespace

qint64 CDibImageDecoder::AlignedRowLength(qint64 width, int bitCount)
{
    // Five pixels of 24 bits are 120 bits: 151 / 32 = 4 words, hence 16 bytes for 15 bytes of
    // colour.
    return (width * bitCount + 31) / 32 * 4;
}

QImage CDibImageDecoder::Decode(const QByteArray &info, const QByteArray &bits, const QList<QRgb> &palette)
{
    const Layout layout = layoutOf(info);
    QImage image(layout.width, layout.rows, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    const qint64 stride = AlignedRowLength(layout.width, layout.bitCount);
    const auto *data = reinterpret_cast<const uchar *>(bits.constData());
    for (int y = 0; y < layout.rows; ++y) {
        const int stored = layout.bottomUp ? layout.rows - 1 - y : y;
        decodeRow(data + stored * stride, reinterpret_cast<QRgb *>(image.scanLine(y)), layout, palette);
    }
    return image;
}
