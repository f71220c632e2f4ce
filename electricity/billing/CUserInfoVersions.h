// The customers' versions as the master data asks for them, through the
// customer record. The application installs one (DlCustomerVersions).
#pragma once

#include "electricity/master/module/DlCustomerVersions.h"

class CUserInfoVersions final : public DlCustomerVersions
{
public:
    bool SplitAtPeriod(CDatabase &db, const QString &month) override;
};
