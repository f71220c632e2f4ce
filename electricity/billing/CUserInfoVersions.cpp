#include "CUserInfoVersions.h"

#include "CUserInfo.h"

bool CUserInfoVersions::SplitAtPeriod(const QString &month)
{
    return CUserInfo::SplitVersionsAtPeriod(month);
}
