/*
 * Decodes little-endian numbers and length-prefixed GBK texts from a device through a buffer.
 * Values are fetched with take, which has need fill the buffer and then moves m_at past the bytes;
 * for a text, takeText first decodes the length mark. The pointers handed out lie in that buffer
 * and last only until the next fill or seek. A failure clears m_ok and stops further reads until a
 * seek succeeds.
 */
#include "ArchiveReader.h"

#include "text/Gbk.h"
#include "util/WorkPulse.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace {

constexpr qint64 kShortestFill = 1 << 16;

// What is left of a character cut in half at the end of a text reads as
// U+FFFD, which the text loses.
constexpr QByteArrayView kReplacement("\xEF\xBF\xBD");

} // namespace

ArchiveReader::ArchiveReader(QIODevice *device)
    : m_device(device), m_size(device->size()), m_bufferStart(device->pos())
{
}

bool ArchiveReader::need(qint64 n)
{
    // Checked before anything is read, so a damaged length cannot ask for a huge buffer.
    if (!m_ok || n > remaining())
        return m_ok = false;
    if (m_at + n <= m_buffer.size())
        return true;
    // Keep the unread tail and read on from the end of the buffer.
    WorkPulse::pulse();
    m_buffer.remove(0, m_at);
    m_bufferStart += m_at;
    m_at = 0;
    // The unread tail counts towards the amount: with 10 bytes left and 30 needed, 65526 more are
    // asked for.
    const qint64 wanted = qMax(n, kShortestFill) - m_buffer.size();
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

const char *ArchiveReader::takeText(qint64 &length)
{
    const char *mark = take(1);
    if (!mark)
        return nullptr;
    length = static_cast<unsigned char>(*mark);
    // Lengths up to 254 are the mark itself. After 0xFF come 16 bits, and after 0xFFFF there
    // another 32: a text of 300 bytes begins FF 2C 01.
    if (length == 0xFF) {
        const char *word = take(2);
        if (!word)
            return nullptr;
        length = qFromLittleEndian<quint16>(word);
        if (length == 0xFFFE) {
            m_ok = false;
            return nullptr;
        }
        if (length == 0xFFFF) {
            const char *dword = take(4);
            if (!dword)
                return nullptr;
            length = qFromLittleEndian<quint32>(dword);
        }
    }
    return take(length);
}

bool ArchiveReader::readTextBytes(QByteArray &bytes)
{
    qint64 length = 0;
    const char *data = takeText(length);
    if (data)
        bytes = QByteArray(data, length);
    return data != nullptr;
}

bool ArchiveReader::readTextUtf8(QByteArrayView &utf8)
{
    qint64 length = 0;
    const char *data = takeText(length);
    if (!data)
        return false;
    // Room for three bytes per GBK byte, as a single byte may turn into U+FFFD.
    m_utf8.resize(3 * length);
    qsizetype size = Gbk::decodeToUtf8(QByteArrayView(data, length), m_utf8.data());
    if (QByteArrayView(m_utf8.constData(), size).endsWith(kReplacement))
        size -= kReplacement.size();
    utf8 = QByteArrayView(m_utf8.constData(), size);
    return true;
}

bool ArchiveReader::readText(QString &text)
{
    QByteArrayView utf8;
    if (!readTextUtf8(utf8))
        return false;
    text = QString::fromUtf8(utf8);
    return true;
}

bool ArchiveReader::skip(qint64 size)
{
    return take(size) != nullptr;
}

bool ArchiveReader::skipText()
{
    qint64 length = 0;
    return takeText(length) != nullptr;
}

bool ArchiveReader::seek(qint64 offset)
{
    if (offset < 0 || offset > m_size || !m_device->seek(offset))
        return m_ok = false;
    // The buffered bytes belong to the old position and must go.
    m_buffer.clear();
    m_bufferStart = offset;
    m_at = 0;
    m_ok = true;
    return true;
}
