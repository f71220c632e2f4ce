// A first run as a new user meets it: the program on an empty data source,
// the first account set made from the login dialog, the administrator
// logged in (setting his first password) without an upgrade question; then
// every dialog of the program shown with its texts whole (a picture of each
// beside the test binary).
#include "DialogDriver.h"
#include "MessageRecorder.h"
#include "ScopedModalRunner.h"
#include "ScopedProgramFolder.h"
#include "TestDataSource.h"
#include "WindowTextFit.h"
#include "electricity/master/CBranchCoDlg.h"
#include "electricity/master/CCodeTableEditDlg.h"
#include "electricity/master/CDepartDlg.h"
#include "electricity/master/CDlReportApp.h"
#include "electricity/master/CNetNodeEditDlg.h"
#include "electricity/master/CElnetQueryDlg.h"
#include "electricity/master/CPowerNetworkDlg.h"
#include "electricity/master/CPriceClassDlg.h"
#include "electricity/master/CSysParamDlg.h"
#include "electricity/master/CSysParamEditDlg.h"
#include "electricity/master/CTablePeriodDlg.h"
#include "electricity/master/CUserClassDlg.h"
#include "electricity/master/DlSystemParams.h"
#include "report/model/CReportPasswordConfirmDlg.h"
#include "report/model/CReportPasswordDlg.h"
#include "report/model/CReportPasswordSetDlg.h"
#include "shell/admin/CBackupRestoreDlg.h"
#include "shell/admin/COperatorEditDlg.h"
#include "shell/admin/COperatorPasswordDlg.h"
#include "shell/admin/COperatorRightsDlg.h"
#include "shell/admin/CSqlMaintDlg.h"
#include "shell/admin/CYearEndTransferDlg.h"
#include "shell/commands/CAboutDlg.h"
#include "shell/frame/CModuleNameDlg.h"
#include "shell/frame/CTqMainFrm.h"
#include "shell/login/CBusinessMonthDlg.h"
#include "shell/login/CNewAccountSetDlg.h"
#include "shell/login/COdbcSourceDlg.h"
#include "shell/login/COpenDataFileDlg.h"
#include "shell/login/CYearFileInfoDlg.h"
#include "store/DataSourceList.h"
#include "toolkit/dialogs/CCalculatorDlg.h"
#include "toolkit/dialogs/CColorPopupDlg.h"
#include "toolkit/dialogs/CFolderBrowseDlg.h"
#include "toolkit/dialogs/CFontSetDlg.h"
#include "toolkit/lists/CHierListDlg.h"
#include "toolkit/lists/CListFindDlg.h"
#include "toolkit/printing/CListPageSetupDlg.h"
#include "toolkit/printing/CPrintFieldDlg.h"
#include "toolkit/printing/CSpecialPrintDlg.h"
#include "ui/ControlIds.h"
#include "util/DefaultLogFont.h"

#include <QDate>
#include <QLabel>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QString kUpgradeQuestion = QStringLiteral("这是低版本软件");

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
        runner.Answer<CTqDlg>([this](CTqDlg &dialog) {
            Look(dialog, QStringLiteral("dialog-%1").arg(dialog.DialogId()));
            return PressOkToEveryDialog(dialog);
        });
        runner.Answer<COdbcSourceDlg>([this](COdbcSourceDlg &dialog) {
            Look(dialog, QStringLiteral("COdbcSourceDlg"));
            FindControlAs<QLineEdit>(&dialog, 1074)->setText(source.user());
            dialog.OnOK();
            return dialog.result();
        });
        runner.Answer<COpenDataFileDlg>([this](COpenDataFileDlg &dialog) {
            Look(dialog, QStringLiteral("COpenDataFileDlg"));
            FindControlAs<QPushButton>(&dialog, 1072)->click();
            dialog.OnOK();
            return dialog.result();
        });
    }

    // Saves the dialog's picture and records the texts it cuts.
    void Look(QWidget &dialog, const QString &name)
    {
        SaveWindowPng(&dialog, name);
        for (const QString &text : CutTexts(&dialog))
            cut << name + QStringLiteral(": ") + text;
    }

    ScopedProgramFolder folder;
    TestDataSource source;
    MessageRecorder messages;
    ScopedModalRunner runner;
    QStringList cut;
};

TEST_F(FirstRunDb, TheFirstAccountSetIsMadeFromTheLoginAndOpensWithoutAnUpgradeQuestion)
{
    CDlReportApp app;
    ASSERT_TRUE(app.InitInstance());
    const QString name = QStringLiteral("wxp0001%1").arg(QDate::currentDate().year());
    EXPECT_EQ(app.m_accountDb.GetDatabase()->GetDatabaseName(), name);
    EXPECT_EQ(app.m_accountDb.GetOperatorCode(), QStringLiteral("101"));
    for (const QString &text : messages.texts())
        EXPECT_FALSE(text.startsWith(kUpgradeQuestion)) << text.toStdString();
    EXPECT_TRUE(messages.texts().contains(QStringLiteral(" 账套建立成功！")));
    EXPECT_TRUE(messages.texts().contains(QStringLiteral("您的口令设置成功，请牢记之！")));
    EXPECT_EQ(app.MainFrame()->DataSourcePane()->text(),
              QStringLiteral("数据源：MQIS（%1）").arg(TestDataSource::engineName()));
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    SaveWindowPng(app.MainFrame(), QStringLiteral("MainFrame-first-run"));
    app.MainFrame()->close();
    app.ExitInstance();
}

TEST_F(FirstRunDb, EveryDialogShowsItsTextsWhole)
{
    CDlReportApp app;
    ASSERT_TRUE(app.InitInstance());
    CDatabase *db = GetAppDatabase();
    CAccountDb *account = &app.m_accountDb;
    LOGFONT font;
    DefaultLogFont(&font);
    using Make = std::function<QDialog *()>;
    const std::pair<const char *, Make> dialogs[] = {
        {"CAboutDlg", [&] { return new CAboutDlg(app.m_strProductName, app.m_strVersion); }},
        {"CBackupDlg", [] { return new CBackupRestoreDlg(CBackupRestoreDlg::Backup); }},
        {"CRestoreDlg", [] { return new CBackupRestoreDlg(CBackupRestoreDlg::Restore); }},
        {"CBusinessMonthDlg", [&] { return new CBusinessMonthDlg(db, account->GetYear()); }},
        {"CCalculatorDlg", [] { return new CCalculatorDlg(true, QStringLiteral("1+2")); }},
        {"CColorPopupDlg", [] { return new CColorPopupDlg(0, 10, 10, 20); }},
        {"CFolderBrowseDlg", [] { return new CFolderBrowseDlg(QDir::homePath()); }},
        {"CFontSetDlg", [&] { return new CFontSetDlg(font, 0, QString()); }},
        {"CHierListDlg", [&] { return new CHierListDlg(4800, 1001, db, 0); }},
        {"CBranchCoDlg", [] { return new CBranchCoDlg; }},
        {"CDepartDlg", [] { return new CDepartDlg(true); }},
        {"CUserClassDlg", [] { return new CUserClassDlg; }},
        {"CPriceClassDlg", [] { return new CPriceClassDlg(true); }},
        {"CCodeTableEditDlg",
         [] {
             CDepartDlg offices;
             return new CCodeTableEditDlg(offices.Family(), std::make_unique<CodeTableAccessOf<CDepart>>(), true,
                                          QString());
         }},
        {"CPowerNetworkDlg", [&] { return new CPowerNetworkDlg(db, CPowerNetworkDlg::Maintain, QString()); }},
        {"CNetNodeEditDlg-transformer",
         [&] {
             return new CNetNodeEditDlg(db, QStringLiteral("%1").arg(QDate::currentDate().year()) + "01",
                                        QStringLiteral("0101"), QString(), true);
         }},
        {"CElnetQueryDlg", [&] { return new CElnetQueryDlg(db, QString()); }},
        {"CListFindDlg", [] { return new CListFindDlg(1); }},
        {"CListPageSetupDlg", [] { return new CListPageSetupDlg; }},
        {"CModuleNameDlg", [] { return new CModuleNameDlg(QStringLiteral("数据汇总")); }},
        {"CSysParamDlg", [] { return new CSysParamDlg; }},
        {"CSysParamEditDlg", [] { return new CSysParamEditDlg(0, 13, QStringLiteral("0"), DlSystemParams::Name(0, 13)); }},
        {"CTablePeriodDlg", [] { return new CTablePeriodDlg(2, 0, QString()); }},
        {"CNewAccountSetDlg", [] { return new CNewAccountSetDlg(CNewAccountSetDlg::NewSetOrYear, QString()); }},
        {"COdbcSourceDlg", [] { return new COdbcSourceDlg; }},
        {"COpenDataFileDlg", [] { return new COpenDataFileDlg; }},
        {"COperatorEditDlg",
         [&] { return new COperatorEditDlg(db, QStringLiteral("102"), QStringLiteral("×××"), false); }},
        {"COperatorPasswordDlg", [&] { return new COperatorPasswordDlg(db, QStringLiteral("101")); }},
        {"COperatorRightsDlg", [&] { return new COperatorRightsDlg(db); }},
        {"CPrintFieldDlg", [&] { return new CPrintFieldDlg(db, 12, 1000, true); }},
        {"CReportPasswordConfirmDlg", [] { return new CReportPasswordConfirmDlg(QStringLiteral("a"), QStringLiteral("b")); }},
        {"CReportPasswordDlg", [] { return new CReportPasswordDlg(QStringLiteral("月报表.KRZ"), QStringLiteral("a")); }},
        {"CReportPasswordSetDlg",
         [] { return new CReportPasswordSetDlg(QStringLiteral("月报表.KRZ"), QString(), QString()); }},
        {"CSpecialPrintDlg", [&] { return new CSpecialPrintDlg(db); }},
        {"CSqlMaintDlg", [&] { return new CSqlMaintDlg(db); }},
        {"CYearEndTransferDlg", [&] { return new CYearEndTransferDlg(account); }},
        {"CYearFileInfoDlg", [&] { return new CYearFileInfoDlg(account); }},
    };
    for (const auto &[name, make] : dialogs) {
        std::unique_ptr<QDialog> dialog(make());
        if (auto *tq = qobject_cast<CTqDlg *>(dialog.get()))
            tq->InitDialog();
        Look(*dialog, QString::fromLatin1(name));
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    app.MainFrame()->close();
    app.ExitInstance();
}

} // namespace
