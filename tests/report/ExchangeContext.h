// What the report-data exchange tests tell the exchange of the program
// and year they run as: program 16, year 2024 unless a test gives another,
// and the system tables for the work databases.
#pragma once

#include "db/CBackupContext.h"
#include "db/SystemTables.h"

inline CBackupContext ExchangeContext(int product = 16, int year = 2024)
{
    CBackupContext context;
    context.nProduct = product;
    context.nYear = year;
    context.strUnit = QStringLiteral("本单位");
    context.strOperatorName = QStringLiteral("管理员");
    context.strOperatorCode = QStringLiteral("101");
    context.createTables = [](CDatabase *db) { SystemTables::Create(db); };
    return context;
}
