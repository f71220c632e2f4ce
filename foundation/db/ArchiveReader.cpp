#include "ArchiveReader.h"

#include "util/DbcsText.h"
#include "text/Gbk.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace {

constexpr qint64 kBlock = 1 << 16;

bool isAscii(const QByteArray &bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

ArchiveReader::ArchiveReader(QIODevice *device)
    : m_device(device), m_size(device->size()), m_bufferStart(device->pos())
{
}

QString ArchiveReader::decodeText(const QByteArray &bytes)
{
    return isAscii(bytes) ? QString::fromLatin1(bytes) : CutHalfDbcsChar(Gbk::decode(bytes));
}

bool ArchiveReader::need(qint64 n)
{
    if (!m_ok || n > remaining())
        return m_ok = false;
    if (m_at + n <= m_buffer.size())
        return true;
    // Keep the unread tail and read on from the end of the buffer.
    m_buffer.remove(0, m_at);
    m_bufferStart += m_at;
    m_at = 0;
    const qint64 wanted = qMax(n, kBlock) - m_buffer.size();
    const QByteArray more = m_device->read(qMin(wanted, m_size - m_bufferStart - m_buffer.size()));
    m_buffer.append(more);
    return m_ok = m_buffer.size() >= n;
}

const char *ArchiveReader::take(qint64 n)
{
    if (!need(n))
        return nullptr;
    const char *data = m_buffer.constData() + m_at;
    m_at += n;
    return data;
}

bool ArchiveReader::readInt32(qint32 &value)
{
    const char *data = take(4);
    if (data)
        value = qFromLittleEndian<qint32>(data);
    return data != nullptr;
}

bool ArchiveReader::readDouble(double &value)
{
    const char *data = take(8);
    if (data) {
        const quint64 bits = qFromLittleEndian<quint64>(data);
        std::memcpy(&value, &bits, sizeof value);
    }
    return data != nullptr;
}

bool ArchiveReader::readTextBytes(QByteArray &bytes)
{
    const char *mark = take(1);
    if (!mark)
        return false;
    qint64 length = static_cast<unsigned char>(*mark);
    if (length == 0xFF) {
        const char *word = take(2);
        if (!word)
            return false;
        length = qFromLittleEndian<quint16>(word);
        if (length == 0xFFFE)
            return m_ok = false;
        if (length == 0xFFFF) {
            const char *dword = take(4);
            if (!dword)
                return false;
            length = qFromLittleEndian<quint32>(dword);
        }
    }
    const char *data = take(length);
    if (data)
        bytes = QByteArray(data, length);
    return data != nullptr;
}

bool ArchiveReader::readText(QString &text)
{
    QByteArray bytes;
    if (!readTextBytes(bytes))
        return false;
    text = decodeText(bytes);
    return true;
}

bool ArchiveReader::seek(qint64 offset)
{
    if (offset < 0 || offset > m_size || !m_device->seek(offset))
        return m_ok = false;
    m_buffer.clear();
    m_bufferStart = offset;
    m_at = 0;
    m_ok = true;
    return true;
}
