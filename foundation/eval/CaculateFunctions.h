// The built-in functions of the expression evaluator, looked up by name
// (exactly, case matters), and the argument helpers they share.
//
// A function receives the raw argument text of its call, evaluates each
// argument it needs in a fresh evaluator of the caller's class, and writes
// its value and type; on failure it sets the caller's m_nError and returns
// false. Names that are no built-in function go to the evaluator's
// CallFunction. Stateless.
#pragma once

#include <QList>
#include <QString>

class CCaculate;

class CaculateFunctions
{
public:
    using Function = bool (*)(CCaculate &calc, const QString &args, QString &value, int &type);
    struct Entry
    {
        const char *name;
        Function function;
    };

    // The built-in function of that name; null for any other name.
    static Function find(const QString &name);

    // Helpers of the function groups.
    static bool fail(CCaculate &calc, int error);
    // Only blanks (space, tab, CR, LF) or nothing.
    static bool isBlank(const QString &text);
    // An argument as a text: a number becomes its number text.
    static bool textArg(CCaculate &calc, const QString &args, int index, QString &text);
    // A number argument read as "%d" reads it (2.9 gives 2).
    static bool intArg(CCaculate &calc, const QString &args, int index, int &number);
    // A number argument truncated toward zero into [-limit, limit].
    static bool truncatedArg(CCaculate &calc, const QString &args, int index, int limit, int &number);
    // A number written with "%lf": always six decimals.
    static QString fixedText(double value);
};
