// One device-independent bitmap read from a BMP file (a dialog's background
// picture): the 40-byte information header with room for 256 colour
// entries, the pixel rows as the file stores them (run-length compressed
// for 8 and 4 bits per pixel, as converters often write them), and for
// images of at most 8 bits per pixel the palette built from the colour
// table.
//
// Reading checks every size the file states against the file itself: a
// damaged file is refused (LastError() says why; nothing is shown to the
// user) and leaves the image empty. Drawing an empty image draws nothing.
// GUI thread only (drawing); reading and writing are plain file work.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>

class QIODevice;
class QPainter;
class QRect;

class CDibImage
{
public:
    static constexpr int kInfoHeaderSize = 40;
    static constexpr int kInfoBlockSize = kInfoHeaderSize + 256 * 4;

    CDibImage();
    virtual ~CDibImage();
    CDibImage(const CDibImage &) = delete;
    CDibImage &operator=(const CDibImage &) = delete;

    // Copies the source rectangle (counted from the top of the picture) to
    // the destination's top-left corner at the destination's size; the
    // number of rows of the image, 0 without one.
    virtual int DrawRect(QPainter *painter, const QRect &destination, const QRect &source) const;
    virtual void DrawStretched(QPainter *painter, int x, int y, int width, int height) const;
    virtual void Draw(QPainter *painter, int x, int y) const;

    virtual bool ReadFile(const QString &fileName);
    // Reads a bitmap that begins at the device's current position.
    virtual bool Read(QIODevice *file);
    virtual bool WriteFile(const QString &fileName);
    virtual bool Write(QIODevice *file);

    bool IsLoaded() const { return !m_bits.isEmpty(); }
    // Why the last read or write failed; empty after success.
    QString LastError() const { return m_strLastError; }
    // Why the last read failed, in words for the operator; empty after
    // success.
    QString LastReason() const { return m_strLastReason; }

    const QByteArray &Info() const { return m_info; }
    const uchar *ColorTable() const;
    const QByteArray &Bits() const { return m_bits; }
    // The colours of the palette (images of at most 8 bits per pixel).
    const QList<QRgb> &Palette() const { return m_palette; }
    // The picture converted for drawing; null without an image.
    const QImage &Image() const { return m_image; }

    int Width() const;
    int Height() const;
    int BitCount() const;
    int Compression() const;
    // biClrUsed, or 2 to the power of the bit count when that is 0.
    int PaletteEntries() const;
    // The colour entries Write() puts after the header.
    int ColorTableEntries() const;
    int PackedRowLength() const;
    int AlignedRowLength() const;

private:
    bool Fail(const QString &message, const QString &reason);
    void Clear();
    quint32 HeaderField(int offset) const;
    void BuildPalette();
    qint64 RunLengthBytes(qint64 available) const;
    QImage DecodeRunLength() const;

    QByteArray m_info;
    QByteArray m_bits;
    QList<QRgb> m_palette;
    QImage m_image;
    QString m_strLastError;
    QString m_strLastReason;
};
