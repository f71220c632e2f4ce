#include "CaculateTextFunctions.h"

#include "CCaculate.h"
#include "GbkText.h"
#include "util/TextUtil.h"

#include <cmath>

namespace {

using CF = CaculateFunctions;

// An empty search text leaves the text as it is.
bool strrepl(CCaculate &, CaculateValue &value, const CaculateValue *rest, int)
{
    value.setText(ReplaceAll(value.text(), rest[0].text(), rest[1].text()), CCaculate::kText);
    return true;
}

void compileStrrepl(CaculateCallCompiler &call)
{
    if (!call.checkCount(3, 3) || !call.require(1))
        return;
    for (int i = 0; i < 3; ++i)
        call.arg(i);
    call.apply(strrepl);
}

// Pads the value's text on the left to the width with the pad character.
// A width below the text's length, or a pad that is not one byte, fails
// without a code of its own.
bool padded(CCaculate &calc, CaculateValue &value, int w, QStringView pad)
{
    CaculateText &text = value.editText(false);
    const int length = GbkText::width(text.view());
    if (GbkText::width(pad) != 1 || w < length || w > CaculateTextFunctions::kMaxCodeWidth)
        return CF::fail(calc, 0);
    text.padLeft(pad, w - length);
    return true;
}

// formatcode(text, width, pad): the pad is "0" by default.
bool formatcode(CCaculate &calc, CaculateValue &value, const CaculateValue *rest, int count)
{
    if (count == 3)
        return padded(calc, value, rest[0].textInt(), rest[1].text());
    return padded(calc, value, rest[0].textInt(), u"0");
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
    value.setWhole(GbkText::width(value.editText(true).view()));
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

// Cuts a text to a part of its view.
void keep(CaculateText &text, QStringView part)
{
    text.keep(part.isEmpty() ? 0 : part.data() - text.view().data(), part.size());
}

// str(text, start, count): bytes from start (from 0), count of them or to
// the end. A negative start or count counts as 0.
bool str(CCaculate &, CaculateValue &value, const CaculateValue *rest, int count)
{
    CaculateText &text = value.editText(true);
    if (count == 1)
        return true;
    const qint64 length = count == 3 ? rest[1].leadingInt() : GbkText::width(text.view());
    keep(text, GbkText::mid(text.view(), rest[0].leadingInt(), length));
    return true;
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
    CaculateText &text = value.editText(true);
    if (count == 1)
        return true;
    if (!FromRight) {
        keep(text, GbkText::mid(text.view(), 0, rest[0].leadingInt()));
        return true;
    }
    const int width = GbkText::width(text.view());
    const int length = qBound(0, rest[0].leadingInt(), width);
    keep(text, GbkText::mid(text.view(), width - length, length));
    return true;
}

// Blanks and line ends, which trim drops.
bool isTrimmed(QChar c)
{
    return c == u' ' || c == u'\n' || c == u'\t' || c == u'\r';
}

// White space as the C library knows it, which triml and trimr drop.
bool isWhiteSpace(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Mode 0 (trim) drops blanks and line ends on both sides; 1 (triml) and
// 2 (trimr) drop white space on the left or on the right.
template <int Mode>
bool trimmed(CCaculate &, CaculateValue &value, const CaculateValue *, int)
{
    CaculateText &text = value.editText(true);
    const QStringView view = text.view();
    const auto drops = Mode == 0 ? isTrimmed : isWhiteSpace;
    qsizetype first = 0;
    qsizetype end = view.size();
    while (Mode != 2 && first < end && drops(view[first]))
        ++first;
    while (Mode != 1 && end > first && drops(view[end - 1]))
        --end;
    text.keep(first, end - first);
    return true;
}

} // namespace

QList<CaculateFunctions::Entry> CaculateTextFunctions::entries()
{
    return {
        {"strrepl", compileStrrepl},
        {"formatcode", compileFormatcode},
        {"len", CF::compileOfOne<len, CF::Argument::Any>},
        {"val", CF::compileOfOne<val, CF::Argument::Any>},
        {"str", compileTextAndNumbers<str, 2>},
        {"left", compileTextAndNumbers<edge<false>, 1>},
        {"right", compileTextAndNumbers<edge<true>, 1>},
        {"trim", CF::compileOfOne<trimmed<0>, CF::Argument::Any>},
        {"triml", CF::compileOfOne<trimmed<1>, CF::Argument::Any>},
        {"trimr", CF::compileOfOne<trimmed<2>, CF::Argument::Any>},
    };
}
