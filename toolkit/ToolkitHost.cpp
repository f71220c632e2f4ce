#include "ToolkitHost.h"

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
ToolkitHost *installed = nullptr;

} // namespace

ToolkitHost *ToolkitHost::current()
{
    return installed ? installed : &noApplication;
}

void ToolkitHost::install(ToolkitHost *host)
{
    installed = host;
}
