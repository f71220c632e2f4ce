/*
 * Creates the work database with its tables for one run and drops it in the destructor, telling
 * the user in a message box when either step fails.
 */
#include "FormTemplWorkDb.h"

#include "core/MessageBox.h"
#include "shell/frame/CTqApp.h"

FormTemplWorkDb::~FormTemplWorkDb()
{
    if (!m_work.Drop())
        ShowMessage(QStringLiteral("删除临时数据库失败！"), MsgButtons::Ok, MsgIcon::Stop);
}

bool FormTemplWorkDb::Create()
{
    if (!m_work.Create(GetAppDatabase(), kArchiveName + u'_')) {
        ShowMessage(QStringLiteral("建立临时数据库失败！"), MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    if (CTqApp *app = GetTqApp())
        m_work.MakeTables([app](CDatabase *work) { return app->CreateSystemTables(work); });
    return true;
}
