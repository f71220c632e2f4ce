/*
 * Swaps a newly built database for the open one through a single connection's engine. Create,
 * PutInPlace and Discard share three fields that record how far the run has come: m_old once the
 * database is known, m_new once the new one exists, m_settled once it has replaced the old. The
 * destructor undoes whatever these show as unfinished, so each must be set at exactly the step it
 * stands for.
 */
#include "FreshDatabase.h"

#include "CDatabase.h"
#include "SqlHelpers.h"
#include "core/MessageBox.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

const QString kMasterDatabase = QStringLiteral("master");
const QString kNewSuffix = QStringLiteral("_new");
// A name another run holds is given up for another number, a few times.
constexpr int kNameAttempts = 20;

} // namespace

FreshDatabase::FreshDatabase(CDatabase *db) : m_db(db) {}

FreshDatabase::~FreshDatabase()
{
    if (!m_settled)
        Discard();
}

QString FreshDatabase::HoldFreeName() const
{
    SqlEngine *engine = m_db->engine();
    // A number of its own, so that a run never takes over the name of
    // another run's database, even one it removed as left over.
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString name = m_old + kNewSuffix + QString::number(QRandomGenerator::global()->bounded(1000000));
        const bool taken = engine->databaseExists(name);
        // The answer counts only if the query itself worked; a lost connection must not read as a
        // free name.
        if (engine->lastFailure() != SqlFailure::None)
            return QString();
        if (!taken && engine->holdDatabase(name))
            return name;
        if (engine->lastFailure() != SqlFailure::Statement)
            return QString();
    }
    return QString();
}

void FreshDatabase::SweepLeftovers(SqlEngine *engine, const QString &of)
{
    // The name is escaped so that its characters match literally. For "y2024" the pattern takes
    // "y2024_new17" but not "y2024_new" or "y2024_new17b".
    const QString base = of.isEmpty() ? QStringLiteral("\\w+") : QRegularExpression::escape(of);
    const QRegularExpression leftover(QStringLiteral("^%1_(new|old)\\d+$").arg(base),
                                      QRegularExpression::CaseInsensitiveOption);
    for (const QString &name : engine->databases()) {
        // One held belongs to a run still going; one in use is refused.
        if (!leftover.match(name).hasMatch() || !engine->holdDatabase(name))
            continue;
        engine->dropDatabase(name);
        engine->releaseDatabase(name);
    }
}

bool FreshDatabase::Fail(const QString &message)
{
    // One message only: the general text is shown when the connection did not already tell its own
    // failure. The result is false so that callers can return it directly.
    if (!ShowConnectionFailure(m_db->engine()))
        ShowMessage(message, MsgButtons::Ok, MsgIcon::Stop);
    return false;
}

bool FreshDatabase::CatalogueFailure()
{
    if (!CatalogueFailed(m_db->engine()))
        ShowMessage(QStringLiteral("打开当前数据库失败！"), MsgButtons::Ok, MsgIcon::Stop);
    return false;
}

bool FreshDatabase::Create()
{
    SqlEngine *engine = m_db->engine();
    if (!engine)
        return Fail(QStringLiteral("打开当前数据库失败！"));
    m_old = m_db->GetDatabaseName();
    // "master" cannot be replaced, as PutInPlace moves the connection there for the exchange.
    if (m_old.compare(kMasterDatabase, Qt::CaseInsensitive) == 0)
        return Fail(QStringLiteral("打开当前数据库失败！"));
    SweepLeftovers(engine, m_old);
    const QString name = HoldFreeName();
    if (name.isEmpty() || !engine->createDatabase(name)) {
        // Told before the name is released, so that the release cannot disturb the failure being
        // reported. The release is needed here because m_new is still empty and Discard would not
        // do it.
        CatalogueFailure();
        if (!name.isEmpty())
            engine->releaseDatabase(name);
        return false;
    }
    // Set before the database is opened: if opening fails, the destructor knows what to drop.
    m_new = name;
    if (!engine->useDatabase(m_new))
        return CatalogueFailure();
    return true;
}

bool FreshDatabase::PutInPlace()
{
    SqlEngine *engine = m_db->engine();
    if (!engine->useDatabase(kMasterDatabase))
        return Fail(QStringLiteral("master数据库不存在！"));
    if (!engine->replaceDatabase(m_old, m_new))
        return CatalogueFailure();
    // From here the new database is the real one, so this is set before reopening; a failure to
    // reopen must not let the destructor discard anything.
    m_settled = true;
    const bool reopened = engine->useDatabase(m_old) || CatalogueFailure();
    engine->releaseDatabase(m_new);
    return reopened;
}

void FreshDatabase::Discard()
{
    SqlEngine *engine = m_db->engine();
    if (!engine || m_old.isEmpty())
        return;
    // An open transaction belongs to the new database and is ended first; then the connection
    // leaves that database, since one in use by it cannot be dropped.
    if (engine->inTransaction())
        engine->rollback();
    engine->useDatabase(m_old);
    if (m_new.isEmpty())
        return;
    engine->dropDatabase(m_new);
    engine->releaseDatabase(m_new);
}
