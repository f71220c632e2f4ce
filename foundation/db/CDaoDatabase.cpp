#include "CDaoDatabase.h"

#include <QFileInfo>

bool CDaoDatabase::Open(const QString &path)
{
    return CDatabase::Open({SqlEngineKind::SqliteFile, path, {}, {}}, QFileInfo(path).completeBaseName());
}

bool CDaoDatabase::Execute(const QString &sql, const QVariantList &params)
{
    if (!engine())
        return fail(QStringLiteral("The database is not open."));
    return engine()->exec(sql, params) || fail(engine()->lastError());
}
