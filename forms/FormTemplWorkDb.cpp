/*
 * Creates a scratch database under a random free name, opens it and has the application add the
 * system tables. The destructor drops it if Drop was not called before. m_name records what is to
 * be dropped, and while it is empty Drop does nothing.
 */
#include "FormTemplWorkDb.h"

#include "core/MessageBox.h"
#include "db/SqlHelpers.h"
#include "shell/frame/CTqApp.h"

#include <QRandomGenerator>

namespace {

const QString kMaster = QStringLiteral("master");

} // namespace

FormTemplWorkDb::~FormTemplWorkDb()
{
    Drop();
}

bool FormTemplWorkDb::Fail()
{
    ShowMessage(QStringLiteral("建立临时数据库失败！"), MsgButtons::Ok, MsgIcon::Stop);
    return false;
}

bool FormTemplWorkDb::Create()
{
    CAppDatabase master;
    if (!OpenDatabaseByName(kMaster, &master))
        return false;
    SqlEngine *engine = master.engine();
    QString name;
    do {
        name = kArchiveName + u'_' + QString::number(QRandomGenerator::global()->bounded(1000000));
    } while (engine->databaseExists(name));
    if (!engine->createDatabase(name)) {
        ShowSqlError(engine->lastError());
        return Fail();
    }
    // Set as soon as the database exists, so that Drop removes it even if opening it fails.
    m_name = name;
    master.Close();
    if (!OpenDatabaseByName(m_name, &m_db))
        return Fail();
    if (CTqApp *app = GetTqApp())
        app->CreateSystemTables(&m_db);
    return true;
}

void FormTemplWorkDb::Drop()
{
    if (m_name.isEmpty())
        return;
    // Our own connection would keep the database in use and block the drop.
    m_db.Close();
    CAppDatabase master;
    if (!OpenDatabaseByName(kMaster, &master))
        return;
    if (!master.engine()->dropDatabase(m_name))
        ShowMessage(QStringLiteral("删除临时数据库失败！"), MsgButtons::Ok, MsgIcon::Stop);
    m_name.clear();
}
