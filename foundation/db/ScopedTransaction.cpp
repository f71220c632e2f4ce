#include "ScopedTransaction.h"

#include "CDatabase.h"
#include "SqlHelpers.h"

ScopedTransaction::ScopedTransaction(CDatabase *db) : m_db(db)
{
    // Without a transaction of its own the writes still run one by one,
    // as they would on a connection that cannot begin one.
    m_own = m_db && m_db->engine() && !m_db->engine()->inTransaction() && m_db->BeginTrans();
}

ScopedTransaction::~ScopedTransaction()
{
    if (m_own)
        m_db->Rollback();
}

bool ScopedTransaction::Finish(bool ok)
{
    if (!m_own)
        return ok;
    m_own = false;
    if (!ok) {
        m_db->Rollback();
        return false;
    }
    if (m_db->CommitTrans())
        return true;
    ShowSqlError(m_db->GetLastError());
    m_db->Rollback();
    return false;
}

bool ScopedTransaction::LockRows(const QString &key, const QString &database)
{
    SqlEngine *engine = m_db ? m_db->engine() : nullptr;
    if (!engine || !engine->inTransaction())
        return true;
    if (engine->lockForWriting(database, key))
        return true;
    ShowSqlError(engine->lastError());
    return false;
}

bool ScopedTransaction::LockTables(const QStringList &tables, const QString &database)
{
    SqlEngine *engine = m_db ? m_db->engine() : nullptr;
    if (!engine || !engine->inTransaction())
        return true;
    if (engine->lockTables(tables, database))
        return true;
    ShowSqlError(engine->lastError());
    return false;
}
