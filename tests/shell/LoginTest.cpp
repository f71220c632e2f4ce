// The login: from an empty data source to a logged-in program, the
// password, the operator, the data version, the calendar, deleting a year
// database and choosing another data source.
#include "FailedRead.h"
#include "KeyPress.h"
#include "LoginFixture.h"
#include "MessageBoxPicture.h"
#include "OddFiles.h"
#include "UnreadableYear.h"
#include "WindowTextFit.h"
#include "YearDatabaseFixture.h"
#include "db/CCsRecord.h"
#include "db/ConnectionSettings.h"
#include "db/OperatorPassword.h"
#include "db/SqlHelpers.h"
#include "res/DialogIds.h"
#include "shell/frame/CTqMainFrm.h"
#include "shell/frame/CTqTemplateBox.h"
#include "shell/login/CBookDirTree.h"
#include "shell/login/COpenDataFileDlg.h"
#include "store/LocalParameterFile.h"
#include "toolkit/dialogs/CWinPosStore.h"
#include "ui/ControlIds.h"
#include "util/MachineInfo.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <string>
#include <vector>

namespace {

// Gives the members of the login dialog to a script. The cast is unchecked, so the reference holds
// only inside a script registered under Idd::OpenDataFile; DialogScripts picks scripts by dialog
// id, and that id is the sole guarantee of the dialog's type.
COpenDataFileDlg &Login(CTqDlg &dialog)
{
    return static_cast<COpenDataFileDlg &>(dialog);
}

// Counts the rows of group 4 whose trimmed value is eight characters long, the length of a date
// such as "20240501". Only the length is tested: "2024" does not count, but eight other characters
// would.
const QString kValidCalendarRows = QStringLiteral("Select Count(*) From SysCsTab Where CS=4 And Len(Rtrim(CsVal))=8");

// Adds nothing to LoginFixture. Its tests start with the data source "MQIS" defined and no year
// database on it, where LoginDb creates one in its SetUp.
class FirstLoginDb : public LoginFixture
{
};

// Runs the real start-up, InitInstance, with nested dialogs: the login's script clicks the button
// that opens the account-set dialog, whose script answers inside that click, and the login's OK
// brings up the password dialog. The database, the rights, the calendar and the window are checked
// after InitInstance has returned.
TEST_F(FirstLoginDb, AnEmptyDataSourceGetsItsFirstAccountSetAndTheAdministratorLogsIn)
{
    ASSERT_TRUE(LocalParameterFile::ensure(LocalParameterFile::path(), nullptr));
    {
        // The fixture fills in only the user of the settings, so the workstation remembers
        // operator 101 but no year database. The settings have to be in the file before
        // InitInstance runs.
        CDaoDatabase local;
        ASSERT_TRUE(local.Open(LocalParameterFile::path()));
        ASSERT_TRUE(SaveConnectionSettings(dsn, QStringLiteral("101"), &local));
    }
    // The expected name is the data code, the account set and the year in a row: in 2024 that is
    // "wxp" + "0001" + "2024" = "wxp00012024".
    const QString year = QString::number(QDate::currentDate().year());
    const QString name = QStringLiteral("wxp0001") + year;
    QStringList proposed;
    DialogScripts dialogs;
    dialogs.scripts[Idd::OpenDataFile] = [&](CTqDlg &dialog) {
        EXPECT_EQ(Login(dialog).Tree()->topLevelItem(0)->text(0), QStringLiteral("我的账套"));
        EXPECT_EQ(Login(dialog).Tree()->topLevelItem(0)->childCount(), 0) << "no account set yet";
        // The click returns only after the account-set dialog it opens has been answered by its
        // script below, so the next two lines already see the new year and its operators.
        FindControlAs<QPushButton>(&dialog, 1072)->click();
        EXPECT_EQ(Login(dialog).DsnInfo().m_strDatabase, name) << "the new year is chosen";
        EXPECT_EQ(FindControlAs<QComboBox>(&dialog, 1051)->currentText(), QStringLiteral("101 管理员"));
        return PressOk(dialog);
    };
    // Keeps the number and the year the dialog proposes and accepts them unchanged. They are
    // compared after the login, and the database name expected there depends on both.
    dialogs.scripts[Idd::NewAccountSet] = [&](CTqDlg &dialog) {
        proposed = {FindControlAs<QLineEdit>(&dialog, 1074)->text(), FindControlAs<QLineEdit>(&dialog, 1075)->text()};
        return PressOk(dialog);
    };
    dialogs.scripts[Idd::Password] = PressOkToEveryDialog;

    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    // With no account set on the data source the numbering starts at "0001", and the year proposed
    // is the current one.
    EXPECT_EQ(proposed, (QStringList{QStringLiteral("0001"), year}));
    // The order of the texts is the order of the steps: the confirmation, the creation, the
    // refusal of an operator without a password, the password set. No answer is queued for the
    // confirmation, so the test relies on the recorder's default answer letting the creation go
    // on.
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("真的要建立账套“%1”吗？").arg(name),
                                             QStringLiteral(" 账套建立成功！"),
                                             QStringLiteral("操作员“101”尚未设置口令，请先设置口令！"),
                                             QStringLiteral("您的口令设置成功，请牢记之！")}))
        << "a set made by this program carries its data version: no upgrade question";

    CAppDatabase *db = GetAppDatabase();
    ASSERT_TRUE(db->IsOpen());
    EXPECT_EQ(db->GetDatabaseName(), name);
    EXPECT_EQ(app.m_accountDb.GetOperatorCode(), QStringLiteral("101"));
    EXPECT_EQ(app.m_accountDb.GetRights(), QStringLiteral("0001 "));
    EXPECT_EQ(ReadLong(db, kValidCalendarRows), 13);
    // Group 9133 holds the data version. Row 1 has the format "1" in its name column and the
    // version "5" in its value column; row 2 has the product name and full version, put together
    // here from "测试软件" and "5.0".
    CCsRecord store(db);
    CCsRecord row;
    ASSERT_EQ(store.Read(9133, 1, row), true);
    EXPECT_EQ(row.m_strCsNa, QStringLiteral("1"));
    EXPECT_EQ(row.m_strCsVal, QStringLiteral("5"));
    EXPECT_EQ(store.GetValue(9133, 2), QStringLiteral("测试软件（5.0版）"));
    EXPECT_EQ(app.module->prepared, (QStringList{name, name})) << "made with the system tables, then at login";
    EXPECT_EQ(app.module->loaded, 1);
    EXPECT_EQ(app.module->refreshed, 1);
    EXPECT_TRUE(app.MainFrame()->windowTitle().contains(QStringLiteral("××单位(%1)").arg(name)))
        << app.MainFrame()->windowTitle().toStdString();
    EXPECT_TRUE(app.MainFrame()->TemplateBox()->isVisible());
    // The password stored is a hash, so it is verified rather than compared. "first1" is what
    // PressOkToEveryDialog types into the password dialog.
    EXPECT_TRUE(OperatorPassword::Verify(QStringLiteral("first1"),
                                         ReadString(db, QStringLiteral("Select PSD From OPR Where OPNO='101'")).value()))
        << "the administrator entered with his first password";

    // A test whose InitInstance succeeded closes the main frame first and then calls ExitInstance;
    // a new test that logs in through InitInstance should keep this order.
    app.MainFrame()->close();
    app.ExitInstance();
}

// A workstation that never logged in proposes its user's login name in
// "打开数据源": the user a server knows him by when he gives none.
TEST_F(FirstLoginDb, TheDataSourceDialogProposesTheWorkstationsUser)
{
    QStringList users;
    DialogScripts dialogs;
    // Opens the data-source dialog from within the login, then cancels. With no year database
    // open, a cancelled login makes InitInstance return false, which is expected below.
    dialogs.scripts[Idd::OpenDataFile] = [](CTqDlg &dialog) {
        FindControlAs<QPushButton>(&dialog, 1076)->click();
        return int(QDialog::Rejected);
    };
    dialogs.scripts[Idd::OdbcSource] = [&users](CTqDlg &dialog) {
        users << FindControlAs<QLineEdit>(&dialog, 1074)->text();
        SaveWindowPng(&dialog, QStringLiteral("COdbcSourceDlg-first-start"));
        return int(QDialog::Rejected);
    };
    TestApp app;
    EXPECT_FALSE(app.InitInstance());
    // Without this check an empty login name would equal an empty proposal, and the comparison
    // that follows would pass without showing anything. That comparison also pins that the
    // data-source dialog came up exactly once.
    ASSERT_FALSE(GetLoginNameText().isEmpty());
    EXPECT_EQ(users, QStringList{GetLoginNameText()});
    app.ExitInstance();
}

// While the login is open and no year is, the main window's status bar
// names the data source the tree shows: the one of the last login when it
// opens, then each one "S.数据源" changes to; after a cancel, the
// application's again.
TEST_F(FirstLoginDb, TheStatusBarNamesTheDataSourceOfTheLoginsTree)
{
    // "MQIS" and "Other" are two names for one and the same data source here, so the year and its
    // operators are found under both and only the name in the status bar can differ.
    ASSERT_TRUE(YearDatabaseFixture::create(source));
    // The version row says format 1, version 5, which is what the program itself writes. Without
    // it the login would ask whether to upgrade the data, and the count of messages at the end
    // would not be 0.
    exec(kYear, QStringLiteral("Insert Into SysCsTab Values (9133, 1, '1', '5')"));
    ASSERT_TRUE(DataSourceList::save(QStringLiteral("Other"), source.source()));
    ASSERT_TRUE(LocalParameterFile::ensure(LocalParameterFile::path(), nullptr));
    {
        // The last login was on "Other" by 102, which makes "Other" the first name the status bar
        // has to show, although "MQIS" is the data source the fixture defines.
        CDsnInfo last = settingsFor(kYear);
        last.m_strDsn = QStringLiteral("Other");
        CDaoDatabase local;
        ASSERT_TRUE(local.Open(LocalParameterFile::path()));
        ASSERT_TRUE(SaveConnectionSettings(last, QStringLiteral("102"), &local));
    }
    const auto named = [](const char *name) {
        return QStringLiteral("数据源：%1（%2）").arg(QLatin1String(name), TestDataSource::engineName()).toStdString();
    };
    TestApp app;
    // Fetches the main frame at each call, because the lambda is made before InitInstance has run.
    const auto pane = [&app] { return app.MainFrame()->DataSourcePane()->text().toStdString(); };
    QString chosen;
    std::vector<std::string> shown;
    DialogScripts dialogs;
    // Reads `chosen` when the dialog comes up, not when the script is made, so a login script has
    // to set it before it clicks the button that opens this dialog.
    dialogs.scripts[Idd::OdbcSource] = [&](CTqDlg &dialog) {
        SetText(dialog, 1073, chosen);
        return PressOk(dialog);
    };
    dialogs.scripts[Idd::OpenDataFile] = [&](CTqDlg &dialog) {
        // The first entry is taken before the data source is changed and the second right after
        // the click, while the login is still open. The two therefore show the change itself and
        // not the result of a finished login.
        shown.push_back(pane());
        chosen = QStringLiteral("MQIS");
        FindControlAs<QPushButton>(&dialog, 1076)->click();
        shown.push_back(pane());
        Login(dialog).SelectDatabase(kYear);
        SetText(dialog, 1049, QStringLiteral("abc"));
        return PressOk(dialog);
    };
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(shown, (std::vector{named("Other"), named("MQIS")}));
    EXPECT_EQ(pane(), named("MQIS"));

    // Over the open year the status bar keeps naming its data source, as
    // the title keeps naming the year, until a login changes both.
    shown.clear();
    // Replaces the login's script for the second login; the data-source script stays and picks up
    // the new value of `chosen`. This one switches to "Other" but cancels, so the open year must
    // keep its name in the status bar.
    dialogs.scripts[Idd::OpenDataFile] = [&](CTqDlg &dialog) {
        chosen = QStringLiteral("Other");
        FindControlAs<QPushButton>(&dialog, 1076)->click();
        shown.push_back(pane());
        SaveWindowPng(app.MainFrame(), QStringLiteral("LoginStatusBarOfTheOpenYear"));
        return int(QDialog::Rejected);
    };
    // A cancelled login returns true here because a year database is already open, unlike at
    // start-up, where a cancel gives false.
    EXPECT_TRUE(app.Login(QString()));
    EXPECT_EQ(shown, std::vector{named("MQIS")});
    EXPECT_EQ(pane(), named("MQIS")) << "the year database stays open on MQIS";
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'|').toStdString();

    app.MainFrame()->close();
    app.ExitInstance();
}

// Two data sources of an office hold the same account set with other
// years. The login opens the year last worked in on the data source its tree
// shows (by the operator offered, else by anyone), else that source's
// newest year: never a year of the other data source. The title and the
// status bar name the open year and its data source until the login changes
// both.
class YearPerDataSourceDb : public FirstLoginDb
{
protected:
    // Builds both data sources before the application starts. MQIS gets the years 2023 and 2024,
    // Other gets 2023 to 2025, so that a year carried over from one to the other shows up as a
    // wrong name: 2025 exists on Other alone.
    void SetUp() override
    {
        FirstLoginDb::SetUp();
        ASSERT_TRUE(DataSourceList::save(QStringLiteral("Other"), other.source()));
        const std::pair<const TestDataSource *, int> years[] = {
            {&source, 2023}, {&source, 2024}, {&other, 2023}, {&other, 2024}, {&other, 2025}};
        for (const auto &[data, year] : years) {
            const QString name = QStringLiteral("wxp0001%1").arg(year);
            ASSERT_TRUE(YearDatabaseFixture::create(*data, name, year));
            auto db = data->connect(name);
            // The version row keeps the upgrade question away, and the next statement gives 101
            // the known password "adm". Both are done for each of the five databases, since the
            // tests log into different ones.
            ASSERT_TRUE(db->exec(QStringLiteral("Insert Into SysCsTab Values (9133, 1, '1', '5')")));
            ASSERT_TRUE(db->exec(QStringLiteral("Update OPR Set PSD='adm' Where OPNO='101'")));
        }
        ASSERT_TRUE(LocalParameterFile::ensure(LocalParameterFile::path(), nullptr));
        // The workstation remembers 102 in 2025 on Other. A test that wants another start saves
        // its own settings over these before InitInstance.
        CDsnInfo last = settingsFor(QStringLiteral("wxp00012025"));
        last.m_strDsn = QStringLiteral("Other");
        CDaoDatabase local;
        ASSERT_TRUE(local.Open(LocalParameterFile::path()));
        ASSERT_TRUE(SaveConnectionSettings(last, QStringLiteral("102"), &local));
        // Types whatever name `chosen` holds at that moment and accepts it. ChangeDataSource sets
        // the name and then clicks, in that order.
        dialogs.scripts[Idd::OdbcSource] = [this](CTqDlg &dialog) {
            SetText(dialog, 1073, chosen);
            return PressOk(dialog);
        };
    }

    // Gives the year database the login would open now. It goes through Login(), so it may be
    // called only with the login dialog.
    static QString Chosen(CTqDlg &dialog) { return Login(dialog).DsnInfo().m_strDatabase; }

    // Switches the login to another data source. The click runs the data-source dialog to its end,
    // so on return the tree, the year and the operators are those of the new data source.
    void ChangeDataSource(CTqDlg &dialog, const QString &name)
    {
        chosen = name;
        FindControlAs<QPushButton>(&dialog, 1076)->click();
    }

    // Chooses the year and the operator (by his place in the list) and
    // presses "O.打开" with his password.
    int LogIn(CTqDlg &dialog, int year, int operatorIndex, const QString &password)
    {
        // The year comes before the operator, because choosing a year reads that year's operators
        // into the list and the index counts within it.
        Login(dialog).SelectDatabase(QStringLiteral("wxp0001%1").arg(year));
        auto *operators = FindControlAs<QComboBox>(&dialog, 1051);
        operators->setCurrentIndex(operatorIndex);
        // Qt sends activated() only for a choice made by the user, not for setCurrentIndex(), so
        // the signal is sent by hand to make the dialog react as it does to a clerk's choice.
        // Index 0 is 101, 1 is 102 and 2 is 103.
        Q_EMIT operators->activated(operatorIndex);
        SetText(dialog, 1049, password);
        return PressOk(dialog);
    }

    // The main window's title and status bar.
    std::string Frame() const
    {
        const CTqMainFrm *frame = app.MainFrame();
        const QString title = frame->windowTitle();
        // Takes the 11 characters after the first "(" behind the full-width colon of the title,
        // the length of a name such as "wxp00012024" (3 + 4 + 4), and puts the status bar's text
        // behind them. Another length of data code or set number would need another count.
        return (title.mid(title.indexOf(u'(', title.indexOf(QStringLiteral("："))) + 1, 11) + u' '
                + frame->DataSourcePane()->text())
            .toStdString();
    }
    // Builds the text Frame() should give: Named("2023", "MQIS") starts with "wxp00012023
    // 数据源：MQIS" and ends with the engine's name in brackets, so the tests hold for each engine.
    static std::string Named(const char *year, const char *source)
    {
        return QStringLiteral("wxp0001%1 数据源：%2（%3）")
            .arg(QLatin1String(year), QLatin1String(source), TestDataSource::engineName())
            .toStdString();
    }

    TestDataSource other;
    DialogScripts dialogs;
    QString chosen;
    // Declared last and so destroyed first: the application goes while the dialog scripts and both
    // data sources still exist.
    TestApp app;
};

// Follows one workstation through four logins on two data sources. Each script notes the year
// offered before and after it changes the data source, and each login's result is the memory the
// next one starts from.
TEST_F(YearPerDataSourceDb, TheLoginOpensTheYearLastWorkedInOnItsDataSource)
{
    QStringList offered;
    std::vector<std::string> frame;
    // Started on Other, where 102 last worked in 2025; then on MQIS, never
    // logged into here, its newest year is offered; 102 works in 2023.
    dialogs.scripts[Idd::OpenDataFile] = [&](CTqDlg &dialog) {
        // The first year offered is 2025, saved for Other; the second is MQIS's newest, 2024,
        // since nobody has logged in there from this workstation. 102 then chooses 2023 himself,
        // so that MQIS's remembered year differs from its newest.
        offered << Chosen(dialog);
        ChangeDataSource(dialog, QStringLiteral("MQIS"));
        offered << Chosen(dialog);
        return LogIn(dialog, 2023, 1, QStringLiteral("abc"));
    };
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(offered, (QStringList{QStringLiteral("wxp00012025"), QStringLiteral("wxp00012024")}));
    EXPECT_EQ(Frame(), Named("2023", "MQIS"));

    // MQIS offers 102's year; over it Other offers its newest, and the
    // window keeps naming the open year until 101 logs into Other's 2024.
    offered.clear();
    dialogs.scripts[Idd::OpenDataFile] = [&](CTqDlg &dialog) {
        offered << Chosen(dialog);
        ChangeDataSource(dialog, QStringLiteral("Other"));
        offered << Chosen(dialog);
        // Taken after the data source was changed but before the login: the window must still name
        // 2023 on MQIS, the year that is open.
        frame.push_back(Frame());
        return LogIn(dialog, 2024, 0, QStringLiteral("adm"));
    };
    ASSERT_TRUE(app.Login(QString()));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("wxp00012023"), QStringLiteral("wxp00012025")}));
    EXPECT_EQ(frame, std::vector{Named("2023", "MQIS")});
    EXPECT_EQ(Frame(), Named("2024", "Other"));

    // Back on MQIS, which holds a 2024 too: the year worked in there.
    // With 102 offered, switching to Other and back gives his year there.
    offered.clear();
    // The login starts with 101 on Other's 2024. He has not logged in on MQIS yet, so the year of
    // the last operator there counts, 102's 2023, and not 2024, although MQIS has that year too.
    // He then logs into MQIS's 2024.
    dialogs.scripts[Idd::OpenDataFile] = [&](CTqDlg &dialog) {
        offered << Chosen(dialog);
        ChangeDataSource(dialog, QStringLiteral("MQIS"));
        offered << Chosen(dialog);
        return LogIn(dialog, 2024, 0, QStringLiteral("adm"));
    };
    ASSERT_TRUE(app.Login(QString()));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("wxp00012024"), QStringLiteral("wxp00012023")}));
    offered.clear();
    // MQIS now remembers 2024 for 101 and 2023 for 102. After 102 is chosen, going to Other and
    // back must give 2023: the operator's own year comes before the year last used by anyone.
    dialogs.scripts[Idd::OpenDataFile] = [&](CTqDlg &dialog) {
        offered << Chosen(dialog);
        auto *operators = FindControlAs<QComboBox>(&dialog, 1051);
        operators->setCurrentIndex(1);
        Q_EMIT operators->activated(1);
        ChangeDataSource(dialog, QStringLiteral("Other"));
        ChangeDataSource(dialog, QStringLiteral("MQIS"));
        offered << Chosen(dialog);
        SaveWindowPng(&dialog, QStringLiteral("LoginYearOfTheDataSource"));
        EXPECT_EQ(CutTexts(&dialog), QStringList{});
        return int(QDialog::Rejected);
    };
    // True although the script cancels, because 2024 on MQIS is still open; the next checks show
    // that the window goes on naming it.
    ASSERT_TRUE(app.Login(QString()));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("wxp00012024"), QStringLiteral("wxp00012023")}));
    EXPECT_EQ(Frame(), Named("2024", "MQIS"));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'|').toStdString();
    app.MainFrame()->close();
    app.ExitInstance();
}

// The year offered follows the operator chosen under "C.操作员", as it
// follows the operator offered at opening: to the year he last logged into
// on the data source. A year picked in the tree stays whoever is chosen,
// and so does the year shown when the operator's is without him now.
TEST_F(YearPerDataSourceDb, TheYearOfferedFollowsTheOperatorChosen)
{
    {
        CDaoDatabase local;
        ASSERT_TRUE(local.Open(LocalParameterFile::path()));
        // Replaces the settings SetUp saved: this workstation starts on MQIS with 101 and 2024,
        // not on Other with 102.
        ASSERT_TRUE(SaveConnectionSettings(settingsFor(QStringLiteral("wxp00012024")), QStringLiteral("101"), &local));
        // Gives each operator his last year on MQIS: 102 and 103 have 2023, 101 has 2024. Choosing
        // an operator should therefore move the tree between the two years.
        for (const auto &[code, year] : {std::pair{"102", "2023"}, {"101", "2024"}, {"103", "2023"}}) {
            ASSERT_TRUE(RememberYearDatabase(&local, QStringLiteral("MQIS"), QString::fromLatin1(code),
                                             QStringLiteral("wxp0001") + QLatin1String(year)));
        }
    }
    // Gone from 2023 since he last logged in there.
    exec(QStringLiteral("wxp00012023"), QStringLiteral("Delete From OPR Where OPNO='103'"));
    QStringList offered;
    // Notes the year and the first three characters of the operator, his code, as in "wxp00012024
    // 101". The whole sequence is compared as one text, so a wrong step shows with its neighbours.
    const auto shown = [&offered](CTqDlg &dialog) {
        offered << Chosen(dialog) + u' ' + FindControlAs<QComboBox>(&dialog, 1051)->currentText().left(3);
    };
    // Chooses in the opened list, `steps` rows down (up when negative).
    const auto chooseInList = [](CTqDlg &dialog, int steps) {
        // Alt+C moves the focus to the operators and Alt+Down opens their list. The arrows and
        // Return go to the list's own view, which takes the keys while it is open. The steps count
        // from the operator chosen at the time: from 101, one step down gives 102 and two give
        // 103.
        auto *operators = FindControlAs<QComboBox>(&dialog, 1051);
        EXPECT_TRUE(PressKeyInWindow(&dialog, Qt::Key_C, Qt::AltModifier));
        EXPECT_TRUE(PressKeyInWindow(&dialog, Qt::Key_Down, Qt::AltModifier));
        for (int i = 0; i < qAbs(steps); ++i)
            QTest::keyClick(operators->view(), steps > 0 ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(operators->view(), Qt::Key_Return);
    };
    dialogs.scripts[Idd::OpenDataFile] = [&](CTqDlg &dialog) {
        // The script runs in place of the modal loop, so it shows the dialog itself; the focus and
        // the key and mouse events below need a visible window.
        dialog.show();
        shown(dialog);
        // 102 chosen in the opened list, then 101 with an arrow in the
        // closed one.
        chooseInList(dialog, 1);
        shown(dialog);
        // A choice in the opened list moves on to the password field. That is why the next step
        // presses Alt+C again before it uses an arrow in the closed list.
        EXPECT_EQ(dialog.focusWidget(), FindControlAs<QLineEdit>(&dialog, 1049));
        EXPECT_TRUE(PressKeyInWindow(&dialog, Qt::Key_C, Qt::AltModifier));
        EXPECT_TRUE(PressKeyInWindow(&dialog, Qt::Key_Up));
        shown(dialog);
        // 2023 picked with the mouse stays for 102 and 101 alike.
        CBookDirTree *tree = Login(dialog).Tree();
        QTreeWidgetItem *set = tree->topLevelItem(0)->child(0);
        // MQIS has two years, so when the first child is not 2023 the second one is. The test does
        // not depend on the order in which the tree lists them.
        QTreeWidgetItem *picked = set->child(set->child(0)->text(0).startsWith(QStringLiteral("2023")) ? 0 : 1);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(picked).center());
        shown(dialog);
        EXPECT_TRUE(PressKeyInWindow(&dialog, Qt::Key_C, Qt::AltModifier));
        // From 101 the keys give 102, 101 and 102 again. Without the click in the tree 101 would
        // have brought back 2024; now 2023 has to stay in all three entries. The run ends on 102,
        // whose password is typed next.
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Down}) {
            EXPECT_TRUE(PressKeyInWindow(&dialog, key));
            shown(dialog);
        }
        SetText(dialog, 1049, QStringLiteral("abc"));
        return PressOk(dialog);
    };
    ASSERT_TRUE(app.InitInstance());
    // Seven entries: 101 as opened, 102 from the list, 101 by the arrow, 101 after 2023 was
    // clicked, then the three arrow steps with the year unchanged.
    EXPECT_EQ(offered.join(u',').toStdString(), "wxp00012024 101,wxp00012023 102,wxp00012024 101,"
                                                "wxp00012023 101,wxp00012023 102,wxp00012023 101,wxp00012023 102");
    EXPECT_EQ(Frame(), Named("2023", "MQIS"));

    // Offered again with 102's year: 101 takes his own; 103, whose year
    // lists him no more, keeps it.
    offered.clear();
    // Starts at 102 with 2023. One up is 101 with his 2024; two down is 103, whose remembered 2023
    // no longer lists him, so 2024 stays; one up is 102, and the year goes back to 2023. The year
    // clicked in the login before has no effect on this one.
    dialogs.scripts[Idd::OpenDataFile] = [&](CTqDlg &dialog) {
        dialog.show();
        shown(dialog);
        chooseInList(dialog, -1);
        shown(dialog);
        chooseInList(dialog, 2);
        shown(dialog);
        SaveWindowPng(&dialog, QStringLiteral("LoginYearFollowsTheOperator"));
        EXPECT_EQ(CutTexts(&dialog), QStringList{});
        chooseInList(dialog, -1);
        shown(dialog);
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(app.Login(QString()));
    EXPECT_EQ(offered.join(u',').toStdString(), "wxp00012023 102,wxp00012024 101,wxp00012024 103,wxp00012023 102");
    EXPECT_EQ(app.m_accountDb.GetOperatorCode(), QStringLiteral("102"));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'|').toStdString();
    app.MainFrame()->close();
    app.ExitInstance();
}

// Starts from one existing year database and an application that has its identity and module but
// no main frame, so its tests call Login() directly and not InitInstance. SetUp leaves 101 with
// the password "adm" as the last operator and a current data version.
class LoginDb : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        ASSERT_TRUE(YearDatabaseFixture::create(source));
        // As earlier versions made it: a password's hash does not fit until
        // the login widens the column (SQLite keeps no widths).
        if (TestDataSource::usesPostgres())
            exec(kYear, QStringLiteral("Alter Table OPR Alter Column PSD Type varchar(10)"));
        // Kept as typed, as earlier versions kept passwords.
        exec(kYear, QStringLiteral("Update OPR Set PSD='adm' Where OPNO='101'"));
        // Gives the application its data code, version and module. Login() needs them, and the
        // main frame is left out.
        app.Prepare();
        lastLogin(QStringLiteral("101"));
        versionRows(QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("测试软件（5.0版）"));
    }

    // What the workstation saved at the last exit.
    void lastLogin(const QString &operatorCode)
    {
        // Writes the memory of the last login straight into the application instead of into the
        // local parameter file. A test may call this again to replace the operator SetUp chose.
        app.m_dsnInfo = settingsFor(kYear);
        app.m_accountDb.SetLoginDefaults(kYear, operatorCode);
    }

    // Sets the data version of the year database. The old rows go first, so repeated calls do not
    // pile up; an empty version leaves none, which makes a database without a data version.
    void versionRows(const QString &format, const QString &version, const QString &product)
    {
        exec(kYear, QStringLiteral("Delete From SysCsTab Where Cs=9133"));
        if (version.isEmpty())
            return;
        exec(kYear, QStringLiteral("Insert Into SysCsTab Values (9133, 1, '%1', '%2')").arg(format, version));
        exec(kYear, QStringLiteral("Insert Into SysCsTab Values (9133, 2, '', '%1')").arg(product));
    }

    // Logs in with the password typed into the dialog.
    bool login(const QString &password)
    {
        // The scripts live only for this one login. A dialog other than the login itself has no
        // script here and is cancelled, so a data source that does not open or a missing password
        // ends in a refusal.
        DialogScripts dialogs;
        dialogs.scripts[Idd::OpenDataFile] = [&](CTqDlg &dialog) {
            SetText(dialog, 1049, password);
            return PressOk(dialog);
        };
        return app.Login(QString());
    }

    TestApp app;
};

// Checks a refused and an accepted password in one opening of the dialog: the refusal leaves the
// year database closed and the dialog usable, and the accepted one replaces the plain text of that
// operator by a hash.
TEST_F(LoginDb, WrongPasswordKeepsTheDialogAndThePasswordKeptAsTypedBecomesAHash)
{
    lastLogin(QStringLiteral("102"));
    DialogScripts dialogs;
    dialogs.scripts[Idd::OpenDataFile] = [&](CTqDlg &dialog) {
        EXPECT_EQ(FindControlAs<QComboBox>(&dialog, 1051)->currentText(), QStringLiteral("102 张三"));
        SetText(dialog, 1049, QStringLiteral("abd"));
        // PressOk gives the dialog's result after OnOK, and a refusal leaves it at something other
        // than Accepted. The script can therefore go on using the same dialog with the right
        // password.
        EXPECT_NE(PressOk(dialog), int(QDialog::Accepted));
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("口令有误，请重输！")});
        EXPECT_FALSE(GetAppDatabase()->IsOpen());
        SetText(dialog, 1049, QStringLiteral("abc"));
        return PressOk(dialog);
    };
    ASSERT_TRUE(app.Login(QString()));
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(app.m_accountDb.GetOperatorCode(), QStringLiteral("102"));
    EXPECT_EQ(app.m_accountDb.GetRights(), QStringLiteral("0003 0001 "));
    const QString stored = scalar(kYear, QStringLiteral("Select PSD From OPR Where OPNO='102'"));
    EXPECT_TRUE(OperatorPassword::IsHash(stored)) << stored.toStdString();
    EXPECT_TRUE(OperatorPassword::Verify(QStringLiteral("abc"), stored));
    // 101 has his password as plain text too. It must stay as it is, since a hash can be made only
    // from the password he types himself.
    EXPECT_EQ(scalar(kYear, QStringLiteral("Select PSD From OPR Where OPNO='101'")), QStringLiteral("adm"))
        << "only the operator who logged in";
    EXPECT_EQ(ReadLong(GetAppDatabase(), kValidCalendarRows), 13) << "the missing calendar is made";
    EXPECT_EQ(app.module->prepared, QStringList{kYear});
}

// With 102 offered, N.新建 makes account set 0002: its administrator
// 101, who has no password yet, is offered for its first login.
TEST_F(LoginDb, ANewAccountSetOffersItsAdministrator)
{
    lastLogin(QStringLiteral("102"));
    QStringList offered;
    DialogScripts dialogs;
    dialogs.scripts[Idd::NewAccountSet] = [](CTqDlg &dialog) {
        // Replaces the number proposed. The year is left as it is, so the test does not fix which
        // year the new set gets.
        SetText(dialog, 1074, QStringLiteral("0002"));
        return PressOk(dialog);
    };
    dialogs.scripts[Idd::OpenDataFile] = [&](CTqDlg &dialog) {
        auto *operators = FindControlAs<QComboBox>(&dialog, 1051);
        offered << operators->currentText();
        FindControlAs<QPushButton>(&dialog, 1072)->click();
        // The first seven characters are the data code and the set number: "wxp0002" out of
        // "wxp00022024", for example. The year is cut off because it depends on the dialog's
        // proposal.
        offered << Login(dialog).DsnInfo().m_strDatabase.left(7) + u' ' + operators->currentText();
        return int(QDialog::Rejected);
    };
    app.Login(QString());
    EXPECT_EQ(offered, QStringList({QStringLiteral("102 张三"), QStringLiteral("wxp0002 101 管理员")}));
}

// "建立新账套" comes up over the login dialog, whole: the place it was left
// at when the login stood elsewhere (at start-up, before the main window
// was maximised) would hang over the login's edge.
TEST_F(LoginDb, TheNewAccountSetDialogComesUpOverTheLogin)
{
    QRect login;
    QRect made;
    DialogScripts dialogs;
    dialogs.scripts[Idd::NewAccountSet] = [&](CTqDlg &dialog) {
        dialog.show();
        made = dialog.frameGeometry();
        EXPECT_EQ(CutTexts(&dialog), QStringList{});
        SaveWindowPng(&dialog, QStringLiteral("NewAccountSetOverTheLogin"));
        return int(QDialog::Rejected);
    };
    dialogs.scripts[Idd::OpenDataFile] = [&](CTqDlg &dialog) {
        dialog.show();
        dialog.move(260, 240);
        login = dialog.frameGeometry();
        // The ids and the places are two lists matched by position, so an entry has to be added to
        // both.
        CWinPosStore::Instance().m_ids.append(Idd::NewAccountSet);
        // Plants a remembered place 100 pixels up and left of the login, 190 by 125 in size. With
        // the login at (260, 240) it starts at (160, 140) and covers just 90 by 25 pixels of the
        // login's corner. The dialog restored there would stick out.
        CWinPosStore::Instance().m_rects.append(QRect(login.topLeft() - QPoint(100, 100), QSize(190, 125)));
        FindControlAs<QPushButton>(&dialog, 1072)->click();
        return int(QDialog::Rejected);
    };
    app.Login(QString());
    EXPECT_TRUE(login.contains(made)) << made.x() << ',' << made.y() << " over " << login.x() << ',' << login.y();
    // The store is one object for the whole process. Entries left in it would decide where dialogs
    // come up in the tests that follow.
    CWinPosStore::Instance().m_ids.clear();
    CWinPosStore::Instance().m_rects.clear();
}

// Return after the password logs in at once, as "O.打开" does; after a
// wrong one the password keeps the focus for the next try.
TEST_F(LoginDb, ReturnAfterThePasswordLogsIn)
{
    lastLogin(QStringLiteral("102"));
    DialogScripts dialogs;
    dialogs.scripts[Idd::OpenDataFile] = [&](CTqDlg &dialog) {
        auto *password = FindControlAs<QLineEdit>(&dialog, 1049);
        QTest::keyClicks(password, QStringLiteral("abd"));
        QTest::keyClick(password, Qt::Key_Return);
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("口令有误，请重输！")});
        // With the focus still on the password, the clerk can type again at once, as the next
        // lines do.
        EXPECT_EQ(dialog.focusWidget(), password);
        // Selects the wrong password so that the keys typed next replace it; otherwise "abc" could
        // end up behind "abd".
        password->selectAll();
        QTest::keyClicks(password, QStringLiteral("abc"));
        QTest::keyClick(password, Qt::Key_Return);
        // Return has already carried out the OK, so only its result is handed on. PressOk here
        // would log in a second time.
        return dialog.result();
    };
    ASSERT_TRUE(app.Login(QString()));
    EXPECT_EQ(app.m_accountDb.GetOperatorCode(), QStringLiteral("102"));
    EXPECT_EQ(messages.count(), 1);
}

// A clerk chooses the operator with the keyboard: a choice in the opened
// list (Enter) moves on to the password; Alt+C and the arrows choose in the
// closed list and leave the caret there for the next arrow, and Tab then
// goes on to the password.
TEST_F(LoginDb, TheArrowsChooseTheOperatorInTheClosedListAndAChoiceInTheOpenedOneMovesOn)
{
    DialogScripts dialogs;
    dialogs.scripts[Idd::OpenDataFile] = [&](CTqDlg &dialog) {
        dialog.show();
        auto *operators = FindControlAs<QComboBox>(&dialog, 1051);
        auto *password = FindControlAs<QLineEdit>(&dialog, 1049);
        EXPECT_EQ(dialog.focusWidget(), password);
        EXPECT_TRUE(PressKeyInWindow(&dialog, Qt::Key_C, Qt::AltModifier));
        EXPECT_EQ(dialog.focusWidget(), operators);
        // Alt+Down opens the list, whereas a plain arrow chooses in the closed one. The two ways
        // end with the focus in different places, which is what this test separates.
        EXPECT_TRUE(PressKeyInWindow(&dialog, Qt::Key_Down, Qt::AltModifier));
        EXPECT_TRUE(operators->view()->isVisible()) << "the list opened";
        QTest::keyClick(operators->view(), Qt::Key_Down);
        QTest::keyClick(operators->view(), Qt::Key_Return);
        EXPECT_FALSE(operators->view()->isVisible());
        EXPECT_EQ(operators->currentText(), QStringLiteral("102 张三"));
        EXPECT_EQ(dialog.focusWidget(), password) << "the list closed up with a choice";

        EXPECT_TRUE(PressKeyInWindow(&dialog, Qt::Key_C, Qt::AltModifier));
        QStringList chosen;
        // Starting from 102, the keys give 103, 102, 101 and 102. The focus is checked after the
        // last of them, so the choice has changed four times without moving on to the password.
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down}) {
            EXPECT_TRUE(PressKeyInWindow(&dialog, key));
            chosen << operators->currentText().left(3);
        }
        EXPECT_EQ(chosen.join(u' '), QStringLiteral("103 102 101 102"));
        EXPECT_EQ(dialog.focusWidget(), operators) << "the caret stays for the next arrow";
        SaveWindowPng(&dialog, QStringLiteral("LoginOperatorChosenByArrows"));
        EXPECT_EQ(CutTexts(&dialog), QStringList{});
        // Leaves the operators by keyboard. The password typed next belongs to 102, where the
        // arrows ended.
        EXPECT_TRUE(PressKeyInWindow(&dialog, Qt::Key_Tab));
        EXPECT_EQ(dialog.focusWidget(), password);
        QTest::keyClicks(password, QStringLiteral("abc"));
        EXPECT_TRUE(PressKeyInWindow(&dialog, Qt::Key_Return));
        return dialog.result();
    };
    ASSERT_TRUE(app.Login(QString()));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(app.m_accountDb.GetOperatorCode(), QStringLiteral("102"));
}

// The year chosen while its operators cannot be read: the notice alone and
// no operator listed. "O.打开" in the next action reads them again and logs
// the operator of the last login in with the password typed.
TEST_F(LoginDb, OperatorsThatCouldNotBeReadAreReadAgainAtOpen)
{
    lastLogin(QStringLiteral("102"));
    DialogScripts dialogs;
    QString listed;
    dialogs.scripts[Idd::OpenDataFile] = [&](CTqDlg &dialog) {
        auto *operators = FindControlAs<QComboBox>(&dialog, 1051);
        CBookDirTree *tree = Login(dialog).Tree();
        {
            // The year cannot be read while this object lives. The block ends before the OK is
            // pressed, so the second attempt finds a readable year.
            const UnreadableYear unreadable(source, Login(dialog).ServerEngine());
            // The year is already chosen when the dialog opens. Going to the root first makes the
            // next line a real change, which reads the operators again and fails.
            tree->setCurrentItem(tree->topLevelItem(0));
            Login(dialog).SelectDatabase(kYear);
            EXPECT_EQ(messages.texts(), QStringList{DatabaseOutage::Notice()})
                << messages.texts().join(u'|').toStdString();
            EXPECT_EQ(operators->count(), 0);
        }
        // Ends the action in which the notice was given. The OK that follows counts as a new one,
        // and after the messages are cleared any text it brings shows up in the count at the end.
        EndOfAction();
        messages.clear();
        SetText(dialog, 1049, QStringLiteral("abc"));
        const int answer = PressOk(dialog);
        // Read after the OK, because the list was empty until then. 102 is the operator of the
        // last login, who has to be found again although the failed read had left no operator to
        // choose.
        listed = operators->currentText();
        return answer;
    };
    ASSERT_TRUE(app.Login(QString()));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(listed, QStringLiteral("102 张三"));
    EXPECT_EQ(app.m_accountDb.GetOperatorCode(), QStringLiteral("102"));
}

// The login's script presses OK twice. The first time the password dialog refuses two entries and
// is cancelled, which must leave both the database closed and the password unset; the second time
// it is answered properly and the login goes through.
TEST_F(LoginDb, AnOperatorWithoutAPasswordEntersOnlyAfterSettingOne)
{
    exec(kYear, QStringLiteral("Update OPR Set PSD=NULL Where OPNO='101'"));
    const QString notice = QStringLiteral("操作员“101”尚未设置口令，请先设置口令！");
    // Each case is a pair of entries that the password dialog refuses and the text it gives. Both
    // are tried in the same dialog, one after the other.
    const struct
    {
        const char *first;
        const char *second;
        const char *message;
    } refusals[] = {
        {"", "", "口令不能为空，请重输！"},
        {"new1", "new2", "两次输入不一致！请重新确认。"},
    };
    QStringList shown;
    DialogScripts dialogs;
    dialogs.scripts[Idd::Password] = [&](CTqDlg &dialog) {
        EXPECT_TRUE(FindControlAs<QLineEdit>(&dialog, 1006)->isEnabled()) << "no old password is asked";
        for (const auto &r : refusals) {
            SetText(dialog, 1005, QLatin1String(r.first));
            SetText(dialog, 1006, QLatin1String(r.second));
            EXPECT_NE(PressOk(dialog), int(QDialog::Accepted)) << r.message;
            // Collects the texts expected, not those shown. The comparison at the end puts them
            // between the two notices, so the order of all messages is checked at once.
            shown << QString::fromUtf8(r.message);
        }
        return int(QDialog::Rejected);
    };
    dialogs.scripts[Idd::OpenDataFile] = [&](CTqDlg &dialog) {
        EXPECT_NE(PressOk(dialog), int(QDialog::Accepted)) << "no entry without a password";
        EXPECT_FALSE(GetAppDatabase()->IsOpen());
        EXPECT_EQ(scalar(kYear, QStringLiteral("Select PSD From OPR Where OPNO='101'")), QStringLiteral("<null>"));
        // Puts another script under a key that is already there. A new key could make the hash
        // move its entries, among them the login script that is running at this moment.
        dialogs.scripts[Idd::Password] = PressOkToEveryDialog;
        return PressOk(dialog);
    };
    ASSERT_TRUE(app.Login(QString()));
    EXPECT_EQ(messages.texts(), (QStringList{notice} + shown
                                 + QStringList{notice, QStringLiteral("您的口令设置成功，请牢记之！")}));
    // Once for the refused entries and the cancel, once for the password that was set.
    EXPECT_EQ(dialogs.runs.value(Idd::Password), 2);
    EXPECT_EQ(app.m_accountDb.GetOperatorCode(), QStringLiteral("101"));
    EXPECT_TRUE(app.m_accountDb.CheckPassword(QStringLiteral("first1")));
    EXPECT_TRUE(OperatorPassword::Verify(QStringLiteral("first1"),
                                         scalar(kYear, QStringLiteral("Select PSD From OPR Where OPNO='101'"))));

    messages.clear();
    // With the year database open and 101 logged in, the login would not ask for his password
    // again. Closing it makes the empty password count.
    app.m_accountDb.GetDatabase()->Close();
    EXPECT_FALSE(login(QString())) << "the empty password is no longer his";
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("口令有误，请重输！")});
}

// The operator is deleted after the dialog has listed him, so the OK has to look him up in the
// database and not trust the list.
TEST_F(LoginDb, AnOperatorGoneFromTheListKeepsTheDialog)
{
    lastLogin(QStringLiteral("102"));
    DialogScripts dialogs;
    int answer = -1;
    dialogs.scripts[Idd::OpenDataFile] = [&](CTqDlg &dialog) {
        exec(kYear, QStringLiteral("Delete From OPR Where OPNO='102'"));
        SetText(dialog, 1049, QStringLiteral("abc"));
        // Kept outside the script, because the script itself cancels the dialog and its return
        // value would hide the refusal.
        answer = PressOk(dialog);
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(app.Login(QString())) << "cancelled with no year database open";
    EXPECT_NE(answer, int(QDialog::Accepted));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("无此操作员！")});
    EXPECT_FALSE(GetAppDatabase()->IsOpen());
    // The module prepares its tables only after the operator has been accepted, so a refused login
    // leaves the year database untouched by it.
    EXPECT_TRUE(app.module->prepared.isEmpty());
}

// Runs the same login over databases of a newer, an older, a missing and a current version. Only
// the older and the missing one are put to the user as a question; two formats of the current
// version bring just a notice.
TEST_F(LoginDb, TheDataVersionDecidesWhetherTheDatabaseOpens)
{
    const QString information = QStringLiteral("用此版软件打开后，需要手工修改部份公式，方可正常使用！");
    // The program's own rows are format "1" and version "5". Version 6 is refused, 4 opens on
    // IDYES alone, and no rows at all count as older, with an empty product name in the text.
    // Formats "0" and "2" open after the notice. `answer` is what the message box returns.
    struct Case
    {
        const char *format;
        const char *version;
        int answer;
        bool opens;
        QString message;
    } cases[] = {
        {"1", "6", IDOK, false, QStringLiteral("这是高版本软件“新软件（6.0版）”创建的数据文件,不能打开！")},
        {"1", "4", IDYES, true, QStringLiteral("这是低版本软件“新软件（6.0版）”创建的数据文件，要升级数据吗？")},
        {"1", "4", IDNO, false, QStringLiteral("这是低版本软件“新软件（6.0版）”创建的数据文件，要升级数据吗？")},
        {"1", "4", IDCANCEL, false, QStringLiteral("这是低版本软件“新软件（6.0版）”创建的数据文件，要升级数据吗？")},
        {"", "", IDYES, true, QStringLiteral("这是低版本软件“”创建的数据文件，要升级数据吗？")},
        {"0", "5", IDOK, true, QStringLiteral("此文件中的数据原来是Access数据库格式的，") + information},
        {"2", "5", IDOK, true, QStringLiteral("此文件中的数据原来是SQL Server数据库格式的，") + information},
    };
    for (const Case &c : cases) {
        const QString label = QStringLiteral("%1/%2/%3").arg(QLatin1String(c.format), QLatin1String(c.version), QString::number(c.answer));
        versionRows(QLatin1String(c.format), QLatin1String(c.version), QStringLiteral("新软件（6.0版）"));
        messages.clear();
        // Queued before the login, since the box is answered while Login() is still running. The
        // answer is part of the case's label because three cases differ in nothing else.
        messages.queueAnswer(c.answer);
        EXPECT_EQ(login(QStringLiteral("adm")), c.opens) << label.toStdString();
        EXPECT_EQ(messages.texts(), QStringList{c.message}) << label.toStdString();
        // Also checks a case that starts with the database open: after IDYES has opened it, the
        // IDNO case that follows must close it again.
        EXPECT_EQ(GetAppDatabase()->IsOpen(), c.opens) << "a refusal closes the database";
        if (!c.opens)
            continue;
        // Joins the three fields into one text, "1/5/测试软件（5.0版）". An upgrade that rewrote only the
        // number and left the old product name would show here.
        const QString rows = scalar(kYear, QStringLiteral("Select CsNa||'/'||CsVal From SysCsTab Where Cs=9133 And CsN=1"))
                             + u'/' + scalar(kYear, QStringLiteral("Select CsVal From SysCsTab Where Cs=9133 And CsN=2"));
        EXPECT_EQ(rows, QStringLiteral("1/5/测试软件（5.0版）")) << "rewritten: " << label.toStdString();
    }
}

// Each read of a parameter row of the login fails in turn: version rows
// that could not be read are no database of an older version, so that no
// upgrade is offered and no version row written.
TEST_F(LoginDb, VersionRowsThatCouldNotBeReadOfferNoUpgrade)
{
    const QString rowRead = QStringLiteral("From SysCsTab Where Cs=? And CsN=?");
    int rowReads = 0;
    {
        // Number 0 makes no read fail; this pass only records what a normal login reads. The count
        // then gives the range of the loop, so the test follows the login when its number of reads
        // changes.
        const FailedRead counted(source, nullptr, kYear, 0);
        ASSERT_TRUE(login(QStringLiteral("adm")));
        for (const FailedRead::Read &read : counted.Made())
            rowReads += read.sql.contains(rowRead, Qt::CaseInsensitive);
    }
    // With no matching read the loop below would not run at all, and the test would pass without
    // having tried anything.
    ASSERT_GT(rowReads, 0);
    const QString stored = QStringLiteral("Select CsNa||'/'||CsVal From SysCsTab Where Cs=9133 Order By CsN");
    for (int n = 1; n <= rowReads; ++n) {
        messages.clear();
        {
            // Makes the n-th matching read fail during this one login. The block ends before the
            // checks, which look at the rows as they are stored.
            const FailedRead read(source, nullptr, kYear, rowRead, n);
            // The result is left open on purpose: the test demands only that a failed read brings
            // no upgrade question, at most one message and no change to the version row.
            login(QStringLiteral("adm"));
        }
        EndOfAction();
        for (const QString &text : messages.texts())
            EXPECT_FALSE(text.contains(QStringLiteral("要升级数据吗"))) << "read " << n;
        EXPECT_LE(messages.count(), 1) << "read " << n << ": " << messages.texts().join(u'|').toStdString();
        // The query sorts by CsN and scalar() takes the first row, so this is row 1, format and
        // version. "1/5" is what SetUp wrote.
        EXPECT_EQ(scalar(kYear, stored), QStringLiteral("1/5")) << "read " << n;
    }
}

// Logs the same operator in twice. The second login has no password typed and must succeed without
// a message, yet still check the calendar, prepare the module's tables and refresh its window.
TEST_F(LoginDb, TheOperatorAlreadyLoggedInIsNotAskedAgainAndTheLoginRunsWhole)
{
    lastLogin(QStringLiteral("102"));
    ASSERT_TRUE(login(QStringLiteral("abc")));
    const QString stored = scalar(kYear, QStringLiteral("Select PSD From OPR Where OPNO='102'"));
    // Cuts one of the 13 calendar values to four characters, which leaves 12 valid. The second
    // login must notice this and write the value back as "20240501".
    exec(kYear, QStringLiteral("Update SysCsTab Set CsVal='2024' Where Cs=4 And CsN=5"));

    ASSERT_TRUE(login(QString()));
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(scalar(kYear, QStringLiteral("Select PSD From OPR Where OPNO='102'")), stored)
        << "an unchecked password changes nothing";
    EXPECT_EQ(ReadLong(GetAppDatabase(), kValidCalendarRows), 13) << "12 valid rows are reset";
    EXPECT_EQ(scalar(kYear, QStringLiteral("Select CsVal From SysCsTab Where Cs=4 And CsN=5")), QStringLiteral("20240501"));
    EXPECT_EQ(app.module->prepared, (QStringList{kYear, kYear}));
    EXPECT_EQ(app.module->refreshed, 2);

    // No script is set, so the login dialog is cancelled. The year database stays open, and the
    // count of two prepared databases shows that nothing ran after the cancel.
    DialogScripts dialogs;
    EXPECT_TRUE(app.Login(QString())) << "a cancel keeps the open year database";
    EXPECT_EQ(app.module->prepared.size(), 2);
}

// The account-set tree pictures its three levels: the sets as a whole,
// each set as a folder (open while expanded) and each year as a book.
TEST_F(LoginDb, TheAccountSetTreeShowsAPictureForEachLevel)
{
    QList<QImage> pictures;
    DialogScripts dialogs;
    dialogs.scripts[Idd::OpenDataFile] = [&](CTqDlg &dialog) {
        dialog.show();
        CBookDirTree *tree = Login(dialog).Tree();
        QTreeWidgetItem *root = tree->topLevelItem(0);
        QTreeWidgetItem *set = root->child(0);
        // Draws the icon into an image so that the comparison below goes by the pixels shown.
        const auto picture = [](const QTreeWidgetItem *item) { return item->icon(0).pixmap(16, 16).toImage(); };
        // Closes the set first, so that the picture of the closed folder does not depend on how
        // the tree comes up.
        set->setExpanded(false);
        pictures << picture(root) << picture(set);
        set->setExpanded(true);
        pictures << picture(set) << picture(set->child(0));
        SaveWindowPng(&dialog, QStringLiteral("LoginAccountSetTree"));
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(app.Login(QString()));
    ASSERT_EQ(pictures.size(), 4);
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        EXPECT_FALSE(pictures[i].isNull()) << "level picture " << i;
        // Compares each picture with those before it, six pairs for the four pictures. The closed
        // and the open folder must differ as well.
        for (qsizetype k = 0; k < i; ++k)
            EXPECT_NE(pictures[i], pictures[k]) << "pictures " << k << " and " << i;
    }
}

// Tries the deletion three times in one dialog: as 102, as 101 with a wrong password, and as 101
// with the right one. Only the third reaches the confirmation and deletes.
TEST_F(LoginDb, OnlyTheAdministratorDeletesAYearDatabase)
{
    lastLogin(QStringLiteral("102"));
    const QString deleted = QStringLiteral("下列数据文件已被删除！\n\t") + kYear;
    DialogScripts dialogs;
    dialogs.scripts[Idd::OpenDataFile] = [&](CTqDlg &dialog) {
        Login(dialog).OnDeleteYearFile();
        auto *operators = FindControlAs<QComboBox>(&dialog, 1051);
        operators->setCurrentIndex(0);
        // The signal is sent by hand because setCurrentIndex() alone does not count as a choice by
        // the user. Index 0 is 101, the administrator.
        Q_EMIT operators->activated(0);
        SetText(dialog, 1049, QStringLiteral("x"));
        Login(dialog).OnDeleteYearFile();
        SetText(dialog, 1049, QStringLiteral("adm"));
        Login(dialog).OnDeleteYearFile();
        EXPECT_EQ(Login(dialog).DsnInfo().m_strDatabase, QString()) << "the tree has no year left";
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(app.Login(QString()));
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("请选择系统管理操作员“101”，并输入其口令！"),
                                             QStringLiteral("系统操作员口令有误，请重输！"),
                                             QStringLiteral("真的要删除下列数据文件吗？\n\t") + kYear, deleted}));
    EXPECT_FALSE(source.connect()->databaseExists(kYear));
    // The value is still -1, so the program was not ended: the year deleted was not the one open.
    EXPECT_EQ(app.terminated, -1);
}

// A second connection plays the other workstation. The administrator's password is right, so the
// deletion fails for the use of the database alone.
TEST_F(LoginDb, AYearDatabaseAnotherWorkstationUsesIsNotDeleted)
{
    auto workstation = source.connect(kYear);
    // The change is left uncommitted, which keeps the database in use while the login tries to
    // delete it. The commit comes after the login, before the last check.
    ASSERT_TRUE(workstation->begin());
    ASSERT_TRUE(workstation->exec(QStringLiteral("Update SYSTAB Set MM=4")));
    DialogScripts dialogs;
    dialogs.scripts[Idd::OpenDataFile] = [&](CTqDlg &dialog) {
        SetText(dialog, 1049, QStringLiteral("adm"));
        Login(dialog).OnDeleteYearFile();
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(app.Login(QString()));
    EXPECT_EQ(messages.texts().last(), QStringLiteral("删除数据文件失败，可能是别人正在使用该数据文件！"));
    EXPECT_EQ(app.terminated, -1);
    ASSERT_TRUE(workstation->commit());
    EXPECT_TRUE(source.connect()->databaseExists(kYear));
}

// Unlike a year that is not open, the open one takes the program with it. TerminateAtOnce only
// notes the exit code in TestApp, so the test runs on and can check the message and the database.
TEST_F(LoginDb, DeletingTheOpenYearDatabaseEndsTheProgram)
{
    ASSERT_TRUE(login(QStringLiteral("adm")));
    DialogScripts dialogs;
    dialogs.scripts[Idd::OpenDataFile] = [&](CTqDlg &dialog) {
        SetText(dialog, 1049, QStringLiteral("adm"));
        Login(dialog).OnDeleteYearFile();
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(app.Login(QString()));
    EXPECT_EQ(app.terminated, 0);
    EXPECT_EQ(messages.texts().last(), QStringLiteral("下列数据文件已被删除！\n\t") + kYear);
    EXPECT_FALSE(source.connect()->databaseExists(kYear));
}

// What killed exchanges and imports left goes when the login opens the data
// source; other databases stay.
TEST_F(LoginDb, WorkDatabasesOfKilledRunsGoWhenTheDataSourceOpens)
{
    // Two names of different form stand for the leftovers: one with a number at its end, one with
    // "_new" and a number behind it. The year database is checked as the one that has to stay.
    source.connect(QStringLiteral("TqReportMDB12"));
    source.connect(QStringLiteral("FormTemplMDB_3_new4"));
    ASSERT_TRUE(login(QStringLiteral("adm")));
    const QStringList left = source.connect()->databases();
    EXPECT_FALSE(left.contains(QStringLiteral("TqReportMDB12"), Qt::CaseInsensitive));
    EXPECT_FALSE(left.contains(QStringLiteral("FormTemplMDB_3_new4"), Qt::CaseInsensitive));
    EXPECT_TRUE(left.contains(kYear, Qt::CaseInsensitive));
}

// A list of data sources that cannot be read, or that is damaged, defines
// no data source: the login says so, naming the file and its first damaged
// line, and asks for one, where the empty embedded folder opened under the
// server's name. No name of such a list is offered, and no save writes
// over it.
TEST_F(LoginDb, AListOfDataSourcesThatCannotBeReadOpensNone)
{
    const QString list = folder.filePath(QStringLiteral("datasources.ini"));
    QByteArray written;
    {
        QFile file(list);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        written = file.readAll();
    }
    // The cases damage the list by replacing this very header. If the program wrote it
    // differently, the replacement would do nothing and the list would stay valid.
    ASSERT_TRUE(written.startsWith("[MQIS]\n")) << written.toStdString();
    // The first line after the list as the program wrote it.
    const int after = int(written.count('\n')) + 1;
    const auto put = [&](const QByteArray &bytes) {
        QFile file(list);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    // Returns a function that writes the list with another header. `damaged` is captured by value,
    // since the parameter is gone when the case runs; `written` and `put` belong to the test and
    // outlive the cases.
    const auto header = [&](const QByteArray &damaged) {
        return [&, damaged] { return put(QByteArray(written).replace("[MQIS]\n", damaged)); };
    };
    const auto appended = [&](const QByteArray &more) { return [&, more] { return put(written + more); }; };
    // Built from a length and a character, because a plain string literal would end at its first
    // NUL.
    const QByteArray nul(1, '\0');
    const auto content = [&] {
        QFile file(list);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QString unreadable = QStringLiteral("数据源文件“%1”无法读取，其中的数据源（包括“MQIS”）都不能使用！").arg(list);
    const auto damaged = [&](int line) {
        return QStringLiteral("数据源文件“%1”第%2行已损坏，其中的数据源（包括“MQIS”）都不能使用！").arg(list).arg(line);
    };
    const struct
    {
        const char *what;
        std::function<bool()> make;
        QString message;
    } cases[] = {
        {"a FIFO", [&] { return !OddFiles::fifo(folder.path(), QStringLiteral("datasources.ini")).isEmpty(); },
         unreadable},
        {"65 MiB",
         [&] {
             // 65 shifted left by 20 bits is 65 × 1,048,576 = 68,157,440 bytes, that is 65 MiB.
             // The file is sparse, so it takes hardly any space on the disk.
             return !OddFiles::sparse(folder.path(), QStringLiteral("datasources.ini"), qint64(65) << 20, written)
                         .isEmpty();
         },
         unreadable},
        {"a folder", [&] { return QDir(folder.path()).mkdir(QStringLiteral("datasources.ini")); }, unreadable},
        {"a link to /dev/zero",
         [&] { return !OddFiles::zeroDevice(folder.path(), QStringLiteral("datasources.ini")).isEmpty(); }, unreadable},
        {"no closing bracket", header("[MQIS}\n"), damaged(1)},
        {"no opening bracket", header("(MQIS]\n"), damaged(1)},
        {"a byte that is no text", header("[MQ\xffS]\n"), damaged(1)},
        {"the header lost under another section",
         [&] { return put("[PG]\nengine=postgres\nconnection=dbname=x\n" + QByteArray(written).replace("[MQIS]\n", "")); },
         damaged(4)},
        {"a folder named in GBK", appended("[Branch]\nengine=sqlite\nfolder=/srv/\xb7\xd6\xcb\xf9\n"),
         damaged(after + 2)},
        // As the zeroed blocks a crash leaves: a NUL would cut the folder's
        // name short where it is opened, or a note would swallow the zeros.
        {"a NUL byte in a value", appended("[Branch]\nengine=sqlite\nfolder=/srv/a" + nul + "b\n"), damaged(after + 2)},
        {"NUL bytes after a note", appended("# moved here" + nul.repeated(8)), damaged(after)},
        {"a section given twice", appended("[mqis]\nnote=again\n"), damaged(after)},
        {"a header left open", [&] { return put("[PG\nengine=postgres\n" + written); }, damaged(1)},
        {"a quote left open", appended("[PG]\nconnection=\"dbname=x\n[Other]\nengine=sqlite\n"), damaged(after + 1)},
    };
    const SqlDataSource branch{SqlEngineKind::SqliteFolder, folder.filePath(QStringLiteral("branch")), {}, {}};
    for (const auto &c : cases) {
        // Clears what the case before left. remove() takes files and links but not a folder, and
        // rmdir() takes the folder; the one that does not apply fails without harm.
        QFile::remove(list);
        QDir(folder.path()).rmdir(QStringLiteral("datasources.ini"));
        ASSERT_TRUE(c.make()) << c.what;
        EXPECT_FALSE(DataSourceList::find(QStringLiteral("MQIS"))) << c.what;
        EXPECT_TRUE(DataSourceList::names().isEmpty()) << c.what;
        messages.clear();
        DialogScripts dialogs;
        EXPECT_FALSE(app.Login(QString())) << c.what;
        // The login goes straight to the data-source dialog, which is cancelled for lack of a
        // script, and the account-set dialog does not come up.
        EXPECT_EQ(dialogs.runs.value(Idd::OdbcSource), 1) << c.what;
        EXPECT_EQ(dialogs.runs.value(Idd::OpenDataFile), 0) << c.what;
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("无法打开此数据源！\n") + c.message}) << c.what;

        // A save keeps the file as it was and tells why.
        const QFileInfo before(list);
        // Reads the bytes only from a regular file below 1024 bytes. Reading the FIFO could wait
        // for a writer, and the link to the zero device has no end. Those cases leave `bytes`
        // empty and skip the comparison.
        const QByteArray bytes = before.isFile() && before.size() < 1024 ? content() : QByteArray();
        messages.clear();
        EXPECT_FALSE(DataSourceList::save(QStringLiteral("Branch"), branch)) << c.what;
        // The text up to the first full-width comma says what is wrong with the file, for example
        // "…第1行已损坏". The message about the save has the same beginning and its own ending.
        EXPECT_EQ(messages.texts(),
                  QStringList{c.message.section(u'，', 0, 0) + QStringLiteral("，数据源“Branch”未能保存！")})
            << c.what;
        if (!bytes.isEmpty()) {
            EXPECT_EQ(content(), bytes) << c.what;
        }
    }
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("data")))) << "no embedded folder was made";

    // The data-source dialog tells why no name opens.
    messages.clear();
    DialogScripts dialogs;
    // The list of the last case is still in place. Pressing OK without changing the name must fail
    // for the same reason as the login itself did, so the same text is expected twice.
    dialogs.scripts[Idd::OdbcSource] = [&](CTqDlg &dialog) {
        EXPECT_NE(PressOk(dialog), int(QDialog::Accepted));
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(app.Login(QString()));
    const QString last = QStringLiteral("无法打开此数据源！\n") + std::end(cases)[-1].message;
    EXPECT_EQ(messages.texts(), (QStringList{last, last}));

    // With the original bytes back the same application logs in, so the damaged lists left nothing
    // behind in it.
    ASSERT_TRUE(put(written));
    EXPECT_TRUE(login(QStringLiteral("adm")));
}

// First cancels the data-source dialog, then walks through its refusals: no name, no user, an
// undefined name. At last a defined name lets the login go on.
TEST_F(LoginDb, AnUnreachableDataSourceAsksForAnother)
{
    app.m_dsnInfo.m_strDsn = QStringLiteral("NOSUCH");
    DialogScripts dialogs;
    {
        EXPECT_FALSE(app.Login(QString())) << "the data-source dialog is cancelled";
        EXPECT_EQ(dialogs.runs.value(Idd::OdbcSource), 1);
        EXPECT_EQ(dialogs.runs.value(Idd::OpenDataFile), 0);
    }
    dialogs.scripts[Idd::OdbcSource] = [&](CTqDlg &dialog) {
        EXPECT_EQ(FindControlAs<QLineEdit>(&dialog, 1073)->text(), QStringLiteral("NOSUCH"));
        SetText(dialog, 1073, QString());
        EXPECT_NE(PressOk(dialog), int(QDialog::Accepted));
        SetText(dialog, 1073, QStringLiteral("NOSUCH"));
        // The name is filled in again before the user is emptied, so that each refusal has a
        // single cause.
        SetText(dialog, 1074, QString());
        EXPECT_NE(PressOk(dialog), int(QDialog::Accepted));
        SetText(dialog, 1074, source.user());
        EXPECT_NE(PressOk(dialog), int(QDialog::Accepted));
        // Typed in small letters, the name still finds "MQIS", and the settings keep it as it was
        // typed.
        SetText(dialog, 1073, QStringLiteral("mqis"));
        return PressOk(dialog);
    };
    dialogs.scripts[Idd::OpenDataFile] = [&](CTqDlg &dialog) {
        EXPECT_EQ(Login(dialog).DsnInfo().m_strDsn, QStringLiteral("mqis"));
        Login(dialog).SelectDatabase(kYear);
        SetText(dialog, 1049, QStringLiteral("adm"));
        return PressOk(dialog);
    };
    messages.clear();
    ASSERT_TRUE(app.Login(QString()));
    const QString undefined = QStringLiteral("无法打开此数据源！\n本机的数据源文件“%1”中没有数据源“NOSUCH”。\n"
                                             "请检查数据源名，或在该文件中定义这个数据源。")
                                  .arg(folder.filePath(QStringLiteral("datasources.ini")));
    // The first text comes from the login before the dialog is shown; the other three are the
    // answers to the three refused OKs, in their order.
    EXPECT_EQ(messages.texts(), (QStringList{undefined, QStringLiteral("数据源名不能为空！"),
                                             QStringLiteral("用户名不能为空！"), undefined}));
    EXPECT_EQ(app.m_dsnInfo.m_strDsn, QStringLiteral("mqis"));
    EXPECT_EQ(app.m_dsnInfo.m_strDatabase, kYear);
}

// A data source that does not open is named with where it was looked for
// and what to check: a folder that is gone (a shared folder not mounted),
// a server that does not answer (its connection text without the
// password). The workstation whose saved data source is gone is told so
// before it is asked for another, and that one opens on its own newest
// year, not on the year saved with the one gone, which it holds too.
TEST_F(LoginDb, ADataSourceThatDoesNotOpenIsNamedWithWhereItWasLookedFor)
{
    // Puts the year saved with "Branch" on MQIS as well. A login that carried the saved year over
    // would find it there, and the check for kYear would fail.
    ASSERT_TRUE(YearDatabaseFixture::create(source, kOtherYear, 2023));
    const QString gone = folder.filePath(QStringLiteral("mounted/wexdol"));
    const QString socket = folder.filePath(QStringLiteral("no-server"));
    ASSERT_TRUE(DataSourceList::save(QStringLiteral("Branch"), {SqlEngineKind::SqliteFolder, gone, {}, {}}));
    // The host is a folder that does not exist, so the connection fails on this machine without
    // any network. The password is in the text so that the message can be checked for leaving it
    // out.
    ASSERT_TRUE(DataSourceList::save(QStringLiteral("Server"),
                                     {SqlEngineKind::Postgres,
                                      QStringLiteral("host=%1 dbname=wexdol password=secret").arg(socket), {}, {}}));
    app.m_dsnInfo.m_strDsn = QStringLiteral("Branch");
    app.m_dsnInfo.m_strDatabase = kOtherYear;
    DialogScripts dialogs;
    dialogs.scripts[Idd::OdbcSource] = [&](CTqDlg &dialog) {
        SetText(dialog, 1073, QStringLiteral("Server"));
        EXPECT_NE(PressOk(dialog), int(QDialog::Accepted));
        SetText(dialog, 1073, QStringLiteral("MQIS"));
        return PressOk(dialog);
    };
    QString chosen;
    dialogs.scripts[Idd::OpenDataFile] = [&](CTqDlg &dialog) {
        chosen = Login(dialog).DsnInfo().m_strDatabase;
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(app.Login(QString()));
    EXPECT_EQ(chosen, kYear);
    const QStringList shown = messages.texts();
    ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
    EXPECT_EQ(shown[0], QStringLiteral("无法打开此数据源！\n数据源“Branch”的数据文件夹不存在或无法访问：\n%1\n"
                                       "请检查这个文件夹：共享文件夹是否已挂载，路径是否正确，本用户能否读写。")
                            .arg(gone));
    // The expected text has "password=…" where the connection text has the password. The server's
    // answer after it varies, so only the beginning and the end of the message are compared.
    const QString server = QStringLiteral("无法打开此数据源！\n数据源“Server”的数据库服务器不能以用户“%1”连接：\n"
                                          "host=%2 dbname=wexdol password=…\n服务器的回答：")
                               .arg(source.user(), socket);
    EXPECT_TRUE(shown[1].startsWith(server)) << shown[1].toStdString();
    EXPECT_TRUE(shown[1].endsWith(QStringLiteral("\n请检查服务器是否已启动、网络是否连通，以及用户名和口令。")))
        << shown[1].toStdString();
    // The lines as given, but for the server's long answer.
    for (int i = 0; i < 2; ++i) {
        const MessageBoxPicture box = ShowMessageBoxPicture(shown[i], QStringLiteral("DataSourceNotOpened%1").arg(i));
        EXPECT_EQ(box.cut, QStringList{});
        // The first message must keep its lines as they are given. The second may wrap, because
        // the server's answer can be of any length.
        EXPECT_TRUE(i == 1 || !box.wrapped);
    }
}

// A superuser may do anything on the server: the login refuses him, says
// whom to log in as (the database's owner), and takes that user.
TEST_F(LoginDb, ASuperuserIsRefusedAndTheUserToLogInAsIsNamed)
{
    if (!TestDataSource::usesPostgres())
        GTEST_SKIP() << "SQLite has no users";
    // Asks the server for a superuser instead of assuming a name; the lowest oid makes the choice
    // the same each time.
    const QString superuser =
        scalar(QStringLiteral("master"), QStringLiteral("Select rolname From pg_roles Where rolsuper Order By oid Limit 1"));
    const QString refusal = QStringLiteral("用户“%1”是数据库服务器的超级用户，程序不以超级用户打开数据源“MQIS”。\n"
                                           "请改用数据库的所有者“%2”（或另一个既不是超级用户也不是超级用户角色的成员、"
                                           "可以建立角色的用户）登录。")
                                .arg(superuser, source.user());
    app.m_dsnInfo.m_strUser = superuser;
    DialogScripts dialogs;
    dialogs.scripts[Idd::OdbcSource] = [&](CTqDlg &dialog) {
        EXPECT_EQ(FindControlAs<QLineEdit>(&dialog, 1074)->text(), superuser);
        // The refused user stands in the field as saved, so this OK repeats the refusal given
        // before the dialog. That is why the text is expected twice below.
        EXPECT_NE(PressOk(dialog), int(QDialog::Accepted));
        dialog.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/LoginSuperuserRefused.png"));
        SetText(dialog, 1074, source.user());
        return PressOk(dialog);
    };
    dialogs.scripts[Idd::OpenDataFile] = [&](CTqDlg &dialog) {
        Login(dialog).SelectDatabase(kYear);
        SetText(dialog, 1049, QStringLiteral("adm"));
        return PressOk(dialog);
    };
    messages.clear();
    ASSERT_TRUE(app.Login(QString()));
    EXPECT_EQ(messages.texts(), (QStringList{refusal, refusal})) << "before the data-source dialog, and at its OK";
    EXPECT_EQ(app.m_dsnInfo.m_strUser, source.user());
    EXPECT_EQ(app.m_dsnInfo.m_strDatabase, kYear);
}

// A member of a superuser role may do what the superuser may: he is refused
// as one, and the role proposed instead is neither, so that the one refused
// is never proposed. When the database's owner is such a member too, no
// role is named, and the message says what the role must not be.
TEST_F(LoginDb, AMemberOfASuperuserRoleIsRefusedAndNoSuchMemberIsProposed)
{
    if (!TestDataSource::usesPostgres())
        GTEST_SKIP() << "SQLite has no users";
    const QString superuser =
        scalar(QStringLiteral("master"), QStringLiteral("Select rolname From pg_roles Where rolsuper Order By oid Limit 1"));
    // Roles belong to the whole server and not to one database, so the process number keeps test
    // runs at the same time from using the same role.
    const QString member = QStringLiteral("tq_member_%1").arg(QCoreApplication::applicationPid());
    const auto owner = [&](const QString &role) {
        return source.execAsSuperuser(
            QStringLiteral("DO $$BEGIN EXECUTE format('ALTER DATABASE %I OWNER TO %I', current_database(), '%1'); END$$")
                .arg(role));
    };
    ASSERT_TRUE(source.execAsSuperuser(QStringLiteral("CREATE ROLE %1 LOGIN; GRANT %2 TO %1").arg(member, superuser)));
    // Runs on each way out after this point, a failed ASSERT included. The database goes back to
    // its owner first, because the server does not drop a role that still owns a database.
    const auto dropMember = qScopeGuard([&] {
        owner(source.user());
        source.execAsSuperuser(QStringLiteral("DROP ROLE %1").arg(member));
    });
    const QString refused = QStringLiteral("用户“%1”是数据库服务器的超级用户，程序不以超级用户打开数据源“MQIS”。\n");
    const QString theOwner = QStringLiteral("请改用数据库的所有者“%1”（或另一个既不是超级用户也不是超级用户角色的成员、"
                                            "可以建立角色的用户）登录。")
                                 .arg(source.user());
    const QString noneToPropose = QStringLiteral("请改用既不是超级用户也不是超级用户角色的成员、"
                                                 "拥有该数据库并可以建立角色（CREATEROLE）的用户登录。");
    // The owner is proposed only when he is no superuser and no member of such a role. In the
    // second case the owner is the very user refused, in the third another member; neither may be
    // named.
    const struct
    {
        QString login;
        QString owner;
        QString proposal;
    } cases[] = {
        {member, source.user(), theOwner},
        {member, member, noneToPropose},
        {superuser, member, noneToPropose},
    };
    for (const auto &c : cases) {
        const std::string label = (c.login + QStringLiteral(" on a database of ") + c.owner).toStdString();
        ASSERT_TRUE(owner(c.owner)) << label;
        app.m_dsnInfo.m_strUser = c.login;
        messages.clear();
        DialogScripts dialogs;
        // No script is set, so the data-source dialog is cancelled. One refusal is therefore
        // expected per case, where the superuser test before, which presses OK, gets two.
        EXPECT_FALSE(app.Login(QString())) << label;
        EXPECT_EQ(dialogs.runs.value(Idd::OdbcSource), 1) << label;
        EXPECT_EQ(messages.texts(), QStringList{refused.arg(c.login) + c.proposal}) << label;
    }
}

} // namespace
