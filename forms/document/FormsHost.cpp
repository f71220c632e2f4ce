/*
 * Keeps the forms host in use, starting with a fallback whose column evaluators build on
 * CAppCaculate.
 */
#include "FormsHost.h"

#include "FormColumnEvaluator.h"

#include "core/Installed.h"
#include "shell/frame/CAppCaculate.h"

namespace {

class FormsAlone final : public FormsHost
{
public:
    std::unique_ptr<CCaculate> CreateColumnEvaluator(const CFormCaculate &columns) override
    {
        return std::make_unique<FormColumnEvaluator<CAppCaculate>>(columns);
    }
};

FormsAlone formsAlone;
// Must follow formsAlone, which has to be constructed before it is handed over.
Installed<FormsHost> host(formsAlone);

} // namespace

FormsHost *FormsHost::current()
{
    return host.current();
}

void FormsHost::install(FormsHost *object)
{
    host.install(object);
}
