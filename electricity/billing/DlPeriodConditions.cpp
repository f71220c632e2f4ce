/*
 * Each rule of a period code stands here twice, as SQL text with bound values and as a test on
 * column values already read, so a change to one half must be made in the other. The text half
 * returns an empty condition for a letter or item it does not know, and Append drops it. The test
 * half works through small comparison helpers that answer false for a missing value, as a Where
 * clause would. Nothing is kept between calls; what matters is that texts and values are appended
 * in the same order.
 */
#include "DlPeriodConditions.h"

namespace {

using Column = DlPeriodConditions::Column;

// The first characters of a column, null when it is.
Column Left(const Column &column, qsizetype count)
{
    return column ? Column(column->left(count)) : Column();
}

bool Equal(const Column &column, const QString &value)
{
    return column && *column == value;
}

// Not the negation of Equal: a null column fails both.
bool Unequal(const Column &column, const QString &value)
{
    return column && *column != value;
}

// Month texts of equal length sort by date, so "202312" is below "202401"; an empty text is below
// either.
bool Below(const Column &column, const QString &value)
{
    return column && *column < value;
}

bool AtMost(const Column &column, const QString &value)
{
    return column && *column <= value;
}

bool Above(const Column &column, const QString &value)
{
    return column && *column > value;
}

bool AtLeast(const Column &column, const QString &value)
{
    return column && *column >= value;
}

} // namespace

BoundSql DlPeriodConditions::FeeMonth(QChar letter, const QString &month)
{
    const QString year = month.left(4);
    switch (letter.unicode()) {
    case u'M':
        return {QStringLiteral("MT=?"), {month}};
    case u'Y':
        // For month 202405 this takes 202401 to 202405: 202312 passes the first comparison but
        // fails the year.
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
        // An empty T2 differs from the month and is taken; a null one is not.
        return {t2 + QStringLiteral("<>?"), {month}};
    case u'Y':
        return {t2 + QStringLiteral("<=? And Left(T2,4)=?"), {month, month.left(4)}};
    case u'y':
        // An empty T2 sorts below every month, so the comparison alone would miss it. The
        // parentheses keep the Or together when the condition is joined to others with And.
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
        // Both ends are inclusive: for 202405 a version from 202401 to 202405 counts, one that
        // ended in 202404 does not. An empty T1 sets no end. The month is given twice because each
        // mark takes its own value.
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
    // The values travel with the text: in a select list these marks come before those of the
    // Where, so they are bound first.
    return {QStringLiteral("Sum(Case When %1 Then 1 Else 0 End)").arg(counted.text), counted.params};
}

BoundSql DlPeriodConditions::SummaryCountMonth(QChar letter, const QString &month)
{
    // Any letter but Y means the single month, so this condition is never empty.
    return {letter == u'Y' ? QStringLiteral("MT<=?") : QStringLiteral("MT=?"), {month}};
}

bool DlPeriodConditions::FeeMonthHolds(QChar letter, const QString &month, const Column &MT)
{
    const QString year = month.left(4);
    switch (letter.unicode()) {
    case u'M':
        return Equal(MT, month);
    case u'Y':
        return AtMost(MT, month) && Equal(Left(MT, 4), year);
    case u'L':
        return Below(Left(MT, 4), year);
    default:
        return true;
    }
}

bool DlPeriodConditions::SettlementHolds(QChar letter, const QString &month, bool summary, const Column &T2)
{
    const Column t2 = summary ? T2 : Left(T2, 6);
    switch (letter.unicode()) {
    case u'M':
        return Equal(t2, month);
    case u'm':
        return Unequal(t2, month);
    case u'Y':
        return AtMost(t2, month) && Equal(Left(T2, 4), month.left(4));
    case u'y':
        // The second test takes the uncut column and matches an empty text; a null column fails
        // both.
        return Above(t2, month) || Equal(T2, QString());
    default:
        return true;
    }
}

bool DlPeriodConditions::UserCountHolds(int item, bool monthForm, const QString &month, const Versions &versions)
{
    const QString year = month.left(4);
    const Column &T0 = versions.T0;
    const Column &T1 = versions.T1;
    switch (item) {
    case 1:
        return monthForm ? AtMost(T0, month) && (AtLeast(T1, month) || Equal(T1, QString()))
                         : AtMost(Left(T0, 4), year) && (AtLeast(Left(T1, 4), year) || Equal(T1, QString()));
    case 10:
    case 11: {
        // Kind -1 equals neither 0 nor 1, so such a group fails both items.
        const bool kind = versions.kind == (item == 10 ? 0 : 1);
        return kind && (monthForm ? Equal(T0, month) : AtMost(T0, month) && Equal(Left(T0, 4), year));
    }
    case 12:
        return versions.closed && (monthForm ? Equal(T1, month) : AtMost(T1, month) && Equal(Left(T1, 4), year));
    default:
        return false;
    }
}

bool DlPeriodConditions::SummaryCountMonthHolds(QChar letter, const QString &month, const Column &MT)
{
    return letter == u'Y' ? AtMost(MT, month) : Equal(MT, month);
}

void DlPeriodConditions::Append(QStringList &where, QVariantList &params, const BoundSql &condition)
{
    // An empty text in the list would leave an And with nothing beside it.
    if (condition.isEmpty())
        return;
    where << condition.text;
    params << condition.params;
}

void DlPeriodConditions::AppendPeriod(QStringList &where, QVariantList &params, QChar fee, QChar settlement,
                                      const QString &month, bool summary)
{
    // The fee condition goes first in both lists, since marks are matched to values by position.
    Append(where, params, FeeMonth(fee, month));
    Append(where, params, Settlement(settlement, month, summary));
}
