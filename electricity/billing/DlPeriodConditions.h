// The conditions of the period codes that dl(), the management reports and
// the fee statistics share: a month "YYYYMM" (its year is its first four
// characters) and a letter select fee records by their fee month MT and by
// their settlement T2, or customer versions counted in the month or in the
// year up to it. The month and its year are bound to the conditions' marks.
#pragma once

#include "db/BoundSql.h"

class DlPeriodConditions
{
public:
    // By the first letter of a period code: M the month, Y the year up to
    // it, L earlier years; empty (no restriction) for any other letter.
    static BoundSql FeeMonth(QChar letter, const QString &month);
    // By the second letter: M settled in the month, m not in it, Y in the
    // year up to it, y not by its end; empty for any other letter. Fee
    // records keep the settlement date (`summary` false), summary rows its
    // month.
    static BoundSql Settlement(QChar letter, const QString &month, bool summary);
    // The customer versions a count item takes (1 in use, 10 new, 11
    // changed, 12 closed), in the month or (`monthForm` false) in the year
    // up to it; empty for any other item.
    static BoundSql UserCount(int item, bool monthForm, const QString &month);
    // "Sum(Case When <UserCount> Then 1 Else 0 End)": the versions counted
    // as a term of a select over UserInfo.
    static BoundSql UserCountSum(int item, bool monthForm, const QString &month);

    // Unless the condition is empty, its text goes to `where` and its values
    // to `params`, for callers that join their conditions with "And".
    static void Append(QStringList &where, QVariantList &params, const BoundSql &condition);
    // The conditions of a period code's two letters: FeeMonth of the first,
    // Settlement of the second.
    static void AppendPeriod(QStringList &where, QVariantList &params, QChar fee, QChar settlement,
                             const QString &month, bool summary);
};
