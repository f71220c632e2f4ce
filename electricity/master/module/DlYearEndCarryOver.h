// The year-end carry-over of the electricity data ("用户信息"): from the
// newest earlier year database into the open one, the code tables, the
// customers with their open fee records, balances and opening prepayments
// (through the fee layer, DlFeeJobs), the customer passwords and the
// periods of the versioned tables that the new year needs.
//
// It refuses while the earlier year has unbilled fees or unreviewed
// prepayments. Otherwise it may run as often as the office likes: each run
// carries what the open year lacks, each customer whole and each
// settlement number's balance and opening prepayment once. A run names the
// customers no card book reaches (they stay behind until their card books
// are added, and says who may add them) and those carried before whose
// balance or prepayment of the earlier year changed since (left as the
// open year holds them). The open year notes in its parameter store the
// year it carried from, and that it keeps what it carried of each
// settlement number: a year carried before it kept that counts each as
// carried. Everything runs in one transaction on the open year's
// connection, which names the earlier year's tables by that database's
// name; rows the open year has already (by their keys) are left as they
// are, and a failure leaves the open year as it was. GUI thread only.
#pragma once

#include "shell/frame/TransferOutcome.h"

#include <QString>

class CDatabase;
class JobProgress;

class DlYearEndCarryOver
{
public:
    // Carries the item from `source` into `target`'s current database: what
    // became of it, for the year-end dialog to tell. A failed statement has
    // shown its own box.
    static TransferOutcome Run(CDatabase *target, const QString &source, JobProgress &progress);
};
