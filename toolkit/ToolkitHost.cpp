/*
 * Holds the toolkit's current host, falling back to one without databases that leaves output
 * arguments untouched.
 */
#include "ToolkitHost.h"

#include "core/Installed.h"

namespace {

class NoApplication final : public ToolkitHost
{
public:
    CDatabase *AppDatabase() override { return nullptr; }
    bool OpenDatabaseByName(const QString &, CAppDatabase *) override { return false; }
    void GetSpecialPrintItems(int, int, QList<int> &, QStringList &, CDatabase *) override {}
    void GetDefaultPageSet(int, const QString &, CFormPageSet &) override {}
};

NoApplication noApplication;
Installed<ToolkitHost> host(noApplication);

} // namespace

ToolkitHost *ToolkitHost::current()
{
    return host.current();
}

// The replaced host is not returned; a caller wanting it back must ask current() first.
void ToolkitHost::install(ToolkitHost *object)
{
    host.install(object);
}
