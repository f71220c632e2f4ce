#include "WorkDatabase.h"

#include <QRandomGenerator>

namespace {

const QString kMaster = QStringLiteral("master");
// A name taken by another run between the test and the creation is tried
// again under another number, a few times.
constexpr int kAttempts = 20;
constexpr int kNumbers = 1000000;

} // namespace

WorkDatabase::~WorkDatabase()
{
    Drop();
}

bool WorkDatabase::Fail(const QString &message)
{
    m_error = message;
    return false;
}

bool WorkDatabase::Create(const CDatabase *sibling, const QString &prefix)
{
    if (!Drop())
        return false;
    if (!sibling || !sibling->engine())
        return Fail(QStringLiteral("The data source is not open."));
    m_source = sibling->engine()->dataSource();
    CDatabase master;
    if (!master.Open(m_source, kMaster))
        return Fail(master.GetLastError());
    SqlEngine *engine = master.engine();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QString name = prefix + QString::number(QRandomGenerator::global()->bounded(kNumbers));
        // Creation refuses a name that exists: a database of another run is
        // never taken over.
        if (engine->databaseExists(name) || !engine->createDatabase(name))
            continue;
        m_name = name;
        if (!m_db.Open(m_source, m_name)) {
            const QString error = m_db.GetLastError();
            Drop();
            return Fail(error);
        }
        m_error.clear();
        return true;
    }
    return Fail(engine->lastError().isEmpty() ? QStringLiteral("No free name for a work database.")
                                              : engine->lastError());
}

bool WorkDatabase::Drop()
{
    m_db.Close();
    if (m_name.isEmpty())
        return true;
    CDatabase master;
    if (!master.Open(m_source, kMaster))
        return Fail(master.GetLastError());
    if (master.engine()->databaseExists(m_name) && !master.engine()->dropDatabase(m_name))
        return Fail(master.engine()->lastError());
    m_name.clear();
    return true;
}
