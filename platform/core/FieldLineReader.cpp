/*
 * Splits a device's bytes into lines and TAB fields in one pass over a 64 KiB buffer. next()
 * resets the line's state, hands each run between TABs to keep(), and calls fill() when the buffer
 * is used up. A field that spans two pieces goes to keep() twice, since m_count moves only at a
 * TAB.
 */
#include "FieldLineReader.h"

#include <QIODevice>

#include <algorithm>

namespace {

constexpr qint64 kReadPiece = 64 * 1024;

bool IsBreak(char c)
{
    return c == '\n' || c == '\r';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

} // namespace

FieldLineReader::FieldLineReader(QIODevice *device, qint64 limit, const QList<qsizetype> &fieldLimits)
    : m_device(device), m_limit(limit), m_fieldLimits(fieldLimits), m_fields(fieldLimits.size()),
      m_cut(fieldLimits.size())
{
}

bool FieldLineReader::fill()
{
    m_buffer.resize(kReadPiece);
    const qint64 got = m_failed ? -1 : m_device->read(m_buffer.data(), kReadPiece);
    m_buffer.resize(qMax<qint64>(got, 0));
    m_at = 0;
    m_read += qMax<qint64>(got, 0);
    // Exactly m_limit bytes pass; one more fails the whole piece, so none of its lines are given
    // out.
    m_tooLarge = m_read > m_limit;
    m_failed = got < 0 || m_tooLarge;
    return got > 0 && !m_failed;
}

void FieldLineReader::keep(const char *from, const char *to)
{
    if (m_blank)
        m_blank = std::all_of(from, to, IsBlank);
    const qsizetype index = m_count - 1;
    if (index >= m_fields.size())
        return;
    QByteArray &field = m_fields[index];
    // With a limit of 5 and 3 bytes kept, room is 2: a run of 4 adds 2 bytes and marks the field
    // as cut.
    const qsizetype room = m_fieldLimits[index] - field.size();
    if (to - from > room) {
        m_cut[index] = true;
        to = from + room;
    }
    field.append(from, to - from);
}

bool FieldLineReader::next()
{
    for (QByteArray &field : m_fields)
        field.clear();
    m_cut.fill(false);
    m_count = 1;
    m_blank = true;
    bool begun = false;
    for (;;) {
        if (m_at == m_buffer.size()) {
            // A last line without a break has begun and is returned; after a final break nothing
            // has, so no empty line is added.
            if (!fill())
                return !m_failed && begun;
            continue;
        }
        begun = true;
        const char *data = m_buffer.constData();
        const char *end = data + m_buffer.size();
        const char *lineEnd = std::find_if(data + m_at, end, IsBreak);
        for (const char *at = data + m_at;;) {
            const char *tab = std::find(at, lineEnd, '\t');
            keep(at, tab);
            if (tab == lineEnd)
                break;
            ++m_count;
            at = tab + 1;
        }
        m_at = lineEnd - data;
        if (lineEnd != end) {
            ++m_at;
            return true;
        }
    }
}
