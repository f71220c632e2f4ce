#include "CaculateFunctions.h"

#include "CCaculate.h"
#include "CaculateChoiceFunctions.h"
#include "CaculateMathFunctions.h"
#include "CaculateNumberFunctions.h"
#include "CaculateTextFunctions.h"
#include "util/NumberText.h"

#include <QHash>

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

bool CaculateFunctions::textArg(CCaculate &calc, const CaculateCall &call, int index, QString &text)
{
    CaculateValue value;
    if (!calc.EvaluateArg(call, index, value))
        return false;
    text = value.plainText();
    return true;
}

bool CaculateFunctions::intArg(CCaculate &calc, const CaculateCall &call, int index, int &number)
{
    CaculateValue value;
    if (!calc.EvaluateArg(call, index, value))
        return false;
    if (!value.isNumber())
        return fail(calc, CCaculate::ErrType);
    number = value.leadingInt();
    return true;
}

bool CaculateFunctions::truncatedArg(CCaculate &calc, const CaculateCall &call, int index, int limit, int &number)
{
    double x = 0.0;
    if (!calc.EvaluateNumberArg(call, index, x))
        return false;
    number = int(std::trunc(qBound(double(-limit), x, double(limit))));
    return true;
}
