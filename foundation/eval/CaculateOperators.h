// The arithmetic, comparison and logical operators of the expression
// evaluator on values.
//
// Numbers combine as numbers and give a computed number; when one operand
// is a text, both are taken as texts. Each operation returns 0 or the
// evaluator's negative error code. Numbers with numbers, the step most
// formulas take most, is inline. Stateless.
#pragma once

#include "CCaculate.h"
#include "CaculateScanner.h"
#include "util/VectorState.h"

#include <cmath>

class CaculateOperators
{
public:
    using Op = CaculateScanner::Op;

    // Combines `left` with `right` by the binary operator `op`, in place.
    static int applyBinary(Op op, CaculateValue &left, const CaculateValue &right);
    // Applies the prefix operator "+", "-" or "!" to a number, in place.
    static int applyUnary(QChar op, CaculateValue &value);

private:
    static constexpr double kTolerance = 1e-7;

    static int numbers(Op op, double left, double right, CaculateValue &result);
    // Joins texts onto `left` in place, or compares them.
    static int texts(Op op, CaculateValue &left, const CaculateValue &right);
    // Whether a comparison holds, given the left value minus the right one.
    static bool ordered(Op op, double difference, double tolerance);
    // A result that is no finite number (an overflow) is refused with
    // `error` rather than written as the empty text of zero.
    static int numberResult(double value, int error, CaculateValue &result);
};

// A divisor or the operands of a power are read as numbers even when they
// are texts; texts are read as numbers only there.
inline int CaculateOperators::applyBinary(Op op, CaculateValue &left, const CaculateValue &right)
{
    if (op == Op::Divide && std::fabs(right.number()) < kTolerance)
        return CCaculate::ErrDivideByZero;
    if (op == Op::Power && std::fabs(left.number()) < kTolerance && std::fabs(right.number()) < kTolerance)
        return CCaculate::ErrPower;
    if (left.isNumber() && right.isNumber())
        return numbers(op, left.number(), right.number(), left);
    return texts(op, left, right);
}

inline int CaculateOperators::numberResult(double value, int error, CaculateValue &result)
{
    if (!std::isfinite(value))
        return error;
    result.setComputed(value);
    return 0;
}

inline bool CaculateOperators::ordered(Op op, double difference, double tolerance)
{
    switch (op) {
    case Op::Equal: return std::fabs(difference) < tolerance;
    case Op::NotEqual: return std::fabs(difference) > tolerance;
    case Op::Greater: return difference > tolerance;
    case Op::Less: return difference < -tolerance;
    case Op::GreaterEqual: return difference >= 0;
    default: return difference <= 0;
    }
}

inline int CaculateOperators::numbers(Op op, double l, double r, CaculateValue &result)
{
    switch (op) {
    case Op::Plus: return numberResult(l + r, CCaculate::ErrNumber, result);
    case Op::Minus: return numberResult(l - r, CCaculate::ErrNumber, result);
    case Op::Times: return numberResult(l * r, CCaculate::ErrNumber, result);
    case Op::Divide: return numberResult(l / r, CCaculate::ErrNumber, result);
    case Op::Power:
        ClearVectorState();
        return numberResult(std::pow(l, r), CCaculate::ErrPower, result);
    case Op::Or: result.setTruth(std::fabs(l) > kTolerance || std::fabs(r) > kTolerance); return 0;
    case Op::And: result.setTruth(std::fabs(l) > kTolerance && std::fabs(r) > kTolerance); return 0;
    default: result.setTruth(ordered(op, l - r, kTolerance)); return 0;
    }
}
