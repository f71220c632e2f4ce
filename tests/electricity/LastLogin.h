// A workstation whose last run logged the administrator "101" into the
// test year database: the year database (with the statements given run in
// it), its business month, the data source listed and the connection kept
// in the local parameter file. The program's start-up then logs in again.
#pragma once

#include "YearDatabaseFixture.h"

inline bool PrepareLastLogin(const TestDataSource &source, const QStringList &statements = {})
{
    return YearDatabaseFixture::prepareLastLogin(source, statements);
}
