#include "CaculateText.h"

#include <algorithm>

namespace {

// Short texts are copied character by character: they are read soon after
// they were written a character or two at a time, and a wide read (as
// the compiler makes of a loop) would wait for those writes to land. The
// volatile read keeps the compiler to one character at a time. Forward,
// so a text may move down within itself.
void copyChars(const char16_t *from, qsizetype length, char16_t *to)
{
    const volatile char16_t *source = from;
    for (qsizetype i = 0; i < length; ++i)
        to[i] = source[i];
}

void widen(const char *chars, qsizetype length, char16_t *to)
{
    const volatile char *source = chars;
    for (qsizetype i = 0; i < length; ++i)
        to[i] = static_cast<uchar>(source[i]);
}

} // namespace

CaculateText::CaculateText(const CaculateText &other)
    : m_length(other.m_length)
{
    if (other.isLong())
        m_long = other.m_long;
    else
        copyChars(other.m_short, m_length, m_short);
}

CaculateText &CaculateText::operator=(const CaculateText &other)
{
    if (this == &other)
        return *this;
    if (other.isLong()) {
        assign(other.m_long);
        return *this;
    }
    copyChars(other.m_short, other.m_length, m_short);
    m_length = other.m_length;
    return *this;
}

// A long text changes places with this text's buffer.
CaculateText &CaculateText::operator=(CaculateText &&other) noexcept
{
    if (this == &other)
        return *this;
    if (!other.isLong()) {
        copyChars(other.m_short, other.m_length, m_short);
        m_length = other.m_length;
        return *this;
    }
    m_long.swap(other.m_long);
    m_length = kLong;
    other.m_length = 0;
    return *this;
}

void CaculateText::writeTo(QString &out) const
{
    const QStringView text = view();
    if (isLong() && (!out.isDetached() || out.capacity() < text.size())) {
        out = m_long;
        return;
    }
    if (!out.isDetached() || out.capacity() < text.size()) {
        out = text.toString();
        return;
    }
    out.resize(text.size());
    copyChars(text.utf16(), text.size(), reinterpret_cast<char16_t *>(out.data()));
}

// A long text is copied into this text's buffer when it has room, else
// shared.
void CaculateText::assign(const QString &text)
{
    if (text.size() > kShort && (!m_long.isDetached() || m_long.capacity() < text.size())) {
        m_long = text;
        m_length = kLong;
        return;
    }
    assign(QStringView(text));
}

void CaculateText::assign(QStringView text)
{
    copyChars(text.utf16(), text.size(), reserve(0, text.size()));
}

void CaculateText::assignLatin1(const char *chars, qsizetype length)
{
    widen(chars, length, reserve(0, length));
}

void CaculateText::append(QStringView text)
{
    const qsizetype size = this->size();
    copyChars(text.utf16(), text.size(), reserve(size, size + text.size()) + size);
}

void CaculateText::appendLatin1(const char *chars, qsizetype length)
{
    const qsizetype size = this->size();
    widen(chars, length, reserve(size, size + length) + size);
}

void CaculateText::keep(qsizetype from, qsizetype length)
{
    if (!isLong()) {
        copyChars(m_short + from, length, m_short);
        m_length = quint8(length);
        return;
    }
    QChar *data = m_long.data();
    std::copy_n(data + from, length, data);
    m_long.resize(length);
}

void CaculateText::padLeft(QStringView pad, qsizetype times)
{
    const qsizetype size = this->size();
    const qsizetype padding = pad.size() * times;
    char16_t *data = reserve(size, size + padding);
    const volatile char16_t *source = data;
    for (qsizetype i = size - 1; i >= 0; --i)
        data[i + padding] = source[i];
    if (pad.size() == 1) {
        std::fill_n(data, times, pad.front().unicode());
        return;
    }
    for (qsizetype i = 0; i < times; ++i)
        std::copy_n(pad.utf16(), pad.size(), data + i * pad.size());
}

// A short text that grows past kShort moves into the buffer kept for
// long texts (Qt detaches one that is shared and grows one too small).
char16_t *CaculateText::reserve(qsizetype keep, qsizetype length)
{
    if (length <= kShort) {
        if (isLong())
            copyChars(reinterpret_cast<const char16_t *>(m_long.constData()), keep, m_short);
        m_length = quint8(length);
        return m_short;
    }
    if (!isLong()) {
        if (!m_long.isDetached())
            m_long = QString();
        m_long.resize(length);
        copyChars(m_short, keep, reinterpret_cast<char16_t *>(m_long.data()));
        m_length = kLong;
    } else {
        m_long.resize(length);
    }
    return reinterpret_cast<char16_t *>(m_long.data());
}
