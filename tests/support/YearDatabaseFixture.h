// A small year database for the tests that need one: the system tables
// SYSTAB, SysCsTab, OPR and PWR with one unit, a few operators and rights,
// on the engine under test.
//
// Operators: "101" 管理员 (rights 0001), "102" 张三 (password "abc", rights
// 0003 and 0001), "103" 李四 (no rights).
#pragma once

#include "TestDataSource.h"

class YearDatabaseFixture
{
public:
    // Creates database `name` (data code, set number and year) on the data
    // source with SYSTAB PY = `year` and MM = 3.
    static bool create(const TestDataSource &source, const QString &name = QStringLiteral("wxp00012024"),
                       int year = 2024);
};
