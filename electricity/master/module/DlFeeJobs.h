// What the master data asks of the fee layer, which keeps the customers'
// fee records: the year-end carry-over of customers with their open fee
// records, balances and opening prepayments, the fill of the per-category
// columns that an upgrade adds, the move of a card book with its customers
// from another account set, and the operator's check and repair of the fee
// records.
//
// Each runs its statements on the connection it is given, inside the
// caller's transaction (the move and the check in transactions of their
// own on it), naming the other year database's tables by that database's
// name, and answers false when a statement failed or a check refused,
// having told the operator; the caller's rollback then undoes everything.
//
// The fee layer implements it; the application installs one object for its
// whole life (tests install their own). GUI thread only.
#pragma once

#include <QString>

class CDatabase;
class JobProgress;

class DlFeeJobs
{
public:
    // What a carry-over of the customers leaves to tell the operator; each
    // empty when there is nothing to tell.
    struct CarryOverNotes
    {
        // The customers with rows to carry that no card book reaches: how
        // many, and the first of them with their card-book numbers.
        QString leftBehind;
        // The customers carried before whose balance or prepayment of the
        // year before changed since, with the figures carried and those of
        // now, which were not carried.
        QString changed;
    };
    // How the year was carried before, as the open year's notes tell.
    enum class CarriedBefore {
        // Never, or by a carry-over that kept what it carried of each
        // settlement number.
        Recorded,
        // By a carry-over that carried every settlement number's balance
        // and opening prepayment at once and kept no record of them: each
        // counts as carried, with the figures the open year holds.
        Unrecorded
    };

    virtual ~DlFeeJobs() = default;

    // Carries into `db`'s current year database the customers of the
    // source that the new year needs, each whole: his versions, unsettled
    // fee records with their per-category rows, later meter start readings
    // and, once for each settlement number, its balance and opening
    // prepayment (written by `operatorCode`). The card books are those of
    // that year, which holds the source's once the code tables are carried.
    virtual bool CarryOverCustomers(CDatabase *db, const QString &source, const QString &operatorCode,
                                    CarriedBefore before, JobProgress &progress, CarryOverNotes &notes) = 0;
    // Fills the per-category columns of every fee record's rows from the
    // record.
    virtual bool FillNewPerColumns(CDatabase *db) = 0;
    // Moves the card book with all rows of its customers from the source
    // year database into that of `db`, under the office.
    virtual bool MoveCardBook(CDatabase *db, const QString &code, const QString &office, const QString &source) = 0;
    // The fee records checked against their per-category rows and, when
    // the operator agrees, repaired; with `reportOk` a notice when all
    // agree. 1 when every record agrees or was mended, -1 when records the
    // repair could not mend remain (listed), else 0: the records could
    // not be read whole, or the operator declined, or the repair failed.
    virtual int CheckConsistency(CDatabase *db, bool reportOk) = 0;

    // The installed object; while none is, one that does nothing and
    // answers false.
    static DlFeeJobs *current();
    // Null installs that fallback again; gives the one installed before.
    static DlFeeJobs *install(DlFeeJobs *object);
};
