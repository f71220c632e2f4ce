// The fee layer's part of the year-end carry-over: what the new year needs
// of the customers of the card books (their unsettled billed fee records
// with the per-category rows, the meter start readings of later months and
// the customer versions those need), and each settlement number's balance.
// A customer whose card-book number begins with no card book is not
// carried, but named, so that the operator adds his card book and carries
// again; the card books are the new year's, which holds the earlier
// year's once the code tables are carried and those the operator added.
//
// The statements run on the new year's connection, inside the caller's
// transaction, and read the earlier year's tables by its database's name;
// rows already in the new year (by their keys) stay as they are. GUI
// thread only.
#pragma once

#include <QString>

class CDatabase;

class DlFeeCarryOver
{
public:
    // False when a statement failed (its error box has shown).
    // `leftBehind` becomes the notice naming the customers with rows to
    // carry that no card book reaches (the first of them and how many),
    // empty when every one was carried.
    static bool CarryOverToNewYear(CDatabase *db, const QString &source, QString &leftBehind);
    // The balances of UserRest and of the settled fee records added up per
    // settlement number; an amount that is not above zero in cents gets
    // no row.
    static bool CarryOverUserRest(CDatabase *db, const QString &source);
};
