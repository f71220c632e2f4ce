#include "CaculateChoiceFunctions.h"

#include "CCaculate.h"

#include <QVarLengthArray>

#include <cmath>

namespace {

using CF = CaculateFunctions;

constexpr double kTolerance = 1e-7;

bool iif(CCaculate &calc, const CaculateCall &call, CaculateValue &value)
{
    if (!calc.CheckArgRange(call.count(), 3, 3))
        return false;
    if (call.isBlank(0))
        return CF::fail(calc, CCaculate::ErrTooFewArgs);
    double condition = 0.0;
    if (!calc.EvaluateNumberArg(call, 0, condition))
        return false;
    const int chosen = std::fabs(condition) > kTolerance ? 1 : 2;
    if (call.isBlank(chosen))
        return CF::fail(calc, CCaculate::ErrTooFewArgs);
    return calc.EvaluateArg(call, chosen, value);
}

// x and its bands: limits t(0..k-1) and rates r(0..k-1).
struct Bands
{
    double x = 0.0;
    QVarLengthArray<double, 8> limits;
    QVarLengthArray<double, 8> rates;
};

enum class Outcome { Bands, Answered, Failed };

// No argument answers 0 and a lone x answers x as evaluated; otherwise
// every argument is read in order.
Outcome readBands(CCaculate &calc, const CaculateCall &call, CaculateValue &value, Bands &bands)
{
    const int n = call.count();
    if (n == 0) {
        value = CaculateValue::fromText(QStringLiteral("0"), CCaculate::kNumber, 0.0);
        return Outcome::Answered;
    }
    if (n % 2 == 0) {
        CF::fail(calc, CCaculate::ErrTooFewArgs);
        return Outcome::Failed;
    }
    CaculateValue x;
    if (!calc.EvaluateArg(call, 0, x))
        return Outcome::Failed;
    if (!x.isNumber()) {
        CF::fail(calc, CCaculate::ErrType);
        return Outcome::Failed;
    }
    if (n == 1) {
        value = x;
        return Outcome::Answered;
    }
    bands.x = x.number();
    const int k = (n - 1) / 2;
    for (int i = 1; i < n; ++i) {
        double number = 0.0;
        if (!calc.EvaluateNumberArg(call, i, number))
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
bool banded(CCaculate &calc, const CaculateCall &call, CaculateValue &value)
{
    Bands bands;
    switch (readBands(calc, call, value, bands)) {
    case Outcome::Answered:
        return true;
    case Outcome::Failed:
        return false;
    case Outcome::Bands:
        break;
    }
    const double result = Rule(bands);
    if (!std::isfinite(result))
        return CF::fail(calc, CCaculate::ErrNumber);
    value = CaculateValue::fixed(result);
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
