#include "CaculateNumberFunctions.h"

#include "CCaculate.h"
#include "CaculateDecimal.h"
#include "ChineseNumbers.h"

#include <QDateTime>

#include <cmath>

namespace {

using CF = CaculateFunctions;

// num writes integers up to this magnitude.
constexpr double kMaxNumeral = 1e18;

bool answerText(const QString &text, int type, CaculateValue &value)
{
    value = CaculateValue::fromText(text, type);
    return true;
}

// round(x, minimum, maximum): FormatNumber's decimals without separators.
bool rounded(CCaculate &calc, const CaculateCall &call, CaculateValue &value)
{
    double x = 0.0;
    if (!calc.CheckArgRange(call.count(), 1, 3) || !calc.EvaluateNumberArg(call, 0, x))
        return false;
    const int n = call.count();
    const int limit = CaculateNumberFunctions::kMaxDecimals + 1;
    int minimum = 0;
    if (n >= 2 && !CF::truncatedArg(calc, call, 1, limit, minimum))
        return false;
    int maximum = minimum;
    if (n == 3 && !CF::truncatedArg(calc, call, 2, limit, maximum))
        return false;
    if (qMax(minimum, maximum) > CaculateNumberFunctions::kMaxDecimals)
        return CF::fail(calc, CCaculate::ErrDomain);
    if (!std::isfinite(x))
        return CF::fail(calc, CCaculate::ErrNumber);
    double number = 0.0;
    const QString text = CaculateDecimal::roundedText(x, minimum, maximum, number);
    value = CaculateValue::fromText(text, CCaculate::kNumber, number);
    return true;
}

// date(): today as YYYYMMDD text; date(0), date(1), date(n): the year,
// month or day as a number.
bool date(CCaculate &calc, const CaculateCall &call, CaculateValue &value)
{
    if (!calc.CheckArgRange(call.count(), 0, 1))
        return false;
    const QDate today = QDateTime::currentDateTimeUtc().date();
    if (call.count() == 0)
        return answerText(QString::number(today.year() * 10000 + today.month() * 100 + today.day()),
                          CCaculate::kText, value);
    double part = 0.0;
    if (!calc.EvaluateNumberArg(call, 0, part))
        return false;
    part = std::trunc(part);
    return answerText(QString::number(part == 0 ? today.year() : part == 1 ? today.month() : today.day()),
                      CCaculate::kNumber, value);
}

bool num(CCaculate &calc, const CaculateCall &call, CaculateValue &value)
{
    double x = 0.0;
    if (!calc.CheckArgRange(call.count(), 1, 1) || !calc.EvaluateNumberArg(call, 0, x))
        return false;
    if (!(std::fabs(x) < kMaxNumeral))
        return CF::fail(calc, CCaculate::ErrDomain);
    return answerText(ChineseNumerals(qint64(std::trunc(x))), CCaculate::kText, value);
}

bool money(CCaculate &calc, const CaculateCall &call, CaculateValue &value)
{
    double amount = 0.0;
    if (!calc.CheckArgRange(call.count(), 1, 1) || !calc.EvaluateNumberArg(call, 0, amount))
        return false;
    bool ok = false;
    const QString text = ChineseMoney(amount, &ok);
    if (!ok)
        return CF::fail(calc, CCaculate::ErrDomain);
    return answerText(text, CCaculate::kText, value);
}

} // namespace

QList<CaculateFunctions::Entry> CaculateNumberFunctions::entries()
{
    return {
        {"round", rounded},
        {"date", date},
        {"money", money},
        {"num", num},
    };
}
