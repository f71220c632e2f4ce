/*
 * Answers each question by asking the running application anew and keeps no copy, so the one
 * shared object has no state that could go stale. Without an application the year is 0, the texts
 * are empty and the frame is null.
 */
#include "ApplicationReportAccount.h"

#include "shell/frame/CTqApp.h"

ApplicationReportAccount &ApplicationReportAccount::Instance()
{
    static ApplicationReportAccount account;
    return account;
}

CDatabase *ApplicationReportAccount::Database() const
{
    return GetAppDatabase();
}

int ApplicationReportAccount::Year() const
{
    CTqApp *app = GetTqApp();
    return app ? app->m_accountDb.GetYear() : 0;
}

QString ApplicationReportAccount::DataCode() const
{
    const CTqApp *app = GetTqApp();
    return app ? app->m_strDataCode : QString();
}

QString ApplicationReportAccount::OperatorName() const
{
    const CTqApp *app = GetTqApp();
    return app ? app->m_accountDb.GetOperatorName() : QString();
}

bool ApplicationReportAccount::IsAdministrator() const
{
    const CTqApp *app = GetTqApp();
    // The null test comes first: with no application the answer is true and the pointer stays
    // untouched.
    return !app || app->IsAdministrator();
}

CTqMainFrm *ApplicationReportAccount::MainFrame() const
{
    const CTqApp *app = GetTqApp();
    return app ? app->MainFrame() : nullptr;
}

void ApplicationReportAccount::AddToRecentFiles(const QString &path)
{
    if (CTqApp *app = GetTqApp())
        app->AddToRecentFileList(path);
}
