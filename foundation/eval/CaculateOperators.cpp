#include "CaculateOperators.h"

#include "GbkText.h"

#include <cmath>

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
        return numberResult(std::fabs(x) <= kTolerance, 0, value);
    return numberResult(x, CCaculate::ErrNumber, value);
}
