/*
 * Settles in the constructor which of three states holds: a transaction of its own, nothing of its
 * own (the caller's transaction, or no engine; both flags false), or a begin that failed and left
 * the connection refusing statements. The locks and Finish branch on that state, and the
 * destructor undoes what Finish did not settle.
 */
#include "ScopedTransaction.h"

#include "ActionNotice.h"
#include "CDatabase.h"
#include "SqlHelpers.h"

#include <utility>

ScopedTransaction::ScopedTransaction(CDatabase *db) : m_db(db)
{
    SqlEngine *engine = m_db ? m_db->engine() : nullptr;
    if (!engine || engine->inTransaction())
        return;
    m_own = m_db->BeginTrans();
    if (m_own)
        return;
    ShowSqlError(engine, QString());
    // What the connection refuses from now on was told here.
    ActionNotice::NoteConnectionFailureTold();
    engine->refuseStatements();
    m_refused = true;
}

ScopedTransaction::~ScopedTransaction()
{
    EndRefusal();
    if (m_own)
        m_db->Rollback();
}

void ScopedTransaction::EndRefusal()
{
    // Reading and clearing the flag in one step lifts the refusal once, though both Finish and the
    // destructor come through here.
    if (!std::exchange(m_refused, false))
        return;
    if (SqlEngine *engine = m_db->engine())
        engine->allowStatements();
}

bool ScopedTransaction::Finish(bool ok)
{
    if (m_refused) {
        EndRefusal();
        return false;
    }
    if (!m_own)
        return ok;
    // Cleared before the outcome is known, so that the destructor does not roll back again.
    m_own = false;
    if (!ok) {
        m_db->Rollback();
        return false;
    }
    if (m_db->CommitTrans())
        return true;
    ShowSqlError(m_db->engine(), QString());
    m_db->Rollback();
    return false;
}

bool ScopedTransaction::LockRows(const QString &key, const QString &database)
{
    SqlEngine *engine = m_db ? m_db->engine() : nullptr;
    if (m_refused)
        return false;
    // Without an open transaction no lock is asked for, and the answer is still true.
    if (!engine || !engine->inTransaction())
        return true;
    if (engine->lockForWriting(database, key))
        return true;
    ActionNotice::NoteReadFailureTold();
    ShowSqlError(engine, QString());
    return false;
}

bool ScopedTransaction::LockTables(const QStringList &tables, const QString &database)
{
    SqlEngine *engine = m_db ? m_db->engine() : nullptr;
    if (m_refused)
        return false;
    if (!engine || !engine->inTransaction())
        return true;
    if (engine->lockTables(tables, database))
        return true;
    ActionNotice::NoteReadFailureTold();
    ShowSqlError(engine, QString());
    return false;
}
