// A group of writes that must take effect together or not at all, so that
// a failure half-way never leaves stored data half replaced or half
// deleted. The transaction is begun here unless the
// caller already holds one on the connection; then the caller's commit or
// rollback decides, and Finish only reports.
//
// A transaction that cannot begin (the database busy with another
// workstation's writing, the server gone) is told to the operator once,
// and the writer writes nothing: until the object is finished or goes,
// the connection refuses every statement without a word, LockTables and
// LockRows fail and Finish reports failure. SQLite begins here, and a
// failure is told here (SqlEngine::refuseStatements); PostgreSQL sends
// BEGIN with the first statement, whose box tells the lost server, and
// the engine refuses the rest of the transaction itself.
//
// Writers of the same rows take turns: LockTables, called first, keeps other
// connections from writing the named tables until the transaction ends;
// LockRows, for writers of a part of a table, makes those that lock the
// same key wait.
#pragma once

#include <QStringList>

class CDatabase;

class ScopedTransaction
{
public:
    explicit ScopedTransaction(CDatabase *db);
    // Rolls back a transaction of its own that was not finished.
    ~ScopedTransaction();
    ScopedTransaction(const ScopedTransaction &) = delete;
    ScopedTransaction &operator=(const ScopedTransaction &) = delete;

    // Commits when `ok`, else rolls back; true when the writes took effect
    // (or, under the caller's transaction, when they all succeeded). A
    // failing commit shows the statement error box.
    bool Finish(bool ok);
    // Locks the tables of `database` (the current one when empty) for the
    // rest of the transaction; false, with the statement error box, when
    // the lock cannot be had.
    bool LockTables(const QStringList &tables, const QString &database = QString());
    // Takes the lock that `key` names in `database` (the current one when
    // empty) for the rest of the transaction (SqlEngine::lockForWriting);
    // false, with the statement error box, when it cannot be asked for.
    // PostgreSQL takes it with the next statement, which fails when the
    // lock cannot be had.
    bool LockRows(const QString &key, const QString &database = QString());

private:
    // Ends the refusal of a transaction that could not begin.
    void EndRefusal();

    CDatabase *m_db;
    bool m_own = false;
    bool m_refused = false;
};
