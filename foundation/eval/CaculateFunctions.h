// The built-in functions of the expression evaluator, looked up by name
// (exactly, case matters).
//
// Each function has a rule that compiles a call of it in place
// (CaculateCallCompiler): the rule checks the count and presence of the
// arguments as the function does, has each argument evaluated where the
// function evaluates it, and applies the function's operation
// (CaculateOperation) to their values; on failure an operation sets the
// evaluator's m_nError and returns false. Names that are no built-in
// function go to the evaluator's CallFunction. Stateless.
#pragma once

#include "CaculateProgram.h"

#include <QList>
#include <QString>

class CaculateCallCompiler;

class CaculateFunctions
{
public:
    using Compile = void (*)(CaculateCallCompiler &call);
    struct Entry
    {
        const char *name;
        Compile compile;
    };

    // The rule of the built-in function of that name; null for any other
    // name.
    static Compile find(const QString &name);

    // Helpers of the function groups.
    static bool fail(CCaculate &calc, int error);
    // A number truncated toward zero into [-limit, limit].
    static int truncated(const CaculateValue &value, int limit);
    // The rule of a function of one number argument.
    template <CaculateOperation Operation>
    static void compileOfNumber(CaculateCallCompiler &call);
    // The rule of a function of one argument of any type.
    template <CaculateOperation Operation>
    static void compileOfValue(CaculateCallCompiler &call);
};

#include "CaculateCallCompiler.h"

template <CaculateOperation Operation>
void CaculateFunctions::compileOfNumber(CaculateCallCompiler &call)
{
    if (!call.checkCount(1, 1))
        return;
    call.numberArg(0);
    call.apply(Operation);
}

template <CaculateOperation Operation>
void CaculateFunctions::compileOfValue(CaculateCallCompiler &call)
{
    if (!call.checkCount(1, 1))
        return;
    call.arg(0);
    call.apply(Operation);
}
