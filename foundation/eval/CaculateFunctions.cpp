/*
 * Finds a built-in function's compile rule by name in a hash table, which the first lookup builds
 * from the entry lists of the four function groups and later lookups reuse.
 */
#include "CaculateFunctions.h"

#include "CCaculate.h"
#include "CaculateChoiceFunctions.h"
#include "CaculateMathFunctions.h"
#include "CaculateNumberFunctions.h"
#include "CaculateTextFunctions.h"

#include <QHash>


namespace {

QHash<QString, CaculateFunctions::Compile> buildTable()
{
    QHash<QString, CaculateFunctions::Compile> table;
    for (const QList<CaculateFunctions::Entry> &group :
         {CaculateMathFunctions::entries(), CaculateChoiceFunctions::entries(), CaculateTextFunctions::entries(),
          CaculateNumberFunctions::entries()}) {
        // insert replaces, so a name listed twice gets the rule of the later entry.
        for (const CaculateFunctions::Entry &entry : group)
            table.insert(QString::fromLatin1(entry.name), entry.compile);
    }
    return table;
}

} // namespace

CaculateFunctions::Compile CaculateFunctions::find(const QString &name)
{
    static const QHash<QString, Compile> table = buildTable();
    return table.value(name, nullptr);
}

bool CaculateFunctions::fail(CCaculate &calc, int error)
{
    calc.m_nError = error;
    return false;
}

// Conversion to int truncates toward zero.
int CaculateFunctions::truncated(const CaculateValue &value, int limit)
{
    // Bounding comes before the cast, which keeps large numbers within int: with limit 100, 1e12
    // gives 100 and -2.7 gives -2.
    return int(qBound(double(-limit), value.number(), double(limit)));
}
