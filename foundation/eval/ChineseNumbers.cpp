#include "ChineseNumbers.h"

#include "CaculateDecimal.h"
#include "DecimalDigits.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

const char16_t kDigits[] = u"○一二三四五六七八九";
const char16_t kMoneyDigits[] = u"零壹贰叁肆伍陆柒捌玖";
// Units of the digit positions -2 (fen) to 11 (thousands of yi).
const char16_t kMoneyUnits[] = u"分角元拾佰仟万拾佰仟亿拾佰仟";
constexpr int kMaxMoneyDigits = 14;
// The longest writing, a sign, each digit with a unit and a "零" before
// it, and "整", fits.
static_assert(kChineseNumberLength >= 2 + 3 * kMaxMoneyDigits);

// Step 4 of the writing: every digit from the left with its unit, a "零"
// for a gap before a non-zero digit, and the group units 元, 万 and 亿 even
// over zeros, but for 万 right after 亿. Gives the end of the writing.
char16_t *writeMoneyDigits(const char *digits, int length, char16_t *at)
{
    const char16_t *const start = at;
    for (int i = 0; i < length; ++i) {
        const int d = digits[i] - '0';
        const int position = length - i - 3;
        const char16_t unit = kMoneyUnits[position + 2];
        if (d != 0) {
            if (i > 0 && digits[i - 1] == '0' && at != start)
                *at++ = kMoneyDigits[0];
            *at++ = kMoneyDigits[d];
            *at++ = unit;
        } else if (i > 0 && (position == 0 || position == 4 || position == 8)
                   && !(position == 4 && at != start && at[-1] == u'亿')) {
            *at++ = unit;
        }
    }
    return at;
}

// The writing of an amount from its digits with two decimals.
qsizetype writeMoney(const char *digits, int length, bool negative, char16_t *chars)
{
    if (length > kMaxMoneyDigits)
        return -1;
    char16_t *at = chars;
    if (negative)
        *at++ = u'负';
    at = writeMoneyDigits(digits, length, at);
    if (digits[length - 1] == '0')
        *at++ = u'整';
    return at - chars;
}

} // namespace

qsizetype ChineseNumeralChars(qint64 value, char16_t *chars)
{
    char digits[24];
    const char *end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    std::transform(static_cast<const char *>(digits), end, chars,
                   [](char c) { return c == '-' ? u'-' : kDigits[c - '0']; });
    return end - digits;
}

QString ChineseMoney(double amount, bool *ok)
{
    char16_t chars[kChineseNumberLength];
    const qsizetype length = ChineseMoneyChars(amount, chars);
    if (ok)
        *ok = length >= 0;
    return length > 0 ? QString(reinterpret_cast<const QChar *>(chars), length) : QString();
}

// The amount's digits are those of its text with two decimals.
qsizetype ChineseMoneyChars(double amount, char16_t *chars)
{
    const bool negative = amount < -0.009;
    const double magnitude = std::fabs(amount);
    if (magnitude < 0.005)
        return 0;
    if (!std::isfinite(magnitude))
        return -1;
    char digits[CaculateDecimal::kLongest];
    return writeMoney(digits, CaculateDecimal::fixedDigits(magnitude, 2, digits), negative, chars);
}

// The digits of the cents, with leading zeros to three, are those the
// amount's text with two decimals has.
qsizetype ChineseMoneyCentsChars(qint64 cents, char16_t *chars)
{
    if (cents == 0)
        return 0;
    const quint64 magnitude = cents < 0 ? 0 - quint64(cents) : quint64(cents);
    if (magnitude >= DecimalDigits::kPowers[kMaxMoneyDigits])
        return -1;
    char digits[kMaxMoneyDigits];
    const int length = std::max(DecimalDigits::count(magnitude), 3);
    std::fill_n(digits, 3, '0');
    DecimalDigits::writeBackwards(magnitude, digits + length);
    return writeMoney(digits, length, cents < 0, chars);
}
