// The program starts: the product's application object, its modules in the
// template box, and what closing the main frame stores.
#include "DialogDriver.h"
#include "LastLogin.h"
#include "MenuBarItem.h"
#include "MessageRecorder.h"
#include "ScopedModalRunner.h"
#include "ScopedProgramFolder.h"
#include "WindowTextFit.h"
#include "db/CCsRecord.h"
#include "db/ConnectionSettings.h"
#include "electricity/billing/CDlDfJobs.h"
#include "electricity/master/cardbooks/CCardBookListDlg.h"
#include "electricity/master/module/CDlReportApp.h"
#include "electricity/master/network/CPowerNetworkDlg.h"
#include "electricity/master/settings/CSysParamDlg.h"
#include "electricity/master/settings/CSysParamList.h"
#include "res/CommandIds.h"
#include "shell/frame/COutBox.h"
#include "shell/frame/CTqDataType.h"
#include "shell/frame/CTqMainFrm.h"
#include "shell/frame/CTqTemplateBox.h"
#include "store/LocalParameterFile.h"
#include "toolkit/bars/CTqDockBar.h"
#include "toolkit/dialogs/CTqDlg.h"
#include "toolkit/lists/CTqListCtrl.h"
#include "ui/MdiChildFrame.h"
#include "ui/QtMessageBoxService.h"
#include "ui/TitleBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// A workstation that logged into a year database as the administrator at
// its last run; the login dialog is answered with OK.
class Startup : public testing::Test
{
protected:
    // Runs before each test body, so the stored login and the answer to the login dialog are in
    // place by the time a test calls InitInstance().
    void SetUp() override
    {
        ASSERT_TRUE(PrepareLastLogin(source));
        runner.Answer<CTqDlg>(PressOkToEveryDialog);
    }

    // Writes straight to the year database the tests log in to. A failed ASSERT_TRUE leaves only
    // this helper: the test is marked as failed, but its body runs on.
    void exec(const QString &sql) { ASSERT_TRUE(source.connect(QStringLiteral("wxp00012024"))->exec(sql)); }

    // Members are built top down and destroyed in reverse, so the program folder is there before
    // the data source and outlasts it. A CDlReportApp local to a test body is gone before any of
    // them.
    ScopedProgramFolder folder;
    TestDataSource source;
    MessageRecorder messages;
    ScopedModalRunner runner;
};

// Runs one whole session and then reads the parameter file the session left behind. The module is
// switched on the way, so the stored start tab differs from the one the program began with.
TEST_F(Startup, MainFrameShowsTheModulesAndClosingStoresItsState)
{
    {
        // The inner block destroys the application before the parameter file is opened below, so
        // the checks read what the finished session left in it.
        CDlReportApp app;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_TRUE(QFileInfo::exists(LocalParameterFile::path())) << "created at first start";
        CTqMainFrm *frame = app.MainFrame();
        ASSERT_NE(frame, nullptr);
        QTabWidget *tabs = frame->TemplateBox()->Tabs();
        ASSERT_EQ(tabs->count(), 2);
        EXPECT_EQ(tabs->tabText(0), QStringLiteral("数据汇总"));
        EXPECT_EQ(tabs->tabText(1), QStringLiteral("报表"));
        EXPECT_EQ(frame->TemplateBox()->DockBarId(), CTqDockBar::Left);
        EXPECT_FALSE(frame->OutBox()->isVisible());
        EXPECT_EQ(frame->TemplateBox()->SelectedModule(), 0);
        const QList<QAction *> menus = frame->menuBar()->actions();
        // Fatal on a mismatch, because the next line indexes menus[1]. The selected module's own
        // menu stands second, among the frame's four.
        ASSERT_EQ(menus.size(), 5) << "the four popups and the settings menu of the selected module";
        EXPECT_EQ(menus[1]->text(), QStringLiteral("设置(&S)"));
        // The electricity page lists the network table, the six reports and
        // the six fee statistics.
        auto *list = qobject_cast<CTqListCtrl *>(app.Modules().front()->m_pModuleWindow);
        ASSERT_TRUE(list);
        QStringList listed;
        for (int row = 0; row < list->GetItemCount(); ++row)
            listed << list->GetItemText(row, 0);
        // The parentheses around the QStringList keep the commas of its braces from splitting the
        // macro's arguments.
        EXPECT_EQ(listed, (QStringList{"供电网络表", "用电营业管理报表(按营业机构)", "用电营业管理报表(按用电行业)",
                                       "用电营业管理报表(变电站)", "用电营业管理报表(按线路)",
                                       "用电营业管理报表(按变压器)", "用电营业管理报表(按电价)",
                                       "电量电费统计报表(按卡本)", "电量电费统计报表(按用电行业)",
                                       "电量电费统计报表(变电站)", "电量电费统计报表(按线路)",
                                       "电量电费统计报表(按变压器)", "电量电费统计报表(按电价)"}));
        const QImage shot = frame->grab().toImage();
        shot.save(QCoreApplication::applicationDirPath() + QStringLiteral("/MainFrame.png"));

        // Takes the settings menu away again, 5 menus becoming 4, and leaves tab 1 selected at
        // closing: that is the "1" read back from the file below.
        frame->TemplateBox()->SelectModule(1);
        EXPECT_EQ(frame->menuBar()->actions().size(), 4) << "the report module has no settings menu";
        EXPECT_EQ(frame->windowTitle(), QStringLiteral("Vorlan用电营业管理报表(5.0)：测试单位(wxp00012024)"));

        for (QAction *button : frame->ToolBar()->actions()) {
            if (button->isSeparator())
                continue;
            EXPECT_FALSE(button->icon().isNull()) << "an icon of the theme: " << button->text().toStdString();
            EXPECT_EQ(button->toolTip(), button->text());
        }
        EXPECT_FALSE(QApplication::windowIcon().isNull()) << "the program's icon";

        // The frame closes while the application still stands, and ExitInstance() follows. Both
        // must have run before the file is read: the checks below expect the frame's state under
        // 1201 and the connection settings under 1202.
        frame->close();
        app.ExitInstance();
    }
    CDaoDatabase local;
    ASSERT_TRUE(local.Open(LocalParameterFile::path()));
    CCsRecord store(&local);
    // The template box is stored as width, height and dock bar, parted by blanks. The size depends
    // on the layout, so only the number of parts and the bar are checked; 59420 goes with the left
    // bar the box was docked at.
    const QStringList parts = store.GetValue(1201, -1).split(u' ');
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[2], QStringLiteral("59420"));
    EXPECT_EQ(store.GetValue(1201, -2), QStringLiteral("1"));
    // Finds the row just read by number through its name as well, so the name has to be stored
    // along with the value.
    EXPECT_EQ(store.GetValueByName(1201, -2, QStringLiteral("初始模块标签索引")), QStringLiteral("1"));
    EXPECT_FALSE(store.GetValue(1201, 14).isEmpty()) << "the electricity module stored its list view";
    EXPECT_EQ(store.GetValue(1202, 0), QStringLiteral("MQIS")) << "the connection settings at exit";
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("操作员“101”尚未设置口令，请先设置口令！"),
                                             QStringLiteral("您的口令设置成功，请牢记之！")}))
        << "only the first password of the administrator";
}

// Puts a start tab and a box state into the parameter file before the program first reads them.
// Tab 7 cannot exist with two tabs, so the selection falls back to 0 and not to the last tab.
TEST_F(Startup, StoredStartTabAndTemplateBoxAreRestored)
{
    {
        CDaoDatabase local;
        ASSERT_TRUE(local.Open(LocalParameterFile::path()));
        CCsRecord row;
        row.Set(1201, -2, QStringLiteral("初始模块标签索引"), QStringLiteral("7"));
        ASSERT_TRUE(CCsRecord(&local).Insert(row));
        // The same record object serves for the second row: Set() gives it a new number, name and
        // text, and the name is left empty here.
        row.Set(1201, -1, QString(), QStringLiteral("100 100 59420"));
        ASSERT_TRUE(CCsRecord(&local).Insert(row));
    }
    CDlReportApp app;
    ASSERT_TRUE(app.InitInstance());
    CTqMainFrm *frame = app.MainFrame();
    EXPECT_EQ(frame->TemplateBox()->SelectedModule(), 0) << "a stored tab beyond the tabs gives the first";
    EXPECT_EQ(frame->TemplateBox()->DockBarId(), CTqDockBar::Left);
    frame->close();
    app.ExitInstance();
}

// The parameters command is tried for an operator without the right, for one with it, and for one
// with it while a document window is open; only the second case may enable it. Operator 102 stays
// set after the loop, so the rights added further down are given to 102.
TEST_F(Startup, SettingsCommandsNeedTheirRightAndNoDocumentWindow)
{
    exec(QStringLiteral("Insert Into PWR Values ('102','0050')"));
    CDlReportApp app;
    ASSERT_TRUE(app.InitInstance());
    CTqMainFrm *frame = app.MainFrame();
    struct Case
    {
        const char *operatorCode;
        bool documentOpen;
        bool parameters;
    } cases[] = {{"101", false, false}, {"102", false, true}, {"102", true, false}};
    for (const Case &c : cases) {
        // Changes the operator without a new login. LoadRights() has to come after
        // SetLoginDefaults(), as it reads the rights of the operator named there and the command
        // states follow from them.
        app.m_accountDb.SetLoginDefaults(QStringLiteral("wxp00012024"), QLatin1String(c.operatorCode));
        app.m_accountDb.LoadRights();
        // Made in each case but put into the MDI area only where a document is to be open. The
        // delete at the end of the loop serves both, and after the last case it leaves no document
        // window to disable the commands run below.
        auto *child = new MdiChildFrame;
        if (c.documentOpen) {
            frame->mdiArea()->addSubWindow(child);
            child->show();
            frame->mdiArea()->setActiveSubWindow(child);
        }
        EXPECT_EQ(frame->queryCommand(Cmd::SystemParameters).enabled, c.parameters) << c.operatorCode;
        EXPECT_FALSE(frame->queryCommand(Cmd::CustomerNumbers).enabled) << "no handler in this program";
        delete child;
    }

    // The command shows every parameter with its value.
    int rows = 0;
    // The dialog exists only while the command runs, so the answer copies the row count out to the
    // test's variable. Rejected ends it as a cancel would.
    runner.Answer<CSysParamDlg>([&rows](CSysParamDlg &dialog) {
        rows = dialog.List()->GetItemCount();
        dialog.resize(640, 480);
        dialog.show();
        dialog.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/SysParamDlg.png"));
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(frame->runCommand(Cmd::SystemParameters));
    // 36 rows in all. The counter starts at 0, so this also fails when the command never opened
    // the dialog.
    EXPECT_EQ(rows, 28 + 3 + 5);

    // The card books and the fee check, each with its right.
    exec(QStringLiteral("Insert Into PWR Values ('102','0054')"));
    exec(QStringLiteral("Insert Into PWR Values ('102','0062')"));
    // Rights inserted while the program runs count only after they are loaded again.
    app.m_accountDb.LoadRights();
    QString caption;
    runner.Answer<CCardBookListDlg>([&caption](CCardBookListDlg &dialog) {
        caption = dialog.windowTitle();
        return int(QDialog::Rejected);
    });
    exec(QStringLiteral("Insert Into Depart(KNO,NA) Values('11','一所')"));
    EXPECT_TRUE(frame->queryCommand(Cmd::CardBooks).enabled);
    EXPECT_TRUE(frame->runCommand(Cmd::CardBooks));
    EXPECT_EQ(caption, QStringLiteral("卡本表"));
    CDlDfJobs feeJobs;
    DlFeeJobs::install(&feeJobs);
    // Drops what was recorded since the start, so the list compared below holds the fee check's
    // message alone.
    messages.clear();
    EXPECT_TRUE(frame->queryCommand(Cmd::FeeCheck).enabled);
    EXPECT_TRUE(frame->runCommand(Cmd::FeeCheck));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("电量电费记录和电量电费分类记录无误差！")});
    // The jobs object is a local of this test and was installed by pointer, so it is taken out
    // before it goes out of scope.
    DlFeeJobs::install(nullptr);
    frame->close();
    app.ExitInstance();
}

// The settings menu's items and the network dialog's buttons each carry an
// access letter of their own, as the program's other menus and dialogs do.
TEST_F(Startup, SettingsAndTheNetworkDialogHaveAccessLetters)
{
    // Inserted before InitInstance(), so the login already finds the right and no separate
    // LoadRights() is needed. Without it the network item could not be relied on to open its
    // dialog below.
    exec(QStringLiteral("Insert Into PWR Values ('101','0051')"));
    CDlReportApp app;
    ASSERT_TRUE(app.InitInstance());
    CTqMainFrm *frame = app.MainFrame();
    QAction *network = MenuItem(frame, QStringLiteral("设置(&S)"), Cmd::PowerNetwork);
    ASSERT_NE(network, nullptr);
    QMenu *settings = nullptr;
    for (const QAction *popup : frame->menuBar()->actions()) {
        if (popup->text() == QStringLiteral("设置(&S)"))
            settings = popup->menu();
    }
    ASSERT_NE(settings, nullptr);
    // "(&X)" after the item's name, as in "打开(&O)...".
    const QRegularExpression lettered(QStringLiteral("^[^&]+\\(&([A-Z])\\)( \\.\\.\\.|\\.\\.\\.)?$"));
    QStringList letters;
    for (const QAction *item : settings->actions()) {
        if (item->isSeparator())
            continue;
        // Group 1 is the letter alone: "打开(&O)..." gives "O". A text that does not match adds an
        // empty string, so the count below still covers each item that is no separator.
        const QRegularExpressionMatch match = lettered.match(item->text());
        EXPECT_TRUE(match.hasMatch()) << item->text().toStdString();
        letters << match.captured(1);
    }
    EXPECT_EQ(letters.size(), 11);
    // A set drops repeated letters, so the sizes agree only when no two items share one.
    EXPECT_EQ(QSet<QString>(letters.begin(), letters.end()).size(), letters.size()) << letters.join(u' ').toStdString();

    QStringList buttons;
    runner.Answer<CPowerNetworkDlg>([&buttons](CPowerNetworkDlg &dialog) {
        dialog.InitDialog();
        for (const QPushButton *button : dialog.findChildren<QPushButton *>())
            buttons << button->text();
        SaveWindowPng(&dialog, QStringLiteral("PowerNetworkDlg-buttons"));
        return int(QDialog::Rejected);
    });
    // The dialog runs inside trigger(), so the button texts are complete when the call returns.
    network->trigger();
    EXPECT_TRUE(buttons.contains(QStringLiteral("&I.进子项"))) << buttons.join(u' ').toStdString();
    QStringList buttonLetters;
    for (const QString &text : std::as_const(buttons)) {
        EXPECT_TRUE(text.startsWith(u'&')) << text.toStdString();
        // Button texts carry the letter in front, unlike the menu items: "&I.进子项" gives "I", the
        // character at index 1.
        buttonLetters << text.mid(1, 1);
    }
    EXPECT_EQ(QSet<QString>(buttonLetters.begin(), buttonLetters.end()).size(), buttonLetters.size())
        << buttons.join(u' ').toStdString();
    frame->close();
    app.ExitInstance();
}

// The program's own boxes, as a user sees them: Qt's standard buttons in
// Chinese and the program's name as the caption, whole above a short text.
TEST_F(Startup, MessageBoxesSpeakChineseUnderTheProgramsName)
{
    CDlReportApp app;
    ASSERT_TRUE(app.InitInstance());
    QtMessageBoxService boxes;
    // Replaces the recorder by real boxes only after InitInstance(). The messages raised at the
    // first login would otherwise open boxes that wait for a button nobody presses.
    MessageBoxService::install(&boxes);
    QString caption;
    QStringList buttons;
    int width = 0;
    QWidget *owner = nullptr;
    // Looks at the box the next message shows and presses its button.
    const auto answerBox = [&](QMessageBox::StandardButton press, const QString &png) {
        // ShowMessage() returns only when its box is closed, so the answer is queued first and
        // fires from the box's own event loop. The button and file name are captured by value,
        // since the parameters are gone by then; the test's variables outlive the call and are
        // taken by reference.
        QTimer::singleShot(0, [&, press, png] {
            QWidget *modal = QApplication::activeModalWidget();
            // The cast gives null both when no modal window is up and when it is some other
            // dialog. Such a dialog is closed, so that the test fails instead of hanging.
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box) {
                ADD_FAILURE() << "no message box";
                if (modal)
                    modal->close();
                return;
            }
            caption = box->windowTitle();
            width = box->width();
            owner = box->parentWidget();
            buttons.clear();
            for (QAbstractButton *button : box->buttons())
                buttons << button->text();
            box->grab().save(QCoreApplication::applicationDirPath() + QLatin1Char('/') + png);
            // Comes last, because the click ends the box whose caption, width, parent and picture
            // were just taken.
            box->button(press)->click();
        });
    };
    answerBox(QMessageBox::No, QStringLiteral("MessageBox.png"));
    const int answer = ShowMessage(QStringLiteral("真的要删除吗？"), MsgButtons::YesNoCancel, MsgIcon::Question);
    EXPECT_EQ(answer, IDNO);
    EXPECT_EQ(caption, QStringLiteral("Vorlan用电营业管理报表"));
    // Sorted, so the check does not depend on the order in which the box returns its buttons. The
    // sort goes by character code, which puts 取消 before 否 and 是.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("取消"), QStringLiteral("否(&N)"), QStringLiteral("是(&Y)")}));

    answerBox(QMessageBox::Ok, QStringLiteral("MessageBox-short.png"));
    ShowMessage(QStringLiteral("成功！"), MsgButtons::Ok, MsgIcon::Information);
    EXPECT_GE(width, TitleBar::Width(caption)) << "a short message keeps the title whole";

    // Just after a wait box no window may be active: the box still stands
    // over the dialog on top, which is active again when it closes.
    QDialog dialog(app.MainFrame());
    // Shown with show() and not exec(), so the dialog is modal while the test itself goes on to
    // raise the message above it.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    // With no active window to go by, the box can only get the right parent if the dialog on top
    // is looked up.
    QApplication::setActiveWindow(nullptr);
    answerBox(QMessageBox::Ok, QStringLiteral("MessageBox-over-dialog.png"));
    ShowMessage(QStringLiteral("成功！"), MsgButtons::Ok, MsgIcon::Information);
    EXPECT_EQ(owner, &dialog);
    dialog.hide();
    // The box service is a local, so the recorder is put back before it goes out of scope. A
    // message raised while closing is then recorded and waits for no button.
    MessageBoxService::install(&messages);
    app.MainFrame()->close();
    app.ExitInstance();
}

// Needs neither fixture nor application, as the client size is passed in. Width and height are
// judged together: for "1000 400 59421" the width is too large for 1200, so the height 400 goes
// too and 250 x 150 is used, while the dock bar is kept. Missing parts get their defaults one by
// one: "300" gives 300 x 150 and bar 59420.
TEST(StartupTemplateBox, StoredSizeIsTrustedInsideTheMiddleOfTheFrame)
{
    struct Case
    {
        const char *stored;
        QSize client;
        QSize size;
        int dockBar;
    } cases[] = {
        {"100 100 59420", {1200, 900}, {250, 150}, 59420},
        {"300 400 59422", {1200, 900}, {300, 400}, 59422},
        {"300", {1200, 900}, {300, 150}, 59420},
        {"300 400 59423", {1200, 900}, {300, 400}, 59423},
        {"1000 400 59421", {1200, 900}, {250, 150}, 59421},
    };
    for (const Case &c : cases) {
        // Fresh variables for each case, so no result of the case before can pass for this one's.
        QSize size;
        int dockBar = 0;
        CTqApp::TemplateBoxState(QLatin1String(c.stored), c.client, &size, &dockBar);
        EXPECT_EQ(size, c.size) << c.stored;
        EXPECT_EQ(dockBar, c.dockBar) << c.stored;
    }
}

// Switches are tried with a slash and a dash, and in small, capital and mixed letters. A file name
// alone, no argument at all and the unknown switch "/x" let the program start.
TEST(StartupCommandLine, RequestsOtherThanOpeningAFileEndStartUp)
{
    struct Case
    {
        QStringList arguments;
        bool starts;
    } cases[] = {
        {{}, true},
        {{"report.KRZ"}, true},
        {{"/p", "report.KRZ"}, false},
        {{"/PT", "report.KRZ", "printer"}, false},
        {{"/dde"}, false},
        {{"-Unregister"}, false},
        {{"/x"}, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CTqApp::CommandLineAllowsStart(c.arguments), c.starts) << c.arguments.join(u' ').toStdString();
}

} // namespace
