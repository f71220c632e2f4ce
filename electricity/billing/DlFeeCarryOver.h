// The fee layer's part of the year-end carry-over: the customers the new
// year needs, each whole.
//
// The customers are sorted once, by the first statement, into a set of
// those of the earlier year with rows the new year needs (a needed
// version, an unsettled billed record, a meter start reading of a later
// month), each marked carried when his card-book number begins with a card
// book of the new year (which holds the earlier year's once the code
// tables are carried, and those the operator added), else left behind.
// Every copy of his rows and the list of those left behind read that one
// set, so the list names exactly the customers whose rows stayed behind.
//
// Balances and opening prepayments go by settlement number, each once:
// with the customer whose number it is, held back while he is left
// behind. The new year keeps in CarriedRest what it carried of each
// settlement number, and a later run carries only the settlement numbers
// not carried yet. Those carried before whose figures in the earlier year
// changed since are named with both figures and left as the new year
// holds them: the new year's work goes on from what it was given, and
// only the office can tell how a late change is to be settled there.
//
// The statements run on the new year's connection, inside the caller's
// transaction, and read the earlier year's tables by its database's name;
// rows already in the new year (by their keys) stay as they are. GUI
// thread only.
#pragma once

#include "electricity/master/module/DlFeeJobs.h"

class DlFeeCarryOver
{
public:
    // False when a statement failed (its error box has shown) or the
    // operator stopped the job.
    static bool CarryOver(CDatabase *db, const QString &source, const QString &operatorCode,
                          DlFeeJobs::CarriedBefore before, JobProgress &progress, DlFeeJobs::CarryOverNotes &notes);
};
