#include "FreshDatabase.h"

#include "CDatabase.h"
#include "SqlHelpers.h"
#include "core/MessageBox.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

const QString kMaster = QStringLiteral("master");
const QString kNewSuffix = QStringLiteral("_new");

} // namespace

FreshDatabase::FreshDatabase(CDatabase *db) : m_db(db) {}

FreshDatabase::~FreshDatabase()
{
    if (!m_settled)
        Discard();
}

QString FreshDatabase::FreeName() const
{
    SqlEngine *engine = m_db->engine();
    // A number of its own, so that a run never takes over the name of
    // another run's database, even one it removed as left over.
    for (;;) {
        const QString name = m_old + kNewSuffix + QString::number(QRandomGenerator::global()->bounded(1000000));
        if (!engine->databaseExists(name))
            return name;
    }
}

void FreshDatabase::RemoveLeftovers() const
{
    SqlEngine *engine = m_db->engine();
    const QRegularExpression leftover(QStringLiteral("^%1_(new|old)\\d+$").arg(QRegularExpression::escape(m_old)),
                                      QRegularExpression::CaseInsensitiveOption);
    for (const QString &name : engine->databases()) {
        // One in use belongs to a run still going, and is refused.
        if (leftover.match(name).hasMatch())
            engine->dropDatabase(name);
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
    RemoveLeftovers();
    const QString name = FreeName();
    if (!engine->createDatabase(name)) {
        ShowSqlError(engine, QString());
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
    if (!engine->replaceDatabase(m_old, m_new)) {
        ShowSqlError(engine, QString());
        return false;
    }
    m_settled = true;
    if (!engine->useDatabase(m_old))
        return Fail(QStringLiteral("打开当前数据库失败！"));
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
