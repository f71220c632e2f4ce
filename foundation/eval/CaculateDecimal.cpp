#include "CaculateDecimal.h"

#include "DecimalDigits.h"
#include "util/NumberText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// 53 bits of mantissa times 10^6 need 73 bits.
__extension__ typedef unsigned __int128 Wide;

// Rounding of FormatNumber: half away from zero, nudged by 1e-10.
constexpr double kBias = 1e-10;
// Whole numbers below this are written as integers at once.
constexpr double kWholeLimit = 1e15;
// Decimals that integer arithmetic serves.
constexpr int kMostScaled = 6;
constexpr const std::array<quint64, 20> &kPowers = DecimalDigits::kPowers;

double biased(double x)
{
    return x >= 0 ? x + kBias : x - kBias;
}

// Converting to an integer truncates, in one instruction: std::trunc is a
// call on processors without SSE4.1.
bool isWhole(double x)
{
    return std::fabs(x) < kWholeLimit && x == double(qint64(x));
}

// x * 10^decimals rounded to an integer, ties away from zero, from the
// exact binary value; false for magnitudes whose scaled value passes
// 9e15 or 2^52 (and for non-finite x).
bool toScaled(double x, int decimals, qint64 &scaled)
{
    const double magnitude = std::fabs(x);
    if (!(magnitude < std::min(9e15 / double(kPowers[decimals]), 0x1p52)))
        return false;
    const quint64 bits = std::bit_cast<quint64>(magnitude);
    const int exponent = int(bits >> 52);
    // magnitude = mantissa * 2^-shift, shift >= 1; the product of the
    // mantissa and the power takes at most 73 bits.
    const int shift = 1075 - exponent;
    if (exponent == 0 || shift > 73) {
        scaled = 0;
        return true;
    }
    const quint64 mantissa = (bits & ((quint64(1) << 52) - 1)) | (quint64(1) << 52);
    const Wide product = Wide(mantissa) * kPowers[decimals];
    quint64 whole = quint64(product >> shift);
    const Wide rest = product - (Wide(whole) << shift);
    const Wide half = Wide(1) << (shift - 1);
    if (rest >= half)
        ++whole;
    scaled = x < 0 ? -qint64(whole) : qint64(whole);
    return true;
}

// toScaled for magnitudes below 2^32, by one multiplication where the
// product lies clearly off a rounding boundary: the product errs by at
// most half its unit in the last place (below product * 2^-53), so a
// product that keeps twice that distance from the half-way points rounds
// as the exact product does. Ties and near-ties are left to toScaled.
//
// The product (below 2^52) is rounded by adding 1.5 * 2^52, whose unit in
// the last place is 1: the sum holds the nearest integer in its low bits,
// and the sum less that constant is the integer as a double. That takes
// fewer steps, one after the other, than converting to an integer and
// back, and every number the evaluator reads or writes waits for it.
constexpr double kRounder = 0x1.8p52;

// The sum, where the magnitude's product rounds this way.
bool roundedSum(double magnitude, int decimals, double &sum)
{
    if (!(magnitude < 4294967296.0))
        return false;
    const double product = magnitude * double(kPowers[decimals]);
    sum = product + kRounder;
    return std::fabs(product - (sum - kRounder)) < 0.5 - product * 0x1p-52;
}

bool quickScaled(double x, int decimals, qint64 &scaled)
{
    double sum = 0.0;
    if (!roundedSum(std::fabs(x), decimals, sum))
        return false;
    const qint64 whole = std::bit_cast<qint64>(sum) - std::bit_cast<qint64>(kRounder);
    scaled = x < 0 ? -whole : whole;
    return true;
}

// The number that x's text with `decimals` decimals reads back as, where
// quickScaled serves, without going through the integer.
bool quickValue(double x, int decimals, double &value)
{
    double sum = 0.0;
    if (!roundedSum(std::fabs(x), decimals, sum))
        return false;
    const double nearest = sum - kRounder;
    value = nearest == 0 ? 0.0 : (x < 0 ? -nearest : nearest) / double(kPowers[decimals]);
    return true;
}

bool scale(double x, int decimals, qint64 &scaled)
{
    return decimals <= kMostScaled && (quickScaled(x, decimals, scaled) || toScaled(x, decimals, scaled));
}

// The number that a scaled value's text reads back as.
double scaledValue(qint64 scaled, int decimals)
{
    return scaled == 0 ? 0.0 : double(scaled) / double(kPowers[decimals]);
}

QString latin1(const char *buffer, int length)
{
    return QString::fromLatin1(buffer, length);
}

// A scaled magnitude with its decimals, of which trailing zeros are
// dropped down to `kept`, and a bare point with them; the end. All the
// decimals are written and the zeros then looked for among the
// characters, which takes far fewer steps than dividing them off.
template <int Decimals>
char *writeDigits(quint64 magnitude, int kept, char *at)
{
    constexpr quint64 unit = kPowers[Decimals];
    const quint64 whole = magnitude / unit;
    at += DecimalDigits::count(whole);
    DecimalDigits::writeBackwards(whole, at);
    if (Decimals == 0)
        return at;
    DecimalDigits::writeFraction(quint32(magnitude - whole * unit), Decimals, at + 1 + Decimals);
    int shown = Decimals;
    while (shown > kept && at[shown] == '0')
        --shown;
    if (shown == 0)
        return at;
    *at = '.';
    return at + 1 + shown;
}

// A scaled value with its sign.
int writeScaled(qint64 scaled, int decimals, int kept, char *buffer)
{
    char *at = buffer;
    if (scaled < 0)
        *at++ = '-';
    const quint64 magnitude = scaled < 0 ? 0 - quint64(scaled) : quint64(scaled);
    switch (decimals) {
    case 0: at = writeDigits<0>(magnitude, kept, at); break;
    case 1: at = writeDigits<1>(magnitude, kept, at); break;
    case 2: at = writeDigits<2>(magnitude, kept, at); break;
    case 3: at = writeDigits<3>(magnitude, kept, at); break;
    case 4: at = writeDigits<4>(magnitude, kept, at); break;
    case 5: at = writeDigits<5>(magnitude, kept, at); break;
    default: at = writeDigits<6>(magnitude, kept, at); break;
    }
    return int(at - buffer);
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
    if (!IsDecimalTie(x, decimals))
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

bool CaculateDecimal::quickScaled(double x, int decimals, bool fixed, qint64 &scaled)
{
    return decimals <= kMostScaled && ::quickScaled(fixed ? x : biased(x), decimals, scaled);
}

QString CaculateDecimal::numberText(double x)
{
    char buffer[kLongest];
    return latin1(buffer, numberChars(x, buffer));
}

int CaculateDecimal::numberChars(double x, char *buffer)
{
    if (isWhole(x))
        return x == 0 ? 0 : writeScaled(qint64(x), 0, 0, buffer);
    return roundedChars(x, 0, 6, buffer);
}

double CaculateDecimal::numberValue(double x)
{
    double value = 0.0;
    if (quickValue(biased(x), kMostScaled, value))
        return value;
    if (isWhole(x))
        return x == 0 ? 0.0 : x;
    return roundedValue(x, 0, 6);
}

QString CaculateDecimal::fixedText(double x)
{
    return fixedText(x, 6);
}

int CaculateDecimal::fixedChars(double x, char *buffer)
{
    return fixedChars(x, 6, buffer);
}

QString CaculateDecimal::fixedText(double x, int decimals)
{
    char buffer[kLongest];
    return latin1(buffer, fixedChars(x, decimals, buffer));
}

// A negative number that rounds to zero keeps its sign; zero has none.
int CaculateDecimal::fixedChars(double x, int decimals, char *buffer)
{
    qint64 scaled = 0;
    if (!scale(x, decimals, scaled))
        return writeFixed(x, decimals, buffer, kLongest);
    char *at = buffer;
    if (scaled == 0 && x < 0)
        *at++ = '-';
    return int(at - buffer) + writeScaled(scaled, decimals, decimals, at);
}

int CaculateDecimal::fixedDigits(double x, int decimals, char *buffer)
{
    const double magnitude = std::fabs(x);
    qint64 scaled = 0;
    if (scale(magnitude, decimals, scaled)) {
        const int digits = DecimalDigits::count(quint64(scaled));
        const int zeros = std::max(decimals + 1 - digits, 0);
        for (int i = 0; i < zeros; ++i)
            buffer[i] = '0';
        DecimalDigits::writeBackwards(quint64(scaled), buffer + zeros + digits);
        return zeros + digits;
    }
    char *end = buffer + writeFixed(magnitude, decimals, buffer, kLongest);
    if (decimals > 0)
        end = std::remove(buffer, end, '.');
    return int(end - buffer);
}

double CaculateDecimal::fixedValue(double x)
{
    qint64 scaled = 0;
    if (scale(x, 6, scaled))
        return scaled == 0 && x < 0 ? -0.0 : scaledValue(scaled, 6);
    char buffer[kLongest];
    const int length = writeFixed(x, 6, buffer, kLongest);
    return readFixed(buffer, buffer + length);
}

QString CaculateDecimal::roundedText(double x, int minDecimals, int maxDecimals, double &value)
{
    char buffer[kLongest];
    return latin1(buffer, roundedChars(x, minDecimals, maxDecimals, value, buffer));
}

int CaculateDecimal::roundedChars(double x, int minDecimals, int maxDecimals, char *buffer)
{
    const int minimum = qMax(minDecimals, 0);
    const int decimals = qMax(minimum, maxDecimals);
    qint64 scaled = 0;
    if (scale(biased(x), decimals, scaled))
        return scaled == 0 ? 0 : writeScaled(scaled, decimals, minimum, buffer);
    double value = 0.0;
    return roundedChars(x, minDecimals, maxDecimals, value, buffer);
}

// Up to 6 decimals, the scaled value gives the text and its number at
// once; zero is the only value within 1e-7 of zero.
int CaculateDecimal::roundedChars(double x, int minDecimals, int maxDecimals, double &value, char *buffer)
{
    const int minimum = qMax(minDecimals, 0);
    const int decimals = qMax(minimum, maxDecimals);
    qint64 scaled = 0;
    if (scale(biased(x), decimals, scaled)) {
        value = scaledValue(scaled, decimals);
        return scaled == 0 ? 0 : writeScaled(scaled, decimals, minimum, buffer);
    }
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

int CaculateDecimal::wholeChars(qint64 n, char *buffer)
{
    return writeScaled(n, 0, 0, buffer);
}

double CaculateDecimal::roundedValue(double x, int minDecimals, int maxDecimals)
{
    const int decimals = qMax(qMax(minDecimals, 0), maxDecimals);
    double value = 0.0;
    if (decimals <= kMostScaled && quickValue(biased(x), decimals, value))
        return value;
    qint64 scaled = 0;
    if (scale(biased(x), decimals, scaled))
        return scaledValue(scaled, decimals);
    char buffer[kLongest];
    roundedChars(x, minDecimals, maxDecimals, value, buffer);
    return value;
}

bool CaculateDecimal::roundedScaled(double x, int minDecimals, int maxDecimals, qint64 &scaled)
{
    const int decimals = qMax(qMax(minDecimals, 0), maxDecimals);
    return scale(biased(x), decimals, scaled);
}
