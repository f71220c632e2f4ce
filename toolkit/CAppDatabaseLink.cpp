/*
 * Keeps two replaceable hooks and forwards each request to the one set, answering null or false
 * while it is empty.
 */
#include "CAppDatabaseLink.h"

namespace {

CAppDatabaseLink::Getter &getter()
{
    // Built on first use, so static initialisation order cannot matter.
    static CAppDatabaseLink::Getter hook;
    return hook;
}

CAppDatabaseLink::Opener &opener()
{
    static CAppDatabaseLink::Opener hook;
    return hook;
}

} // namespace

void CAppDatabaseLink::SetGetter(Getter hook)
{
    getter() = std::move(hook);
}

void CAppDatabaseLink::SetOpener(Opener hook)
{
    opener() = std::move(hook);
}

CDatabase *CAppDatabaseLink::AppDatabase()
{
    const Getter &hook = getter();
    return hook ? hook() : nullptr;
}

bool CAppDatabaseLink::OpenDatabaseByName(const QString &name, CAppDatabase *db)
{
    const Opener &hook = opener();
    return hook && hook(name, db);
}
