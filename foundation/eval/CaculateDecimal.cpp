#include "CaculateDecimal.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// 53 bits of mantissa times 10^6 need 73 bits.
__extension__ typedef unsigned __int128 Wide;

// Rounding of FormatNumber: half away from zero, nudged by 1e-10.
constexpr double kBias = 1e-10;
// Below this magnitude x * 10^6 rounds to an integer a double holds.
constexpr double kExactLimit = 9e9;
constexpr qint64 kMicros = 1000000;
// Whole numbers below this are written as integers at once.
constexpr double kWholeLimit = 1e15;

double biased(double x)
{
    return x >= 0 ? x + kBias : x - kBias;
}

bool isWhole(double x)
{
    return std::fabs(x) < kWholeLimit && x == std::trunc(x);
}

// x * 10^6 rounded to an integer, ties away from zero, from the exact
// binary value; false for magnitudes of kExactLimit and more (and for
// non-finite x).
bool toMicros(double x, qint64 &micros)
{
    const double magnitude = std::fabs(x);
    if (!(magnitude < kExactLimit))
        return false;
    const quint64 bits = std::bit_cast<quint64>(magnitude);
    const int exponent = int(bits >> 52);
    // magnitude = mantissa * 2^-shift; shift >= 19 below kExactLimit.
    const int shift = 1075 - exponent;
    if (exponent == 0 || shift > 73) {
        micros = 0;
        return true;
    }
    const quint64 mantissa = (bits & ((quint64(1) << 52) - 1)) | (quint64(1) << 52);
    const Wide scaled = Wide(mantissa) * quint64(kMicros);
    quint64 whole = quint64(scaled >> shift);
    const Wide rest = scaled - (Wide(whole) << shift);
    const Wide half = Wide(1) << (shift - 1);
    if (rest >= half)
        ++whole;
    micros = x < 0 ? -qint64(whole) : qint64(whole);
    return true;
}

// toMicros for magnitudes below 2^32, by one multiplication where the
// product lies clearly off a rounding boundary: the product errs by at
// most half its unit in the last place (below product * 2^-53), so a
// fraction of the product plus 1/2 that keeps twice that distance from
// 0 and 1 rounds as the exact product does. Ties and near-ties are left to
// toMicros.
bool quickMicros(double x, qint64 &micros)
{
    const double magnitude = std::fabs(x);
    if (!(magnitude < 4294967296.0))
        return false;
    const double product = magnitude * double(kMicros);
    const double shifted = product + 0.5;
    const qint64 whole = qint64(shifted);
    const double fraction = shifted - double(whole);
    const double margin = product * 0x1p-52;
    if (fraction <= margin || fraction >= 1.0 - margin)
        return false;
    micros = x < 0 ? -whole : whole;
    return true;
}

QString latin1(const char *buffer, int length)
{
    return QString::fromLatin1(buffer, length);
}

// A scaled magnitude with its 6 decimals, or without trailing zeros and a
// bare point.
char *writeMicros(quint64 magnitude, bool keepZeros, char *at)
{
    at = std::to_chars(at, at + 24, magnitude / kMicros).ptr;
    *at++ = '.';
    quint32 fraction = quint32(magnitude % kMicros);
    for (int i = 5; i >= 0; --i, fraction /= 10)
        at[i] = char('0' + fraction % 10);
    at += 6;
    if (keepZeros)
        return at;
    while (at[-1] == '0')
        --at;
    return at[-1] == '.' ? at - 1 : at;
}

// Whether x lies exactly half way between two numbers of `decimals`
// decimals: x * 10^decimals is an odd multiple of 1/2 exactly when the
// lowest bit set in x is worth 2^-(decimals + 1).
bool isTie(double x, int decimals)
{
    const quint64 bits = std::bit_cast<quint64>(x) & ~(quint64(1) << 63);
    const int exponent = int(bits >> 52);
    if (bits == 0 || exponent == 0x7ff)
        return false;
    const quint64 mantissa = (bits & ((quint64(1) << 52) - 1)) | (exponent == 0 ? 0 : quint64(1) << 52);
    const int lowest = (exponent == 0 ? -1074 : exponent - 1075) + std::countr_zero(mantissa);
    return lowest == -(decimals + 1);
}

// Adds one in the last digit of a written number, carrying leftwards; a
// carry out of the first digit puts a "1" before it.
int incrementLastDigit(char *buffer, int length)
{
    int at = length - 1;
    for (; at >= 0 && buffer[at] != '-'; --at) {
        if (buffer[at] == '.')
            continue;
        if (buffer[at] != '9') {
            ++buffer[at];
            return length;
        }
        buffer[at] = '0';
    }
    std::memmove(buffer + at + 2, buffer + at + 1, size_t(length - at - 1));
    buffer[at + 1] = '1';
    return length + 1;
}

// x written with "%.*f" as the program has always written it: zero
// without a sign, and a tie rounded away from zero (the standard
// conversion rounds it to even). A tie's exact digits end in the 5 one
// place further, which gives way to rounding the rest up.
int writeFixed(double x, int decimals, char *buffer, int size)
{
    if (x == 0)
        x = 0.0;
    if (!isTie(x, decimals))
        return int(std::to_chars(buffer, buffer + size, x, std::chars_format::fixed, decimals).ptr - buffer);
    int length = int(std::to_chars(buffer, buffer + size - 1, x, std::chars_format::fixed, decimals + 1).ptr - buffer);
    length -= decimals == 0 ? 2 : 1;
    return incrementLastDigit(buffer, length);
}

double readFixed(const char *begin, const char *end)
{
    const bool negative = *begin == '-';
    double magnitude = 0.0;
    std::from_chars(begin + (negative ? 1 : 0), end, magnitude);
    return negative ? -magnitude : magnitude;
}

bool roundsToZero(double value)
{
    return value >= -1e-7 && value <= 1e-7;
}

} // namespace

QString CaculateDecimal::numberText(double x)
{
    char buffer[kLongest];
    return latin1(buffer, numberChars(x, buffer));
}

int CaculateDecimal::numberChars(double x, char *buffer)
{
    if (isWhole(x))
        return x == 0 ? 0 : int(std::to_chars(buffer, buffer + kLongest, qint64(x)).ptr - buffer);
    qint64 micros = 0;
    if (!quickMicros(biased(x), micros) && !toMicros(biased(x), micros)) {
        double value = 0.0;
        return roundedChars(x, 0, 6, value, buffer);
    }
    if (micros == 0)
        return 0;
    char *at = buffer;
    if (micros < 0)
        *at++ = '-';
    return int(writeMicros(quint64(micros < 0 ? -micros : micros), false, at) - buffer);
}

double CaculateDecimal::numberValue(double x)
{
    qint64 micros = 0;
    if (quickMicros(biased(x), micros))
        return micros == 0 ? 0.0 : double(micros) / double(kMicros);
    if (isWhole(x))
        return x == 0 ? 0.0 : x;
    if (toMicros(biased(x), micros))
        return micros == 0 ? 0.0 : double(micros) / double(kMicros);
    char buffer[kLongest];
    double value = 0.0;
    roundedChars(x, 0, 6, value, buffer);
    return value;
}

QString CaculateDecimal::fixedText(double x)
{
    char buffer[kLongest];
    return latin1(buffer, fixedChars(x, buffer));
}

QString CaculateDecimal::fixedText(double x, int decimals)
{
    char buffer[kLongest];
    return latin1(buffer, writeFixed(x, decimals, buffer, kLongest));
}

// A negative number that rounds to zero keeps its sign; zero has none.
int CaculateDecimal::fixedChars(double x, char *buffer)
{
    qint64 micros = 0;
    if (!quickMicros(x, micros) && !toMicros(x, micros))
        return writeFixed(x, 6, buffer, kLongest);
    char *at = buffer;
    if (x < 0)
        *at++ = '-';
    return int(writeMicros(quint64(micros < 0 ? -micros : micros), true, at) - buffer);
}

double CaculateDecimal::fixedValue(double x)
{
    qint64 micros = 0;
    if (quickMicros(x, micros) || toMicros(x, micros))
        return micros == 0 ? (x < 0 ? -0.0 : 0.0) : double(micros) / double(kMicros);
    char buffer[kLongest];
    const int length = writeFixed(x, 6, buffer, kLongest);
    return readFixed(buffer, buffer + length);
}

QString CaculateDecimal::roundedText(double x, int minDecimals, int maxDecimals, double &value)
{
    char buffer[kLongest];
    return latin1(buffer, roundedChars(x, minDecimals, maxDecimals, value, buffer));
}

int CaculateDecimal::roundedChars(double x, int minDecimals, int maxDecimals, double &value, char *buffer)
{
    const int minimum = qMax(minDecimals, 0);
    const int decimals = qMax(minimum, maxDecimals);
    char *end = buffer + writeFixed(biased(x), decimals, buffer, kLongest);
    value = readFixed(buffer, end);
    if (roundsToZero(value)) {
        value = 0.0;
        return 0;
    }
    if (decimals > 0) {
        int kept = decimals;
        while (kept > minimum && end[-1] == '0') {
            --end;
            --kept;
        }
        if (end[-1] == '.')
            --end;
    }
    return int(end - buffer);
}

double CaculateDecimal::roundedValue(double x, int minDecimals, int maxDecimals)
{
    char buffer[kLongest];
    double value = 0.0;
    roundedChars(x, minDecimals, maxDecimals, value, buffer);
    return value;
}
