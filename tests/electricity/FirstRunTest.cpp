// A first run as a new user meets it: the program on an empty data source,
// the first account set made from the login dialog, the administrator
// logged in (setting his first password) without an upgrade question; then
// every dialog of the program shown with its texts whole (a picture of each
// beside the test binary).
#include "DialogDriver.h"
#include "MenuBarItem.h"
#include "MessageRecorder.h"
#include "MonthlyReportName.h"
#include "ProductLayers.h"
#include "ScopedModalRunner.h"
#include "ScopedProgramFolder.h"
#include "TestDataSource.h"
#include "WindowTextFit.h"
#include "db/SqlHelpers.h"
#include "electricity/billing/CDfSumCondDlg.h"
#include "electricity/billing/CDlDfSumDoc.h"
#include "electricity/billing/CDlDfSumView.h"
#include "electricity/billing/CDlReportOpenDlg.h"
#include "electricity/billing/CDlSumFileBox.h"
#include "electricity/master/cardbooks/CCardBookEditDlg.h"
#include "electricity/master/codes/CBranchCoDlg.h"
#include "electricity/master/codes/CCodeTableEditDlg.h"
#include "electricity/master/codes/CDepartDlg.h"
#include "electricity/master/codes/CPriceClassDlg.h"
#include "electricity/master/codes/CUserClassDlg.h"
#include "electricity/master/module/CDlDataType.h"
#include "electricity/master/module/CDlReportApp.h"
#include "electricity/master/network/CElnetQueryDlg.h"
#include "electricity/master/network/CNetNodeEditDlg.h"
#include "electricity/master/network/CPowerNetworkDlg.h"
#include "electricity/master/network/CTablePeriodDlg.h"
#include "electricity/master/settings/CSysParamDlg.h"
#include "electricity/master/settings/CSysParamEditDlg.h"
#include "electricity/master/settings/DlSystemParams.h"
#include "forms/properties/CSaveAsTextPage1.h"
#include "forms/properties/CSaveAsTextPage3.h"
#include "forms/properties/CSaveAsTextSheet.h"
#include "forms/properties/CTextColumnList.h"
#include "forms/view/CFormChildFrm.h"
#include "report/model/CTqbbDoc.h"
#include "report/model/CTqbbDocTemplate.h"
#include "report/module/CBbDataType.h"
#include "report/module/CBbGroupDlg.h"
#include "report/module/CBbGroupEditDlg.h"
#include "report/module/CBbGroupFmtDlg.h"
#include "report/module/CBbGroupFmtEditDlg.h"
#include "report/module/CBbGroupList.h"
#include "report/module/CBbGroupOpenDlg.h"
#include "report/module/CBbSaveDlg.h"
#include "report/module/CReportPasswordConfirmDlg.h"
#include "report/module/CReportPasswordDlg.h"
#include "report/module/CReportPasswordSetDlg.h"
#include "report/module/CTqbbTree.h"
#include "report/view/CReportCalcDlg.h"
#include "report/view/CTqbbView.h"
#include "res/CommandIds.h"
#include "shell/admin/CBackupRestoreDlg.h"
#include "shell/admin/CDataCheckDlg.h"
#include "shell/admin/CDataCheckThemeDlg.h"
#include "shell/admin/COperatorEditDlg.h"
#include "shell/admin/COperatorPasswordDlg.h"
#include "shell/admin/COperatorRightsDlg.h"
#include "shell/admin/CSqlFileBox.h"
#include "shell/admin/CSqlMaintDlg.h"
#include "shell/admin/CYearEndTransferDlg.h"
#include "shell/commands/CAboutDlg.h"
#include "shell/frame/CModuleNameDlg.h"
#include "shell/frame/CTqMainFrm.h"
#include "shell/frame/CTqTemplateBox.h"
#include "shell/login/CBusinessMonthDlg.h"
#include "shell/login/CNewAccountSetDlg.h"
#include "shell/login/COdbcSourceDlg.h"
#include "shell/login/COpenDataFileDlg.h"
#include "shell/login/CYearFileInfoDlg.h"
#include "store/DataSourceList.h"
#include "text/Gbk.h"
#include "toolkit/dialogs/CCalculatorDlg.h"
#include "toolkit/dialogs/CColorPopupDlg.h"
#include "toolkit/dialogs/CFolderBrowseDlg.h"
#include "toolkit/dialogs/CFontSetDlg.h"
#include "toolkit/lists/CHierListDlg.h"
#include "toolkit/lists/CListFindDlg.h"
#include "toolkit/lists/CTqListCtrl.h"
#include "toolkit/printing/CListPageSetupDlg.h"
#include "toolkit/printing/CPrintFieldDlg.h"
#include "toolkit/printing/CSpecialPrintDlg.h"
#include "ui/ControlIds.h"
#include "ui/MdiChildFrame.h"
#include "ui/View.h"
#include "util/DefaultLogFont.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUndoStack>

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

// The texts of the window's buttons whose access letter is a small one:
// the program writes them as capitals ("&X.取消").
QStringList SmallAccessLetters(const QWidget *window)
{
    QStringList texts;
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        const QString text = button->text();
        const qsizetype mark = text.indexOf(u'&');
        if (mark >= 0 && mark + 1 < text.size() && text[mark + 1].isLower())
            texts << text;
    }
    return texts;
}

TEST_F(FirstRunDb, EveryDialogShowsItsTextsWhole)
{
    CDlReportApp app;
    ASSERT_TRUE(app.InitInstance());
    CDatabase *db = GetAppDatabase();
    CAccountDb *account = &app.m_accountDb;
    LOGFONT font;
    DefaultLogFont(&font);
    ASSERT_TRUE(db->engine()->exec(
        QStringLiteral("Insert Into SheetTab(N1,N2,Na,Pth) Values(1,2,'各月月报','/报表/<1>/<2>.KRZ')")));
    // The editors open from their lists.
    CBbGroupDlg groups(db);
    groups.InitDialog();
    CBbGroupFmtDlg formats(db);
    formats.InitDialog();
    using Make = std::function<QDialog *()>;
    const std::pair<const char *, Make> dialogs[] = {
        {"CAboutDlg", [&] { return new CAboutDlg(app.m_strProductName, app.m_strVersion); }},
        {"CBbGroupDlg", [&] { return new CBbGroupDlg(db); }},
        {"CBbGroupEditDlg", [&] { return new CBbGroupEditDlg(groups.List(), false, 0); }},
        {"CBbGroupFmtDlg", [&] { return new CBbGroupFmtDlg(db); }},
        {"CBbGroupFmtEditDlg", [&] { return new CBbGroupFmtEditDlg(formats.Values(), true, 0); }},
        {"CBbGroupOpenDlg", [&] { return new CBbGroupOpenDlg(db); }},
        {"CDataCheckDlg", [&] { return new CDataCheckDlg(db); }},
        {"CDataCheckThemeDlg", [&] { return new CDataCheckThemeDlg(db, true, -1); }},
        {"CBackupDlg", [] { return new CBackupRestoreDlg(CBackupRestoreDlg::Backup); }},
        {"CRestoreDlg", [] { return new CBackupRestoreDlg(CBackupRestoreDlg::Restore); }},
        {"CBusinessMonthDlg", [&] { return new CBusinessMonthDlg(db, account->GetYear()); }},
        {"CCalculatorDlg", [] { return new CCalculatorDlg(true, QStringLiteral("1+2")); }},
        {"CColorPopupDlg", [] { return new CColorPopupDlg(0, 10, 10, 20); }},
        {"CDfSumCondDlg",
         [&] { return new CDfSumCondDlg(db, 5, {"03", "0101", "", "", "01", "2", ""}); }},
        {"CDlReportOpenDlg", [] { return new CDlReportOpenDlg(QStringLiteral("03"), QStringLiteral("01")); }},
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
        {"CCardBookEditDlg", [] { return new CCardBookEditDlg(true, QString()); }},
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
    QStringList smallLetters;
    for (const auto &[name, make] : dialogs) {
        std::unique_ptr<QDialog> dialog(make());
        if (auto *tq = qobject_cast<CTqDlg *>(dialog.get()))
            tq->InitDialog();
        Look(*dialog, QString::fromLatin1(name));
        for (const QString &text : SmallAccessLetters(dialog.get()))
            smallLetters << QString::fromLatin1(name) + QStringLiteral(": ") + text;
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    EXPECT_TRUE(smallLetters.isEmpty()) << smallLetters.join(u'\n').toStdString();
    app.MainFrame()->close();
    app.ExitInstance();
}

// The operator who keeps the reports: every right of the report module.
void AddReportOperator(CDatabase *db)
{
    ASSERT_TRUE(db->engine()->exec(QStringLiteral("INSERT INTO OPR VALUES ('102', '张三', NULL)")));
    for (const char *right : {"0301", "0302", "0303", "0304"})
        ASSERT_TRUE(db->engine()->exec(QStringLiteral("INSERT INTO PWR VALUES ('102', '%1')").arg(QLatin1String(right))));
}

CTqbbDoc *OnlyOpenReport()
{
    const QList<CTqbbDoc *> open = CTqbbDocTemplate::OpenReports(GetTqApp()->MainFrame());
    return open.size() == 1 ? open.first() : nullptr;
}

void CloseReportWindows(CTqMainFrm *frame)
{
    frame->mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A report of one row: cells with these fetch formulas, which the
// calculation fills in, numbers in two decimals.
CTqbbData FormulaRow(const QStringList &formulas)
{
    const int columns = int(formulas.size());
    CTqbbData image;
    image.nRowNum = 1;
    image.nColNum = columns;
    image.m_lineStyles = QList<CTqbbData::Pair>(2 * (columns + 1), {1, 1});
    image.m_lineColors = QList<CTqbbData::Pair>(2 * (columns + 1), {0, 0});
    QStringList texts;
    for (int i = 0; i < columns; ++i) {
        texts.append(QString(QChar(1)) + formulas[i]);
        image.m_backColors.append(0xFFFFFF);
        image.m_aligns.append({1, 0});
        image.m_spanStarts.append({i, 0});
        image.m_spanEnds.append({i, 0});
        image.m_numFormats.append({2, 2});
        image.m_colWidths.append(300);
    }
    image.m_rowHeights = {80};
    image.m_cellTexts = texts;
    return image;
}

TEST_F(FirstRunDb, AReportWithAChildTableIsMadeInTheReportTreeCalculatedSavedAndReopened)
{
    CDlReportApp app;
    ASSERT_TRUE(app.InitInstance());
    CTqMainFrm *frame = app.MainFrame();
    CAppDatabase *db = app.m_accountDb.GetDatabase();
    AddReportOperator(db);
    const QString year = db->GetDatabaseName();
    ASSERT_TRUE(app.m_accountDb.Open(&app.m_dsnInfo, year, QStringLiteral("102"), false));
    app.m_accountDb.LoadRights();
    CBbDataType *module = CBbDataType::Current();
    ASSERT_NE(module, nullptr);
    int page = 0;
    while (app.Modules()[size_t(page)].get() != module)
        ++page;
    frame->TemplateBox()->SelectModule(page);
    module->RefreshModuleWindow();
    CTqbbTree *tree = module->Tree();
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0) << "a new year has no reports";

    // The root chosen, "new" opens an empty report; it is saved as report 1.
    runner.Answer<CBbSaveDlg>(NameMonthlyReport);
    runner.Answer<CReportCalcDlg>([](CReportCalcDlg &dialog) {
        dialog.InitDialog();
        dialog.OnOK();
        dialog.OnOK();
        return dialog.result();
    });
    tree->setCurrentItem(tree->topLevelItem(0));
    tree->OnAdd();
    CTqbbDoc *doc = OnlyOpenReport();
    ASSERT_NE(doc, nullptr);
    doc->LoadImage(FormulaRow({QStringLiteral("1+2"), QStringLiteral("2*3.5")}));
    ASSERT_TRUE(doc->DoFileSave()) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(doc->nNo, 1);
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("(1)月报")) << "the tree shows the saved report";
    CloseReportWindows(frame);

    // With the report chosen, "new" makes its first child table.
    tree->OnAdd();
    doc = OnlyOpenReport();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->sSubNo, QStringLiteral("1"));
    auto *view = frame->mdiArea()->subWindowList().first()->findChild<CTqbbView *>();
    ASSERT_NE(view, nullptr);
    view->OnReportCalc();
    QStringList values;
    doc->GetCellPartArray(values, CTqbbDoc::EditChildText);
    EXPECT_EQ(values, QStringList({QStringLiteral("3.00"), QStringLiteral("7.00")}));
    ASSERT_TRUE(doc->DoFileSave()) << messages.texts().join(u'\n').toStdString();
    CloseReportWindows(frame);
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("(1)一月"));
    SaveWindowPng(frame, QStringLiteral("MainFrame-report-tree"));

    // Opened again from the tree: the same cells.
    tree->OnOpen();
    doc = OnlyOpenReport();
    ASSERT_NE(doc, nullptr);
    QStringList reopened;
    doc->GetCellPartArray(reopened, CTqbbDoc::EditChildText);
    EXPECT_EQ(reopened, values);
    doc->GetCellPartArray(reopened, CTqbbDoc::EditFetchFormula);
    EXPECT_EQ(reopened, QStringList({QStringLiteral("1+2"), QStringLiteral("2*3.5")}));

    // A column put in front of the report reaches the stored child table,
    // once no other window shows it.
    CTqbbDoc *child = doc;
    tree->setCurrentItem(tree->currentItem()->parent());
    tree->OnOpen();
    CTqbbDoc *parent = CTqbbDocTemplate::FindOpenReport(GetTqApp()->MainFrame(), QString(), true, 1, QString());
    ASSERT_NE(parent, nullptr);
    ASSERT_TRUE(parent->ChangeStructure(FormulaRow({QString(), QStringLiteral("1+2"), QStringLiteral("2*3.5")}),
                                        {0, 0, 1, 0}));
    messages.clear();
    EXPECT_FALSE(parent->DoFileSave());
    EXPECT_EQ(messages.texts(), QStringList(QStringLiteral("    请关闭下列已打开的报表后，\n才可以将当前的报表存盘！\n"
                                                           "\n    (1)月报\\1")));
    for (QMdiSubWindow *window : frame->mdiArea()->subWindowList()) {
        auto *view = window->findChild<CTqbbView *>();
        if (view && view->GetDocument() == child)
            window->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(parent->DoFileSave()) << messages.texts().join(u'\n').toStdString();
    CloseReportWindows(frame);
    ASSERT_NE(tree->currentItem(), nullptr);
    tree->setCurrentItem(tree->currentItem()->child(0));
    tree->OnOpen();
    doc = OnlyOpenReport();
    ASSERT_NE(doc, nullptr);
    doc->GetCellPartArray(reopened, CTqbbDoc::EditChildText);
    EXPECT_EQ(reopened, QStringList({QString(), QStringLiteral("3.00"), QStringLiteral("7.00")}));
    CloseReportWindows(frame);
    frame->close();
    app.ExitInstance();
}

// The texts of the status bar of the window's last document window.
QStringList DocumentStatusTexts(CTqMainFrm *frame)
{
    const QList<QMdiSubWindow *> windows = frame->mdiArea()->subWindowList();
    auto *bar = windows.isEmpty() ? nullptr : windows.last()->findChild<QStatusBar *>();
    QStringList texts;
    if (bar) {
        for (const QLabel *pane : bar->findChildren<QLabel *>())
            texts << pane->text();
    }
    return texts;
}

// 文件 → 操作环境注册 as 102, who sets his first password as the login asks.
void LogInAs102(CTqMainFrm *frame, ScopedModalRunner &runner)
{
    runner.Answer<COpenDataFileDlg>([](COpenDataFileDlg &login) {
        auto *operators = FindControlAs<QComboBox>(&login, 1051);
        const int row = operators->findText(QStringLiteral("102"), Qt::MatchStartsWith);
        operators->setCurrentIndex(row);
        emit operators->activated(row);
        login.OnOK();
        return login.result();
    });
    QAction *login = MenuItem(frame, QStringLiteral("文件(&F)"), Cmd::Login);
    ASSERT_NE(login, nullptr);
    login->trigger();
}

// Before the first login the main frame names the program alone: no empty
// unit and database in its title, no empty operator in its status bar.
TEST_F(FirstRunDb, BeforeTheFirstLoginTheFrameNamesTheProgramAlone)
{
    QStringList shown;
    runner.Answer<COpenDataFileDlg>([&shown](COpenDataFileDlg &login) {
        CTqMainFrm *frame = GetTqApp()->MainFrame();
        shown << frame->windowTitle() << frame->OperatorPane()->text();
        SaveWindowPng(frame, QStringLiteral("MainFrame-before-login"));
        FindControlAs<QPushButton>(&login, 1072)->click();
        login.OnOK();
        return login.result();
    });
    CDlReportApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Vorlan用电营业管理报表(5.0)"), QString()}));
    EXPECT_EQ(app.MainFrame()->OperatorPane()->text(), QStringLiteral("操作：101,管理员"));
    app.MainFrame()->close();
    app.ExitInstance();
}

// Restarted in the same program folder, the login opens where this
// workstation's last one left: on its data source, the account set opened
// at the year, and its operator, who has only his password to type. So it
// does after a run that never reached its exit steps, as one ends when it
// is killed or the desktop's session ends under it.
TEST_F(FirstRunDb, ASecondStartOffersTheLastLoginOfThisWorkstation)
{
    QString database;
    {
        CDlReportApp app;
        ASSERT_TRUE(app.InitInstance());
        database = app.m_accountDb.GetDatabaseName();
        LogInAs102(app.MainFrame(), runner);
        ASSERT_EQ(app.m_accountDb.GetOperatorCode(), QStringLiteral("102"));
    }
    QStringList offered;
    runner.Answer<COpenDataFileDlg>([&offered](COpenDataFileDlg &login) {
        SaveWindowPng(&login, QStringLiteral("COpenDataFileDlg-second-start"));
        const QTreeWidgetItem *chosen = login.Tree()->currentItem();
        const QTreeWidgetItem *set = login.Tree()->topLevelItem(0)->child(0);
        offered << login.DsnInfo().m_strDsn << (chosen ? chosen->text(0) : QStringLiteral("<none>"))
                << (set && set->isExpanded() ? QStringLiteral("set expanded") : QStringLiteral("set collapsed"))
                << FindControlAs<QComboBox>(&login, 1051)->currentText();
        FindControlAs<QLineEdit>(&login, 1049)->setText(QStringLiteral("first1"));
        login.OnOK();
        return login.result();
    });
    CDlReportApp app;
    const bool started = app.InitInstance();
    EXPECT_EQ(offered.join(u'|').toStdString(),
              QStringLiteral("MQIS|%1 年|set expanded|102 ×××").arg(database.right(4)).toStdString());
    ASSERT_TRUE(started);
    EXPECT_EQ(app.m_accountDb.GetDatabaseName(), database);
    EXPECT_EQ(app.m_accountDb.GetOperatorCode(), QStringLiteral("102"));
    app.MainFrame()->close();
    app.ExitInstance();
}

// SQL maintenance's file box proposes the unit's name as the file's once
// the administrator has given it ("年度文件信息"), and no name while the
// account set bears the one it was made with.
TEST_F(FirstRunDb, TheSqlFileBoxProposesTheUnitsNameOnceItHasOne)
{
    CDlReportApp app;
    ASSERT_TRUE(app.InitInstance());
    CTqMainFrm *frame = app.MainFrame();
    QStringList proposed;
    runner.Answer<CSqlFileBox>([&proposed](CSqlFileBox &box) {
        auto *name = box.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        proposed << (name ? name->text() : QStringLiteral("<no name field>"));
        SaveWindowPng(&box, QStringLiteral("SqlFileBox-proposed-%1").arg(proposed.size()));
        return int(QDialog::Rejected);
    });
    runner.Answer<CSqlMaintDlg>([](CSqlMaintDlg &sql) {
        FindControlAs<QPushButton>(&sql, CSqlMaintDlg::IdRead)->click();
        return int(QDialog::Rejected);
    });
    MenuItem(frame, QStringLiteral("系统(&X)"), Cmd::SqlMaintenance)->trigger();
    runner.Answer<CYearFileInfoDlg>([](CYearFileInfoDlg &info) {
        info.InitDialog();
        FindControlAs<QLineEdit>(&info, 1105)->setText(QStringLiteral("城关供电所"));
        info.OnOK();
        return info.result();
    });
    MenuItem(frame, QStringLiteral("系统(&X)"), Cmd::YearFileInfo)->trigger();
    MenuItem(frame, QStringLiteral("系统(&X)"), Cmd::SqlMaintenance)->trigger();
    EXPECT_EQ(proposed, (QStringList{QString(), QStringLiteral("城关供电所")}));
    frame->close();
    app.ExitInstance();
}

// Chooses the entry of that name in the electricity module's page of the
// template box.
void ChooseEntry(const QString &name)
{
    auto *entries = qobject_cast<CTqListCtrl *>(GetDlDataType()->m_pModuleWindow);
    ASSERT_NE(entries, nullptr);
    for (int row = 0; row < entries->GetItemCount(); ++row)
        entries->SetItemSelected(row, entries->GetItemText(row, 0) == name);
}

// The transformer models of the README's example, which have no window of
// their own: typed into SQL maintenance.
const QString kTransformerModels = QStringLiteral("Insert Into Byq(KNO,NA) Values('01','S9-100/10');\n"
                                                  "Insert Into Byq(KNO,NA) Values('02','S11-200/10')");

// The first run goes on as the README tells it: operator 102 logs in and
// finds the settings open to him, where 101 finds them greyed; the
// supply-network table tells where its network is defined; the transformer
// models come in through SQL maintenance and the node dialog offers them;
// the table then opens in a window whose status bar still names the data
// source; and a new report opens on a blank sheet to type into.
TEST_F(FirstRunDb, AFreshAccountSetLeadsOnAsTheReadmeTellsIt)
{
    CDlReportApp app;
    ASSERT_TRUE(app.InitInstance());
    CTqMainFrm *frame = app.MainFrame();
    CAppDatabase *db = app.m_accountDb.GetDatabase();
    const QString dataSource = QStringLiteral("数据源：MQIS（%1）").arg(TestDataSource::engineName());
    const QString settings = QStringLiteral("设置(&S)");
    const int settingsCommands[] = {Cmd::SystemParameters, Cmd::PowerNetwork, Cmd::BranchCompanies,
                                    Cmd::Departments,      Cmd::CardBooks,    Cmd::UserClasses,
                                    Cmd::PriceClasses};
    for (int command : settingsCommands) {
        QAction *item = MenuItem(frame, settings, command);
        ASSERT_NE(item, nullptr) << command;
        EXPECT_FALSE(item->isEnabled()) << "the administrator's right alone: " << command;
    }

    // 文件 → 操作环境注册 as 102, who sets his first password.
    LogInAs102(frame, runner);
    ASSERT_EQ(app.m_accountDb.GetOperatorCode(), QStringLiteral("102"));
    for (int command : settingsCommands)
        EXPECT_TRUE(MenuItem(frame, settings, command)->isEnabled()) << command;

    // No network yet: the table says which entry defines one.
    ChooseEntry(QStringLiteral("供电网络表"));
    messages.clear();
    MenuItem(frame, QStringLiteral("文件(&F)"), Cmd::FileOpen)->trigger();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("未定义供电网络表！\n请先在菜单“设置”→“供电网络”中定义供电网络。")});
    EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty());

    // That entry opens the network on its first period.
    QStringList opened;
    runner.Answer<CPowerNetworkDlg>([&opened](CPowerNetworkDlg &network) {
        network.InitDialog();
        opened << network.windowTitle() + u'|' + network.Period().T;
        return int(QDialog::Rejected);
    });
    MenuItem(frame, settings, Cmd::PowerNetwork)->trigger();
    const QString period = ReadString(db, QStringLiteral("Select Max(T) From DirSheet Where Cl='0'")).value();
    EXPECT_FALSE(period.isEmpty());
    EXPECT_EQ(opened, QStringList{QStringLiteral("供电网络|") + period});

    // 系统 → SQL语言数据维护 takes the transformer models, which the
    // transformer's dialog then offers.
    runner.Answer<CSqlMaintDlg>([](CSqlMaintDlg &sql) {
        FindControlAs<QPlainTextEdit>(&sql, CSqlMaintDlg::IdText)->setPlainText(kTransformerModels);
        sql.OnOK();
        return int(QDialog::Rejected);
    });
    messages.clear();
    MenuItem(frame, QStringLiteral("系统(&X)"), Cmd::SqlMaintenance)->trigger();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("共处理了"))) << "committed after the question";
    CNetNodeEditDlg transformer(db, period, QStringLiteral("0101"), QString(), true);
    transformer.InitDialog();
    auto *models = FindControlAs<QComboBox>(&transformer, 1017);
    ASSERT_NE(models, nullptr);
    EXPECT_NE(models->findText(QStringLiteral("01 S9-100/10")), -1);
    EXPECT_NE(models->findText(QStringLiteral("02 S11-200/10")), -1);

    // The table opens now; its window's status bar names the data source.
    MenuItem(frame, QStringLiteral("文件(&F)"), Cmd::FileOpen)->trigger();
    ASSERT_EQ(frame->mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(DocumentStatusTexts(frame).contains(dataSource)) << DocumentStatusTexts(frame).join(u'|').toStdString();
    SaveWindowPng(frame, QStringLiteral("MainFrame-first-run-network-table"));
    CloseReportWindows(frame);

    // 文件 → 新建 on the report tab: a blank sheet of one page, nothing to
    // undo yet, the data source in its window's status bar.
    CBbDataType *reports = CBbDataType::Current();
    ASSERT_NE(reports, nullptr);
    int page = 0;
    while (app.Modules()[size_t(page)].get() != reports)
        ++page;
    frame->TemplateBox()->SelectModule(page);
    CTqbbTree *tree = reports->Tree();
    ASSERT_NE(tree, nullptr);
    tree->setCurrentItem(tree->topLevelItem(0));
    MenuItem(frame, QStringLiteral("文件(&F)"), Cmd::FileNew)->trigger();
    CTqbbDoc *doc = OnlyOpenReport();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Image().nColNum, 5) << "an A4 page's width within the margins";
    EXPECT_EQ(doc->Image().nRowNum, 36);
    EXPECT_EQ(doc->Image().rectStatic, CTqbbData::Rect{}) << "a new report prints without fixed rows or columns";
    EXPECT_FALSE(doc->undoStack()->canUndo());
    EXPECT_TRUE(DocumentStatusTexts(frame).contains(dataSource));
    SaveWindowPng(frame, QStringLiteral("MainFrame-first-run-new-report"));
    const qsizetype shown = messages.count();
    messages.queueAnswer(IDNO); // would answer a question, had there been one
    CloseReportWindows(frame);
    EXPECT_EQ(messages.count(), shown) << "a new report that was never touched closes without a question";
    frame->close();
    app.ExitInstance();
}

// The README's example statement file as a reader copies it: the first
// block of indented lines in its section "An office's figures".
QString ReadmeStatements()
{
    QFile readme(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(TQ_README)));
    if (!readme.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype section = text.indexOf(QStringLiteral("## An office's figures"));
    if (section < 0)
        return QString();
    const QString indent(6, u' ');
    QStringList statements;
    for (const QString &line : text.mid(section).split(u'\n')) {
        if (line.startsWith(indent))
            statements << line.mid(indent.size());
        else if (!statements.isEmpty() && !line.trimmed().isEmpty())
            break;
    }
    return statements.join(u'\n');
}

// File → Open on the electricity entry of that name; the document of the
// window it opened, null when none.
CDlDfSumDoc *OpenStatistics(CTqMainFrm *frame, const QString &name)
{
    ChooseEntry(name);
    QAction *open = MenuItem(frame, QStringLiteral("文件(&F)"), Cmd::FileOpen);
    if (!open)
        return nullptr;
    open->trigger();
    const QList<QMdiSubWindow *> windows = frame->mdiArea()->subWindowList();
    auto *child = windows.isEmpty() ? nullptr : qobject_cast<MdiChildFrame *>(windows.last());
    return child ? qobject_cast<CDlDfSumDoc *>(child->view()->document()) : nullptr;
}

// The rows of a statistics document, cells joined by "|".
QStringList RowTexts(const CDlDfSumDoc *doc)
{
    QStringList rows;
    for (const QStringList &row : doc->Rows())
        rows << row.join(u'|');
    return rows;
}

// An office's first figures as the README brings them in, the code tables,
// network and card book of step 5 standing: the README's statement file
// read and run in SQL maintenance; the fee statistics show the office's
// January at once; the fee check finds the record in order, and one whose
// row was spoiled it recalculates to the record's own figures; the
// management report of January is empty and says where its rows come from
// (and saved as text writes nothing) until the office's upload file is
// generated and accepted.
TEST_F(FirstRunDb, AnOfficesFiguresReachItsReportsAsTheReadmeTellsIt)
{
    ProductLayers layers;
    runner.Answer<CNewAccountSetDlg>([](CNewAccountSetDlg &dialog) {
        FindControlAs<QLineEdit>(&dialog, 1075)->setText(QStringLiteral("2026"));
        dialog.OnOK();
        return dialog.result();
    });
    CDlReportApp app;
    ASSERT_TRUE(app.InitInstance());
    CTqMainFrm *frame = app.MainFrame();
    ASSERT_EQ(app.m_accountDb.GetYear(), 2026);
    LogInAs102(frame, runner);
    ASSERT_EQ(app.m_accountDb.GetOperatorCode(), QStringLiteral("102"));
    for (const char *sql : {"Insert Into Dlco(KNO,NA) Values('1','分公司')",
                            "Insert Into Depart(KNO,NA,ADR) Values('11','城关营业所','')",
                            "Insert Into UserClass(KNO,NA) Values('01','居民生活')",
                            "Insert Into ElPriceCl(KNO,NA) Values('01','居民生活')",
                            "Insert Into KBook(KNO,NA) Values('11001','城关一本')",
                            "Insert Into DirSheet(Cl,T,OPNO) Values('0','202601','102')",
                            "Insert Into Elnet(T,KNO,NA,RONL) Values('202601','01','城关变',0)",
                            "Insert Into Elnet(T,KNO,NA,RONL) Values('202601','0101','城关一线',0)",
                            "Insert Into Elnet(T,KNO,NA,RONL) Values('202601','010101','一号变',315)"})
        ASSERT_TRUE(ExecSql(GetAppDatabase(), QString::fromUtf8(sql))) << sql;

    // 系统 → SQL语言数据维护: R.读取SQL, E.执行SQL, 是.
    const QString firstFigures = ReadmeStatements();
    ASSERT_TRUE(firstFigures.startsWith(QStringLiteral("Insert Into"))) << firstFigures.toStdString();
    QTemporaryDir files;
    const QString statements = files.filePath(QStringLiteral("首批数据.sql"));
    {
        QFile file(statements);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Gbk::encode(firstFigures));
    }
    runner.Answer<CSqlFileBox>([&statements](CSqlFileBox &box) {
        box.selectFile(statements);
        return int(QDialog::Accepted);
    });
    runner.Answer<CSqlMaintDlg>([&firstFigures](CSqlMaintDlg &sql) {
        FindControlAs<QPushButton>(&sql, CSqlMaintDlg::IdRead)->click();
        EXPECT_EQ(sql.Text(), firstFigures);
        sql.OnOK();
        return int(QDialog::Rejected);
    });
    messages.clear();
    MenuItem(frame, QStringLiteral("系统(&X)"), Cmd::SqlMaintenance)->trigger();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("共处理了 %1 条记录！提交吗？")
                                                .arg(firstFigures.count(QStringLiteral("Insert Into")))});

    // The fee statistics read the fee records as they stand.
    runner.Answer<CDfSumCondDlg>([](CDfSumCondDlg &conditions) {
        conditions.OnOK();
        return conditions.result();
    });
    runner.Answer<CDlReportOpenDlg>([](CDlReportOpenDlg &open) {
        open.OnOK();
        return open.result();
    });
    const CDlDfSumDoc *statistics = OpenStatistics(frame, QStringLiteral("电量电费统计报表(按卡本)"));
    ASSERT_NE(statistics, nullptr) << messages.texts().join(u'\n').toStdString();
    const QString figures = RowTexts(statistics).join(u'\n');
    EXPECT_TRUE(figures.contains(QStringLiteral("|120|"))) << figures.toStdString();
    CloseReportWindows(frame);

    // 设置 → 检查电量电费记录: in order as the statements bring it; with
    // its row 6.00 short, recalculated from the readings and the tariff to
    // the record's own 120 kWh and 66.00.
    messages.clear();
    MenuItem(frame, QStringLiteral("设置(&S)"), Cmd::FeeCheck)->trigger();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("电量电费记录和电量电费分类记录无误差！")});
    ASSERT_TRUE(ExecSql(GetAppDatabase(), QStringLiteral("Update DLDFPer Set DF=60 Where HO='000001'")));
    messages.clear();
    messages.queueAnswer(IDYES);
    MenuItem(frame, QStringLiteral("设置(&S)"), Cmd::FeeCheck)->trigger();
    EXPECT_EQ(messages.texts(),
              QStringList({QStringLiteral("下列用户的电量电费记录和电量电费分类记录有误差：\n000001-202601\n要修正吗？"),
                           QStringLiteral("已重算并修正了1条电量电费记录，电量电费记录和电量电费分类记录无误差！")}))
        << "no record left unmended";
    EXPECT_EQ(ReadString(GetAppDatabase(), QStringLiteral("Select DJCL||':'||CAST(DL AS INT)||':'||"
                                                            "CAST(round(DF*100) AS INT) From DLDFPer Where HO='000001'")),
              QStringLiteral("01:120:6600"));

    // The management report of January: empty, and it says why.
    CDlDfSumDoc *report = OpenStatistics(frame, QStringLiteral("用电营业管理报表(按营业机构)"));
    ASSERT_NE(report, nullptr);
    auto *view = frame->mdiArea()->subWindowList().last()->findChild<CDlDfSumView *>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->EmptyReportHint().startsWith(QStringLiteral("汇总表中没有2026年01月的数据。")))
        << view->EmptyReportHint().toStdString();
    SaveWindowPng(frame, QStringLiteral("ManagementReport-empty"));

    // 文件 → 保存为文本文档 on the empty list: no line.
    const QString text = files.filePath(QStringLiteral("管理报表.txt"));
    runner.Answer<CSaveAsTextSheet>([&text](CSaveAsTextSheet &wizard) {
        for (int row = 0; row < 3; ++row)
            wizard.Page1()->Grid()->SetCheck(row, true);
        wizard.OnNext();
        wizard.OnNext();
        FindControlAs<QLineEdit>(&wizard, CSaveAsTextPage3::IdFileName)->setText(text);
        wizard.OnOK();
        return wizard.result();
    });
    messages.clear();
    MenuItem(frame, QStringLiteral("文件(&F)"), Cmd::SaveAsText)->trigger();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("保存完毕！")});
    QFile written(text);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray()) << "the blank row a form keeps is no data";
    CloseReportWindows(frame);

    // 设置 → 生成上报汇总数据, then 接受上报汇总数据 of the same file.
    const QString upload = files.filePath(QStringLiteral("城关营业所.wxprpt"));
    runner.Answer<CDlSumFileBox>([&upload](CDlSumFileBox &box) {
        box.selectFile(upload);
        return int(QDialog::Accepted);
    });
    messages.clear();
    MenuItem(frame, QStringLiteral("设置(&S)"), Cmd::GenerateUpload)->trigger();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("已成功地生成上报数据文件：%1！").arg(upload)});
    messages.clear();
    MenuItem(frame, QStringLiteral("设置(&S)"), Cmd::AcceptUpload)->trigger();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("已成功地从下列上报数据文件中载入数据！\n") + upload});

    report = OpenStatistics(frame, QStringLiteral("用电营业管理报表(按营业机构)"));
    ASSERT_NE(report, nullptr);
    const QString rows = RowTexts(report).join(u'\n');
    // Office 11's row: its 120 kWh and 66.00 yuan.
    QString office;
    for (const QString &row : RowTexts(report)) {
        if (row.contains(QStringLiteral("城关营业所")) && row.endsWith(QStringLiteral("|11")))
            office = row;
    }
    EXPECT_TRUE(office.contains(QStringLiteral("|120|"))) << rows.toStdString();
    EXPECT_TRUE(office.contains(QStringLiteral("|66|"))) << rows.toStdString();
    view = frame->mdiArea()->subWindowList().last()->findChild<CDlDfSumView *>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->EmptyReportHint(), QString());
    SaveWindowPng(frame, QStringLiteral("ManagementReport-rows"));
    CloseReportWindows(frame);
    frame->close();
    app.ExitInstance();
}

} // namespace
