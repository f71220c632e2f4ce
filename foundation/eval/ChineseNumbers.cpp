#include "ChineseNumbers.h"

#include "CaculateDecimal.h"

#include <cmath>

namespace {

const QString kDigits = QStringLiteral("○一二三四五六七八九");
const QString kMoneyDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
// Units of the digit positions -2 (fen) to 11 (thousands of yi).
const QString kMoneyUnits = QStringLiteral("分角元拾佰仟万拾佰仟亿拾佰仟");
constexpr int kMaxMoneyDigits = 14;

int digitAt(const QString &digits, qsizetype i)
{
    return digits[i].unicode() - '0';
}

// Step 4 of the writing: every digit from the left with its unit, a "零"
// for a gap before a non-zero digit, and the group units 元, 万 and 亿 even
// over zeros.
QString moneyDigits(const QString &digits)
{
    QString text;
    text.reserve(2 * digits.size() + 2);
    const qsizetype length = digits.size();
    for (qsizetype i = 0; i < length; ++i) {
        const int d = digitAt(digits, i);
        const int position = int(length - i - 3);
        const QChar unit = kMoneyUnits[position + 2];
        if (d != 0) {
            if (i > 0 && digitAt(digits, i - 1) == 0 && !text.isEmpty())
                text += kMoneyDigits[0];
            text += kMoneyDigits[d];
            text += unit;
        } else if (i > 0 && (position == 0 || position == 4 || position == 8)) {
            text += unit;
        }
    }
    return text.contains(QStringLiteral("亿万")) ? text.replace(QStringLiteral("亿万"), QStringLiteral("亿")) : text;
}

} // namespace

QString ChineseNumerals(qint64 value)
{
    QString text = QString::number(value);
    for (QChar &c : text)
        if (c.isDigit())
            c = kDigits[c.unicode() - '0'];
    return text;
}

QString ChineseMoney(double amount, bool *ok)
{
    if (ok)
        *ok = true;
    const bool negative = amount < -0.009;
    const double magnitude = std::fabs(amount);
    if (magnitude < 0.005)
        return {};
    const QString digits = std::isfinite(magnitude)
                               ? CaculateDecimal::fixedText(magnitude, 2).remove(QLatin1Char('.'))
                               : QString();
    if (digits.isEmpty() || digits.size() > kMaxMoneyDigits) {
        if (ok)
            *ok = false;
        return {};
    }
    QString text = moneyDigits(digits);
    if (digits.endsWith(QLatin1Char('0')))
        text += QStringLiteral("整");
    return negative ? QStringLiteral("负") + text : text;
}
