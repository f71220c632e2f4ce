/*
 * Keeps one program-wide pointer, null until install() sets it; a later install() replaces it
 * without deleting the old object.
 */
#include "DlCustomerVersions.h"

namespace {

DlCustomerVersions *installed = nullptr;

} // namespace

DlCustomerVersions *DlCustomerVersions::current()
{
    return installed;
}

void DlCustomerVersions::install(DlCustomerVersions *versions)
{
    installed = versions;
}
