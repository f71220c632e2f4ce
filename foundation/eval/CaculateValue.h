// One value of a formula: a text with a type, number (4) or text (5), and
// the number the text reads as ("%lf"; 0 when it does not begin with one).
//
// A number that the evaluator computed keeps the double it was computed
// from and writes its text only when the text is asked for: the number of
// such a value is the one its text reads back as (CaculateDecimal). Values
// given as texts read their number once, when it is first asked for. A
// plain value: copies are cheap, nothing is shared between threads.
#pragma once

#include "CaculateDecimal.h"

#include <QString>

#include <limits>

class CaculateValue
{
public:
    static constexpr int kNumber = 4;
    static constexpr int kText = 5;

    // The empty number: the empty text of type kNumber.
    CaculateValue() = default;
    CaculateValue(const CaculateValue &) = default;
    CaculateValue(CaculateValue &&) noexcept = default;
    CaculateValue &operator=(CaculateValue &&) noexcept = default;
    // Values without a text of their own, nearly all, copy without
    // touching one.
    CaculateValue &operator=(const CaculateValue &other)
    {
        if (!m_text.isNull() || !other.m_text.isNull())
            m_text = other.m_text;
        m_raw = other.m_raw;
        m_number = other.m_number;
        m_kind = other.m_kind;
        return *this;
    }

    // A text and its type as they stand.
    static CaculateValue fromText(const QString &text, int type);
    // The same, with the number the text reads as already known.
    static CaculateValue fromText(const QString &text, int type, double number);
    // A computed number, written with at most 6 decimals.
    static CaculateValue computed(double x);
    // A function's number, written with "%lf".
    static CaculateValue fixed(double x);
    // Becomes the computed number x, in place.
    void setComputed(double x)
    {
        if (!m_text.isNull())
            m_text = QString();
        m_raw = x;
        m_number = CaculateDecimal::numberValue(x);
        m_kind = Kind::Computed;
    }

    int type() const { return isNumber() ? kNumber : kText; }
    bool isNumber() const { return m_kind != Kind::Text; }
    double number() const { return m_number == m_number ? m_number : readNumber(); }
    QString text() const;
    // The text into `out`, whose buffer is used again when it has room.
    void writeText(QString &out) const;
    // The integer that "%d" reads at the start of the text.
    int leadingInt() const;
    // The text a number takes where texts meet: its number written as a
    // computed number (1.50 becomes 1.5); a text stays as it is.
    QString plainText() const;

private:
    // Text and NumberText keep their text; Computed and Fixed write theirs
    // from m_raw, at most 6 decimals or with "%lf".
    enum class Kind : quint8 { Text, NumberText, Computed, Fixed };

    double readNumber() const;

    QString m_text;
    double m_raw = 0.0;
    // Not a number until a text's number is first read.
    mutable double m_number = 0.0;
    Kind m_kind = Kind::Computed;
};
