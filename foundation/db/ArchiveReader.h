// Reads the values of a backup archive written by ArchiveWriter, from the
// device's current position to its end.
//
// Nothing read can claim more bytes than the file still holds: a length
// beyond the end, an unknown length mark or the end of the file makes the
// read fail, ok() false and every later read fail too. The device must stay
// open while the reader lives. One thread.
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

class ArchiveReader
{
public:
    explicit ArchiveReader(QIODevice *device);
    ArchiveReader(const ArchiveReader &) = delete;
    ArchiveReader &operator=(const ArchiveReader &) = delete;

    bool readInt32(qint32 &value);
    bool readDouble(double &value);
    // A text decoded from GBK, without the remnant of a character cut in
    // half at its end.
    bool readText(QString &text);
    // The same text as UTF-8 bytes, valid until the next read.
    bool readTextUtf8(QByteArrayView &utf8);
    bool readTextBytes(QByteArray &bytes);
    // Goes over values without reading them: `size` bytes, or one text.
    bool skip(qint64 size);
    bool skipText();

    // Offset of the next value from the start of the device.
    qint64 pos() const { return m_bufferStart + m_at; }
    // Bytes left between pos() and the end of the device.
    qint64 remaining() const { return m_size - pos(); }
    bool atEnd() const { return remaining() == 0; }
    // Goes back (or on) to an offset read before; false when the device
    // cannot seek there.
    bool seek(qint64 offset);
    bool ok() const { return m_ok; }

private:
    // Makes `n` bytes available at m_at; false at the end of the device.
    bool need(qint64 n);
    const char *take(qint64 n);
    // The GBK bytes of the next text; null at a failure.
    const char *takeText(qint64 &length);

    QIODevice *m_device;
    qint64 m_size;
    QByteArray m_buffer;
    qint64 m_bufferStart;
    qsizetype m_at = 0;
    bool m_ok = true;
    QByteArray m_utf8;
};
