// The year database of the tests: the program's system tables (SystemTables)
// with one unit, a few operators and their rights, on the engine under test.
// Tests that need more tables (reports, forms, a module's) add them on top.
//
// Operators: "101" 管理员 (rights 0001), "102" 张三 (password "abc" as
// earlier versions kept it, rights 0003 and 0001), "103" 李四 (no rights).
#pragma once

#include "TestDataSource.h"

#include <QStringList>

// The year databases the tests name: the fixture's own, and the year before.
inline const QString kYear = QStringLiteral("wxp00012024");
inline const QString kOtherYear = QStringLiteral("wxp00012023");

class YearDatabaseFixture
{
public:
    // Creates database `name` (data code, set number and year) on the data
    // source with SYSTAB PY = `year` and MM = 3.
    static bool create(const TestDataSource &source, const QString &name = kYear, int year = 2024);
    // A workstation whose last run logged the administrator "101" into
    // the year database: the database (with `statements` run in it), its
    // business month, the data source listed as "MQIS" and the connection
    // kept in the local parameter file, so that the program's start-up
    // logs in again.
    static bool prepareLastLogin(const TestDataSource &source, const QStringList &statements = {});
};
