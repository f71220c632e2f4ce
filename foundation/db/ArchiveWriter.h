// Writes the values of a backup archive: 32-bit integers and 64-bit reals
// little-endian, texts in GBK after a length prefix (one byte below 255;
// else 0xFF and a 16-bit length below 0xFFFE; else 0xFF, 0xFFFF and a
// 32-bit length).
//
// Values are put straight into a byte buffer (texts encoded in place) that
// goes to the device in blocks; a failed write makes ok() false and every
// later call does nothing. The device must stay open while the writer
// lives. One thread.
#pragma once

#include <QByteArrayView>
#include <QStringView>

#include <vector>

class QIODevice;

class ArchiveWriter
{
public:
    explicit ArchiveWriter(QIODevice *device);
    ArchiveWriter(const ArchiveWriter &) = delete;
    ArchiveWriter &operator=(const ArchiveWriter &) = delete;

    void writeInt32(qint32 value);
    void writeDouble(double value);
    void writeText(QStringView text);
    void writeTextBytes(QByteArrayView bytes);

    // Offset of the next value from the start of the device.
    qint64 pos() const { return m_flushed + m_used; }
    // Puts `value` over the integer written at `at`.
    void patchInt32(qint64 at, qint32 value);
    // Writes what is buffered; false when any write failed.
    bool flush();
    bool ok() const { return m_ok; }

private:
    // Room for `size` bytes at the end of the buffer; null after a failure.
    char *room(qsizetype size);
    void append(const void *data, qsizetype size);
    // Puts the length prefix of `size` text bytes that stand at `at` + 1
    // before them, moving them on when the prefix is longer than one byte;
    // the bytes the prefix and the text take.
    static qsizetype prefixText(char *at, qsizetype size);

    QIODevice *m_device;
    std::vector<char> m_buffer;
    qsizetype m_used = 0;
    qint64 m_flushed = 0;
    bool m_ok = true;
};
