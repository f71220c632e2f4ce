#include "SqlEngine.h"

#include "PostgresEngine.h"
#include "SqliteEngine.h"

#include <QSysInfo>

std::unique_ptr<SqlEngine> SqlEngine::connect(const SqlDataSource &source, QString *error)
{
    std::unique_ptr<SqlEngine> engine;
    bool started = false;
    if (source.kind == SqlEngineKind::Postgres) {
        auto pg = std::make_unique<PostgresEngine>(source);
        started = pg->start();
        engine = std::move(pg);
    } else {
        auto lite = std::make_unique<SqliteEngine>(source);
        started = lite->start();
        engine = std::move(lite);
    }
    if (!started) {
        if (error)
            *error = engine->lastError();
        return nullptr;
    }
    return engine;
}

QString SqlEngine::serverMachineName() const
{
    return QSysInfo::machineHostName();
}

bool SqlEngine::isPlainName(const QString &name)
{
    if (name.isEmpty() || name.size() > 63)
        return false;
    for (QChar c : name) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_')
            return false;
    }
    return true;
}

bool SqlEngine::canLock(const QStringList &tables)
{
    for (const QString &table : tables) {
        if (!isPlainName(table))
            return fail(QStringLiteral("'%1' is not a table name.").arg(table));
    }
    if (!inTransaction())
        return fail(QStringLiteral("Tables are locked only inside a transaction."));
    succeed();
    return true;
}
