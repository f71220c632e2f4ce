#include "LeadingNumber.h"

#include "util/AsciiChar.h"
#include "util/NumberText.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

qsizetype skipDigits(QStringView text, qsizetype i)
{
    while (i < text.size() && IsAsciiDigit(text[i]))
        ++i;
    return i;
}

// End of the exponent that starts at `i` ("e", optional sign, digits), or
// `i` itself when there is no complete exponent there.
qsizetype exponentEnd(QStringView text, qsizetype i)
{
    if (i >= text.size() || (text[i] != QLatin1Char('e') && text[i] != QLatin1Char('E')))
        return i;
    qsizetype j = i + 1;
    if (j < text.size() && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
        ++j;
    const qsizetype end = skipDigits(text, j);
    return end > j ? end : i;
}

// Whether a number beyond the range of double is too large (rather than
// too small): its first significant digit stands left of the point once
// the exponent is applied.
bool overflows(QByteArrayView mantissa, qint64 exponent)
{
    const qsizetype point = mantissa.indexOf('.');
    const QByteArrayView integer = point < 0 ? mantissa : mantissa.first(point);
    qsizetype first = 0;
    while (first < integer.size() && integer[first] == '0')
        ++first;
    if (first < integer.size())
        return integer.size() - first + exponent > 0;
    const QByteArrayView fraction = point < 0 ? QByteArrayView() : mantissa.sliced(point + 1);
    qsizetype zeros = 0;
    while (zeros < fraction.size() && fraction[zeros] == '0')
        ++zeros;
    return exponent - zeros > 0;
}

// Converts "digits[.digits][e[sign]digits]" as "%lf" does: an overflow
// gives an infinity, an underflow 0.
double convert(QByteArrayView number)
{
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(number.begin(), number.end(), value);
    if (result.ec != std::errc::result_out_of_range)
        return value;
    const qsizetype e = qMax(number.indexOf('e'), number.indexOf('E'));
    const QByteArrayView mantissa = e < 0 ? number : number.first(e);
    const qint64 exponent = e < 0 ? 0 : ReadLeadingInt(QString::fromLatin1(number.sliced(e + 1)));
    return overflows(mantissa, exponent) ? std::numeric_limits<double>::infinity() : 0.0;
}

// The end of the digits, point and exponent from `start` on; `start`
// itself when no digit is there.
qsizetype numberEnd(QStringView text, qsizetype start)
{
    const qsizetype intEnd = skipDigits(text, start);
    bool digits = intEnd > start;
    qsizetype end = intEnd;
    if (end < text.size() && text[end] == QLatin1Char('.')) {
        const qsizetype fracEnd = skipDigits(text, end + 1);
        digits = digits || fracEnd > end + 1;
        end = fracEnd;
    }
    return digits ? exponentEnd(text, end) : start;
}

// The number is plain ASCII; short ones, nearly all, need no allocation.
double convertAscii(QStringView number)
{
    char buffer[64];
    if (number.size() > qsizetype(sizeof buffer))
        return convert(number.toLatin1());
    std::transform(number.begin(), number.end(), buffer, [](QChar c) { return char(c.unicode()); });
    return convert(QByteArrayView(buffer, number.size()));
}

} // namespace

double ReadLeadingDouble(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    const bool negative = i < text.size() && text[i] == QLatin1Char('-');
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    const qsizetype end = numberEnd(text, i);
    if (end == i)
        return 0.0;
    const double magnitude = convertAscii(text.mid(i, end - i));
    return negative ? -magnitude : magnitude;
}
