// The evaluator's text functions: strrepl, formatcode, len, val, str,
// left, right, trim, triml and trimr. Lengths, positions and counts are in
// GBK bytes (a Chinese character counts two and is never split).
#pragma once

#include "CaculateFunctions.h"

class CaculateTextFunctions
{
public:
    // formatcode pads codes, never further than this many bytes.
    static constexpr int kMaxCodeWidth = 1000;

    static QList<CaculateFunctions::Entry> entries();
};
