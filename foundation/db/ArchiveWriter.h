// Writes the values of a backup archive: 32-bit integers and 64-bit reals
// little-endian, texts in GBK after a length prefix (one byte below 255;
// else 0xFF and a 16-bit length below 0xFFFE; else 0xFF, 0xFFFF and a
// 32-bit length).
//
// Values are gathered in a buffer and written to the device in blocks; a
// failed write makes ok() false and every later call does nothing. The
// device must stay open while the writer lives. One thread.
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

class ArchiveWriter
{
public:
    explicit ArchiveWriter(QIODevice *device);
    ArchiveWriter(const ArchiveWriter &) = delete;
    ArchiveWriter &operator=(const ArchiveWriter &) = delete;

    void writeInt32(qint32 value);
    void writeDouble(double value);
    void writeText(const QString &text);
    void writeTextBytes(const QByteArray &bytes);

    // Offset of the next value from the start of the device.
    qint64 pos() const { return m_flushed + m_buffer.size(); }
    // Puts `value` over the integer written at `at`.
    void patchInt32(qint64 at, qint32 value);
    // Writes what is buffered; false when any write failed.
    bool flush();
    bool ok() const { return m_ok; }

    // The GBK bytes of a text (ASCII texts are taken as they are).
    static QByteArray encodeText(const QString &text);

private:
    void append(const void *data, qsizetype size);

    QIODevice *m_device;
    QByteArray m_buffer;
    qint64 m_flushed = 0;
    bool m_ok = true;
};
