// The conditions of the period codes that dl(), the management reports and
// the fee statistics share: a month "YYYYMM" (its year is its first four
// characters) and a letter select fee records by their fee month MT and by
// their settlement T2, or customer versions counted in the month or in the
// year up to it. The month and its year are bound to the conditions' marks.
//
// Each condition also answers for a group of rows whose period columns are
// known (Holds), as the database answers it: a comparison with a null
// column is never true. Texts compare by their characters' codes.
#pragma once

#include "db/BoundSql.h"

#include <optional>

class DlPeriodConditions
{
public:
    // A column's value in a group of rows; none when it is null.
    using Column = std::optional<QString>;
    // The period columns of a group of customer versions: their first and
    // last month, whether they are first versions (BCl 0: kind 0) or
    // changes (BCl above 0: kind 1), kind -1 for neither, and whether they
    // closed the customer (BState "7").
    struct Versions
    {
        Column T0;
        Column T1;
        int kind = -1;
        bool closed = false;
    };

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
    // The months of a summary table's customer counts: the month (M) or
    // the months of its year up to it (Y).
    static BoundSql SummaryCountMonth(QChar letter, const QString &month);

    // Whether rows with these columns meet the condition of the same
    // arguments above. MT the fee month; T2 the settlement date (or its
    // first six characters) of fee records, the settlement month of
    // summary rows.
    static bool FeeMonthHolds(QChar letter, const QString &month, const Column &MT);
    static bool SettlementHolds(QChar letter, const QString &month, bool summary, const Column &T2);
    static bool UserCountHolds(int item, bool monthForm, const QString &month, const Versions &versions);
    static bool SummaryCountMonthHolds(QChar letter, const QString &month, const Column &MT);

    // Unless the condition is empty, its text goes to `where` and its values
    // to `params`, for callers that join their conditions with "And".
    static void Append(QStringList &where, QVariantList &params, const BoundSql &condition);
    // The conditions of a period code's two letters: FeeMonth of the first,
    // Settlement of the second.
    static void AppendPeriod(QStringList &where, QVariantList &params, QChar fee, QChar settlement,
                             const QString &month, bool summary);
};
