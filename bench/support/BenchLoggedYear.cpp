/*
 * Provides the year before the application opens it as operator 101; a failed step skips the later
 * ones and the modules' tables, and ok() stays false.
 */
#include "BenchLoggedYear.h"

#include "shell/frame/CTqDataType.h"

BenchLoggedYear::BenchLoggedYear(const QString &year)
{
    m_app.SetProductIdentity();
    m_app.CreateModules();
    m_app.m_dsnInfo.m_strDatabase = year;
    m_app.m_dsnInfo.m_strUser = m_data.user();
    m_ok = m_data.ok() && m_data.ProvideYear(year, 0)
           && m_app.m_accountDb.Open(&m_app.m_dsnInfo, year, QStringLiteral("101"), false);
    for (const auto &module : m_app.Modules()) {
        if (m_ok)
            module->PrepareTables(GetAppDatabase());
    }
}
