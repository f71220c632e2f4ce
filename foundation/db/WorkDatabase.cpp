#include "WorkDatabase.h"

#include "FreshDatabase.h"

#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

const QString kMaster = QStringLiteral("master");
// A name taken by another run between the test and the creation is tried
// again under another number, a few times.
constexpr int kAttempts = 20;
constexpr int kNumbers = 1000000;

// A work database's name, and the name of one a restore made beside it:
// the work database is the first group.
const QRegularExpression &WorkName()
{
    static const QRegularExpression name = [] {
        QStringList prefixes;
        for (const QString &prefix : WorkDatabase::Prefixes())
            prefixes.append(QRegularExpression::escape(prefix));
        return QRegularExpression(QStringLiteral("^((?:%1)\\d+)(?:_(?:new|old)\\d+)?$").arg(prefixes.join(u'|')),
                                  QRegularExpression::CaseInsensitiveOption);
    }();
    return name;
}

} // namespace

const QStringList &WorkDatabase::Prefixes()
{
    static const QStringList prefixes = {QStringLiteral("TqReportMDB"), QStringLiteral("BbDataMDB"),
                                         QStringLiteral("FormTemplMDB_")};
    return prefixes;
}

WorkDatabase::~WorkDatabase()
{
    Drop();
}

bool WorkDatabase::Fail(const QString &message, SqlFailure failure)
{
    m_error = message;
    m_failure = failure;
    return false;
}

bool WorkDatabase::Fail(const SqlEngine *engine)
{
    return Fail(engine->lastError(), engine->lastFailure());
}

bool WorkDatabase::FailToConnect()
{
    // The server the program works on refused a new connection: gone, as
    // far as the operator is concerned.
    return Fail(m_db.GetLastError(),
                m_source.kind == SqlEngineKind::Postgres ? SqlFailure::ConnectionLost : SqlFailure::None);
}

bool WorkDatabase::Create(const CDatabase *sibling, const QString &prefix)
{
    Q_ASSERT(Prefixes().contains(prefix));
    if (!Drop())
        return false;
    if (!sibling || !sibling->engine())
        return Fail(QStringLiteral("The data source is not open."));
    m_source = sibling->engine()->dataSource();
    if (!m_db.Open(m_source, kMaster))
        return FailToConnect();
    SqlEngine *engine = m_db.engine();
    // Everything this connection writes goes into the work database, which
    // goes with the run, and a run that dies leaves it to the sweep: the
    // server's other work (the year databases') need not wait behind its
    // log. This connection's own setting; a year database's connection
    // keeps its log and waits for its disk.
    if (!engine->setDisposable())
        return Fail(engine);
    SweepLeftovers(engine);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QString name = prefix + QString::number(QRandomGenerator::global()->bounded(kNumbers));
        // Held before it exists: no sweep takes it for a killed run's. A
        // database of another run is never taken over.
        if (engine->databaseExists(name) || !engine->holdDatabase(name))
            continue;
        if (!engine->createDatabase(name)) {
            engine->releaseDatabase(name);
            continue;
        }
        m_name = name;
        if (!engine->useDatabase(m_name)) {
            const QString error = engine->lastError();
            const SqlFailure failure = engine->lastFailure();
            Drop();
            return Fail(error, failure);
        }
        m_error.clear();
        m_failure = SqlFailure::None;
        return true;
    }
    const QString error = engine->lastError();
    const SqlFailure failure = engine->lastFailure();
    m_db.Close();
    return Fail(error.isEmpty() ? QStringLiteral("No free name for a work database.") : error, failure);
}

bool WorkDatabase::Drop()
{
    if (m_name.isEmpty()) {
        m_db.Close();
        return true;
    }
    if (!m_db.IsOpen() && !m_db.Open(m_source, kMaster))
        return FailToConnect();
    SqlEngine *engine = m_db.engine();
    if (engine->inTransaction())
        m_db.Rollback();
    if (!engine->useDatabase(kMaster))
        return Fail(engine);
    if (engine->databaseExists(m_name) && !engine->dropDatabase(m_name))
        return Fail(engine);
    engine->releaseDatabase(m_name);
    m_name.clear();
    m_db.Close();
    return true;
}

bool WorkDatabase::MakeTables(const std::function<bool(CDatabase *)> &make)
{
    // The embedded engine writes a transaction's pages at its commit: a
    // full disk would show there, not at the statement that met it. There
    // each statement keeps its own transaction.
    if (!m_db.engine() || m_db.engine()->kind() != SqlEngineKind::Postgres)
        return make(&m_db);
    if (!m_db.BeginTrans())
        return Fail(m_db.engine());
    const bool made = make(&m_db);
    if (!m_db.CommitTrans()) {
        const QString error = m_db.GetLastError();
        const SqlFailure failure = m_db.engine()->lastFailure();
        if (m_db.engine()->inTransaction())
            m_db.Rollback();
        return Fail(error, failure);
    }
    m_error.clear();
    m_failure = SqlFailure::None;
    return made;
}

void WorkDatabase::SweepLeftovers(SqlEngine *engine)
{
    // Each work database with those made beside it, these first.
    QMap<QString, QStringList> found;
    for (const QString &name : engine->databases()) {
        const QRegularExpressionMatch match = WorkName().match(name);
        if (match.hasMatch()) {
            QStringList &names = found[match.captured(1).toLower()];
            if (match.captured(1) == name)
                names.append(name);
            else
                names.prepend(name);
        }
    }
    for (auto work = found.cbegin(); work != found.cend(); ++work) {
        if (!engine->holdDatabase(work.key()))
            continue;
        for (const QString &name : work.value())
            engine->dropDatabase(name);
        engine->releaseDatabase(work.key());
    }
    // And what restores of the year databases left.
    FreshDatabase::SweepLeftovers(engine);
}
