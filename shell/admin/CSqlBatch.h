// One batch of the operator's own statements on a year database (SQL
// maintenance), run inside a transaction that stays open while the
// operator decides: Begin() starts it, Run() runs the batch, Commit() keeps
// what it did and Rollback() drops it. A batch whose statement fails is
// rolled back at once; one left undecided is rolled back when the object
// goes, so a failure never leaves half a batch behind.
//
// The batch runs on a connection of its own to the year database, confined
// to it (CDatabase::OpenConfined) and closed when its transaction ends: a
// statement that does more than read and write the rows of the year
// database's tables is refused with a message that shows it as typed and
// names what was refused, the same on both engines; and what the batch
// sets (the search path, a read-only default, a temporary table) goes with
// that connection, never reaching the program's own.
//
// A batch that would end or split the transaction itself (a statement
// beginning with BEGIN, START TRANSACTION, COMMIT, END, ROLLBACK, ABORT,
// SAVEPOINT, RELEASE or PREPARE TRANSACTION) is refused with a message
// before any of it runs; such words in literals, quoted names, comments or
// the BEGIN ... END body of a CREATE statement (a trigger) do not count.
//
// The connection must outlive the object. GUI thread only.
#pragma once

#include "db/CDatabase.h"

#include <QString>

class CSqlBatch
{
public:
    explicit CSqlBatch(CDatabase *db);
    ~CSqlBatch();
    CSqlBatch(const CSqlBatch &) = delete;
    CSqlBatch &operator=(const CSqlBatch &) = delete;

    // False, after telling why, when the connection or the transaction
    // could not begin.
    bool Begin();
    // Runs the statements; `count` is the number of rows they inserted,
    // updated or deleted, all of them together. A failure shows the
    // statement box, or what was refused, and rolls back; a batch that
    // would end its transaction shows why and rolls back before anything
    // ran.
    bool Run(const QString &sql, int &count);
    // The transaction word that begins a statement of the batch, in
    // capitals; empty when there is none.
    static QString TransactionControl(const QString &sql);
    // False, after telling why, when the commit failed; the batch is then
    // rolled back.
    bool Commit();
    // Rolls back what is open and closes the batch's connection.
    void Rollback();

private:
    CDatabase *m_db;
    CDatabase m_batch;
};
