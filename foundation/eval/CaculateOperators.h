// The arithmetic, comparison and logical operators of the expression
// evaluator on (text, type) values.
//
// Numbers combine as numbers and give a number text; when one operand is a
// text, both are taken as texts. Each operation returns 0 or the
// evaluator's negative error code. Stateless.
#pragma once

#include "CaculateScanner.h"

#include <QString>

class CaculateOperators
{
public:
    using Op = CaculateScanner::Op;

    // Combines `left` with `right` by the binary operator `op`, in place.
    static int applyBinary(Op op, QString &left, int &leftType, const QString &right, int rightType);
    // Applies the prefix operator "+", "-" or "!" to a number, in place.
    static int applyUnary(QChar op, QString &value, int &type);

private:
    static int numbers(Op op, double left, double right, QString &result);
    static int texts(Op op, const QString &left, const QString &right, QString &result, int &type);
};
