// Parses and computes one formula in a single pass, by the evaluator's
// grammar from the lowest precedence up: "||" and "&&"; comparisons; "+"
// and "-"; "*" and "/"; "^" (right-associative); one prefix "+", "-" or
// "!"; primaries (brackets, numbers, texts, names, variables, function
// calls).
//
// Variables and functions are answered by the evaluator it works for;
// errors are written to that evaluator's m_nError. Nesting is counted per
// thread across every evaluator on the stack and ends in ErrNesting at
// CCaculate::kMaxNesting.
#pragma once

#include "CaculateScanner.h"

#include <QString>

class CCaculate;

class CaculateParser
{
public:
    CaculateParser(CCaculate &owner, const QString &text);

    // Computes the formula into value and type, which hold the empty number
    // on entry.
    bool run(QString &value, int &type);

private:
    bool logical(QString &value, int &type);
    bool comparison(QString &value, int &type);
    bool additive(QString &value, int &type);
    bool multiplicative(QString &value, int &type);
    bool power(QString &value, int &type);
    bool unary(QString &value, int &type);
    bool primary(QString &value, int &type);
    bool bracketed(QString &value, int &type);
    bool variable(QString &value, int &type);
    bool functionCall(QString &value, int &type);

    // Parses the right operand with `operand` and combines it with `op`.
    bool combine(bool (CaculateParser::*operand)(QString &, int &), QString &value, int &type);
    bool advance();
    bool fail(int error);

    CCaculate &m_owner;
    CaculateScanner m_scanner;
};
