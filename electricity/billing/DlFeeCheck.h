// The check of the calculated monthly fee records against their
// per-category rows, and the repair that recalculates the rows of the
// records that disagree.
//
// A record disagrees when its six fee parts and payments differ in cents
// from the sum of its rows of the same settlement date. Every calculated
// record of a billed customer is compared, also one whose card book the
// set does not hold: the comparison needs no card book, and a record left
// out would pass unseen. The repair keeps the fee records as stored and
// rewrites their rows from a recalculation, all records in one
// transaction; the rate tables of each month are loaded once per run. A record whose recalculation does not give its stored
// energies and fees (the rates or the customer changed since, or the
// month has no tariffs) would only disagree again: its rows stay as they
// are and the repair says why: the input it lacks (the customer's
// version, the tariff period or its tariffs, the price parts, the meter
// readings), and the figures it worked out beside the stored ones.
//
// The check and the repair run on the database the caller gives, within
// their own transaction on it: a check could run on a connection of its
// own. Their questions and notices go through the message box service, the
// wait boxes of the operator's check are its only windows. GUI thread only.
#pragma once

#include <QList>
#include <QString>

class CDatabase;

class DlFeeCheck
{
public:
    struct Record
    {
        QString HO;
        QString MT;
        // The record's card-book number, and whether a card book of the
        // set holds it.
        QString KO;
        bool placed = true;
    };
    // A record the repair left alone, and why.
    struct Unrepaired
    {
        Record record;
        QString reason;
    };

    // The calculated records of billed customers that disagree with their
    // rows: those of no card book of the set first, then card book by card
    // book. `complete`, when given, tells whether
    // the card books and the records were read whole: a list read in part
    // (the statement box was shown) says nothing of the rest.
    static QList<Record> FindMismatches(CDatabase &db, bool *complete = nullptr);
    // Recalculates the rows of each record whose recalculation gives its
    // stored amounts; the others go into `unrepaired` when given. False,
    // with nothing changed, when a statement failed.
    static bool Repair(CDatabase &db, const QList<Record> &records, QList<Unrepaired> *unrepaired = nullptr);
    // The first lines of a list the operator is shown (at most 15, each
    // ending in a line feed), and a line of dots for the rest.
    static QString FirstLines(const QStringList &lines);
    // The first of the records (at most 15) with the reasons the repair
    // gave, under "下列用户的电量电费记录未能修正：".
    static QString UnrepairedList(const QList<Unrepaired> &records);
    // The check as the operator runs it: the offenders listed (at most 15;
    // a record of no card book with its card-book number and the card book
    // that number names) and repaired when the operator agrees. With
    // `reportOk` a notice when there are none, and one that counts the
    // records a repair mended. 1 when every record agrees or was mended; 0
    // when the records could not be read whole (told as such), the
    // operator declined or the repair failed; -1 when records the repair
    // could not mend remain: listed with their reasons (after the count of
    // the mended ones, with `reportOk`), or given to `leftWrong` for the
    // caller to tell.
    static int CheckConsistency(CDatabase &db, bool reportOk, QList<Unrepaired> *leftWrong = nullptr);
};
