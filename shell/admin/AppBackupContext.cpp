/*
 * Copies the values as they stand at the call; strDataSource is left for the caller to set.
 */
#include "AppBackupContext.h"

#include "shell/frame/CTqApp.h"

CBackupContext AppBackupContext()
{
    CBackupContext context;
    CTqApp *app = GetTqApp();
    if (!app)
        return context;
    context.nProduct = app->m_nProductNumber;
    context.nYear = app->m_accountDb.GetYear();
    context.strUnit = app->m_accountDb.GetUnitName();
    context.strOperatorName = app->m_accountDb.GetOperatorName();
    context.strOperatorCode = app->m_accountDb.GetOperatorCode();
    // Captures the application pointer, so the context must not outlive that object.
    context.createTables = [app](CDatabase *db) { app->CreateSystemTables(db); };
    return context;
}
