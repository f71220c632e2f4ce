/*
 * Reads the cache size once per process from a connection the engine factory opens; without an
 * answer it is -2000, which SQLite takes as 2000 KiB.
 */
#include "OurSqliteCache.h"

#include "sql/SqlEngineFactory.h"

QByteArray OurSqliteCachePragma()
{
    static const QByteArray pragma = [] {
        QString error;
        const auto engine = SqlEngineFactory::connect({SqlEngineKind::SqliteFile, QString(), {}, {}}, &error);
        auto rows = engine ? engine->query(QStringLiteral("PRAGMA cache_size")) : nullptr;
        const qint64 size = rows && rows->next() ? rows->integer(0) : -2000;
        return "PRAGMA cache_size = " + QByteArray::number(size);
    }();
    return pragma;
}
