// The check of the calculated monthly fee records against their
// per-category rows, and the repair that recalculates the rows of the
// records that disagree.
//
// A record disagrees when its six fee parts and payments differ in cents
// from the sum of its rows of the same settlement date. The repair keeps
// the fee records as stored and rewrites their rows from a recalculation,
// all records in one transaction; the rate tables of each month are loaded
// once per run. A record whose recalculation does not give its stored
// energies and fees (the rates or the customer changed since, or the
// month has no tariffs) would only disagree again: its rows stay as they
// are and the repair says why. GUI thread only.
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
    // A record the repair left alone, and why.
    struct Unrepaired
    {
        Record record;
        QString reason;
    };

    // The calculated records of billed customers that disagree with their
    // rows, card book by card book.
    static QList<Record> FindMismatches();
    // Recalculates the rows of each record whose recalculation gives its
    // stored amounts; the others go into `unrepaired` when given. False,
    // with nothing changed, when a statement failed.
    static bool Repair(const QList<Record> &records, QList<Unrepaired> *unrepaired = nullptr);
    // The check as the operator runs it: the offenders listed (at most 15)
    // and repaired when the operator agrees, those the repair cannot mend
    // listed with the reason; with `reportOk` a notice when there are
    // none. 1 when nothing needed repair or the repair ran, 0
    // when the operator declined or the repair failed.
    static int CheckConsistency(bool reportOk);
};
