/*
 * Passes the request to the customer record and returns its result.
 */
#include "CUserInfoVersions.h"

#include "CUserInfo.h"

bool CUserInfoVersions::SplitAtPeriod(CDatabase &db, const QString &month)
{
    return CUserInfo::SplitVersionsAtPeriod(db, month);
}
