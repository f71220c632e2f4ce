/*
 * Supplies the table of one-argument mathematical functions, binding each name to a formula and a
 * domain at compile time. Each pair becomes its own instance of math, which compileOfOne wraps as
 * the rule stored in the entry. When an instance runs, apply reads the number, checks the domain,
 * computes, and either overwrites the value with the result or fails.
 */
#include "CaculateMathFunctions.h"

#include "CCaculate.h"
#include "util/NumberText.h"
#include "util/VectorState.h"

#include <cmath>

namespace {

using Formula = double (*)(double);

// Square roots and logarithms refuse arguments below -1e-6; above that a
// rounding error is taken for the zero it stands for.
constexpr double kDomainTolerance = 1e-6;

enum class Domain { All, NotNegative };

bool apply(CCaculate &calc, CaculateValue &value, Formula formula, Domain domain)
{
    double x = value.number();
    if (domain == Domain::NotNegative) {
        // With the tolerance of 1e-6, -0.0000005 goes on as 0 and has the square root 0, while
        // -0.001 fails.
        if (x < -kDomainTolerance)
            return CaculateFunctions::fail(calc, CCaculate::ErrDomain);
        x = qMax(x, 0.0);
    }
    ClearVectorState();
    const double y = formula(x);
    // The logarithm of 0 passes the domain check above and is refused here, as std::log gives
    // minus infinity.
    if (!std::isfinite(y))
        return CaculateFunctions::fail(calc, CCaculate::ErrDomain);
    value.setFixed(y);
    return true;
}

// Formula and domain are template arguments because the operation's signature has no place to pass
// them.
template <Formula F, Domain D>
bool math(CCaculate &calc, CaculateValue &value, const CaculateValue *, int)
{
    return apply(calc, value, F, D);
}

template <Formula F, Domain D = Domain::All>
constexpr CaculateFunctions::Compile rule = CaculateFunctions::compileOfOne<math<F, D>>;

double absOf(double x) { return std::fabs(x); }
// 3 gives (3 + 3) / 2 = 3, and -3 gives (-3 + 3) / 2 = 0.
double positivePart(double x) { return (x + std::fabs(x)) / 2; }
// The size of a negative number, otherwise 0: -3 gives (3 + 3) / 2 = 3.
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
        {"abs", rule<absOf>},
        {"absz", rule<positivePart>},
        {"absf", rule<negativePart>},
        {"sign", rule<signOf>},
        {"sqrt", rule<squareRoot, Domain::NotNegative>},
        {"exp", rule<exponential>},
        {"ln", rule<naturalLog, Domain::NotNegative>},
        {"log", rule<decimalLog, Domain::NotNegative>},
        {"sin", rule<sine>},
        {"cos", rule<cosine>},
        {"tg", rule<tangent>},
        {"ctg", rule<cotangent>},
        {"arcsin", rule<arcSine>},
        {"arccos", rule<arcCosine>},
        {"arctg", rule<arcTangent>},
    };
}
