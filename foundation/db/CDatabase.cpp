#include "CDatabase.h"

#include "sql/SqlEngineFactory.h"

CDatabase::CDatabase() = default;
CDatabase::~CDatabase() = default;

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
    return m_engine->begin() || fail(m_engine->lastError());
}

bool CDatabase::CommitTrans()
{
    if (!m_engine)
        return fail(QStringLiteral("The database is not open."));
    return m_engine->commit() || fail(m_engine->lastError());
}

bool CDatabase::Rollback()
{
    if (!m_engine)
        return fail(QStringLiteral("The database is not open."));
    return m_engine->rollback() || fail(m_engine->lastError());
}
