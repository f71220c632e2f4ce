/*
 * Gathers encoded values in a memory buffer and passes them to a QIODevice when the next value
 * might not fit. A write asks room() for space, fills it and then raises m_used, so pos() counts
 * the bytes passed on and those still held. Destroying the writer writes nothing, so flush() has
 * to be called after the last value.
 */
#include "ArchiveWriter.h"

#include "text/Gbk.h"
#include "util/WorkPulse.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace {

constexpr qsizetype kBufferBytes = 1 << 16;
// The longest length prefix: 0xFF, 0xFFFF and a 32-bit length.
constexpr qsizetype kLongestPrefix = 7;

} // namespace

ArchiveWriter::ArchiveWriter(QIODevice *device) : m_device(device), m_buffer(size_t(kBufferBytes))
{
    m_flushed = device->pos();
}

// The pointer holds only until the next call, which may flush or resize the buffer.
char *ArchiveWriter::room(qsizetype size)
{
    if (!m_ok)
        return nullptr;
    if (m_used + size > qsizetype(m_buffer.size())) {
        if (!flush())
            return nullptr;
        // The buffer has just been emptied, so it grows only for a single value larger than all of
        // it.
        if (size > qsizetype(m_buffer.size()))
            m_buffer.resize(size_t(size));
    }
    return m_buffer.data() + m_used;
}

void ArchiveWriter::append(const void *data, qsizetype size)
{
    if (char *at = room(size)) {
        std::memcpy(at, data, size_t(size));
        m_used += size;
    }
}

void ArchiveWriter::writeInt32(qint32 value)
{
    const qint32 le = qToLittleEndian(value);
    append(&le, sizeof le);
}

void ArchiveWriter::writeDouble(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const quint64 le = qToLittleEndian(bits);
    append(&le, sizeof le);
}

qsizetype ArchiveWriter::prefixText(char *at, qsizetype size)
{
    auto *bytes = reinterpret_cast<uchar *>(at);
    if (size < 0xFF) {
        bytes[0] = uchar(size);
        return 1 + size;
    }
    bytes[0] = 0xFF;
    if (size < 0xFFFE) {
        // The text already stands one byte after the start and the ranges overlap, hence memmove.
        // A text of 300 bytes moves on by two and takes 303 in all: 0xFF, 0x2C, 0x01, then the
        // text.
        std::memmove(at + 3, at + 1, size_t(size));
        qToLittleEndian(quint16(size), bytes + 1);
        return 3 + size;
    }
    std::memmove(at + 7, at + 1, size_t(size));
    qToLittleEndian(quint16(0xFFFF), bytes + 1);
    qToLittleEndian(quint32(size), bytes + 3);
    return 7 + size;
}

void ArchiveWriter::writeText(QStringView text)
{
    // No character takes more than two bytes.
    if (char *at = room(kLongestPrefix + 2 * text.size()))
        m_used += prefixText(at, Gbk::encodeInto(text, at + 1));
}

void ArchiveWriter::writeTextBytes(QByteArrayView bytes)
{
    if (char *at = room(kLongestPrefix + bytes.size())) {
        if (!bytes.isEmpty())
            std::memcpy(at + 1, bytes.data(), size_t(bytes.size()));
        m_used += prefixText(at, bytes.size());
    }
}

void ArchiveWriter::patchInt32(qint64 at, qint32 value)
{
    if (!m_ok)
        return;
    const qint32 le = qToLittleEndian(value);
    // append() reserves all four bytes at once, so an integer lies either wholly in the buffer or
    // wholly on the device.
    if (at >= m_flushed) {
        std::memcpy(m_buffer.data() + (at - m_flushed), &le, sizeof le);
        return;
    }
    // The device must return to this offset, or later blocks would overwrite what follows the
    // patched integer.
    const qint64 end = pos();
    m_ok = flush() && m_device->seek(at) && m_device->write(reinterpret_cast<const char *>(&le), sizeof le) == 4
        && m_device->seek(end);
}

bool ArchiveWriter::flush()
{
    WorkPulse::pulse();
    if (m_ok && m_used > 0) {
        m_ok = m_device->write(m_buffer.data(), m_used) == m_used;
        m_flushed += m_used;
        m_used = 0;
    }
    return m_ok;
}
