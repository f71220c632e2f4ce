// The year-end carry-over of the electricity data ("用户信息"): from the
// newest earlier year database into the open one, the code tables, the
// customers with their open fee records and balances (through the fee
// layer, DlFeeJobs), an opening prepayment entry per settlement number, the
// customer passwords and the periods of the versioned tables that the new
// year needs.
//
// It refuses while the earlier year has unbilled fees or unreviewed
// prepayments, and once it has carried that year into the open one:
// carrying balances and opening entries twice would count them twice. The
// open year notes the carry-over in its parameter store (rows a card-book
// move brings do not count as carried). Customers that no card book
// reaches are not carried: the carry-over ends by naming them in place of
// its success, and notes that it left them behind. Carried again (their
// card books added), it brings what it left, and what else the open year
// lacks, without the balances and opening entries, which were carried
// whole the first time. Everything runs in one transaction on the open
// year's connection, which names the earlier year's tables by that
// database's name; rows the open year has already (by their keys) are
// left as they are, and a failure leaves the open year as it was. GUI
// thread only.
#pragma once

#include <QString>

class CDatabase;
class JobProgress;

class DlYearEndCarryOver
{
public:
    // Carries the item from `source` into `target`'s current database;
    // false when refused, stopped, failed or customers were left behind,
    // having told the operator.
    static bool Run(CDatabase *target, const QString &source, JobProgress &progress);
};
