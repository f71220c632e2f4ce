#include "CaculateChoiceFunctions.h"

#include "CCaculate.h"

#include <cmath>

namespace {

// iif(condition, then, otherwise): only the chosen argument is evaluated,
// and a blank one fails only when it is chosen.
void compileIif(CaculateCallCompiler &call)
{
    if (!call.checkCount(3, 3) || !call.require(0))
        return;
    call.numberArg(0);
    const CaculateProgramBuilder::Jump otherwise = call.jumpUnless();
    call.requiredArg(1);
    const CaculateProgramBuilder::Jump done = call.jump();
    call.land(otherwise);
    call.requiredArg(2);
    call.land(done);
}

// Bands of x: limits t(0..k-1) and rates r(0..k-1).
using Rule = double (*)(double x, const CaculateValue *limits, const CaculateValue *rates, int k);

// Each band up to x at its own rate; the last band has no upper limit.
double bandedSum(double x, const CaculateValue *limits, const CaculateValue *rates, int k)
{
    double sum = 0.0;
    for (int i = 0;; ++i) {
        if (i < k - 1 && x > limits[i + 1].number()) {
            sum += (limits[i + 1].number() - limits[i].number()) * rates[i].number();
            continue;
        }
        return sum + (x - limits[i].number()) * rates[i].number();
    }
}

double bandRate(double x, const CaculateValue *limits, const CaculateValue *rates, int k)
{
    for (int i = 0; i < k - 1; ++i)
        if (x <= limits[i + 1].number())
            return rates[i].number();
    return rates[k - 1].number();
}

template <Rule R>
bool banded(CCaculate &calc, CaculateValue &value, const CaculateValue *rest, int count)
{
    const int k = (count - 1) / 2;
    const double result = R(value.number(), rest, rest + k, k);
    if (!std::isfinite(result))
        return CaculateFunctions::fail(calc, CCaculate::ErrNumber);
    value.setFixed(result);
    return true;
}

// No argument answers 0 and a lone x answers x as evaluated; otherwise
// every argument is read in order, each a number.
template <Rule R>
void compileBands(CaculateCallCompiler &call)
{
    const int n = call.count();
    if (n == 0) {
        call.push(CaculateValue::whole(0));
        return;
    }
    if (n % 2 == 0) {
        call.fail(CCaculate::ErrTooFewArgs);
        return;
    }
    for (int i = 0; i < n; ++i)
        call.numberArg(i);
    if (n > 1)
        call.apply(banded<R>);
}

} // namespace

QList<CaculateFunctions::Entry> CaculateChoiceFunctions::entries()
{
    return {
        {"iif", compileIif},
        {"caseif", compileBands<bandedSum>},
        {"caseone", compileBands<bandRate>},
    };
}
