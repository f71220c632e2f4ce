#include "DlPeriodConditions.h"

DlBoundSql DlPeriodConditions::FeeMonth(QChar letter, const QString &month)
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

DlBoundSql DlPeriodConditions::Settlement(QChar letter, const QString &month, bool summary)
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

DlBoundSql DlPeriodConditions::UserCount(int item, bool monthForm, const QString &month)
{
    const QString year = month.left(4);
    switch (item) {
    case 1:
        return monthForm ? DlBoundSql(QStringLiteral("T0<=? And (T1>=? Or T1='')"), {month, month})
                         : DlBoundSql(QStringLiteral("Left(T0,4)<=? And (Left(T1,4)>=? Or T1='')"), {year, year});
    case 10:
    case 11: {
        const QString version = item == 10 ? QStringLiteral("BCl=0") : QStringLiteral("BCl>0");
        return monthForm ? DlBoundSql(QStringLiteral("T0=? And ") + version, {month})
                         : DlBoundSql(QStringLiteral("T0<=? And Left(T0,4)=? And ") + version, {month, year});
    }
    case 12:
        return monthForm ? DlBoundSql(QStringLiteral("T1=? And BState='7'"), {month})
                         : DlBoundSql(QStringLiteral("T1<=? And Left(T1,4)=? And BState='7'"), {month, year});
    default:
        return {};
    }
}
