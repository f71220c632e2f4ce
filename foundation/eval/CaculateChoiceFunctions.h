// The evaluator's choosing functions: iif (a condition picks one of two
// arguments, the other is never evaluated) and the banded-rate functions
// caseif (a sum over rate bands, as for stepped tariffs) and caseone (the
// rate of the band a value falls in).
#pragma once

#include "CaculateFunctions.h"

class CaculateChoiceFunctions
{
public:
    static QList<CaculateFunctions::Entry> entries();
};
