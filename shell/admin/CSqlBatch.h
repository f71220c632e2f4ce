// One batch of the operator's own statements on a year database (SQL
// maintenance), run inside a transaction that stays open while the
// operator decides: Begin() starts it, Run() runs the batch, Commit() keeps
// what it did and Rollback() drops it. A batch whose statement fails, or
// that the operator stops, is rolled back at once; one left undecided is
// rolled back when the object goes, so a failure never leaves half a batch
// behind.
//
// The batch runs on a connection of its own to the year database, confined
// to it (CDatabase::OpenConfined) and closed when its transaction ends: a
// statement that does more than read and write the rows of the year
// database's tables is refused with a message that shows it as typed and
// names what was refused (on PostgreSQL, after why in Chinese: a right
// the role lacks, or a statement that cannot run inside the batch's
// transaction), the same on both engines; and what the batch sets (the
// search path, a read-only default, a temporary table) goes with that
// connection, never reaching the program's own.
//
// A batch holding the character NUL is refused before any of it runs,
// with the line and column of the NUL: the engines would end the text
// there.
//
// A batch that would end or split the transaction itself is refused with
// a message naming the transaction word, and nothing of it is kept. Each
// engine judges by its own rules: on SQLite the confined connection refuses
// what SQLite's parser reads as BEGIN, COMMIT, END, ROLLBACK, SAVEPOINT or
// RELEASE, as it comes to it; on PostgreSQL a statement beginning with one
// of those words, START TRANSACTION, ABORT or PREPARE TRANSACTION is found
// before any of the batch runs, by its quoting (such words in literals,
// quoted names, comments or the BEGIN ... END body of a CREATE statement do
// not count).
//
// The connection must outlive the object. GUI thread only; Run() hands the
// batch's connection to a thread of its own until the batch has ended.
#pragma once

#include "core/JobProgress.h"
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
    // Runs the statements on a thread of their own, reporting a step to
    // `progress` every few milliseconds meanwhile; `count` is the number of
    // rows they inserted, updated or deleted, all of them together, those
    // a statement returns among them (Counted() tells whether that is
    // all). A step answered false (取消) stops the statement running
    // within a second, rolls back and says so. A failure shows the
    // statement box, or what was refused (a value or rows past the bound
    // named), and rolls back; a batch that would end its transaction shows
    // why and rolls back.
    bool Run(const QString &sql, int &count, JobProgress &progress = JobProgress::none());
    // Whether the count of the last Run() tells every row the batch wrote,
    // as its engine tells while the batch is open (true when it is not):
    // on PostgreSQL a block (DO), a function, a data-modifying WITH under
    // a select or TRUNCATE writes rows that no statement counts.
    bool Counted() const;
    // PostgreSQL's transaction word that begins a statement of the batch,
    // in capitals; empty when there is none.
    static QString TransactionControl(const QString &sql);
    // False, after telling why, when the commit failed; the batch is then
    // rolled back. A batch whose transaction wrote anything, as the engine
    // tells (not by its count), moves the year's mark of changes by hand
    // (HandChangeMark) before it commits.
    bool Commit();
    // Rolls back what is open and closes the batch's connection.
    void Rollback();

private:
    // Runs the text on a thread of its own while `progress` is told;
    // `stopped` when a step answered false.
    bool RunStoppable(const QString &sql, JobProgress &progress, bool &stopped);
    // Says why the engine refused or failed the text.
    void ShowFailure(const QString &sql);

    CDatabase *m_db;
    CDatabase m_batch;
};
