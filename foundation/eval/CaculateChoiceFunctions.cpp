#include "CaculateChoiceFunctions.h"

#include "CCaculate.h"

#include <cmath>

namespace {

constexpr double kTolerance = 1e-7;

bool iif(CCaculate &calc, const QString &args, QString &value, int &type)
{
    if (!calc.CheckArgCount(args, 3))
        return false;
    if (CaculateFunctions::isBlank(CCaculate::GetArg(args, 0)))
        return CaculateFunctions::fail(calc, CCaculate::ErrTooFewArgs);
    double condition = 0.0;
    if (!calc.EvaluateNumberArg(args, 0, condition))
        return false;
    const int chosen = std::fabs(condition) > kTolerance ? 1 : 2;
    if (CaculateFunctions::isBlank(CCaculate::GetArg(args, chosen)))
        return CaculateFunctions::fail(calc, CCaculate::ErrTooFewArgs);
    return calc.EvaluateArg(args, chosen, value, type);
}

// x and its bands: limits t(0..k-1) and rates r(0..k-1).
struct Bands
{
    double x = 0.0;
    QList<double> limits;
    QList<double> rates;
};

enum class Outcome { Bands, Answered, Failed };

// No argument answers 0 and a lone x answers x as evaluated; otherwise
// every argument is read in order.
Outcome readBands(CCaculate &calc, const QString &args, QString &value, int &type, Bands &bands)
{
    const int n = CCaculate::CountArgs(args);
    if (n == 0) {
        value = QStringLiteral("0");
        type = CCaculate::kNumber;
        return Outcome::Answered;
    }
    if (n % 2 == 0) {
        CaculateFunctions::fail(calc, CCaculate::ErrTooFewArgs);
        return Outcome::Failed;
    }
    QString x;
    int xType = CCaculate::kNumber;
    if (!calc.EvaluateArg(args, 0, x, xType))
        return Outcome::Failed;
    if (xType != CCaculate::kNumber) {
        CaculateFunctions::fail(calc, CCaculate::ErrType);
        return Outcome::Failed;
    }
    if (n == 1) {
        value = x;
        type = CCaculate::kNumber;
        return Outcome::Answered;
    }
    bands.x = CCaculate::ReadNumber(x);
    const int k = (n - 1) / 2;
    for (int i = 1; i < n; ++i) {
        double number = 0.0;
        if (!calc.EvaluateNumberArg(args, i, number))
            return Outcome::Failed;
        (i <= k ? bands.limits : bands.rates).append(number);
    }
    return Outcome::Bands;
}

// Each band up to x at its own rate; the last band has no upper limit.
double bandedSum(const Bands &b)
{
    const qsizetype k = b.limits.size();
    double sum = 0.0;
    for (qsizetype i = 0;; ++i) {
        if (i < k - 1 && b.x > b.limits[i + 1]) {
            sum += (b.limits[i + 1] - b.limits[i]) * b.rates[i];
            continue;
        }
        return sum + (b.x - b.limits[i]) * b.rates[i];
    }
}

double bandRate(const Bands &b)
{
    const qsizetype k = b.limits.size();
    for (qsizetype i = 0; i < k - 1; ++i)
        if (b.x <= b.limits[i + 1])
            return b.rates[i];
    return b.rates[k - 1];
}

template <double (*Rule)(const Bands &)>
bool banded(CCaculate &calc, const QString &args, QString &value, int &type)
{
    Bands bands;
    switch (readBands(calc, args, value, type, bands)) {
    case Outcome::Answered:
        return true;
    case Outcome::Failed:
        return false;
    case Outcome::Bands:
        break;
    }
    const double result = Rule(bands);
    if (!std::isfinite(result))
        return CaculateFunctions::fail(calc, CCaculate::ErrNumber);
    value = CaculateFunctions::fixedText(result);
    type = CCaculate::kNumber;
    return true;
}

} // namespace

QList<CaculateFunctions::Entry> CaculateChoiceFunctions::entries()
{
    return {
        {"iif", iif},
        {"caseif", banded<bandedSum>},
        {"caseone", banded<bandRate>},
    };
}
