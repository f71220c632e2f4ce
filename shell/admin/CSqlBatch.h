// One batch of the operator's own statements on a year database (SQL
// maintenance), run inside a transaction that stays open while the
// operator decides: Begin() starts it, Run() runs the batch, Commit() keeps
// what it did and Rollback() drops it. A batch whose statement fails is
// rolled back at once; one left undecided is rolled back when the object
// goes, so a failure never leaves half a batch behind.
//
// A batch that would end or split the transaction itself (a statement
// beginning with BEGIN, START TRANSACTION, COMMIT, END, ROLLBACK, ABORT,
// SAVEPOINT, RELEASE or PREPARE TRANSACTION) is refused with a message
// before any of it runs; such words in literals, quoted names, comments or
// the BEGIN ... END body of a CREATE statement (a trigger) do not count.
//
// The connection must outlive the object. GUI thread only.
#pragma once

#include <QString>

class CDatabase;

class CSqlBatch
{
public:
    explicit CSqlBatch(CDatabase *db);
    ~CSqlBatch();
    CSqlBatch(const CSqlBatch &) = delete;
    CSqlBatch &operator=(const CSqlBatch &) = delete;

    // False, after telling why, when the transaction could not begin.
    bool Begin();
    // Runs the statements; `count` is the number of rows they inserted,
    // updated or deleted, all of them together. A failure shows the
    // statement box and rolls back; a refused batch shows why and rolls
    // back before anything ran.
    bool Run(const QString &sql, int &count);
    // The transaction word that begins a statement of the batch, in
    // capitals; empty when there is none.
    static QString TransactionControl(const QString &sql);
    // False, after telling why, when the commit failed; the batch is then
    // rolled back.
    bool Commit();
    void Rollback();

private:
    CDatabase *m_db;
};
