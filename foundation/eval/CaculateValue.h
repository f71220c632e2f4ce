// One value of a formula: a text with a type, number (4) or text (5), and
// the number the text reads as ("%lf"; 0 when it does not begin with one).
//
// A number that the evaluator computed keeps the double it was computed
// from and writes its text only when the text is asked for: the number of
// such a value is the one its text reads back as (CaculateDecimal), found
// when it is first asked for, as the number of a value given as a text
// is. Texts are CaculateText: short ones stand in the value, which takes
// 64 bytes, and the evaluator's operations edit a value's text in place
// (editText, newText) without allocating. A plain value: copies are
// cheap, nothing is shared between threads.
#pragma once

#include "CaculateDecimal.h"
#include "CaculateText.h"

#include <QString>

#include <limits>

class CaculateValue
{
public:
    static constexpr int kNumber = 4;
    static constexpr int kText = 5;

    // The empty number: the empty text of type kNumber.
    CaculateValue() = default;
    CaculateValue(const CaculateValue &other);
    CaculateValue(CaculateValue &&other) noexcept = default;
    CaculateValue &operator=(const CaculateValue &other)
    {
        if (other.holdsText())
            m_text = other.m_text;
        copyNumber(other);
        return *this;
    }
    CaculateValue &operator=(CaculateValue &&other) noexcept;
    ~CaculateValue() = default;

    // A text and its type as they stand; a number text reads its number
    // at once.
    static CaculateValue fromText(const QString &text, int type);
    // A computed number, written with at most 6 decimals.
    static CaculateValue computed(double x);
    // An integer, written with "%d" (0 as "0").
    static CaculateValue whole(qint64 n);

    // Becomes the empty number in place.
    void setEmpty() { setTruth(false); }
    // Becomes 1 or 0, computed numbers, in place.
    void setTruth(bool holds)
    {
        m_raw = holds ? 1.0 : 0.0;
        m_number = m_raw;
        m_kind = Kind::Computed;
    }
    // Becomes one of those numbers in place.
    void setComputed(double x)
    {
        m_raw = x;
        m_number = kUnread;
        m_kind = Kind::Computed;
    }
    void setFixed(double x);
    void setWhole(qint64 n);
    // x written with minDecimals to maxDecimals decimals as FormatNumber
    // writes them (at most 100), without separators.
    void setRounded(double x, int minDecimals, int maxDecimals);
    // Becomes the text with the type.
    void setText(const QString &text, int type);

    int type() const { return isNumber() ? kNumber : kText; }
    bool isNumber() const { return m_kind != Kind::Text; }
    double number() const { return m_number == m_number ? m_number : readNumber(); }
    QString text() const;
    // The text into `out`, whose buffer is used again when it has room.
    void writeText(QString &out) const;
    // The number times 10^decimals, where it is an integer that the value
    // knows without reading its number back: a number rounded to no more
    // decimals (round's result) or a whole one. False otherwise.
    bool scaledNumber(int decimals, qint64 &scaled) const;
    // The integer that "%d" reads at the start of the text.
    int leadingInt() const;
    // StrToInt of the text: the integer part of a number that the
    // evaluator writes.
    int textInt() const;
    // The plain text, the text a number takes where texts meet: its number
    // written as a computed number (1.50 becomes 1.5); a text stays as it
    // is. As a view of the text or of `scratch`, into which a number
    // writes it.
    QStringView plainView(CaculateText &scratch) const;
    void appendPlainText(CaculateText &out) const;

    // Becomes a text holding its text (or, `plain`, its plain text), which
    // is returned to be edited in place. The number a text read is
    // forgotten.
    CaculateText &editText(bool plain)
    {
        if (m_kind != Kind::Text)
            becomeText(plain);
        m_number = kUnread;
        return m_text;
    }
    // Becomes the empty text, returned to be written.
    CaculateText &newText();
    // Lets go of a long text; only for a value that is no longer used.
    void forgetText() { m_text.forget(); }

private:
    // Text and NumberText keep their text; the numbers write theirs when
    // asked: Computed with at most 6 decimals, Fixed with "%lf", Rounded
    // with m_minDecimals to m_maxDecimals, Whole with "%d".
    enum class Kind : quint8 { Text, NumberText, Computed, Fixed, Rounded, Whole };

    static constexpr double kUnread = std::numeric_limits<double>::quiet_NaN();

    bool holdsText() const { return m_kind == Kind::Text || m_kind == Kind::NumberText; }
    // Everything but the text.
    void copyNumber(const CaculateValue &other)
    {
        m_raw = other.m_raw;
        m_number = other.m_number;
        m_kind = other.m_kind;
        m_minDecimals = other.m_minDecimals;
        m_maxDecimals = other.m_maxDecimals;
    }
    // editText for a value that is no text yet.
    void becomeText(bool plain);
    double readNumber() const;
    // A number's text (or, `plain`, its plain text) written into the
    // characters that room(length) gives.
    template <class Room>
    void writeNumber(bool plain, Room room) const;
    // The same where CaculateDecimal::writeQuick serves; false otherwise.
    template <class Room>
    bool writeQuick(bool plain, Room &room) const;
    // A number's text into `buffer` (CaculateDecimal::kLongest bytes).
    int numberChars(char *buffer) const;
    // A number's plain text into `buffer`.
    int plainChars(char *buffer) const { return CaculateDecimal::numberChars(number(), buffer); }

    // The text of Text and NumberText; otherwise storage kept for reuse.
    CaculateText m_text;
    double m_raw = 0.0;
    // Not a number until it is first read.
    mutable double m_number = 0.0;
    Kind m_kind = Kind::Computed;
    quint8 m_minDecimals = 0;
    quint8 m_maxDecimals = 0;
};

static_assert(sizeof(CaculateValue) <= 64, "a value fits in a cache line");
