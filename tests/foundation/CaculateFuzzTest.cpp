// Random and mutated formulas: whatever the text, an evaluation returns a
// value of a known type or a known error, and never hangs. The seed is
// fixed, so a failure repeats.
#include "CaculateFormulaGenerator.h"
#include "CaculateTestSupport.h"

#include <QElapsedTimer>

namespace {

TEST(CaculateFuzz, EveryFormulaEndsInAValueOrAnError)
{
    CaculateFormulaGenerator generator(20240617);
    VariableCaculate calc;
    AddFuzzVariables(calc);
    QElapsedTimer timer;
    qint64 slowest = 0;
    int failures = 0;
    const int count = 6000;
    for (int i = 0; i < count; ++i) {
        const QString formula = generator.next();
        SCOPED_TRACE(formula.toStdString());
        calc.m_bPreprocess = i % 4 == 0;
        QString value;
        int type = 0;
        timer.start();
        const bool ok = calc.Evaluate(value, type, formula);
        slowest = qMax(slowest, timer.elapsed());
        if (ok) {
            EXPECT_TRUE(type == CCaculate::kNumber || type == CCaculate::kText) << type;
        } else {
            ++failures;
            EXPECT_TRUE(calc.m_nError == 0 || !CCaculate::ErrorMessage(calc.m_nError).isEmpty()) << calc.m_nError;
        }
    }
    // A hang guard, not a speed target: a single formula never takes long.
    EXPECT_LT(slowest, 2000);
    EXPECT_GT(failures, 0);
    EXPECT_LT(failures, count);
}

} // namespace
