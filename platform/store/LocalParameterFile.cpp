/*
 * Builds the parameter file's path from the program folder and sets up the table and its index
 * through a SQLite engine.
 */
#include "LocalParameterFile.h"

#include "ProgramFolder.h"
#include "sql/SqlEngineFactory.h"

QString LocalParameterFile::path()
{
    return ProgramFolder::filePath(ProgramFolder::internalName() + QStringLiteral(".PST"));
}

bool LocalParameterFile::ensure(const QString &path, QString *error)
{
    auto engine = SqlEngineFactory::connect({SqlEngineKind::SqliteFile, path, {}, {}}, error);
    if (!engine)
        return false;
    // Both statements skip what is already there, so repeated calls keep the existing rows; the
    // index comes second because it needs the table.
    const bool ok = engine->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS SYSCSTAB "
                                                "(Cs int, CsN int, CsNa varchar(200), CsVal varchar(200))"))
                    && engine->exec(QStringLiteral("CREATE INDEX IF NOT EXISTS SYSCSTAB_Cs ON SYSCSTAB (Cs)"));
    if (!ok && error)
        *error = engine->lastError();
    return ok;
}
