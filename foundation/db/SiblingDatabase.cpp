#include "SiblingDatabase.h"

#include "CDatabase.h"

#include <algorithm>

namespace {

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

CDatabase *SiblingDatabase::Open(const QString &name, CDatabase *own, CDatabase &opened)
{
    if (!own || !own->IsOpen() || !SqlEngine::isPlainName(name))
        return nullptr;
    if (SameName(name, own->GetDatabaseName()))
        return own;
    if (SameName(name, QStringLiteral("master")))
        return nullptr;
    const QStringList databases = own->engine()->databases();
    const bool listed =
        std::any_of(databases.begin(), databases.end(), [&](const QString &database) { return SameName(database, name); });
    return listed && opened.Open(own->engine()->dataSource(), name) ? &opened : nullptr;
}
