/*
 * Builds each line by appending runs from a 64 KiB buffer until a break turns up, with fill()
 * fetching the next piece when the buffer has none.
 */
#include "LineReader.h"

#include <QIODevice>

#include <algorithm>

namespace {

constexpr qint64 kPiece = 64 * 1024;

} // namespace

LineReader::LineReader(QIODevice *device, qint64 limit) : m_device(device), m_limit(limit) {}

bool LineReader::fill()
{
    m_buffer.resize(kPiece);
    const qint64 got = m_failed ? -1 : m_device->read(m_buffer.data(), kPiece);
    m_buffer.resize(qMax<qint64>(got, 0));
    m_at = 0;
    m_read += qMax<qint64>(got, 0);
    m_tooLarge = m_read > m_limit;
    m_failed = got < 0 || m_tooLarge;
    return got > 0 && !m_failed;
}

bool LineReader::next(QByteArray &line)
{
    line.clear();
    for (;;) {
        const char *begin = m_buffer.constData() + m_at;
        const char *end = m_buffer.constData() + m_buffer.size();
        const char *lineEnd = std::find_if(begin, end, [](char c) { return c == '\n' || c == '\r'; });
        // Appended before fill() overwrites the buffer: "ab" ending one piece and "c\n" starting
        // the next give "abc".
        line.append(begin, lineEnd - begin);
        if (lineEnd != end) {
            m_at = lineEnd + 1 - m_buffer.constData();
            return true;
        }
        if (!fill())
            return !m_failed && !line.isEmpty();
    }
}
