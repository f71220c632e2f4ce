#include "DlPeriodConditions.h"

BoundSql DlPeriodConditions::FeeMonth(QChar letter, const QString &month)
{
    const QString year = month.left(4);
    switch (letter.unicode()) {
    case u'M':
        return {QStringLiteral("MT=?"), {month}};
    case u'Y':
        return {QStringLiteral("MT<=? And Left(MT,4)=?"), {month, year}};
    case u'L':
        return {QStringLiteral("Left(MT,4)<?"), {year}};
    default:
        return {};
    }
}

BoundSql DlPeriodConditions::Settlement(QChar letter, const QString &month, bool summary)
{
    const QString t2 = summary ? QStringLiteral("T2") : QStringLiteral("Left(T2,6)");
    switch (letter.unicode()) {
    case u'M':
        return {t2 + QStringLiteral("=?"), {month}};
    case u'm':
        return {t2 + QStringLiteral("<>?"), {month}};
    case u'Y':
        return {t2 + QStringLiteral("<=? And Left(T2,4)=?"), {month, month.left(4)}};
    case u'y':
        return {QStringLiteral("(%1>? Or T2='')").arg(t2), {month}};
    default:
        return {};
    }
}

BoundSql DlPeriodConditions::UserCount(int item, bool monthForm, const QString &month)
{
    const QString year = month.left(4);
    switch (item) {
    case 1:
        return monthForm ? BoundSql(QStringLiteral("T0<=? And (T1>=? Or T1='')"), {month, month})
                         : BoundSql(QStringLiteral("Left(T0,4)<=? And (Left(T1,4)>=? Or T1='')"), {year, year});
    case 10:
    case 11: {
        const QString version = item == 10 ? QStringLiteral("BCl=0") : QStringLiteral("BCl>0");
        return monthForm ? BoundSql(QStringLiteral("T0=? And ") + version, {month})
                         : BoundSql(QStringLiteral("T0<=? And Left(T0,4)=? And ") + version, {month, year});
    }
    case 12:
        return monthForm ? BoundSql(QStringLiteral("T1=? And BState='7'"), {month})
                         : BoundSql(QStringLiteral("T1<=? And Left(T1,4)=? And BState='7'"), {month, year});
    default:
        return {};
    }
}

BoundSql DlPeriodConditions::UserCountSum(int item, bool monthForm, const QString &month)
{
    const BoundSql counted = UserCount(item, monthForm, month);
    return {QStringLiteral("Sum(Case When %1 Then 1 Else 0 End)").arg(counted.text), counted.params};
}

void DlPeriodConditions::Append(QStringList &where, QVariantList &params, const BoundSql &condition)
{
    if (condition.isEmpty())
        return;
    where << condition.text;
    params << condition.params;
}

void DlPeriodConditions::AppendPeriod(QStringList &where, QVariantList &params, QChar fee, QChar settlement,
                                      const QString &month, bool summary)
{
    Append(where, params, FeeMonth(fee, month));
    Append(where, params, Settlement(settlement, month, summary));
}
