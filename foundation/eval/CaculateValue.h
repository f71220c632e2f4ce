// One value of a formula: a text with a type, number (4) or text (5), and
// the number the text reads as ("%lf"; 0 when it does not begin with one).
//
// A number that the evaluator computed keeps the double it was computed
// from and writes its text only when the text is asked for: the number of
// such a value is the one its text reads back as (CaculateDecimal). Values
// given as texts read their number once, when it is first asked for. A
// plain value: copies are cheap, nothing is shared between threads.
#pragma once

#include <QString>

class CaculateValue
{
public:
    static constexpr int kNumber = 4;
    static constexpr int kText = 5;

    // The empty number: the empty text of type kNumber.
    CaculateValue() = default;

    // A text and its type as they stand.
    static CaculateValue fromText(const QString &text, int type);
    // The same, with the number the text reads as already known.
    static CaculateValue fromText(const QString &text, int type, double number);
    // A computed number, written with at most 6 decimals.
    static CaculateValue computed(double x);
    // A function's number, written with "%lf".
    static CaculateValue fixed(double x);
    // A truth as a computed number: 1 or the empty number.
    static CaculateValue truth(bool holds) { return computed(holds ? 1.0 : 0.0); }
    // Becomes the computed number x, in place.
    void setComputed(double x);

    int type() const { return m_type; }
    bool isNumber() const { return m_type == kNumber; }
    double number() const;
    QString text() const;
    // The text into `out`, whose buffer is used again when it has room.
    void writeText(QString &out) const;
    // The integer that "%d" reads at the start of the text.
    int leadingInt() const;
    // The text a number takes where texts meet: its number written as a
    // computed number (1.50 becomes 1.5); a text stays as it is.
    QString plainText() const;

private:
    enum class Form : quint8 { Text, Computed, Fixed };

    QString m_text;
    // Computed and Fixed: the number before it was written.
    double m_raw = 0.0;
    mutable double m_number = 0.0;
    qint8 m_type = kNumber;
    Form m_form = Form::Computed;
    mutable bool m_numberRead = true;
};
