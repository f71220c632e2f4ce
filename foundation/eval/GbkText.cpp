#include "GbkText.h"

#include "text/Gbk.h"

#include <QByteArray>

#include <atomic>

namespace {

bool isAscii(const QString &text)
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

} // namespace

GbkText::GbkText(const QString &text)
    : m_text(text)
{
    if (isAscii(text)) {
        m_size = int(text.size());
        return;
    }
    // A surrogate pair is one character GBK lacks: one "?".
    m_offsets.reserve(text.size() + 1);
    int at = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        m_offsets.append(at);
        if (unitLength(i) == 2) {
            m_offsets.append(at);
            ++i;
            at += 1;
        } else {
            at += charWidth(text[i]);
        }
    }
    m_offsets.append(at);
    m_size = at;
}

int GbkText::offsetOf(qsizetype index) const
{
    if (m_offsets.isEmpty())
        return int(index);
    return m_offsets.at(index);
}

QString GbkText::mid(int start, int count) const
{
    const qint64 from = qMax(start, 0);
    const qint64 to = qMin<qint64>(from + qMax(count, 0), m_size);
    if (from >= to)
        return {};
    if (m_offsets.isEmpty())
        return m_text.mid(from, to - from);
    qsizetype i = 0;
    while (i < m_text.size() && m_offsets.at(i) < from)
        i += unitLength(i);
    const qsizetype first = i;
    while (i < m_text.size() && m_offsets.at(i + unitLength(i)) <= to)
        i += unitLength(i);
    return m_text.mid(first, i - first);
}

qsizetype GbkText::unitLength(qsizetype index) const
{
    const bool pair = m_text[index].isHighSurrogate() && index + 1 < m_text.size()
                      && m_text[index + 1].isLowSurrogate();
    return pair ? 2 : 1;
}

int GbkText::width(const QString &text)
{
    return isAscii(text) ? int(text.size()) : GbkText(text).size();
}

int GbkText::compare(const QString &a, const QString &b)
{
    if (isAscii(a) && isAscii(b))
        return a.compare(b);
    return Gbk::encode(a).compare(Gbk::encode(b));
}
