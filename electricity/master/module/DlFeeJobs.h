// What the master data asks of the fee layer, which keeps the customers'
// fee records: the year-end carry-over of customers, open fee records and
// balances, the fill of the per-category columns that an upgrade adds, the
// move of a card book with its customers from another account set, and the
// operator's check and repair of the fee records.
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

class DlFeeJobs
{
public:
    virtual ~DlFeeJobs() = default;

    // Copies the customers of the card books with their unsettled fee
    // records, per-category rows, later meter start readings and the
    // versions those need into `db`'s current year database. The card
    // books are those of that year, which holds the source's once the code
    // tables are carried. `leftBehind` becomes the notice naming the
    // customers with rows to carry that no card book reaches, empty when
    // there are none.
    virtual bool CarryOverCustomers(CDatabase *db, const QString &source, QString &leftBehind) = 0;
    // Writes each settlement number's balance carried from the source into
    // UserRest.
    virtual bool CarryOverBalances(CDatabase *db, const QString &source) = 0;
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
