#include "CaculateFunctions.h"

#include "CCaculate.h"
#include "CaculateChoiceFunctions.h"
#include "CaculateMathFunctions.h"
#include "CaculateNumberFunctions.h"
#include "CaculateTextFunctions.h"
#include "util/NumberText.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

QHash<QString, CaculateFunctions::Function> buildTable()
{
    QHash<QString, CaculateFunctions::Function> table;
    for (const QList<CaculateFunctions::Entry> &group :
         {CaculateMathFunctions::entries(), CaculateChoiceFunctions::entries(), CaculateTextFunctions::entries(),
          CaculateNumberFunctions::entries()}) {
        for (const CaculateFunctions::Entry &entry : group)
            table.insert(QString::fromLatin1(entry.name), entry.function);
    }
    return table;
}

} // namespace

CaculateFunctions::Function CaculateFunctions::find(const QString &name)
{
    static const QHash<QString, Function> table = buildTable();
    return table.value(name, nullptr);
}

bool CaculateFunctions::fail(CCaculate &calc, int error)
{
    calc.m_nError = error;
    return false;
}

bool CaculateFunctions::isBlank(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    });
}

bool CaculateFunctions::textArg(CCaculate &calc, const QString &args, int index, QString &text)
{
    int type = CCaculate::kNumber;
    if (!calc.EvaluateArg(args, index, text, type))
        return false;
    if (type == CCaculate::kNumber)
        text = CCaculate::NumberText(CCaculate::ReadNumber(text));
    return true;
}

bool CaculateFunctions::intArg(CCaculate &calc, const QString &args, int index, int &number)
{
    QString text;
    int type = CCaculate::kNumber;
    if (!calc.EvaluateArg(args, index, text, type))
        return false;
    if (type != CCaculate::kNumber)
        return fail(calc, CCaculate::ErrType);
    number = ReadLeadingInt(text);
    return true;
}

bool CaculateFunctions::truncatedArg(CCaculate &calc, const QString &args, int index, int limit, int &number)
{
    double x = 0.0;
    if (!calc.EvaluateNumberArg(args, index, x))
        return false;
    number = int(std::trunc(qBound(double(-limit), x, double(limit))));
    return true;
}

QString CaculateFunctions::fixedText(double value)
{
    return QString::asprintf("%lf", value);
}
