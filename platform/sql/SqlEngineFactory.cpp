/*
 * Opens either engine behind one call that reports failure as null with the reason in *error.
 * SQLite is built directly and started here, while PostgreSQL goes through a function pointer
 * found in a library at run time. That pointer and the last load failure are shared by all threads
 * under one mutex.
 */
#include "SqlEngineFactory.h"

#include "SqliteEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>

#include <dlfcn.h>

namespace {

const char *const kModuleName = "libtq_postgres.so";

// The folder of the library that holds this code; empty when it cannot be
// told.
QString ownFolder()
{
    // Its address lies inside the library or program this code was linked into, so dladdr() names
    // that file.
    static const char marker = 0;
    Dl_info info = {};
    if (!dladdr(&marker, &info) || !info.dli_fname)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

// The entry of the PostgreSQL engine library, loaded once and kept for the
// life of the program; null with *error when it cannot be loaded.
SqlEngineFactory::Connect *postgresEntry(QString *error)
{
    static QMutex mutex;
    static SqlEngineFactory::Connect *entry = nullptr;
    static QString failure;
    const QMutexLocker lock(&mutex);
    // A failure is kept too, so later calls report it again without another load.
    if (!entry && failure.isEmpty()) {
        QStringList candidates;
        if (QCoreApplication::instance())
            candidates.append(QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kModuleName)));
        if (const QString folder = ownFolder(); !folder.isEmpty())
            candidates.append(QDir(folder).filePath(QLatin1String(kModuleName)));
        for (const QString &path : candidates) {
            // Destroying a QLibrary does not unload the library, so the entry outlives this
            // object.
            QLibrary library(path);
            if (!QFile::exists(path) || !library.load()) {
                failure = library.errorString();
                continue;
            }
            entry = reinterpret_cast<SqlEngineFactory::Connect *>(library.resolve("tqConnectPostgres"));
            failure = entry ? QString() : library.errorString();
            // The first library that loads ends the search, even when it lacks the entry.
            break;
        }
    }
    if (!entry && error)
        *error = QStringLiteral("The PostgreSQL engine cannot be loaded: %1").arg(failure);
    return entry;
}

} // namespace

std::unique_ptr<SqlEngine> SqlEngineFactory::connect(const SqlDataSource &source, QString *error)
{
    if (source.kind == SqlEngineKind::Postgres) {
        Connect *entry = postgresEntry(error);
        // The library hands over a raw pointer, owned from here on.
        return std::unique_ptr<SqlEngine>(entry ? entry(source, error) : nullptr);
    }
    auto engine = std::make_unique<SqliteEngine>(source);
    if (!engine->start()) {
        if (error)
            *error = engine->lastError();
        return nullptr;
    }
    return engine;
}
