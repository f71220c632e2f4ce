#include "CaculateNumberFunctions.h"

#include "CCaculate.h"
#include "ChineseNumbers.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"

#include <QDateTime>

#include <cmath>

namespace {

using CF = CaculateFunctions;

// num writes integers up to this magnitude.
constexpr double kMaxNumeral = 1e18;

// round(x, minimum, maximum): FormatNumber's decimals without separators.
bool rounded(CCaculate &calc, const QString &args, QString &value, int &type)
{
    double x = 0.0;
    if (!calc.CheckArgRange(args, 1, 3) || !calc.EvaluateNumberArg(args, 0, x))
        return false;
    const int n = CCaculate::CountArgs(args);
    const int limit = CaculateNumberFunctions::kMaxDecimals + 1;
    int minimum = 0;
    if (n >= 2 && !CF::truncatedArg(calc, args, 1, limit, minimum))
        return false;
    int maximum = minimum;
    if (n == 3 && !CF::truncatedArg(calc, args, 2, limit, maximum))
        return false;
    if (qMax(minimum, maximum) > CaculateNumberFunctions::kMaxDecimals)
        return CF::fail(calc, CCaculate::ErrDomain);
    if (!std::isfinite(x))
        return CF::fail(calc, CCaculate::ErrNumber);
    value = ReplaceAll(FormatNumber(x, 0, minimum, maximum), QStringLiteral(","), QString());
    type = CCaculate::kNumber;
    return true;
}

// date(): today as YYYYMMDD text; date(0), date(1), date(n): the year,
// month or day as a number.
bool date(CCaculate &calc, const QString &args, QString &value, int &type)
{
    if (!calc.CheckArgRange(args, 0, 1))
        return false;
    const QDate today = QDateTime::currentDateTimeUtc().date();
    if (CCaculate::CountArgs(args) == 0) {
        value = QString::number(today.year() * 10000 + today.month() * 100 + today.day());
        type = CCaculate::kText;
        return true;
    }
    double part = 0.0;
    if (!calc.EvaluateNumberArg(args, 0, part))
        return false;
    part = std::trunc(part);
    value = QString::number(part == 0 ? today.year() : part == 1 ? today.month() : today.day());
    type = CCaculate::kNumber;
    return true;
}

bool num(CCaculate &calc, const QString &args, QString &value, int &type)
{
    double x = 0.0;
    if (!calc.CheckArgCount(args, 1) || !calc.EvaluateNumberArg(args, 0, x))
        return false;
    if (!(std::fabs(x) < kMaxNumeral))
        return CF::fail(calc, CCaculate::ErrDomain);
    value = ChineseNumerals(qint64(std::trunc(x)));
    type = CCaculate::kText;
    return true;
}

bool money(CCaculate &calc, const QString &args, QString &value, int &type)
{
    double amount = 0.0;
    if (!calc.CheckArgCount(args, 1) || !calc.EvaluateNumberArg(args, 0, amount))
        return false;
    bool ok = false;
    value = ChineseMoney(amount, &ok);
    if (!ok)
        return CF::fail(calc, CCaculate::ErrDomain);
    type = CCaculate::kText;
    return true;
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
