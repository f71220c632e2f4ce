// The text of a formula's value. A short text, as nearly all are, stands
// in the object itself and is edited there without Qt or the heap; a
// longer one is a QString, shared when it is given and copied when it is
// edited. The object takes 40 bytes, so that a CaculateValue fits in 64.
// A plain value; nothing is shared between threads but the QString's
// data, which Qt counts.
#pragma once

#include <QString>
#include <QStringView>

#include <cstring>
#include <new>

class CaculateText
{
public:
    // The longest text kept in the object.
    static constexpr qsizetype kShort = 18;

    CaculateText() {}
    CaculateText(const CaculateText &other)
    {
        if (other.isLong())
            copyLong(other);
        else
            copyShort(other);
    }
    CaculateText(CaculateText &&other) noexcept
    {
        if (other.isLong())
            moveLong(other);
        else
            copyShort(other);
    }
    CaculateText &operator=(const CaculateText &other)
    {
        if (isLong() || other.isLong())
            return assignLong(other);
        if (this != &other)
            copyShort(other);
        return *this;
    }
    CaculateText &operator=(CaculateText &&other) noexcept;
    ~CaculateText() { forget(); }

    QStringView view() const { return isLong() ? QStringView(longText()) : QStringView(shortChars(), m_length); }
    qsizetype size() const { return isLong() ? longText().size() : m_length; }
    QString toString() const { return isLong() ? longText() : view().toString(); }
    // The text into `out`, whose buffer is used again when it has room.
    void writeTo(QString &out) const;
    // The characters of `out`, resized to `length`, when its own buffer
    // has room for them; null when it has none or is shared.
    static char16_t *roomIn(QString &out, qsizetype length);

    // Takes the text: a short one is copied, a long one shared.
    void assign(const QString &text);
    void assign(QStringView text) { copyChars(text.utf16(), text.size(), room(text.size())); }
    void clear() { forget(); }

    void append(QStringView text)
    {
        const qsizetype size = this->size();
        copyChars(text.utf16(), text.size(), reserve(size, size + text.size()) + size);
    }
    void append(char16_t c) { append(QStringView(&c, 1)); }
    // Becomes a text of `length` characters, returned to be written.
    char16_t *room(qsizetype length) { return reserve(0, length); }
    // Adds `length` characters, returned to be written.
    char16_t *appendRoom(qsizetype length)
    {
        const qsizetype size = this->size();
        return reserve(size, size + length) + size;
    }
    // Cuts the text to the `length` characters from `from`.
    void keep(qsizetype from, qsizetype length)
    {
        if (isLong()) {
            keepLong(from, length);
            return;
        }
        if (from > 0)
            copyChars(shortChars() + from, length, shortChars());
        m_length = quint8(length);
    }
    // Puts `times` copies of `pad` in front of the text.
    void padLeft(QStringView pad, qsizetype times);

    // Becomes the empty text, letting go of a long one.
    void forget()
    {
        if (isLong())
            longText().~QString();
        m_length = 0;
    }

private:
    static constexpr quint8 kLong = 0xff;

    bool isLong() const { return m_length == kLong; }
    char16_t *shortChars() { return reinterpret_cast<char16_t *>(m_storage); }
    const char16_t *shortChars() const { return reinterpret_cast<const char16_t *>(m_storage); }
    QString &longText() { return *std::launder(reinterpret_cast<QString *>(m_storage)); }
    const QString &longText() const { return *std::launder(reinterpret_cast<const QString *>(m_storage)); }
    // Takes the short text of `other`, this text being short or empty.
    // Texts copied whole (variables' values, constants) were written long
    // before: the storage goes in a few wide moves, whatever the length,
    // where a loop over the characters would mispredict its end as lengths
    // change from row to row. Inline, as the copies of the values are.
    void copyShort(const CaculateText &other)
    {
        std::memcpy(m_storage, other.m_storage, sizeof m_storage);
        m_length = other.m_length;
    }
    void copyLong(const CaculateText &other);
    void moveLong(CaculateText &other);
    // Assignment where either text is long.
    CaculateText &assignLong(const CaculateText &other);
    // Makes the text the long `text`.
    void becomeLong(QString &&text);
    // The characters to write `length` of, after cutting the text to
    // `keep` characters; short or long as the length needs. The edits of
    // short texts, nearly all, stay inline.
    char16_t *reserve(qsizetype keep, qsizetype length)
    {
        if (length > kShort || isLong())
            return reserveLong(keep, length);
        m_length = quint8(length);
        return shortChars();
    }
    char16_t *reserveLong(qsizetype keep, qsizetype length);
    void keepLong(qsizetype from, qsizetype length);

    // Short texts are copied character by character: they are read soon
    // after they were written a character or two at a time, and a wide
    // read (as the compiler makes of a loop) would wait for those writes
    // to land. The volatile read keeps the compiler to one character at a
    // time. Forward, so a text may move down within itself.
    static void copyChars(const char16_t *from, qsizetype length, char16_t *to)
    {
        const volatile char16_t *source = from;
        for (qsizetype i = 0; i < length; ++i)
            to[i] = source[i];
    }

    // The characters of a short text, or the QString of a long one (when
    // m_length is kLong).
    alignas(QString) unsigned char m_storage[2 * kShort];
    quint8 m_length = 0;
};

static_assert(sizeof(QString) <= 2 * CaculateText::kShort, "a long text's QString fits where a short text stands");
