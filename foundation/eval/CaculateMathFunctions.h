// The mathematical functions of the evaluator: abs, absz, absf, sign, sqrt,
// exp, ln, log, sin, cos, tg, ctg, arcsin, arccos, arctg. Each takes one
// number (angles in radians) and writes its result with "%lf". A result
// that is no finite number (a logarithm of 0, the cotangent at 0, an arc
// sine beyond 1) fails with ErrDomain.
#pragma once

#include "CaculateFunctions.h"

class CaculateMathFunctions
{
public:
    static QList<CaculateFunctions::Entry> entries();
};
