#include "GbkText.h"

#include "text/Gbk.h"

#include <QByteArray>

#include <atomic>

namespace {

bool isAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// The GBK width of a character of the basic plane, asked of the converter
// once per character and kept for every thread (0 stands for "not yet").
int charWidth(QChar c)
{
    static std::atomic<quint8> widths[0x10000];
    if (c.unicode() < 0x80)
        return 1;
    std::atomic<quint8> &known = widths[c.unicode()];
    int width = known.load(std::memory_order_relaxed);
    if (width == 0) {
        width = Gbk::charWidth(c);
        known.store(quint8(width), std::memory_order_relaxed);
    }
    return width;
}

bool isPair(QStringView text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
}

// Walks a text character by character with the byte offset of each.
class Walk
{
public:
    explicit Walk(QStringView text) : m_text(text) { measure(); }

    bool atEnd() const { return m_index >= m_text.size(); }
    qsizetype index() const { return m_index; }
    qint64 offset() const { return m_offset; }
    // The offset where the current character ends.
    qint64 end() const { return m_offset + m_width; }
    void next()
    {
        m_offset += m_width;
        m_index += m_units;
        measure();
    }

private:
    void measure()
    {
        if (atEnd())
            return;
        const QChar c = m_text[m_index];
        m_units = c.isHighSurrogate() && isPair(m_text, m_index) ? 2 : 1;
        m_width = m_units == 2 ? 1 : charWidth(c);
    }

    QStringView m_text;
    qsizetype m_index = 0;
    qint64 m_offset = 0;
    int m_units = 1;
    int m_width = 1;
};

} // namespace

int GbkText::width(QStringView text)
{
    if (isAscii(text))
        return int(text.size());
    Walk walk(text);
    while (!walk.atEnd())
        walk.next();
    return int(walk.offset());
}

// The second unit of a pair starts where the pair does.
int GbkText::offsetOf(QStringView text, qsizetype index)
{
    if (isAscii(text))
        return int(index);
    Walk walk(text);
    while (!walk.atEnd() && walk.index() < index) {
        const qint64 offset = walk.offset();
        walk.next();
        if (walk.index() > index)
            return int(offset);
    }
    return int(walk.offset());
}

QStringView GbkText::mid(QStringView text, qint64 start, qint64 count)
{
    const qint64 from = qMax<qint64>(start, 0);
    const qint64 to = from + qMax<qint64>(count, 0);
    if (isAscii(text)) {
        const qint64 last = qMin<qint64>(to, text.size());
        return from < last ? text.mid(from, last - from) : QStringView();
    }
    Walk walk(text);
    while (!walk.atEnd() && walk.offset() < from)
        walk.next();
    const qsizetype first = walk.index();
    while (!walk.atEnd() && walk.end() <= to)
        walk.next();
    return text.mid(first, walk.index() - first);
}

int GbkText::compare(QStringView a, QStringView b)
{
    if (isAscii(a) && isAscii(b))
        return a.compare(b);
    return Gbk::encode(a.toString()).compare(Gbk::encode(b.toString()));
}
