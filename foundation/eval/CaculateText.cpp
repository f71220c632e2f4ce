#include "CaculateText.h"

#include <algorithm>

// A long text is shared, or taken from a text that lets go of it.
void CaculateText::copyLong(const CaculateText &other)
{
    new (m_storage) QString(other.longText());
    m_length = kLong;
}

void CaculateText::moveLong(CaculateText &other)
{
    new (m_storage) QString(std::move(other.longText()));
    m_length = kLong;
    other.forget();
}

CaculateText &CaculateText::assignLong(const CaculateText &other)
{
    if (this == &other)
        return *this;
    if (other.isLong()) {
        assign(other.longText());
        return *this;
    }
    forget();
    copyShort(other);
    return *this;
}

CaculateText &CaculateText::operator=(CaculateText &&other) noexcept
{
    if (this == &other)
        return *this;
    if (!other.isLong())
        return *this = other;
    becomeLong(std::move(other.longText()));
    other.forget();
    return *this;
}

// The result's text goes out in one copy of its exact size: its length
// changes from row to row, where a loop over the characters (copyChars)
// would mispredict its end, and the wait for the last writes to land
// costs less.
void CaculateText::writeTo(QString &out) const
{
    const QStringView text = view();
    char16_t *room = roomIn(out, text.size());
    if (room)
        std::memcpy(room, text.utf16(), size_t(text.size()) * sizeof(char16_t));
    else
        out = isLong() ? longText() : text.toString();
}

// Row after row, a result's text mostly keeps its length: the size is set
// only when it changes.
char16_t *CaculateText::roomIn(QString &out, qsizetype length)
{
    if (!out.isDetached() || out.capacity() < length)
        return nullptr;
    if (out.size() != length)
        out.resize(length);
    return reinterpret_cast<char16_t *>(out.data());
}

void CaculateText::assign(const QString &text)
{
    if (text.size() <= kShort)
        assign(QStringView(text));
    else
        becomeLong(QString(text));
}

void CaculateText::keepLong(qsizetype from, qsizetype length)
{
    QChar *data = longText().data();
    std::copy_n(data + from, length, data);
    longText().resize(length);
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

// A long text that gets short moves into the object; a short one that
// gets long into a QString of its own (Qt detaches a shared one and grows
// one too small).
char16_t *CaculateText::reserveLong(qsizetype keep, qsizetype length)
{
    if (length <= kShort) {
        if (isLong()) {
            const QString text = std::move(longText());
            forget();
            copyChars(reinterpret_cast<const char16_t *>(text.constData()), keep, shortChars());
        }
        m_length = quint8(length);
        return shortChars();
    }
    if (isLong()) {
        longText().resize(length);
    } else {
        QString text(length, Qt::Uninitialized);
        copyChars(shortChars(), keep, reinterpret_cast<char16_t *>(text.data()));
        becomeLong(std::move(text));
    }
    return reinterpret_cast<char16_t *>(longText().data());
}

void CaculateText::becomeLong(QString &&text)
{
    if (isLong()) {
        longText() = std::move(text);
        return;
    }
    new (m_storage) QString(std::move(text));
    m_length = kLong;
}
