#include "CaculateMathFunctions.h"

#include "CCaculate.h"
#include "util/NumberText.h"

#include <cmath>

namespace {

using Formula = double (*)(double);

// Square roots and logarithms refuse arguments below -1e-6; above that a
// rounding error is taken for the zero it stands for.
constexpr double kDomainTolerance = 1e-6;

enum class Domain { All, NotNegative };

bool apply(CCaculate &calc, const CaculateCall &call, CaculateValue &value, Formula formula, Domain domain)
{
    double x = 0.0;
    if (!calc.CheckArgRange(call.count(), 1, 1) || !calc.EvaluateNumberArg(call, 0, x))
        return false;
    if (domain == Domain::NotNegative) {
        if (x < -kDomainTolerance)
            return CaculateFunctions::fail(calc, CCaculate::ErrDomain);
        x = qMax(x, 0.0);
    }
    const double y = formula(x);
    if (!std::isfinite(y))
        return CaculateFunctions::fail(calc, CCaculate::ErrDomain);
    value = CaculateValue::fixed(y);
    return true;
}

template <Formula F, Domain D = Domain::All>
bool math(CCaculate &calc, const CaculateCall &call, CaculateValue &value)
{
    return apply(calc, call, value, F, D);
}

double absOf(double x) { return std::fabs(x); }
double positivePart(double x) { return (x + std::fabs(x)) / 2; }
double negativePart(double x) { return (std::fabs(x) - x) / 2; }
double signOf(double x) { return SignOf(x); }
double squareRoot(double x) { return std::sqrt(x); }
double exponential(double x) { return std::exp(x); }
double naturalLog(double x) { return std::log(x); }
double decimalLog(double x) { return std::log10(x); }
double sine(double x) { return std::sin(x); }
double cosine(double x) { return std::cos(x); }
double tangent(double x) { return std::tan(x); }
double cotangent(double x) { return 1.0 / std::tan(x); }
double arcSine(double x) { return std::asin(x); }
double arcCosine(double x) { return std::acos(x); }
double arcTangent(double x) { return std::atan(x); }

} // namespace

QList<CaculateFunctions::Entry> CaculateMathFunctions::entries()
{
    return {
        {"abs", math<absOf>},
        {"absz", math<positivePart>},
        {"absf", math<negativePart>},
        {"sign", math<signOf>},
        {"sqrt", math<squareRoot, Domain::NotNegative>},
        {"exp", math<exponential>},
        {"ln", math<naturalLog, Domain::NotNegative>},
        {"log", math<decimalLog, Domain::NotNegative>},
        {"sin", math<sine>},
        {"cos", math<cosine>},
        {"tg", math<tangent>},
        {"ctg", math<cotangent>},
        {"arcsin", math<arcSine>},
        {"arccos", math<arcCosine>},
        {"arctg", math<arcTangent>},
    };
}
