// The built-in functions of the expression evaluator, looked up by name
// (exactly, case matters), and the argument helpers they share.
//
// A function receives its compiled call, evaluates each argument it needs
// as a part of the formula (CCaculate::EvaluateArg), and writes its value;
// on failure it sets the evaluator's m_nError and returns false. Names
// that are no built-in function go to the evaluator's CallFunction.
// Stateless.
#pragma once

#include "CaculateCall.h"

#include <QList>
#include <QString>

class CaculateFunctions
{
public:
    using Function = CaculateFunction;
    struct Entry
    {
        const char *name;
        Function function;
    };

    // The built-in function of that name; null for any other name.
    static Function find(const QString &name);

    // Helpers of the function groups.
    static bool fail(CCaculate &calc, int error);
    // An argument as a text: a number becomes its number text.
    static bool textArg(CCaculate &calc, const CaculateCall &call, int index, QString &text);
    // A number argument read as "%d" reads it (2.9 gives 2).
    static bool intArg(CCaculate &calc, const CaculateCall &call, int index, int &number);
    // A number argument truncated toward zero into [-limit, limit].
    static bool truncatedArg(CCaculate &calc, const CaculateCall &call, int index, int limit, int &number);
};
