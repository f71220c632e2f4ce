// The move of one card book with every row of its customers from the year
// database of another account set on the same data source into the year
// database of the caller's connection, under a business office of this account set: the card
// book, its customers' versions, fee records, per-category rows and reading
// books (their codes given the new office), and, by customer, the
// operation log, the prepayments (a settlement number's opening entries
// too), the meter start readings, the passwords and the balances. Customer
// numbers stay. Every code the moved customers use must exist here; then
// the card book and its rows leave the source.
//
// One transaction on that connection, which names the source's
// tables by its database's name and locks the tables of both first: a
// refusal or failure leaves both databases as they were. The caller has
// checked that the two account sets fit together. GUI thread only.
#pragma once

#include <QString>

class CDatabase;

class DlCardBookMove
{
public:
    // Moves the card book `code` of database `source` under `office` into
    // the year database of `db`; false when refused or failed, having told
    // the operator.
    static bool MoveCardBook(CDatabase &db, const QString &code, const QString &office, const QString &source);
};
