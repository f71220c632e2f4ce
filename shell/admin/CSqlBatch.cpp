#include "CSqlBatch.h"

#include "db/CDatabase.h"
#include "db/SqlHelpers.h"

CSqlBatch::CSqlBatch(CDatabase *db) : m_db(db)
{
}

CSqlBatch::~CSqlBatch()
{
    Rollback();
}

bool CSqlBatch::Begin()
{
    if (m_db->BeginTrans())
        return true;
    m_error = m_db->GetLastError();
    return false;
}

bool CSqlBatch::Run(const QString &sql, int &count)
{
    if (ExecSqlRowCount(m_db, sql, count))
        return true;
    Rollback();
    return false;
}

bool CSqlBatch::Commit()
{
    if (m_db->CommitTrans())
        return true;
    m_error = m_db->GetLastError();
    Rollback();
    return false;
}

void CSqlBatch::Rollback()
{
    SqlEngine *engine = m_db->engine();
    if (engine && engine->inTransaction())
        m_db->Rollback();
}

