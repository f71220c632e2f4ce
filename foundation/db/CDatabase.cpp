#include "CDatabase.h"

#include "core/WriteTransactions.h"
#include "sql/SqlEngineFactory.h"

#include <utility>

CDatabase::CDatabase() = default;
CDatabase::~CDatabase()
{
    Close();
}

bool CDatabase::Open(const SqlDataSource &source, const QString &database)
{
    Close();
    QString error;
    auto engine = SqlEngineFactory::connect(source, &error);
    if (!engine)
        return fail(error);
    if (!database.isEmpty() && !engine->useDatabase(database))
        return fail(engine->lastError());
    m_engine = std::move(engine);
    m_lastError.clear();
    return true;
}

bool CDatabase::OpenConfined(const CDatabase &from)
{
    Close();
    if (!from.m_engine)
        return fail(QStringLiteral("The database is not open."));
    m_engine = from.m_engine->openConfined();
    if (!m_engine)
        return fail(from.m_engine->lastError());
    m_lastError.clear();
    return true;
}

void CDatabase::Close()
{
    m_engine.reset();
    TransactionMayHaveEnded();
}

void CDatabase::TransactionMayHaveEnded()
{
    if (m_inTransaction && !(m_engine && m_engine->inTransaction())) {
        m_inTransaction = false;
        WriteTransactions::closed();
    }
}

QString CDatabase::GetDatabaseName() const
{
    return m_engine ? m_engine->currentDatabase() : QString();
}

bool CDatabase::fail(const QString &message)
{
    m_lastError = message;
    return false;
}

bool CDatabase::BeginTrans()
{
    if (!m_engine)
        return fail(QStringLiteral("The database is not open."));
    if (!m_engine->begin())
        return fail(m_engine->lastError());
    if (!std::exchange(m_inTransaction, true))
        WriteTransactions::opened();
    return true;
}

bool CDatabase::CommitTrans()
{
    if (!m_engine)
        return fail(QStringLiteral("The database is not open."));
    const bool committed = m_engine->commit() || fail(m_engine->lastError());
    TransactionMayHaveEnded();
    return committed;
}

bool CDatabase::Rollback()
{
    if (!m_engine)
        return fail(QStringLiteral("The database is not open."));
    const bool rolledBack = m_engine->rollback() || fail(m_engine->lastError());
    TransactionMayHaveEnded();
    return rolledBack;
}
