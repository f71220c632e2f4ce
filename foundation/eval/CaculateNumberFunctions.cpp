#include "CaculateNumberFunctions.h"

#include "CCaculate.h"
#include "ChineseNumbers.h"

#include <QDateTime>

#include <cmath>

namespace {

using CF = CaculateFunctions;

// num writes integers up to this magnitude.
constexpr double kMaxNumeral = 1e18;

// round(x, minimum, maximum): FormatNumber's decimals without separators.
bool rounded(CCaculate &calc, CaculateValue &value, const CaculateValue *rest, int count)
{
    const int limit = CaculateNumberFunctions::kMaxDecimals + 1;
    const int minimum = count >= 2 ? CF::truncated(rest[0], limit) : 0;
    const int maximum = count == 3 ? CF::truncated(rest[1], limit) : minimum;
    if (qMax(minimum, maximum) > CaculateNumberFunctions::kMaxDecimals)
        return CF::fail(calc, CCaculate::ErrDomain);
    const double x = value.number();
    if (!std::isfinite(x))
        return CF::fail(calc, CCaculate::ErrNumber);
    value.setRounded(x, minimum, maximum);
    return true;
}

void compileRound(CaculateCallCompiler &call)
{
    if (!call.checkCount(1, 3))
        return;
    for (int i = 0; i < call.count(); ++i)
        call.numberArg(i);
    call.apply(rounded);
}

// date(): today as YYYYMMDD text; date(0), date(1), date(n): the year,
// month or day as a number.
bool date(CCaculate &, CaculateValue &value, const CaculateValue *, int count)
{
    const QDate today = QDateTime::currentDateTimeUtc().date();
    if (count == 0) {
        value.setText(QString::number(today.year() * 10000 + today.month() * 100 + today.day()), CCaculate::kText);
        return true;
    }
    const double part = std::trunc(value.number());
    value.setText(QString::number(part == 0 ? today.year() : part == 1 ? today.month() : today.day()),
                  CCaculate::kNumber);
    return true;
}

// Its result changes with the day: never computed beforehand.
void compileDate(CaculateCallCompiler &call)
{
    if (!call.checkCount(0, 1))
        return;
    if (call.count() == 1)
        call.numberArg(0);
    call.apply(date, false);
}

bool num(CCaculate &calc, CaculateValue &value, const CaculateValue *, int)
{
    const double x = value.number();
    if (!(std::fabs(x) < kMaxNumeral))
        return CF::fail(calc, CCaculate::ErrDomain);
    char16_t chars[kChineseNumberLength];
    value.newText().assign(QStringView(chars, ChineseNumeralChars(qint64(std::trunc(x)), chars)));
    return true;
}

// A rounded amount (round's result) gives its fen without its number
// being read back and scaled again. Amounts below a million yuan, nearly
// all, are written straight into the value's own characters.
bool money(CCaculate &calc, CaculateValue &value, const CaculateValue *, int)
{
    static_assert(kShortMoneyLength <= CaculateText::kShort);
    qint64 cents = 0;
    const bool scaled = value.scaledNumber(2, cents);
    if (scaled && cents > -kShortMoneyCents && cents < kShortMoneyCents) {
        CaculateText &text = value.newText();
        text.keep(0, ChineseMoneyCentsChars(cents, text.room(kShortMoneyLength)));
        return true;
    }
    char16_t chars[kChineseNumberLength];
    const qsizetype length = scaled ? ChineseMoneyCentsChars(cents, chars) : ChineseMoneyChars(value.number(), chars);
    if (length < 0)
        return CF::fail(calc, CCaculate::ErrDomain);
    value.newText().assign(QStringView(chars, length));
    return true;
}

} // namespace

QList<CaculateFunctions::Entry> CaculateNumberFunctions::entries()
{
    return {
        {"round", compileRound},
        {"date", compileDate},
        {"money", CF::compileOfOne<money>},
        {"num", CF::compileOfOne<num>},
    };
}
