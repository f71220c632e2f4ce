// The application's commands: which of them the logged-in operator may use
// with or without a document window open, handlers that keep to the same
// rules when run directly, new and open, the frame title after the year-file
// information, the restore's login and the about box.
#include "LoginFixture.h"
#include "MenuChoice.h"
#include "WindowTextFit.h"
#include "YearDatabaseFixture.h"
#include "db/ConnectionSettings.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "shell/commands/CAboutDlg.h"
#include "shell/frame/CTqMainFrm.h"
#include "shell/frame/CTqTemplateBox.h"
#include "store/LocalParameterFile.h"
#include "store/ProgramFolder.h"
#include "store/SettingsTree.h"
#include "ui/ControlIds.h"
#include "ui/MdiChildFrame.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMdiArea>

namespace {


// The commands whose rules the table checks, in its column order.
const int kCommands[] = {Cmd::Login,      Cmd::Operators,     Cmd::YearFileInfo,       Cmd::YearEndTransfer,
                         Cmd::BusinessMonth, Cmd::Restore,     Cmd::ImportStdInterface, Cmd::ExportStdInterface,
                         Cmd::Backup,     Cmd::SqlMaintenance, Cmd::DataCheck,          Cmd::SpecialPrint,
                         Cmd::Password,   Cmd::AppAbout};

// A module that counts the documents the application asks it for.
class DocumentModule : public CountingModule
{
public:
    void NewDocument() override { ++news; }
    void OpenDocument() override { ++opens; }
    // Report files are its own; the one that is gone does not open.
    int OpenDocumentFile(const QString &path) override
    {
        // The result tells the application what became of the path: 0 leaves it to others, -1
        // means the module took it but could not open it, 1 means it opened. The ending is matched
        // with its case, so ".krz" would give 0.
        if (!path.endsWith(QLatin1String(".KRZ")))
            return 0;
        // Recorded before the outcome is decided, so a path that fails with -1 is listed too,
        // while one answered with 0 never is.
        files << path;
        return path.contains(QLatin1String("gone")) ? -1 : 1;
    }

    int news = 0;
    int opens = 0;
    QStringList files;
};

// %1 takes the program's internal name. SetUp writes under this key before start-up and the
// recent-files test reads it back afterwards, so it has to be the very key the application uses,
// or the list would start empty.
const QString kRecentKey = QStringLiteral("Software\\Local AppWizard-Generated Applications\\%1\\Recent File List");

class DocumentApp : public TestApp
{
public:
    void CreateModules() override
    {
        // One object under two pointers: documents keeps the derived type, so that the tests can
        // read its counters, and module is the pointer declared outside this class.
        documents = new DocumentModule;
        module = documents;
        documents->Register();
    }

    DocumentModule *documents = nullptr;
};

class AppCommandsDb : public LoginFixture
{
protected:
    // The order matters: the year database, the operators' rights, the connection settings and the
    // recent files must all stand before InitInstance, which starts the application on them.
    void SetUp() override
    {
        LoginFixture::SetUp();
        ASSERT_TRUE(YearDatabaseFixture::create(source));
        // 104 may back up, 105 may run SQL maintenance, 106 may set the
        // special print settings and 102 holds "0001" without being 101;
        // the data checks need "0003" (102) or "0004" (106).
        exec(kYear, QStringLiteral("Insert Into OPR Values ('104','赵','')"));
        exec(kYear, QStringLiteral("Insert Into OPR Values ('105','钱','')"));
        exec(kYear, QStringLiteral("Insert Into OPR Values ('106','孙','')"));
        // One row for each right an operator holds, so 106 gets two. 103 gets none here and serves
        // as the operator without any of the restricted commands.
        exec(kYear, QStringLiteral("Insert Into PWR Values ('104','0006')"));
        exec(kYear, QStringLiteral("Insert Into PWR Values ('105','0007')"));
        exec(kYear, QStringLiteral("Insert Into PWR Values ('106','0004')"));
        exec(kYear, QStringLiteral("Insert Into PWR Values ('106','0005')"));
        ASSERT_TRUE(LocalParameterFile::ensure(LocalParameterFile::path(), nullptr));
        {
            // The inner block ends this connection to the local parameter file before InitInstance
            // runs.
            CDaoDatabase local;
            ASSERT_TRUE(local.Open(LocalParameterFile::path()));
            ASSERT_TRUE(SaveConnectionSettings(settingsFor(kYear), QStringLiteral("101"), &local));
        }
        SettingsTree recent;
        const QString key = kRecentKey.arg(ProgramFolder::internalName());
        // One file for each outcome of OpenDocumentFile: the first opens (1), the second is taken
        // but fails (-1), the third is not the module's (0).
        ASSERT_TRUE(recent.setValue(key, QStringLiteral("File1"), QStringLiteral("/r/月报.KRZ")));
        ASSERT_TRUE(recent.setValue(key, QStringLiteral("File2"), QStringLiteral("/r/gone.KRZ")));
        ASSERT_TRUE(recent.setValue(key, QStringLiteral("File3"), QStringLiteral("/r/note.txt")));
        // Scripted before InitInstance, so that a login or password dialog coming up during
        // start-up is answered instead of waiting for an operator.
        dialogs.scripts[Idd::OpenDataFile] = PressOk;
        dialogs.scripts[Idd::Password] = PressOkToEveryDialog;
        ASSERT_TRUE(app.InitInstance());
        // What start-up showed is forgotten here, so the tests count only the dialogs and messages
        // they cause themselves.
        dialogs.runs.clear();
        messages.clear();
    }

    void TearDown() override
    {
        // The test framework calls TearDown even when an assertion in SetUp failed, and then there
        // may be no main frame yet.
        if (app.MainFrame())
            app.MainFrame()->close();
        app.ExitInstance();
    }

    void logInAs(const QString &code)
    {
        // Changes the operator without the login dialog, the year staying the same. The rights are
        // loaded after the code is set, as they belong to the operator then logged in.
        app.m_accountDb.SetLoginDefaults(kYear, code);
        app.m_accountDb.LoadRights();
    }

    // The enabled state of every command of the table as the menu shows it.
    QString enabledStates() const
    {
        // One digit for each command in the order of kCommands, so a single comparison checks the
        // whole row and a failure shows which position differs.
        QString states;
        for (int id : kCommands)
            states += app.MainFrame()->queryCommand(id).enabled ? u'1' : u'0';
        return states;
    }

    DocumentApp app;
    DialogScripts dialogs;
};

TEST_F(AppCommandsDb, EachCommandFollowsItsRule)
{
    // The adjacent literals join into one string of 14 digits, grouped as the comment on the field
    // lists them. For 104 without a document they give "10000000100011": login, backup (the
    // ninth), password and about. With a document open the login and the backup drop out, while
    // the data check and special print of 106 stay.
    struct
    {
        const char *operatorCode;
        bool documentOpen;
        // login | operators, year file, year end, month, restore, import,
        // export | backup | SQL | data check | special print | password,
        // about
        const char *enabled;
    } cases[] = {
        {"101", false, "1" "1111111" "1" "1" "0" "0" "11"},
        {"101", true, "0" "1111111" "0" "0" "0" "0" "11"},
        {"102", false, "1" "0000000" "0" "0" "1" "0" "11"},
        {"103", true, "0" "0000000" "0" "0" "0" "0" "11"},
        {"104", false, "1" "0000000" "1" "0" "0" "0" "11"},
        {"104", true, "0" "0000000" "0" "0" "0" "0" "11"},
        {"105", false, "1" "0000000" "0" "1" "0" "0" "11"},
        {"105", true, "0" "0000000" "0" "0" "0" "0" "11"},
        {"106", false, "1" "0000000" "0" "0" "1" "1" "11"},
        {"106", true, "0" "0000000" "0" "0" "1" "1" "11"},
    };
    QMdiArea *area = app.MainFrame()->mdiArea();
    for (const auto &c : cases) {
        logInAs(QString::fromLatin1(c.operatorCode));
        MdiChildFrame *child = nullptr;
        if (c.documentOpen) {
            child = new MdiChildFrame;
            area->addSubWindow(child);
            child->show();
            area->setActiveSubWindow(child);
            // Without this check a window that failed to become active would have the row compared
            // against the wrong state.
            ASSERT_TRUE(IsMdiChildActive());
        }
        EXPECT_EQ(enabledStates(), QString::fromLatin1(c.enabled))
            << c.operatorCode << (c.documentOpen ? " with a document" : "");
        // The window must be gone before the next case, which may expect none open. Deleting the
        // null pointer of a case without a document does nothing.
        delete child;
    }
}

TEST_F(AppCommandsDb, HandlersKeepToTheirRulesWhenRunDirectly)
{
    // The menu would not offer these three commands to 104, who holds only the backup right.
    // Calling the handlers directly shows that they check for themselves, as no dialog may come
    // up.
    logInAs(QStringLiteral("104"));
    app.executeCommand(Cmd::SqlMaintenance);
    app.executeCommand(Cmd::Restore);
    app.executeCommand(Cmd::Operators);
    EXPECT_TRUE(dialogs.runs.isEmpty());

    // The counterpart: with the right present the same call does open its dialog, so the silence
    // above comes from the rights and not from executeCommand doing nothing.
    logInAs(QStringLiteral("105"));
    app.executeCommand(Cmd::SqlMaintenance);
    EXPECT_EQ(dialogs.runs.value(Idd::SqlMaint), 1);
}

TEST_F(AppCommandsDb, OnlyACompletedRestoreRunsTheLogin)
{
    for (int answer : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
        dialogs.runs.clear();
        // The script stands in for the whole restore, so no data changes and only what follows the
        // answer is tested. It captures answer by value because it stays in the table after this
        // pass of the loop.
        dialogs.scripts[Idd::BackupRestore] = [answer](CTqDlg &) { return answer; };
        dialogs.scripts[Idd::OpenDataFile] = [](CTqDlg &) { return int(QDialog::Rejected); };
        EXPECT_TRUE(app.MainFrame()->runCommand(Cmd::Restore));
        EXPECT_EQ(dialogs.runs.value(Idd::BackupRestore), 1);
        EXPECT_EQ(dialogs.runs.value(Idd::OpenDataFile), answer == QDialog::Accepted ? 1 : 0);
    }
}

TEST_F(AppCommandsDb, NewAndOpenFirstShowTheTemplateBoxThenAskTheActiveModule)
{
    app.MainFrame()->TemplateBox()->SelectModule(0);
    const struct
    {
        int command;
        // A pointer to the live counter, not a copy, so that it can be read again after each
        // command.
        const int *count;
    } cases[] = {{Cmd::FileNew, &app.documents->news}, {Cmd::FileOpen, &app.documents->opens}};
    for (const auto &c : cases) {
        // Each case starts with the box hidden: the first run leaves the count at 0 and shows the
        // box, the second finds it visible and brings the count to 1.
        ShowTemplateBox(false);
        EXPECT_TRUE(app.MainFrame()->runCommand(c.command));
        EXPECT_TRUE(IsTemplateBoxVisible());
        EXPECT_EQ(*c.count, 0) << c.command << ": a hidden box is only shown";
        EXPECT_TRUE(app.MainFrame()->runCommand(c.command));
        EXPECT_EQ(*c.count, 1) << c.command;
    }
}

TEST_F(AppCommandsDb, TheFileMenuListsTheRecentFilesAndOpensThem)
{
    const QStringList loaded{"/r/月报.KRZ", "/r/gone.KRZ", "/r/note.txt"};
    EXPECT_EQ(app.RecentFiles().files(), loaded) << "read at start-up";
    QMenu *file = app.MainFrame()->menuBar()->actions().first()->menu();
    ASSERT_TRUE(file);
    // popup returns at once, so the test can take a picture of the open menu and read its entries.
    file->popup(QPoint(0, 0));
    file->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/FileMenuRecentFiles.png"));
    QStringList texts;
    for (const QAction *action : file->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    // The first seven entries are skipped, so a command added or removed ahead of the special
    // print settings shifts this comparison.
    EXPECT_EQ(texts.mid(7), (QStringList{"特殊打印设置 ...", "-", "&1 /r/月报.KRZ", "&2 /r/gone.KRZ", "&3 /r/note.txt",
                                         "-", "退出(&X)\tAlt+F4"}));

    // Chosen as the operator would: through the menu's own items, the menu
    // shown afresh each time.
    file->hide();
    // The digit is the place in the list at that moment. Once "gone" has failed and left the list,
    // note.txt moves up from &3 to &2, which is why &2 appears twice.
    for (const char *entry : {"&1 /r/月报.KRZ", "&2 /r/gone.KRZ", "&2 /r/note.txt"}) {
        file->popup(QPoint(0, 0));
        QAction *chosen = nullptr;
        // The entries are looked up anew for each choice, because the one before may have changed
        // the list.
        for (QAction *action : file->actions()) {
            if (action->text() == QString::fromUtf8(entry))
                chosen = action;
        }
        ASSERT_TRUE(chosen) << entry;
        chosen->trigger();
        file->hide();
    }
    EXPECT_EQ(app.documents->files, (QStringList{"/r/月报.KRZ", "/r/gone.KRZ"}));
    // Only note.txt brings up this message. For the -1 of "gone" the application adds none of its
    // own.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("打开文档失败。")}) << "a file no module takes";
    EXPECT_EQ(app.RecentFiles().files(), QStringList{"/r/月报.KRZ"}) << "entries that do not open leave the list";
    // A second list loaded from the settings shows that the removals were stored and not just made
    // in memory.
    RecentFileList stored(kRecentKey.arg(ProgramFolder::internalName()), Cmd::RecentFileCount);
    stored.load();
    EXPECT_EQ(stored.files(), app.RecentFiles().files());
}

TEST_F(AppCommandsDb, YearFileInfoRefreshesTheTitleWhateverTheAnswer)
{
    for (int answer : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
        // The name differs in each pass (单位0, then 单位1), so a title left over from the first
        // cannot satisfy the second.
        const QString unit = QStringLiteral("单位%1").arg(answer);
        dialogs.scripts[Idd::YearFileInfo] = [&](CTqDlg &) {
            // Only the unit name changes; the other three texts are passed back as they are. This
            // happens even when the dialog then answers Rejected, so the title has to be refreshed
            // for that answer as well.
            app.m_accountDb.SetSystabTexts(unit, app.m_accountDb.GetSupervisor(), app.m_accountDb.GetLegalPerson(),
                                           app.m_accountDb.GetSystabT13());
            return answer;
        };
        EXPECT_TRUE(app.MainFrame()->runCommand(Cmd::YearFileInfo));
        EXPECT_TRUE(app.MainFrame()->windowTitle().contains(unit)) << app.MainFrame()->windowTitle().toStdString();
    }
}

// The password dialog chosen from the file menu shows its picture beside
// its words.
TEST_F(AppCommandsDb, ThePasswordDialogShowsItsPicture)
{
    QImage picture;
    // Replaces the script SetUp installed for this dialog and ends with Rejected, so the password
    // is not changed.
    dialogs.scripts[Idd::Password] = [&](CTqDlg &dialog) {
        dialog.show();
        for (const QLabel *label : dialog.findChildren<QLabel *>()) {
            // Labels holding only text return a null pixmap and are passed over. The picture is
            // kept as an image of its own, since it is examined after the dialog has closed.
            if (!label->pixmap().isNull())
                picture = label->pixmap().toImage();
        }
        SaveWindowPng(&dialog, QStringLiteral("PasswordDialog"));
        return int(QDialog::Rejected);
    };
    // Goes through the menu item, unlike the tests that call runCommand, so the entry itself has
    // to be there and reach the dialog.
    ASSERT_TRUE(ChooseMenuItem(app.MainFrame(), Cmd::Password));
    EXPECT_EQ(dialogs.runs.value(Idd::Password), 1);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(32, 32));
}

TEST_F(AppCommandsDb, TheAboutBoxNamesTheProductAndItsVersion)
{
    QStringList texts;
    dialogs.scripts[Idd::About] = [&](CTqDlg &dialog) {
        // The texts are copied while the dialog is open, and compared once the command has
        // returned.
        texts << dialog.windowTitle() << FindControlAs<QLabel>(&dialog, CAboutDlg::IdProduct)->text()
              << FindControlAs<QLabel>(&dialog, CAboutDlg::IdVersion)->text();
        return PressOk(dialog);
    };
    EXPECT_TRUE(app.MainFrame()->runCommand(Cmd::AppAbout));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("关于Vorlan报表软件"), QStringLiteral("测试软件"),
                                  QStringLiteral("(5.0版)")}));
}

} // namespace
