#include "ArchiveWriter.h"

#include "text/Gbk.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace {

constexpr qsizetype kBlock = 1 << 16;

bool isAscii(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

ArchiveWriter::ArchiveWriter(QIODevice *device) : m_device(device)
{
    m_flushed = device->pos();
    m_buffer.reserve(kBlock);
}

QByteArray ArchiveWriter::encodeText(const QString &text)
{
    return isAscii(text) ? text.toLatin1() : Gbk::encode(text);
}

void ArchiveWriter::append(const void *data, qsizetype size)
{
    if (!m_ok)
        return;
    m_buffer.append(static_cast<const char *>(data), size);
    if (m_buffer.size() >= kBlock)
        flush();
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

void ArchiveWriter::writeText(const QString &text)
{
    writeTextBytes(encodeText(text));
}

void ArchiveWriter::writeTextBytes(const QByteArray &bytes)
{
    const qsizetype n = bytes.size();
    if (n < 0xFF) {
        const quint8 b = quint8(n);
        append(&b, 1);
    } else if (n < 0xFFFE) {
        const quint8 mark = 0xFF;
        const quint16 le = qToLittleEndian(quint16(n));
        append(&mark, 1);
        append(&le, sizeof le);
    } else {
        const quint8 mark = 0xFF;
        const quint16 wide = 0xFFFF;
        const quint32 le = qToLittleEndian(quint32(n));
        append(&mark, 1);
        append(&wide, sizeof wide);
        append(&le, sizeof le);
    }
    append(bytes.constData(), n);
}

void ArchiveWriter::patchInt32(qint64 at, qint32 value)
{
    if (!m_ok)
        return;
    const qint32 le = qToLittleEndian(value);
    if (at >= m_flushed) {
        std::memcpy(m_buffer.data() + (at - m_flushed), &le, sizeof le);
        return;
    }
    const qint64 end = pos();
    m_ok = flush() && m_device->seek(at) && m_device->write(reinterpret_cast<const char *>(&le), sizeof le) == 4
        && m_device->seek(end);
}

bool ArchiveWriter::flush()
{
    if (m_ok && !m_buffer.isEmpty()) {
        m_ok = m_device->write(m_buffer) == m_buffer.size();
        m_flushed += m_buffer.size();
        m_buffer.clear();
    }
    return m_ok;
}
