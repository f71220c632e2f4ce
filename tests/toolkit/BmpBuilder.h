// Builds small BMP files in memory for the picture tests: a 14-byte file
// header, the 40-byte information header, a colour table and bottom-up
// rows padded to 4 bytes, or run-length compressed rows given as bytes.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRgb>
#include <QString>
#include <QtEndian>

class BmpBuilder
{
public:
    // Byte offsets of the header fields, from the start of the file.
    enum Field {
        BfSize = 2,
        BfOffBits = 10,
        BiSize = 14,
        BiWidth = 18,
        BiHeight = 22,
        BiBitCount = 28,
        BiCompression = 30,
        BiClrUsed = 46,
    };

    BmpBuilder(int width, int height, int bitCount)
        : m_width(width), m_height(height), m_bitCount(bitCount), m_rows(stride() * height, '\0')
    {
    }

    // The colour table as written, and biClrUsed.
    BmpBuilder &colours(const QList<QRgb> &table, int clrUsed = 0)
    {
        m_table = table;
        m_clrUsed = clrUsed;
        return *this;
    }
    // Bit masks (red, green, blue) for 16 and 32 bits with BI_BITFIELDS.
    BmpBuilder &masks(quint32 red, quint32 green, quint32 blue)
    {
        m_masks = {red, green, blue};
        return *this;
    }
    // `value`: a palette index, or the stored pixel value (0xRRGGBB for 24
    // and 32 bits); y counts from the top.
    BmpBuilder &pixel(int x, int y, quint32 value)
    {
        uchar *row = reinterpret_cast<uchar *>(m_rows.data()) + (m_height - 1 - y) * stride();
        switch (m_bitCount) {
        case 1:
            row[x / 8] |= uchar((value & 1) << (7 - x % 8));
            break;
        case 4:
            row[x / 2] |= uchar((value & 0x0F) << (x % 2 ? 0 : 4));
            break;
        case 8:
            row[x] = uchar(value);
            break;
        case 16:
            qToLittleEndian<quint16>(quint16(value), row + 2 * x);
            break;
        case 24:
            row[3 * x] = uchar(value);
            row[3 * x + 1] = uchar(value >> 8);
            row[3 * x + 2] = uchar(value >> 16);
            break;
        default:
            qToLittleEndian<quint32>(value, row + 4 * x);
        }
        return *this;
    }
    // The rows as run-length codes (RLE8 for 8 bits, RLE4 for 4), in place
    // of the pixels.
    BmpBuilder &compressed(const QByteArray &runs)
    {
        m_rows = runs;
        m_compression = m_bitCount == 8 ? 1 : 2;
        return *this;
    }
    BmpBuilder &fill(quint32 value)
    {
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x)
                pixel(x, y, value);
        }
        return *this;
    }

    QByteArray bytes() const
    {
        QByteArray table;
        for (QRgb colour : m_table)
            table += quad(qBlue(colour), qGreen(colour), qRed(colour));
        for (quint32 mask : m_masks)
            table += le32(mask);
        const quint32 offset = 54 + quint32(table.size());
        QByteArray file = QByteArray("BM") + le32(offset + quint32(m_rows.size())) + le32(0) + le32(offset);
        file += le32(40) + le32(quint32(m_width)) + le32(quint32(m_height)) + le16(1) + le16(quint16(m_bitCount))
                + le32(m_masks.isEmpty() ? m_compression : 3) + le32(m_compression ? quint32(m_rows.size()) : 0)
                + le32(2835) + le32(2835) + le32(quint32(m_clrUsed))
                + le32(0);
        return file + table + m_rows;
    }

    bool save(const QString &path) const
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes()) >= 0;
    }

    static void put32(QByteArray &file, int offset, quint32 value)
    {
        qToLittleEndian<quint32>(value, file.data() + offset);
    }

private:
    int stride() const { return (m_width * m_bitCount + 31) / 32 * 4; }
    static QByteArray quad(int a, int b, int c)
    {
        QByteArray out(4, '\0');
        out[0] = char(a);
        out[1] = char(b);
        out[2] = char(c);
        return out;
    }
    static QByteArray le32(quint32 v)
    {
        QByteArray out(4, '\0');
        qToLittleEndian<quint32>(v, out.data());
        return out;
    }
    static QByteArray le16(quint16 v)
    {
        QByteArray out(2, '\0');
        qToLittleEndian<quint16>(v, out.data());
        return out;
    }

    int m_width;
    int m_height;
    int m_bitCount;
    QByteArray m_rows;
    QList<QRgb> m_table;
    QList<quint32> m_masks;
    int m_clrUsed = 0;
    quint32 m_compression = 0;
};
