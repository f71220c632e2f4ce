// A first run as a new user meets it: the program on an empty data source,
// the first account set made from the login dialog, the administrator
// logged in without an upgrade question.
#include "MessageRecorder.h"
#include "ScopedModalRunner.h"
#include "ScopedProgramFolder.h"
#include "TestDataSource.h"
#include "electricity/master/CDlReportApp.h"
#include "shell/frame/CTqMainFrm.h"
#include "shell/login/COdbcSourceDlg.h"
#include "shell/login/COpenDataFileDlg.h"
#include "store/DataSourceList.h"
#include "ui/ControlIds.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

const QString kUpgradeQuestion = QStringLiteral("这是低版本软件“”创建的数据文件，要升级数据吗？");

// The program started on an empty data source. SQLite's is the program
// folder's own; a PostgreSQL one is named in the data-source list, and as
// the default user "sa" is no user of the test server, the login asks for
// another in the data-source dialog first.
class FirstRunDb : public testing::Test
{
protected:
    void SetUp() override
    {
        if (TestDataSource::usesPostgres()) {
            ASSERT_TRUE(DataSourceList::save(DataSourceList::defaultName(), source.source()));
        }
        runner.Answer<CTqDlg>([](CTqDlg &dialog) {
            dialog.OnOK();
            return dialog.result();
        });
        runner.Answer<COdbcSourceDlg>([this](COdbcSourceDlg &dialog) {
            FindControlAs<QLineEdit>(&dialog, 1074)->setText(source.user());
            dialog.OnOK();
            return dialog.result();
        });
        runner.Answer<COpenDataFileDlg>([](COpenDataFileDlg &dialog) {
            FindControlAs<QPushButton>(&dialog, 1072)->click();
            dialog.OnOK();
            return dialog.result();
        });
    }

    ScopedProgramFolder folder;
    TestDataSource source;
    MessageRecorder messages;
    ScopedModalRunner runner;
};

TEST_F(FirstRunDb, TheFirstAccountSetIsMadeFromTheLoginAndOpensWithoutAnUpgradeQuestion)
{
    CDlReportApp app;
    ASSERT_TRUE(app.InitInstance());
    const QString name = QStringLiteral("wxp0001%1").arg(QDate::currentDate().year());
    EXPECT_EQ(app.m_accountDb.GetDatabase()->GetDatabaseName(), name);
    EXPECT_EQ(app.m_accountDb.GetOperatorCode(), QStringLiteral("101"));
    EXPECT_FALSE(messages.texts().contains(kUpgradeQuestion)) << messages.texts().join(u'\n').toStdString();
    EXPECT_TRUE(messages.texts().contains(QStringLiteral(" 账套建立成功！")));
    app.MainFrame()->close();
    app.ExitInstance();
}

} // namespace
