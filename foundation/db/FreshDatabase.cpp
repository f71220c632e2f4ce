#include "FreshDatabase.h"

#include "CDatabase.h"
#include "SqlHelpers.h"
#include "core/MessageBox.h"

namespace {

const QString kMaster = QStringLiteral("master");

} // namespace

FreshDatabase::FreshDatabase(CDatabase *db) : m_db(db) {}

FreshDatabase::~FreshDatabase()
{
    if (!m_settled)
        Discard();
}

QString FreshDatabase::FreeName(const QString &suffix) const
{
    SqlEngine *engine = m_db->engine();
    for (int n = 1;; ++n) {
        const QString name = m_old + suffix + QString::number(n);
        if (!engine->databaseExists(name))
            return name;
    }
}

bool FreshDatabase::Fail(const QString &message)
{
    ShowMessage(message, MsgButtons::Ok, MsgIcon::Stop);
    return false;
}

bool FreshDatabase::Create()
{
    SqlEngine *engine = m_db->engine();
    if (!engine)
        return Fail(QStringLiteral("打开当前数据库失败！"));
    m_old = m_db->GetDatabaseName();
    if (m_old.compare(kMaster, Qt::CaseInsensitive) == 0)
        return Fail(QStringLiteral("打开当前数据库失败！"));
    const QString name = FreeName(QStringLiteral("_new"));
    if (!engine->createDatabase(name)) {
        ShowSqlError(engine->lastError());
        return false;
    }
    m_new = name;
    if (!engine->useDatabase(m_new))
        return Fail(QStringLiteral("打开当前数据库失败！"));
    return true;
}

bool FreshDatabase::PutInPlace()
{
    SqlEngine *engine = m_db->engine();
    if (!engine->useDatabase(kMaster))
        return Fail(QStringLiteral("master数据库不存在！"));
    const QString aside = FreeName(QStringLiteral("_old"));
    if (!engine->renameDatabase(m_old, aside)) {
        ShowSqlError(engine->lastError());
        return false;
    }
    if (!engine->renameDatabase(m_new, m_old)) {
        ShowSqlError(engine->lastError());
        engine->renameDatabase(aside, m_old);
        return false;
    }
    m_settled = true;
    if (!engine->useDatabase(m_old))
        return Fail(QStringLiteral("打开当前数据库失败！"));
    // The restored data is in place; a copy of the old data left behind
    // under the aside name harms nothing.
    engine->dropDatabase(aside);
    return true;
}

void FreshDatabase::Discard()
{
    SqlEngine *engine = m_db->engine();
    if (!engine || m_old.isEmpty())
        return;
    if (engine->inTransaction())
        engine->rollback();
    engine->useDatabase(m_old);
    if (!m_new.isEmpty())
        engine->dropDatabase(m_new);
}
