/*
 * Formats, rounds and reads numbers. FormatNumber rounds through RoundTo, reads the printed result
 * back, and only then decides on blanks, sign and layout. StrToInt and StrToDouble first ask
 * IsNumericText, while ReadLeadingInt accepts any text and also feeds TextToZeroPad. The tolerance
 * in SignOf decides what FormatNumber shows as blank.
 */
#include "NumberText.h"

#include "util/AsciiChar.h"

#include <QtMath>

#include <bit>
#include <charconv>
#include <climits>

namespace {

// Text printed with "%.*f" read back as a number (the point is always ".").
double readFixed(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}

QString fixed(double value, int decimals)
{
    return QString::asprintf("%.*f", decimals, value);
}

QString padLeft(const QString &text, int width)
{
    return text.rightJustified(width, QLatin1Char(' '));
}

// Integer digits with "," before each group of three, then the decimals.
QString groupDigits(const QString &digits, int intDigits)
{
    QString result;
    result.reserve(digits.size() + intDigits / 3);
    for (int i = 0; i < digits.size(); ++i) {
        // For 1234567 the commas go before indexes 1 and 4; decimals lie at or beyond intDigits
        // and get none.
        if (i > 0 && i < intDigits && (intDigits - i) % 3 == 0)
            result += QLatin1Char(',');
        result += digits.at(i);
    }
    return result;
}

} // namespace

QString FormatNumber(double value, int width, int minDecimals, int maxDecimals)
{
    const int w = width < 0 ? -width : width;
    const int minimum = qMax(minDecimals, 0);
    int d = qMax(minimum, maxDecimals);

    // Zero and sign are judged on the rounded value, so -0.004 at two decimals gives blanks and
    // not "-0.00". An infinite value or NaN prints as letters, which StrToDouble reads as 0, so it
    // is blank too.
    const double rounded = StrToDouble(fixed(RoundTo(value, d), d));
    if (SignOf(rounded) == 0)
        return QString(w, QLatin1Char(' '));

    const bool negative = SignOf(rounded) < 0;
    QString digits = fixed(qAbs(rounded), d);
    const int point = digits.indexOf(QLatin1Char('.'));
    const int intDigits = point < 0 ? int(digits.size()) : point;
    // Counting d down protects integer zeros: 100.00 with minimum 0 loses two zeros, then d is 0
    // and the loop stops at "100.".
    while (d > minimum && digits.endsWith(QLatin1Char('0'))) {
        digits.chop(1);
        --d;
    }
    if (digits.endsWith(QLatin1Char('.')))
        digits.chop(1);

    const int sign = negative ? 1 : 0;
    // Asterisks are given only when the digits and the sign do not fit even without separators.
    // Width 0 skips both width tests.
    if (w > 0 && w < digits.size() + sign)
        return QString(w, QLatin1Char('*'));

    const int separators = (intDigits - 1) / 3;
    // The commas are given up before the number is: 1234567 needs 9 characters with them and 7
    // without, so width 8 shows it plain.
    if (w > 0 && w < digits.size() + separators + sign) {
        QString result = padLeft(digits, w);
        // The index cannot be below 0, because the asterisk test has already ensured room for the
        // digits and the sign.
        if (negative)
            result[w - digits.size() - 1] = QLatin1Char('-');
        return result;
    }
    return padLeft((negative ? QStringLiteral("-") : QString()) + groupDigits(digits, intDigits), w);
}

QString FormatInt(int value, int width, int minDecimals, int maxDecimals)
{
    return FormatNumber(double(value), width, minDecimals, maxDecimals);
}

// Its lowest bit set is worth 2^-(decimals + 1) exactly when x * 10^decimals
// is an odd multiple of 1/2.
bool IsDecimalTie(double x, int decimals)
{
    // The sign bit is cleared, so a number and its negative give the same answer.
    const quint64 bits = std::bit_cast<quint64>(x) & ~(quint64(1) << 63);
    const int exponent = int(bits >> 52);
    if (bits == 0 || exponent == 0x7ff)
        return false;
    // A normal number has an implied top bit that is not stored; a subnormal one (exponent field
    // 0) has none.
    const quint64 mantissa = (bits & ((quint64(1) << 52) - 1)) | (exponent == 0 ? 0 : quint64(1) << 52);
    // 0.125 has its lowest bit at 2^-3, so it is a tie at 2 decimals and at no other count.
    const int lowest = (exponent == 0 ? -1074 : exponent - 1075) + std::countr_zero(mantissa);
    return lowest == -(decimals + 1);
}

// The number "%.*f" prints, read back. Money is rounded for every column of
// every record written, so the text is made on the stack: std::to_chars
// prints the same correctly rounded digits, except that a tie goes to the
// even digit where "%f" takes it away from zero; ties, and texts too long
// for the stack, go through "%f" itself.
double RoundTo(double value, int decimals)
{
    if (decimals < 0 || !qIsFinite(value))
        return value;
    // The bias lifts values stored just below a half: 1.005 is held as slightly less, and with
    // 1e-10 added it rounds to 1.01 at two decimals. It points away from zero, so negative values
    // mirror positive ones.
    const double biased = value >= 0 ? value + 1e-10 : value - 1e-10;
    char text[64];
    // The made-up error result sends ties and large counts down the same path as a text that
    // overflows the buffer.
    const auto printed = decimals <= 17 && !IsDecimalTie(biased, decimals)
        ? std::to_chars(text, text + sizeof text, biased, std::chars_format::fixed, decimals)
        : std::to_chars_result{text, std::errc::value_too_large};
    if (printed.ec != std::errc())
        return readFixed(fixed(biased, decimals));
    double rounded = 0.0;
    std::from_chars(text, printed.ptr, rounded);
    return rounded;
}

bool IsNumericText(const QString &text, int maxIntDigits, int maxDecimals)
{
    QString number = text;
    // Searching from the end finds a minus anywhere after the first character, so "1-2" and "--1"
    // both fail.
    if (number.lastIndexOf(QLatin1Char('-')) > 0)
        return false;
    if (number.startsWith(QLatin1Char('-')))
        number.remove(0, 1);

    const int point = number.indexOf(QLatin1Char('.'));
    QString intPart = point < 0 ? number : number.left(point);
    QString decimals = point < 0 ? QString() : number.mid(point + 1);
    // A second point falls into the decimals and fails here, as it is no digit.
    for (QChar c : intPart + decimals)
        if (!IsAsciiDigit(c))
            return false;

    // Zeros are stripped before the limit is tested, so 007 counts as one digit.
    while (intPart.startsWith(QLatin1Char('0')))
        intPart.remove(0, 1);
    if (maxIntDigits > 0 && intPart.size() > maxIntDigits)
        return false;
    while (decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    return !(maxDecimals > 0 && decimals.size() > maxDecimals);
}

int ReadLeadingInt(QStringView text, bool *ok)
{
    int i = 0;
    while (i < text.size() && IsCSpace(text.at(i)))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    const int first = i;
    qint64 magnitude = 0;
    // Capping at INT_MAX + 1 in each step keeps long digit runs from overflowing qint64, yet
    // leaves room for the lowest int, whose magnitude is one above INT_MAX.
    for (; i < text.size() && IsAsciiDigit(text.at(i)); ++i)
        magnitude = qMin<qint64>(magnitude * 10 + (text.at(i).unicode() - '0'), qint64(INT_MAX) + 1);
    if (ok)
        *ok = i > first;
    const qint64 value = negative ? -magnitude : magnitude;
    return int(qBound(qint64(INT_MIN), value, qint64(INT_MAX)));
}

int StrToInt(const QString &text)
{
    return IsNumericText(text, -1, -1) ? ReadLeadingInt(text) : 0;
}

int StrToLong(const QString &text)
{
    return StrToInt(text);
}

double StrToDouble(const QString &text)
{
    return IsNumericText(text, -1, -1) ? readFixed(text) : 0.0;
}

bool ReadNumericText(QStringView text, double &value)
{
    value = 0.0;
    char digits[64];
    qsizetype length = 0;
    bool point = false;
    bool anyDigit = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (IsAsciiDigit(c))
            anyDigit = true;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else if (c != QLatin1Char('-') || i != 0)
            return false;
        // Beyond 64 characters only the length is still counted; the whole text is then read by
        // readFixed instead.
        if (length < qsizetype(sizeof digits))
            digits[length] = char(c.unicode());
        ++length;
    }
    // "", "-" and "." are numeric and read as 0.
    if (!anyDigit)
        return true;
    if (length > qsizetype(sizeof digits))
        value = readFixed(text.toString());
    else if (std::from_chars(digits, digits + length, value).ec != std::errc())
        value = 0.0;
    return true;
}

bool IntToZeroPad(int value, QString &out, int width, bool keepZero)
{
    if (!keepZero && value == 0) {
        out.clear();
        return false;
    }
    bool result = value >= 0;
    // The step to qint64 comes first, since the lowest int has no positive counterpart in int.
    QString digits = QString::number(qAbs(qint64(value)));
    const int w = qMax(width, 0);
    // 1234 at width 3 becomes 234 and the result false.
    if (digits.size() > w) {
        digits = digits.right(w);
        result = false;
    }
    out = digits.rightJustified(w, QLatin1Char('0'));
    return result;
}

bool TextToZeroPad(QString &text, int width, bool keepZero)
{
    // The integer is read before the call starts, so `text` can be both source and output.
    return IntToZeroPad(ReadLeadingInt(text), text, width, keepZero);
}

int SignOf(double value)
{
    // NaN fails both comparisons and gives -1.
    if (value > 1e-7)
        return 1;
    return value >= -1e-7 ? 0 : -1;
}

int SignOfInt(int value)
{
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

int AbsInt(int value)
{
    return value == INT_MIN ? INT_MAX : qAbs(value);
}

double AbsDouble(double value)
{
    return qAbs(value);
}

int MaxInt(int a, int b)
{
    return qMax(a, b);
}

int MinInt(int a, int b)
{
    return qMin(a, b);
}
