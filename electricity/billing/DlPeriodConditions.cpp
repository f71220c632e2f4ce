#include "DlPeriodConditions.h"

QString DlPeriodConditions::FeeMonth(QChar letter, const QString &month)
{
    const QString year = month.left(4);
    switch (letter.unicode()) {
    case u'M':
        return QStringLiteral("MT='%1'").arg(month);
    case u'Y':
        return QStringLiteral("MT<='%1' And Left(MT,4)='%2'").arg(month, year);
    case u'L':
        return QStringLiteral("Left(MT,4)<'%1'").arg(year);
    default:
        return {};
    }
}

QString DlPeriodConditions::Settlement(QChar letter, const QString &month, bool summary)
{
    const QString t2 = summary ? QStringLiteral("T2") : QStringLiteral("Left(T2,6)");
    switch (letter.unicode()) {
    case u'M':
        return QStringLiteral("%1='%2'").arg(t2, month);
    case u'm':
        return QStringLiteral("%1<>'%2'").arg(t2, month);
    case u'Y':
        return QStringLiteral("%1<='%2' And Left(T2,4)='%3'").arg(t2, month, month.left(4));
    case u'y':
        return QStringLiteral("(%1>'%2' Or T2='')").arg(t2, month);
    default:
        return {};
    }
}

QString DlPeriodConditions::UserCount(int item, bool monthForm, const QString &month)
{
    const QString year = month.left(4);
    switch (item) {
    case 1:
        return monthForm ? QStringLiteral("T0<='%1' And (T1>='%1' Or T1='')").arg(month)
                         : QStringLiteral("Left(T0,4)<='%1' And (Left(T1,4)>='%1' Or T1='')").arg(year);
    case 10:
    case 11: {
        const QString version = item == 10 ? QStringLiteral("BCl=0") : QStringLiteral("BCl>0");
        return monthForm ? QStringLiteral("T0='%1' And %2").arg(month, version)
                         : QStringLiteral("T0<='%1' And Left(T0,4)='%2' And %3").arg(month, year, version);
    }
    case 12:
        return monthForm ? QStringLiteral("T1='%1' And BState='7'").arg(month)
                         : QStringLiteral("T1<='%1' And Left(T1,4)='%2' And BState='7'").arg(month, year);
    default:
        return {};
    }
}
