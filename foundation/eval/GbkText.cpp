#include "GbkText.h"

#include "text/Gbk.h"

#include <QByteArray>

namespace {

bool isAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// A lead byte of 0x81 or above starts a two-byte character.
int gbkUnitWidth(const QByteArray &bytes, int at)
{
    return at < bytes.size() && uchar(bytes.at(at)) >= 0x81 ? 2 : 1;
}

} // namespace

GbkText::GbkText(const QString &text)
    : m_text(text)
{
    if (isAscii(text)) {
        m_size = int(text.size());
        return;
    }
    // One conversion for the whole text; the bytes are walked beside the
    // characters. A surrogate pair is one character GBK lacks: one "?".
    const QByteArray bytes = Gbk::encode(text);
    m_offsets.reserve(text.size() + 1);
    int at = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        m_offsets.append(at);
        if (unitLength(i) == 2) {
            m_offsets.append(at);
            ++i;
            at += 1;
        } else {
            at += gbkUnitWidth(bytes, at);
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
    return isAscii(text) ? int(text.size()) : Gbk::byteWidth(text);
}

int GbkText::compare(const QString &a, const QString &b)
{
    if (isAscii(a) && isAscii(b))
        return a.compare(b);
    return Gbk::encode(a).compare(Gbk::encode(b));
}
