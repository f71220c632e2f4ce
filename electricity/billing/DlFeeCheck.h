// The check of the calculated monthly fee records against their
// per-category rows, and the repair that recalculates the rows of the
// records that disagree.
//
// A record disagrees when its six fee parts and payments differ in cents
// from the sum of its rows of the same settlement date. The repair keeps
// the fee records as stored and rewrites their rows, all records in one
// transaction; the rate tables of each month are loaded once per run.
// GUI thread only.
#pragma once

#include <QList>
#include <QString>

class DlFeeCheck
{
public:
    struct Record
    {
        QString HO;
        QString MT;
    };

    // The calculated records of billed customers that disagree with their
    // rows, card book by card book.
    static QList<Record> FindMismatches();
    // Recalculates the rows of each record; false, with nothing changed,
    // when a statement failed.
    static bool Repair(const QList<Record> &records);
    // The check as the operator runs it: the offenders listed (at most 15)
    // and repaired when the operator agrees; with `reportOk` a notice when
    // there are none. 1 when nothing needed repair or the repair ran, 0
    // when the operator declined or the repair failed.
    static int CheckConsistency(bool reportOk);
};
