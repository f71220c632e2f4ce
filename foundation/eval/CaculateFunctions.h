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

#include "CaculateCallCompiler.h"
#include "CaculateProgram.h"

#include <QList>
#include <QString>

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
    // The rule of a function of one argument: a number, or (Any) a value
    // of either type.
    enum class Argument { Number, Any };
    template <CaculateOperation Operation, Argument Kind = Argument::Number>
    static void compileOfOne(CaculateCallCompiler &call)
    {
        if (!call.checkCount(1, 1))
            return;
        if (Kind == Argument::Number)
            call.numberArg(0);
        else
            call.arg(0);
        call.apply(Operation);
    }
};
