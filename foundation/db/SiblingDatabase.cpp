/*
 * Tries the cheap answers first: the connection in hand when the name is already its database,
 * then the engine's list, and only then an open. The result points at `own` or `opened`, so there
 * is nothing new for the caller to free.
 */
#include "SiblingDatabase.h"

#include "ActionNotice.h"
#include "CDatabase.h"
#include "SqlHelpers.h"

#include <algorithm>

namespace {

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

CDatabase *SiblingDatabase::Open(const QString &name, CDatabase *own, CDatabase &opened, Failure failure)
{
    if (!own || !own->IsOpen() || !SqlEngine::isPlainName(name))
        return nullptr;
    if (SameName(name, own->GetDatabaseName()))
        return own;
    if (SameName(name, QStringLiteral("master")))
        return nullptr;
    const bool tell = failure == Failure::Told;
    SqlEngine *engine = own->engine();
    const QStringList databases = engine->databases();
    if (!engine->lastError().isEmpty()) {
        if (tell)
            CatalogueFailed(engine);
        return nullptr;
    }
    const bool listed =
        std::any_of(databases.begin(), databases.end(), [&](const QString &database) { return SameName(database, name); });
    if (!listed)
        return nullptr;
    if (opened.Open(engine->dataSource(), name))
        return &opened;
    if (tell) {
        ActionNotice::NoteReadFailureTold();
        // The reason comes from `opened`, where the failure happened; the null engine leaves out
        // the connection notice.
        ShowSqlError(nullptr, QString(), opened.GetLastError());
    }
    return nullptr;
}
