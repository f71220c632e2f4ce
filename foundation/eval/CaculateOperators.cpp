#include "CaculateOperators.h"

#include "CCaculate.h"
#include "GbkText.h"

#include <cmath>

namespace {

using Op = CaculateScanner::Op;

constexpr double kTolerance = 1e-7;

// A result that is no finite number (an overflow) is refused with `error`
// rather than written as the empty text of zero.
int numberResult(double value, int error, CaculateValue &result)
{
    if (!std::isfinite(value))
        return error;
    result.setComputed(value);
    return 0;
}

int truth(bool value, CaculateValue &result)
{
    result.setComputed(value ? 1.0 : 0.0);
    return 0;
}

// Whether a comparison holds, given the left value minus the right one.
bool ordered(Op op, double difference, double tolerance)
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

} // namespace

int CaculateOperators::applyBinary(Op op, CaculateValue &left, const CaculateValue &right)
{
    const double l = left.number();
    const double r = right.number();
    if (op == Op::Divide && std::fabs(r) < kTolerance)
        return CCaculate::ErrDivideByZero;
    if (op == Op::Power && std::fabs(l) < kTolerance && std::fabs(r) < kTolerance)
        return CCaculate::ErrPower;
    if (left.isNumber() && right.isNumber())
        return numbers(op, l, r, left);
    return texts(op, left.plainText(), right.plainText(), left);
}

int CaculateOperators::numbers(Op op, double l, double r, CaculateValue &result)
{
    switch (op) {
    case Op::Plus: return numberResult(l + r, CCaculate::ErrNumber, result);
    case Op::Minus: return numberResult(l - r, CCaculate::ErrNumber, result);
    case Op::Times: return numberResult(l * r, CCaculate::ErrNumber, result);
    case Op::Divide: return numberResult(l / r, CCaculate::ErrNumber, result);
    case Op::Power: return numberResult(std::pow(l, r), CCaculate::ErrPower, result);
    case Op::Or: return truth(std::fabs(l) > kTolerance || std::fabs(r) > kTolerance, result);
    case Op::And: return truth(std::fabs(l) > kTolerance && std::fabs(r) > kTolerance, result);
    default: return truth(ordered(op, l - r, kTolerance), result);
    }
}

int CaculateOperators::texts(Op op, const QString &left, const QString &right, CaculateValue &result)
{
    switch (op) {
    case Op::Plus:
    case Op::Minus:
        result = CaculateValue::fromText(op == Op::Plus ? left + right : left + u'-' + right, CCaculate::kText);
        return 0;
    case Op::Times:
    case Op::Divide:
    case Op::Power:
    case Op::And:
    case Op::Or:
        return CCaculate::ErrType;
    default: {
        // The byte order is an integer, for which any tolerance below 1 is
        // exact. Text comparisons write their answer with "%d": false is
        // "0", not the empty number.
        const bool holds = ordered(op, GbkText::compare(left, right), 0.5);
        result = CaculateValue::fromText(holds ? QStringLiteral("1") : QStringLiteral("0"), CCaculate::kNumber,
                                         holds ? 1.0 : 0.0);
        return 0;
    }
    }
}

int CaculateOperators::applyUnary(QChar op, CaculateValue &value)
{
    if (!value.isNumber())
        return CCaculate::ErrType;
    const double x = value.number();
    if (op == u'-')
        return numberResult(-x, CCaculate::ErrNumber, value);
    if (op == u'!')
        return truth(std::fabs(x) <= kTolerance, value);
    return numberResult(x, CCaculate::ErrNumber, value);
}
