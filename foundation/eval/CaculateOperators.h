// The arithmetic, comparison and logical operators of the expression
// evaluator on values.
//
// Numbers combine as numbers and give a computed number; when one operand
// is a text, both are taken as texts. Each operation returns 0 or the
// evaluator's negative error code. Stateless.
#pragma once

#include "CaculateScanner.h"

class CaculateValue;
class QChar;
class QString;

class CaculateOperators
{
public:
    using Op = CaculateScanner::Op;

    // Combines `left` with `right` by the binary operator `op`, in place.
    static int applyBinary(Op op, CaculateValue &left, const CaculateValue &right);
    // Applies the prefix operator "+", "-" or "!" to a number, in place.
    static int applyUnary(QChar op, CaculateValue &value);

private:
    static int numbers(Op op, double left, double right, CaculateValue &result);
    static int texts(Op op, const QString &left, const QString &right, CaculateValue &result);
};
