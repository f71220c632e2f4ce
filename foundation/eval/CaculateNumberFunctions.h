// The evaluator's number functions: round (to a range of decimals), date
// (today in Coordinated Universal Time, or its year, month or day), num
// (an integer in Chinese digits) and money (an amount in Chinese money
// characters).
#pragma once

#include "CaculateFunctions.h"

class CaculateNumberFunctions
{
public:
    // round keeps at most this many decimals; more fail with ErrDomain.
    static constexpr int kMaxDecimals = 100;

    static QList<CaculateFunctions::Entry> entries();
};
