#include "CaculateTextFunctions.h"

#include "CCaculate.h"
#include "GbkText.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"

#include <cmath>

namespace {

using CF = CaculateFunctions;

bool answerText(const QString &text, QString &value, int &type)
{
    value = text;
    type = CCaculate::kText;
    return true;
}

bool strrepl(CCaculate &calc, const QString &args, QString &value, int &type)
{
    if (!calc.CheckArgCount(args, 3))
        return false;
    if (CF::isBlank(CCaculate::GetArg(args, 1)))
        return CF::fail(calc, CCaculate::ErrTooFewArgs);
    QString parts[3];
    for (int i = 0; i < 3; ++i) {
        int partType = CCaculate::kNumber;
        if (!calc.EvaluateArg(args, i, parts[i], partType))
            return false;
    }
    // An empty search text leaves the text as it is.
    return answerText(ReplaceAll(parts[0], parts[1], parts[2]), value, type);
}

// Pads the first argument on the left to the width with the pad character
// ("0" by default). A width below the text's length, or a pad that is not
// one byte, fails without a code of its own.
bool formatcode(CCaculate &calc, const QString &args, QString &value, int &type)
{
    if (!calc.CheckArgRange(args, 2, 3))
        return false;
    QString text;
    int textType = CCaculate::kNumber;
    if (!calc.EvaluateArg(args, 0, text, textType))
        return false;
    if (CF::isBlank(CCaculate::GetArg(args, 1)))
        return CF::fail(calc, CCaculate::ErrTooFewArgs);
    QString width;
    int widthType = CCaculate::kNumber;
    if (!calc.EvaluateArg(args, 1, width, widthType))
        return false;
    if (widthType != CCaculate::kNumber)
        return CF::fail(calc, CCaculate::ErrType);
    QString pad = QStringLiteral("0");
    if (CCaculate::CountArgs(args) == 3) {
        if (CF::isBlank(CCaculate::GetArg(args, 2)))
            return CF::fail(calc, CCaculate::ErrTooFewArgs);
        int padType = CCaculate::kNumber;
        if (!calc.EvaluateArg(args, 2, pad, padType))
            return false;
    }
    const int w = StrToInt(width);
    const int length = GbkText::width(text);
    if (GbkText::width(pad) != 1 || w < length || w > CaculateTextFunctions::kMaxCodeWidth)
        return CF::fail(calc, 0);
    return answerText(pad.repeated(w - length) + text, value, type);
}

bool len(CCaculate &calc, const QString &args, QString &value, int &type)
{
    QString text;
    if (!calc.CheckArgCount(args, 1) || !CF::textArg(calc, args, 0, text))
        return false;
    value = QString::number(GbkText::width(text));
    type = CCaculate::kNumber;
    return true;
}

bool val(CCaculate &calc, const QString &args, QString &value, int &type)
{
    QString text;
    int textType = CCaculate::kNumber;
    if (!calc.CheckArgCount(args, 1) || !calc.EvaluateArg(args, 0, text, textType))
        return false;
    const double number = CCaculate::ReadNumber(text);
    if (!std::isfinite(number))
        return CF::fail(calc, CCaculate::ErrNumber);
    value = CCaculate::NumberText(number);
    type = CCaculate::kNumber;
    return true;
}

// str(text, start, count): bytes from start (from 0), count of them or to
// the end. A negative start or count counts as 0.
bool str(CCaculate &calc, const QString &args, QString &value, int &type)
{
    QString text;
    if (!calc.CheckArgRange(args, 1, 3) || !CF::textArg(calc, args, 0, text))
        return false;
    const int n = CCaculate::CountArgs(args);
    if (n == 1)
        return answerText(text, value, type);
    int start = 0;
    if (!CF::intArg(calc, args, 1, start))
        return false;
    const GbkText bytes(text);
    int count = bytes.size();
    if (n == 3 && !CF::intArg(calc, args, 2, count))
        return false;
    return answerText(bytes.mid(qMax(start, 0), qMax(count, 0)), value, type);
}

// left and right: the first or last `count` bytes.
template <bool FromRight>
bool edge(CCaculate &calc, const QString &args, QString &value, int &type)
{
    QString text;
    if (!calc.CheckArgRange(args, 1, 2) || !CF::textArg(calc, args, 0, text))
        return false;
    if (CCaculate::CountArgs(args) == 1)
        return answerText(text, value, type);
    int count = 0;
    if (!CF::intArg(calc, args, 1, count))
        return false;
    const GbkText bytes(text);
    count = qBound(0, count, bytes.size());
    return answerText(bytes.mid(FromRight ? bytes.size() - count : 0, count), value, type);
}

// Mode 0 (trim) drops blanks and line ends on both sides; 1 (triml) and
// 2 (trimr) drop white space on the left or on the right.
template <int Mode>
bool trimmed(CCaculate &calc, const QString &args, QString &value, int &type)
{
    QString text;
    if (!calc.CheckArgCount(args, 1) || !CF::textArg(calc, args, 0, text))
        return false;
    if (Mode == 0)
        text = TrimChars(text, QStringLiteral(" \n\t\r\n"));
    else
        TrimMode(text, Mode);
    return answerText(text, value, type);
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
