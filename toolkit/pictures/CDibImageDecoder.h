// Turns the pixel rows of a device-independent bitmap into a QImage for
// drawing: 1, 4 and 8 bits through the palette (an index beyond it is
// black), 16 bits as 5-5-5 or through bit masks, 24 bits, 32 bits as
// blue-green-red-unused or through bit masks. Rows are stored bottom-up
// unless the header's height is negative.
//
// The caller has checked that the header is one it accepts and that the
// pixel data holds every row; the decoder reads nothing beyond them.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>

class CDibImageDecoder
{
public:
    static constexpr int kBitFields = 3;

    // `info` is the information block (header followed by the colour
    // table or the three masks).
    static QImage Decode(const QByteArray &info, const QByteArray &bits, const QList<QRgb> &palette);

    // Bytes of one stored row, rounded up to a multiple of 4.
    static qint64 AlignedRowLength(qint64 width, int bitCount);
};
