#include "DlCustomerVersions.h"

#include "core/Installed.h"

namespace {

// Without the customer layer no version can be split: a network period
// that needs it does not start.
class NoCustomerVersions final : public DlCustomerVersions
{
public:
    bool SplitAtPeriod(CDatabase &, const QString &) override { return false; }
};

NoCustomerVersions none;
Installed<DlCustomerVersions> versions(none);

} // namespace

DlCustomerVersions *DlCustomerVersions::current()
{
    return versions.current();
}

DlCustomerVersions *DlCustomerVersions::install(DlCustomerVersions *object)
{
    return versions.install(object);
}
