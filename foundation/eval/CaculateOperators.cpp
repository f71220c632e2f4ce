#include "CaculateOperators.h"

#include "GbkText.h"

#include <cmath>

int CaculateOperators::texts(Op op, CaculateValue &left, const CaculateValue &right)
{
    switch (op) {
    case Op::Plus:
    case Op::Minus: {
        CaculateText &joined = left.editText(true);
        if (op == Op::Minus)
            joined.append(u'-');
        right.appendPlainText(joined);
        return 0;
    }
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
        CaculateText leftText;
        CaculateText rightText;
        const int order = GbkText::compare(left.plainView(leftText), right.plainView(rightText));
        left.setWhole(ordered(op, order, 0.5) ? 1 : 0);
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
    if (op == u'!') {
        value.setTruth(std::fabs(x) <= kTolerance);
        return 0;
    }
    return numberResult(x, CCaculate::ErrNumber, value);
}
