#include "CaculateTextFunctions.h"

#include "CCaculate.h"
#include "GbkText.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"

#include <cmath>

namespace {

using CF = CaculateFunctions;

bool answerText(const QString &text, CaculateValue &value)
{
    value = CaculateValue::fromText(text, CCaculate::kText);
    return true;
}

bool strrepl(CCaculate &calc, const CaculateCall &call, CaculateValue &value)
{
    if (!calc.CheckArgRange(call.count(), 3, 3))
        return false;
    if (call.isBlank(1))
        return CF::fail(calc, CCaculate::ErrTooFewArgs);
    CaculateValue parts[3];
    for (int i = 0; i < 3; ++i) {
        if (!calc.EvaluateArg(call, i, parts[i]))
            return false;
    }
    // An empty search text leaves the text as it is.
    return answerText(ReplaceAll(parts[0].text(), parts[1].text(), parts[2].text()), value);
}

// Pads the first argument on the left to the width with the pad character
// ("0" by default). A width below the text's length, or a pad that is not
// one byte, fails without a code of its own.
bool formatcode(CCaculate &calc, const CaculateCall &call, CaculateValue &value)
{
    if (!calc.CheckArgRange(call.count(), 2, 3))
        return false;
    CaculateValue text;
    if (!calc.EvaluateArg(call, 0, text))
        return false;
    if (call.isBlank(1))
        return CF::fail(calc, CCaculate::ErrTooFewArgs);
    CaculateValue width;
    if (!calc.EvaluateArg(call, 1, width))
        return false;
    if (!width.isNumber())
        return CF::fail(calc, CCaculate::ErrType);
    QString pad = QStringLiteral("0");
    if (call.count() == 3) {
        if (call.isBlank(2))
            return CF::fail(calc, CCaculate::ErrTooFewArgs);
        CaculateValue padValue;
        if (!calc.EvaluateArg(call, 2, padValue))
            return false;
        pad = padValue.text();
    }
    const QString padded = text.text();
    const int w = StrToInt(width.text());
    const int length = GbkText::width(padded);
    if (GbkText::width(pad) != 1 || w < length || w > CaculateTextFunctions::kMaxCodeWidth)
        return CF::fail(calc, 0);
    return answerText(pad.repeated(w - length) + padded, value);
}

bool len(CCaculate &calc, const CaculateCall &call, CaculateValue &value)
{
    QString text;
    if (!calc.CheckArgRange(call.count(), 1, 1) || !CF::textArg(calc, call, 0, text))
        return false;
    // Written with "%d": a length of 0 is "0", not the empty number.
    const int width = GbkText::width(text);
    value = CaculateValue::fromText(QString::number(width), CCaculate::kNumber, width);
    return true;
}

bool val(CCaculate &calc, const CaculateCall &call, CaculateValue &value)
{
    CaculateValue text;
    if (!calc.CheckArgRange(call.count(), 1, 1) || !calc.EvaluateArg(call, 0, text))
        return false;
    const double number = text.number();
    if (!std::isfinite(number))
        return CF::fail(calc, CCaculate::ErrNumber);
    value = CaculateValue::computed(number);
    return true;
}

// str(text, start, count): bytes from start (from 0), count of them or to
// the end. A negative start or count counts as 0.
bool str(CCaculate &calc, const CaculateCall &call, CaculateValue &value)
{
    QString text;
    if (!calc.CheckArgRange(call.count(), 1, 3) || !CF::textArg(calc, call, 0, text))
        return false;
    const int n = call.count();
    if (n == 1)
        return answerText(text, value);
    int start = 0;
    if (!CF::intArg(calc, call, 1, start))
        return false;
    const GbkText bytes(text);
    int count = bytes.size();
    if (n == 3 && !CF::intArg(calc, call, 2, count))
        return false;
    return answerText(bytes.mid(qMax(start, 0), qMax(count, 0)), value);
}

// left and right: the first or last `count` bytes.
template <bool FromRight>
bool edge(CCaculate &calc, const CaculateCall &call, CaculateValue &value)
{
    QString text;
    if (!calc.CheckArgRange(call.count(), 1, 2) || !CF::textArg(calc, call, 0, text))
        return false;
    if (call.count() == 1)
        return answerText(text, value);
    int count = 0;
    if (!CF::intArg(calc, call, 1, count))
        return false;
    const GbkText bytes(text);
    count = qBound(0, count, bytes.size());
    return answerText(bytes.mid(FromRight ? bytes.size() - count : 0, count), value);
}

// Mode 0 (trim) drops blanks and line ends on both sides; 1 (triml) and
// 2 (trimr) drop white space on the left or on the right.
template <int Mode>
bool trimmed(CCaculate &calc, const CaculateCall &call, CaculateValue &value)
{
    QString text;
    if (!calc.CheckArgRange(call.count(), 1, 1) || !CF::textArg(calc, call, 0, text))
        return false;
    if (Mode == 0)
        text = TrimChars(text, QStringLiteral(" \n\t\r\n"));
    else
        TrimMode(text, Mode);
    return answerText(text, value);
}

} // namespace

QList<CaculateFunctions::Entry> CaculateTextFunctions::entries()
{
    return {
        {"strrepl", strrepl},
        {"formatcode", formatcode},
        {"len", len},
        {"val", val},
        {"str", str},
        {"left", edge<false>},
        {"right", edge<true>},
        {"trim", trimmed<0>},
        {"triml", trimmed<1>},
        {"trimr", trimmed<2>},
    };
}
