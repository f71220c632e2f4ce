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
    value.setText(text, CCaculate::kText);
    return true;
}

// An empty search text leaves the text as it is.
bool strrepl(CCaculate &, CaculateValue &value, const CaculateValue *rest, int)
{
    return answerText(ReplaceAll(value.text(), rest[0].text(), rest[1].text()), value);
}

void compileStrrepl(CaculateCallCompiler &call)
{
    if (!call.checkCount(3, 3) || !call.require(1))
        return;
    for (int i = 0; i < 3; ++i)
        call.arg(i);
    call.apply(strrepl);
}

// Pads the first argument on the left to the width with the pad character
// ("0" by default). A width below the text's length, or a pad that is not
// one byte, fails without a code of its own.
bool formatcode(CCaculate &calc, CaculateValue &value, const CaculateValue *rest, int count)
{
    const QString pad = count == 3 ? rest[1].text() : QStringLiteral("0");
    const QString padded = value.text();
    const int w = StrToInt(rest[0].text());
    const int length = GbkText::width(padded);
    if (GbkText::width(pad) != 1 || w < length || w > CaculateTextFunctions::kMaxCodeWidth)
        return CF::fail(calc, 0);
    return answerText(pad.repeated(w - length) + padded, value);
}

void compileFormatcode(CaculateCallCompiler &call)
{
    if (!call.checkCount(2, 3))
        return;
    call.arg(0);
    if (!call.require(1))
        return;
    call.numberArg(1);
    if (call.count() == 3) {
        if (!call.require(2))
            return;
        call.arg(2);
    }
    call.apply(formatcode);
}

// Written with "%d": a length of 0 is "0", not the empty number.
bool len(CCaculate &, CaculateValue &value, const CaculateValue *, int)
{
    value.setWhole(GbkText::width(value.plainText()));
    return true;
}

bool val(CCaculate &calc, CaculateValue &value, const CaculateValue *, int)
{
    const double number = value.number();
    if (!std::isfinite(number))
        return CF::fail(calc, CCaculate::ErrNumber);
    value.setComputed(number);
    return true;
}

// str(text, start, count): bytes from start (from 0), count of them or to
// the end. A negative start or count counts as 0.
bool str(CCaculate &, CaculateValue &value, const CaculateValue *rest, int count)
{
    const QString text = value.plainText();
    if (count == 1)
        return answerText(text, value);
    const int start = rest[0].leadingInt();
    const GbkText bytes(text);
    const int length = count == 3 ? rest[1].leadingInt() : bytes.size();
    return answerText(bytes.mid(qMax(start, 0), qMax(length, 0)), value);
}

// A text and then numbers, `numbers` of them at most.
template <CaculateOperation Operation, int Numbers>
void compileTextAndNumbers(CaculateCallCompiler &call)
{
    if (!call.checkCount(1, Numbers + 1))
        return;
    call.arg(0);
    for (int i = 1; i < call.count(); ++i)
        call.numberArg(i);
    call.apply(Operation);
}

// left and right: the first or last `count` bytes.
template <bool FromRight>
bool edge(CCaculate &, CaculateValue &value, const CaculateValue *rest, int count)
{
    const QString text = value.plainText();
    if (count == 1)
        return answerText(text, value);
    const GbkText bytes(text);
    const int length = qBound(0, rest[0].leadingInt(), bytes.size());
    return answerText(bytes.mid(FromRight ? bytes.size() - length : 0, length), value);
}

// Mode 0 (trim) drops blanks and line ends on both sides; 1 (triml) and
// 2 (trimr) drop white space on the left or on the right.
template <int Mode>
bool trimmed(CCaculate &, CaculateValue &value, const CaculateValue *, int)
{
    QString text = value.plainText();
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
        {"strrepl", compileStrrepl},
        {"formatcode", compileFormatcode},
        {"len", CF::compileOfValue<len>},
        {"val", CF::compileOfValue<val>},
        {"str", compileTextAndNumbers<str, 2>},
        {"left", compileTextAndNumbers<edge<false>, 1>},
        {"right", compileTextAndNumbers<edge<true>, 1>},
        {"trim", CF::compileOfValue<trimmed<0>>},
        {"triml", CF::compileOfValue<trimmed<1>>},
        {"trimr", CF::compileOfValue<trimmed<2>>},
    };
}
