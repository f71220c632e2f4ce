/*
 * Supplies the host that is used until another is installed: it makes plain evaluators and offers
 * no variable editing. shellAlone stands above host because objects of one file are constructed in
 * order of definition, and host is built from it.
 */
#include "DataCheckHost.h"

#include "core/Installed.h"
#include "shell/frame/CAppCaculate.h"

namespace {

class ShellAlone final : public DataCheckHost
{
public:
    void EnsureSystemVariables(CDatabase *) override {}
    std::unique_ptr<CCaculate> CreateEvaluator(CDatabase *, int, int) override
    {
        auto evaluator = std::make_unique<CAppCaculate>();
        evaluator->m_bPreprocess = true;
        evaluator->m_bMatchPrefix = false;
        return evaluator;
    }
    bool CanEditVariables() const override { return false; }
    void EditSystemVariables(CDatabase *, QWidget *) override {}
};

ShellAlone shellAlone;
Installed<DataCheckHost> host(shellAlone);

} // namespace

DataCheckHost *DataCheckHost::current()
{
    return host.current();
}

DataCheckHost *DataCheckHost::install(DataCheckHost *object)
{
    return host.install(object);
}
