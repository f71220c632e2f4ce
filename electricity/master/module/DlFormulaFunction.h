// The electricity module's formula function dl() as the module offers it
// to the evaluator: the function itself belongs to the customers and fees
// layer, which implements this and is installed once by the application
// (tests install their own). GUI thread only.
#pragma once

#include <QString>

class CCaculate;

class DlFormulaFunction
{
public:
    virtual ~DlFormulaFunction() = default;

    // As CTqDataType::EvaluateFunction: 1 evaluated, -1 the module's
    // function but failed (the evaluator's error says why), 0 not the
    // module's.
    virtual int Evaluate(CCaculate *evaluator, const QString &name, const QString &args, QString &value,
                         int &type) = 0;

    // The installed object; while none is, one that knows no function.
    static DlFormulaFunction *current();
    // Null installs that fallback again; gives the one installed before.
    static DlFormulaFunction *install(DlFormulaFunction *object);
};
