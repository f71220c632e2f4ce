/*
 * Keeps the object that answers the module's formula function, with a fallback until one is
 * installed.
 */
#include "DlFormulaFunction.h"

#include "core/Installed.h"

namespace {

class NoFormulaFunction final : public DlFormulaFunction
{
public:
    // 0 passes the name on as unknown; -1 would report a failed evaluation.
    int Evaluate(CCaculate *, const QString &, const QString &, QString &, int &) override { return 0; }
};

NoFormulaFunction noFunction;
Installed<DlFormulaFunction> formulaFunction(noFunction);

} // namespace

DlFormulaFunction *DlFormulaFunction::current()
{
    return formulaFunction.current();
}

DlFormulaFunction *DlFormulaFunction::install(DlFormulaFunction *object)
{
    return formulaFunction.install(object);
}
