// The text of a formula's value. A short text, as nearly all are, stands
// in the object itself and is edited there without Qt or the heap; a
// longer one is a QString, shared when it is given and edited in place in
// a buffer of its own. The buffer of the last long text stays for the
// next, so values used again and again (those of CaculateStack) edit
// their texts without allocating once warm. A plain value; nothing is
// shared between threads but the QString's data, which Qt counts.
#pragma once

#include <QString>
#include <QStringView>

class CaculateText
{
public:
    // The longest text kept in the object.
    static constexpr qsizetype kShort = 23;

    CaculateText() = default;
    CaculateText(const CaculateText &other);
    CaculateText &operator=(const CaculateText &other);
    CaculateText(CaculateText &&) noexcept = default;
    CaculateText &operator=(CaculateText &&other) noexcept;
    ~CaculateText() = default;

    QStringView view() const { return isLong() ? QStringView(m_long) : QStringView(m_short, m_length); }
    qsizetype size() const { return isLong() ? m_long.size() : m_length; }
    QString toString() const { return isLong() ? m_long : view().toString(); }
    // The text into `out`, whose buffer is used again when it has room.
    void writeTo(QString &out) const;

    // Takes the text: a short one is copied, a long one shared.
    void assign(const QString &text);
    void assign(QStringView text);
    void assignLatin1(const char *chars, qsizetype length);
    void clear() { m_length = 0; }

    void append(QStringView text);
    void append(char16_t c) { append(QStringView(&c, 1)); }
    void appendLatin1(const char *chars, qsizetype length);
    // Cuts the text to the `length` characters from `from`.
    void keep(qsizetype from, qsizetype length);
    // Puts `times` copies of `pad` in front of the text.
    void padLeft(QStringView pad, qsizetype times);

    // Lets go of a long text's buffer of more than `length` characters.
    void dropAbove(qsizetype length)
    {
        if (m_long.capacity() > length) {
            m_long = QString();
            m_length = 0;
        }
    }

private:
    static constexpr quint8 kLong = 0xff;

    bool isLong() const { return m_length == kLong; }
    // Makes the text long, in a buffer of its own with room for
    // `length` characters, keeping what it holds.
    void makeLong(qsizetype length);
    // The characters to write `length` of, after cutting the text to
    // `keep` characters; long or short as the length needs.
    char16_t *reserve(qsizetype keep, qsizetype length);

    // The text when it is long; otherwise a buffer kept for the next.
    QString m_long;
    char16_t m_short[kShort];
    quint8 m_length = 0;
};
