// Backup and restore: unloading the open year database, copying it to the
// media folder under a name of its data source, finding the copies of this
// account set and year, and restoring one, which either replaces the
// database or leaves it as it was, whenever the server goes or a read
// fails.
#include "AdminFixture.h"
#include "DatabaseOutage.h"
#include "FailedRead.h"
#include "FileMode.h"
#include "MessageBoxPicture.h"
#include "WindowTextFit.h"
#include "YearDatabaseFixture.h"
#include "db/CTqMDBBak.h"
#include "db/ScopedTransaction.h"
#include "db/WorkDatabase.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "shell/admin/AppBackupContext.h"
#include "shell/admin/CBackupMedia.h"
#include "shell/admin/CBackupRestoreDlg.h"
#include "store/DataSourceList.h"
#include "toolkit/dialogs/CFolderBrowseDlg.h"
#include "ui/ControlIds.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <memory>

#include <sys/stat.h>

namespace {

QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void Write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(BackupMediaTest, CopiesAreNamedAndKnownByUnitDateDataSourceYearAndDataCode)
{
    const QDate day(2014, 3, 5);
    const QString code = QStringLiteral("wxp");
    EXPECT_EQ(CBackupMedia::FileName(QStringLiteral("××单位"), day, QStringLiteral("MQIS"), 2013, code),
              QStringLiteral("××单位20140305_MQIS_2013_wxp.bak"));
    EXPECT_EQ(CBackupMedia::FileName(QStringLiteral("××单位"), day, QStringLiteral("城东"), 2013, code),
              QStringLiteral("××单位20140305_城东_2013_wxp.bak"));
    EXPECT_EQ(CBackupMedia::FileName(QStringLiteral("../城/东"), day, QStringLiteral("a:b\\c*?\"<>|"), 2013, code),
              QStringLiteral(".._城_东20140305_a_b_c_______2013_wxp.bak"))
        << "no other folder, and nothing the name's field refuses";
    const struct
    {
        const char *path;
        bool backup;
    } cases[] = {
        {"/m/单位20140305_2013_wxp.bak", true},
        {"/m/单位20140305_2013_WXP.BAK", true},
        {"/m/单位20140305_2013_abc.bak", false},
        {"/m/单位20140305_2013_wxp.txt", false},
        {"/m/wxp00012024.bak", false},
        {"/m/wxp.bak/x", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CBackupMedia::IsBackupFile(QString::fromUtf8(c.path), QStringLiteral("wxp")), c.backup) << c.path;
}

class BackupRestoreDb : public AdminFixture
{
protected:
    using AdminFixture::AdminFixture;

    void SetUp() override
    {
        AdminFixture::SetUp();
        openYear();
        ASSERT_TRUE(app.OpenLocalDatabase());
    }

    // Answers the folder-browse dialog with the folder.
    void browseTo(CBackupRestoreDlg &dialog, const QString &folder)
    {
        DialogScripts dialogs;
        dialogs.scripts[Idd::FolderBrowse] = [&](CTqDlg &browse) {
            FindControlAs<QLineEdit>(&browse, CFolderBrowseDlg::IdFolder)->setText(folder);
            return PressOk(browse);
        };
        FindControlAs<QPushButton>(&dialog, CBackupRestoreDlg::IdBrowse)->click();
    }

    // A copy of the database (the open year database unless given) as the
    // backup writes it.
    void saveCopy(const QString &path, const CBackupContext &context = AppBackupContext(), CDatabase *from = nullptr)
    {
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(CTqMDBBak(from ? from : db(), context).SaveBackup(path));
    }

    // The name the backup proposes today through data source `dataSource`.
    static QString copyName(const QString &dataSource = QStringLiteral("MQIS"))
    {
        return QStringLiteral("测试单位") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + u'_'
               + dataSource + QStringLiteral("_2024_wxp.bak");
    }

    QPushButton *button(CBackupRestoreDlg &dialog, int id) { return FindControlAs<QPushButton>(&dialog, id); }
    QComboBox *files(CBackupRestoreDlg &dialog)
    {
        return FindControlAs<QComboBox>(&dialog, CBackupRestoreDlg::IdFiles);
    }

    QTemporaryDir media;
};

TEST_F(BackupRestoreDb, TheBackupUnloadsBesideTheProgramAndCopiesToTheMediaFolder)
{
    const mode_t formerMask = ::umask(022);
    auto dialogHolder = std::make_unique<CBackupRestoreDlg>(CBackupRestoreDlg::Backup);
    CBackupRestoreDlg &dialog = *dialogHolder;
    dialog.InitDialog();
    const QString unload = folder.filePath(kYear + QStringLiteral(".bak"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("数据备份"));
    EXPECT_EQ(dialog.UnloadPath(), unload);
    EXPECT_EQ(dialog.FolderText(), folder.path() + u'/');
    EXPECT_FALSE(button(dialog, CBackupRestoreDlg::IdBrowse)->isEnabled());
    EXPECT_EQ(button(dialog, DlgId::Ok)->text(), QStringLiteral("&S.卸出数据"));

    dialog.OnOK();
    ASSERT_EQ(dialog.Step(), 1);
    EXPECT_TRUE(QFileInfo::exists(unload));
    EXPECT_EQ(FileMode(unload), 0600) << "the whole year database is readable by its owner alone";
    EXPECT_TRUE(dialog.Hint().startsWith(QStringLiteral("    已成功地卸出数据！\r\n    备份件长度为：")));
    EXPECT_TRUE(dialog.Hint().contains(QStringLiteral("将文件“") + unload + QStringLiteral("”拷贝")));
    EXPECT_EQ(dialog.BackupFileName(), copyName());
    EXPECT_EQ(dialog.FolderText(), QDir::homePath() + u'/') << "no media folder chosen yet";
    EXPECT_EQ(button(dialog, DlgId::Ok)->text(), QStringLiteral("&S.拷贝"));

    browseTo(dialog, media.path());
    const QString target = media.filePath(copyName());
    EXPECT_EQ(dialog.TargetPath(), target);
    EXPECT_EQ(CBackupMedia::Folder(GetLocalDatabase()), media.path() + u'/') << "remembered";
    dialog.OnOK();
    EXPECT_EQ(dialog.Step(), 2);
    EXPECT_EQ(Bytes(target), Bytes(unload));
    EXPECT_EQ(FileMode(target), 0600) << "the copy is readable by its owner alone";
    EXPECT_TRUE(dialog.Hint().startsWith(QStringLiteral("    备份成功，")));

    Write(target, "old");
    messages.queueAnswer(IDNO);
    dialog.OnOK();
    EXPECT_EQ(Bytes(target), QByteArray("old"));
    dialog.OnOK();
    EXPECT_EQ(Bytes(target), Bytes(unload));
    EXPECT_EQ(FileMode(target), 0600) << "a copy over a file anyone could read";
    const QString question = QStringLiteral("“%1”已存在，覆盖它吗？").arg(target);
    EXPECT_EQ(messages.texts(), (QStringList{question, question}));
    EXPECT_NE(dialog.result(), int(QDialog::Accepted));
    dialogHolder.reset();
    EXPECT_FALSE(QFileInfo::exists(unload)) << "once copied, the unloaded file goes with the dialog";
    EXPECT_TRUE(QFileInfo::exists(target));
    ::umask(formerMask);
}

// The same unit's year of the same number in two data sources, backed up
// on one day: each copy has a name of its own, and a copy that would
// replace another says whose backup, and of when, goes.
TEST_F(BackupRestoreDb, BackupsOfTwoDataSourcesAreNamedApartAndAnOverwriteSaysWhoseGoes)
{
    ASSERT_TRUE(DataSourceList::save(QStringLiteral("城东"), source.source()));
    ASSERT_TRUE(CBackupMedia::SaveFolder(GetLocalDatabase(), media.path() + u'/'));
    // A backup through the data source, copied under the name proposed.
    const auto backUp = [&](const QString &dataSource) {
        app.m_dsnInfo.m_strDsn = dataSource;
        CBackupRestoreDlg dialog(CBackupRestoreDlg::Backup);
        dialog.InitDialog();
        dialog.OnOK();
        EXPECT_EQ(dialog.TargetPath(), media.filePath(copyName(dataSource)));
        dialog.OnOK();
        return dialog.Step();
    };
    EXPECT_EQ(backUp(QStringLiteral("MQIS")), 2);
    EXPECT_EQ(backUp(QStringLiteral("城东")), 2);
    EXPECT_TRUE(messages.texts().isEmpty()) << "nothing to throw away: " << messages.texts().join(u'|').toStdString();
    for (const QString &dataSource : {QStringLiteral("MQIS"), QStringLiteral("城东")}) {
        CTqMDBBak header;
        ASSERT_TRUE(header.ReadHeaderOf(media.filePath(copyName(dataSource))));
        EXPECT_EQ(header.m_strDataSource, dataSource);
        EXPECT_EQ(header.m_strDatabase, kYear);
    }

    // What stands under the name the next backup through 城东 proposes.
    const QString target = media.filePath(copyName(QStringLiteral("城东")));
    const QString saved = target + QStringLiteral(".saved");
    ASSERT_TRUE(QFile::copy(target, saved));
    CTqMDBBak named;
    ASSERT_TRUE(named.ReadHeaderOf(saved));
    const QString when = named.m_strTime.remove(u'\t');
    ASSERT_TRUE(when.contains(QStringLiteral("年")));
    const QString earlier = media.filePath(QStringLiteral("earlier.bak"));
    saveCopy(earlier);
    const struct
    {
        const char *kind;
        QString file;
        QString question;
    } cases[] = {
        {"a backup of 城东", saved,
         QStringLiteral("“%1”已存在，\n它是数据源“城东”的备份，备份时间：%2。\n覆盖它吗？").arg(target, when)},
        {"a backup of an earlier version", earlier,
         QStringLiteral("“%1”已存在，\n它是未记载数据源的备份，备份时间：").arg(target)},
        {"no backup", QString(), QStringLiteral("“%1”已存在，覆盖它吗？").arg(target)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        QFile::remove(target);
        if (c.file.isEmpty())
            Write(target, "old");
        else
            ASSERT_TRUE(QFile::copy(c.file, target));
        const QByteArray before = Bytes(target);
        messages.clear();
        messages.queueAnswer(IDNO);
        EXPECT_EQ(backUp(QStringLiteral("城东")), 1);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.texts().first().startsWith(c.question)) << messages.texts().first().toStdString();
        EXPECT_EQ(messages.requests().first().buttons, MsgButtons::YesNo);
        EXPECT_EQ(Bytes(target), before) << "No keeps it";
        const MessageBoxPicture box = ShowMessageBoxPicture(
            messages.texts().first(), QStringLiteral("BackupOverwriteQuestion%1").arg(&c - cases));
        EXPECT_EQ(box.cut, QStringList{});
        EXPECT_FALSE(box.wrapped) << "each line whole";
    }
    EXPECT_TRUE(messages.texts().last().endsWith(QStringLiteral("覆盖它吗？")));
}

// Return in the copy's name takes the step the OK button shows at once.
TEST_F(BackupRestoreDb, ReturnAfterTheCopysNameCopies)
{
    CBackupRestoreDlg dialog(CBackupRestoreDlg::Backup);
    dialog.InitDialog();
    dialog.OnOK();
    ASSERT_EQ(dialog.Step(), 1);
    browseTo(dialog, media.path());
    auto *target = FindControlAs<QLineEdit>(&dialog, CBackupRestoreDlg::IdTarget);
    const QString typed = media.filePath(QStringLiteral("yearend.bak"));
    target->selectAll();
    QTest::keyClicks(target, typed);
    QTest::keyClick(target, Qt::Key_Return);
    EXPECT_EQ(dialog.Step(), 2);
    EXPECT_EQ(Bytes(typed), Bytes(dialog.UnloadPath()));
}

TEST_F(BackupRestoreDb, ACopyToAMissingMediaFolderIsRefused)
{
    const QString missing = media.filePath(QStringLiteral("gone")) + u'/';
    ASSERT_TRUE(CBackupMedia::SaveFolder(GetLocalDatabase(), missing));
    CBackupRestoreDlg dialog(CBackupRestoreDlg::Backup);
    dialog.InitDialog();
    dialog.OnOK();
    dialog.OnOK();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("“%1”不存在！").arg(missing)});
    EXPECT_EQ(messages.requests().first().icon, MsgIcon::Warning);
    EXPECT_EQ(dialog.Step(), 1);
    EXPECT_TRUE(QFileInfo::exists(dialog.UnloadPath())) << "not copied: kept for the operator's own tools";
}

TEST_F(BackupRestoreDb, OnlyCopiesOfThisAccountSetAndYearAreOffered)
{
    const QString good = media.filePath(QStringLiteral("sub/测试单位20240305_2024_WXP.BAK"));
    saveCopy(good);
    CBackupContext otherYear = AppBackupContext();
    otherYear.nYear = 2023;
    saveCopy(media.filePath(QStringLiteral("old/x_2023_wxp.bak")), otherYear);
    ASSERT_TRUE(YearDatabaseFixture::create(source, QStringLiteral("wxp00022024"), 2024));
    {
        CAppDatabase otherSet;
        ASSERT_TRUE(OpenDatabaseByName(QStringLiteral("wxp00022024"), &otherSet));
        saveCopy(media.filePath(QStringLiteral("y_2024_wxp.bak")), AppBackupContext(), &otherSet);
    }
    saveCopy(media.filePath(QStringLiteral("z_2024_abc.bak")));
    Write(media.filePath(QStringLiteral("w_2024_wxp.bak")), "hello");

    CBackupRestoreDlg dialog(CBackupRestoreDlg::Restore);
    dialog.InitDialog();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("数据恢复"));
    EXPECT_FALSE(button(dialog, DlgId::Ok)->isEnabled());
    browseTo(dialog, media.filePath(QStringLiteral("old")));
    EXPECT_EQ(files(dialog)->count(), 0);
    EXPECT_FALSE(button(dialog, DlgId::Ok)->isEnabled());
    EXPECT_TRUE(button(dialog, CBackupRestoreDlg::IdBrowse)->isEnabled());

    browseTo(dialog, media.path());
    ASSERT_EQ(files(dialog)->count(), 1);
    EXPECT_EQ(files(dialog)->currentText(), good);
    EXPECT_FALSE(button(dialog, CBackupRestoreDlg::IdBrowse)->isEnabled()) << "browsing ends with a find";
    EXPECT_TRUE(button(dialog, DlgId::Ok)->isEnabled());
    EXPECT_EQ(button(dialog, DlgId::Ok)->text(), QStringLiteral("&S.恢复数据"));
    EXPECT_TRUE(dialog.Hint().startsWith(QStringLiteral("    这是一个可用备份件：\r\n")));
    for (const char *line : {"    原始数据文件名：wxp00012024\r\n", "    数据文件的主体：测试单位\r\n",
                             "    原备份人：管理员(101)\r\n"})
        EXPECT_TRUE(dialog.Hint().contains(QString::fromUtf8(line))) << line;
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The restore opens on the folder the last backup went to: its copies are
// listed at once, and a browse starts from that folder; one that finds no
// copy leaves nothing to restore.
TEST_F(BackupRestoreDb, TheRestoreListsTheCopiesOfTheFolderItShowsAndBrowsesFromThere)
{
    const QString backups = media.filePath(QStringLiteral("年度备份"));
    ASSERT_TRUE(QDir().mkpath(backups));
    {
        CBackupRestoreDlg backup(CBackupRestoreDlg::Backup);
        backup.InitDialog();
        backup.OnOK();
        browseTo(backup, backups);
        backup.OnOK();
        ASSERT_EQ(backup.Step(), 2);
    }
    const QString copy = backups + u'/' + copyName();
    ASSERT_TRUE(QFileInfo::exists(copy));

    CBackupRestoreDlg dialog(CBackupRestoreDlg::Restore);
    dialog.InitDialog();
    EXPECT_EQ(dialog.FolderText(), backups + u'/');
    ASSERT_EQ(files(dialog)->count(), 1);
    EXPECT_EQ(files(dialog)->currentText(), copy);
    EXPECT_TRUE(button(dialog, DlgId::Ok)->isEnabled());
    EXPECT_EQ(button(dialog, DlgId::Ok)->text(), QStringLiteral("&S.恢复数据"));
    EXPECT_TRUE(dialog.Hint().startsWith(QStringLiteral("    这是一个可用备份件：\r\n")));
    EXPECT_TRUE(button(dialog, CBackupRestoreDlg::IdBrowse)->isEnabled()) << "another folder may still be chosen";
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(CutTexts(&dialog), QStringList{});
    SaveWindowPng(&dialog, QStringLiteral("RestoreListsTheBackups"));

    // 浏览 shows the folder of the label, in the field and in the tree.
    QString field;
    QString tree;
    {
        DialogScripts dialogs;
        dialogs.scripts[Idd::FolderBrowse] = [&](CTqDlg &browse) {
            field = FindControlAs<QLineEdit>(&browse, CFolderBrowseDlg::IdFolder)->text();
            auto *view = FindControlAs<QTreeView>(&browse, CFolderBrowseDlg::IdTree);
            tree = static_cast<QFileSystemModel *>(view->model())->filePath(view->currentIndex());
            SaveWindowPng(&browse, QStringLiteral("RestoreBrowsesFromItsFolder"));
            return int(QDialog::Rejected);
        };
        button(dialog, CBackupRestoreDlg::IdBrowse)->click();
    }
    EXPECT_EQ(field, backups + u'/');
    EXPECT_EQ(tree, backups);
    EXPECT_EQ(files(dialog)->count(), 1) << "a browse cancelled searches nothing";

    const QString empty = media.filePath(QStringLiteral("空"));
    ASSERT_TRUE(QDir().mkpath(empty));
    browseTo(dialog, empty);
    EXPECT_EQ(files(dialog)->count(), 0);
    EXPECT_FALSE(button(dialog, DlgId::Ok)->isEnabled());
    EXPECT_TRUE(dialog.Hint().startsWith(QStringLiteral("    恢复数据前应当先从存储介质中选择备份文件")));
    EXPECT_TRUE(button(dialog, CBackupRestoreDlg::IdBrowse)->isEnabled());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(BackupRestoreDb, ARestoreReplacesTheDatabaseAndThenEndsTheDialog)
{
    const QString copy = media.filePath(copyName());
    saveCopy(copy);
    exec(kYear, QStringLiteral("Delete From OPR Where OPNO='103'"));
    exec(kYear, QStringLiteral("Insert Into DLLOG Values ('102', 'after')"));

    CBackupRestoreDlg dialog(CBackupRestoreDlg::Restore);
    dialog.InitDialog();
    browseTo(dialog, media.path());
    dialog.OnOK();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("数据恢复成功！\n  请退出重新注册。")});
    ASSERT_EQ(dialog.Step(), 11);
    EXPECT_EQ(db()->GetDatabaseName(), kYear);
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From OPR Where OPNO='103'")), 1);
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From DLLOG")), 0);
    EXPECT_FALSE(button(dialog, DlgId::Cancel)->isEnabled());
    EXPECT_FALSE(files(dialog)->isEnabled());
    EXPECT_EQ(button(dialog, DlgId::Ok)->text(), QStringLiteral("&S.重新注册"));
    dialog.setResult(-1);
    dialog.reject();
    EXPECT_EQ(dialog.result(), -1) << "Escape cannot skip the login";
    EXPECT_EQ(PressOk(dialog), int(QDialog::Accepted));
}

TEST_F(BackupRestoreDb, ACopySpoiledAfterTheSearchIsRefusedBeforeAnythingIsTouched)
{
    const QString copy = media.filePath(copyName());
    saveCopy(copy);
    exec(kYear, QStringLiteral("Delete From OPR Where OPNO='103'"));
    CBackupRestoreDlg dialog(CBackupRestoreDlg::Restore);
    dialog.InitDialog();
    browseTo(dialog, media.path());
    ASSERT_EQ(files(dialog)->count(), 1);
    Write(copy, "spoiled");
    dialog.OnOK();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("所选择源文件，不是可用备份件！")});
    EXPECT_EQ(messages.requests().last().icon, MsgIcon::Warning);
    EXPECT_EQ(dialog.Step(), 10);
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From OPR Where OPNO='103'")), 0);
}

TEST_F(BackupRestoreDb, AFailedRestoreLeavesTheOpenDatabaseAndTheProgramAsTheyWere)
{
    exec(kYear, QStringLiteral("Create Table EXTRA (N int)"));
    saveCopy(media.filePath(copyName()));
    exec(kYear, QStringLiteral("Delete From OPR Where OPNO='103'"));

    CBackupRestoreDlg dialog(CBackupRestoreDlg::Restore);
    dialog.InitDialog();
    browseTo(dialog, media.path());
    dialog.OnOK();
    ASSERT_FALSE(messages.texts().isEmpty());
    EXPECT_EQ(messages.texts().last(), QStringLiteral("数据恢复失败！"));
    EXPECT_EQ(messages.requests().last().icon, MsgIcon::Stop);
    EXPECT_EQ(dialog.Step(), 10);
    EXPECT_EQ(app.terminated, -1) << "the program goes on";
    ASSERT_TRUE(db()->IsOpen());
    EXPECT_EQ(db()->GetDatabaseName(), kYear);
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From OPR Where OPNO='103'")), 0) << "nothing restored";
    EXPECT_EQ(ReadTableExists(db(), QStringLiteral("EXTRA")), true);
    EXPECT_EQ(source.connect()->databases().filter(QStringLiteral("wxp0001"), Qt::CaseInsensitive),
              QStringList{kYear})
        << "no database left behind";
}

// Each read of a restore failing in turn, as a workstation meets it: the
// restore either goes through, or tells the read that failed in its own box
// (on PostgreSQL the statement box, the search for the new database's
// schema included) and nothing else, and leaves the year whole: as it was,
// or as the copy has it when only the return to the year put in place
// failed.
TEST_F(BackupRestoreDb, AReadOfARestoreThatFailsIsToldByItsOwnBoxAlone)
{
    // A copy of the year as a restore leaves it, with every table of the
    // program, so that no restore asks about the number of tables.
    const QString copy = media.filePath(copyName());
    saveCopy(copy);
    ASSERT_TRUE(CTqMDBBak(db(), AppBackupContext()).LoadBackup(copy, 2));
    saveCopy(copy);
    ASSERT_TRUE(CBackupMedia::SaveFolder(GetLocalDatabase(), media.path() + u'/'));
    const QString operator103 = QStringLiteral("Select Count(*) From OPR Where OPNO='103'");
    int step = 0;
    const auto restore = [&] {
        exec(kYear, QStringLiteral("Delete From OPR Where OPNO='103'"));
        messages.clear();
        CBackupRestoreDlg dialog(CBackupRestoreDlg::Restore);
        dialog.InitDialog();
        ASSERT_EQ(files(dialog)->count(), 1);
        dialog.OnOK();
        step = dialog.Step();
    };
    int failedRuns = 0;
    FailedRead::EachFailing(source, db()->engine(), kYear, restore, [&](int n, bool failed) {
        EndOfAction();
        const QStringList told = messages.texts();
        const std::string where = "read " + std::to_string(n) + ": " + told.join(u'|').toStdString();
        EXPECT_EQ(app.terminated, -1) << where;
        EXPECT_EQ(db()->GetDatabaseName(), kYear) << where;
        if (step == 11) {
            EXPECT_EQ(told, QStringList{QStringLiteral("数据恢复成功！\n  请退出重新注册。")}) << where;
            EXPECT_EQ(scalar(kYear, operator103), QStringLiteral("1")) << where;
        } else {
            failedRuns += failed;
            ASSERT_EQ(told.size(), 1) << where;
            EXPECT_TRUE(told.first().startsWith(FailedRead::Notice())) << where;
            const QString operators = scalar(kYear, operator103);
            EXPECT_TRUE(operators == QStringLiteral("0") || operators == QStringLiteral("1")) << where;
        }
    });
    EXPECT_GT(failedRuns, 0);
}

// Another workstation restores the year this one has open. It would go on
// reading the old file (SQLite), every write failing in English, or read
// and write the restored year as if it were the one it read (PostgreSQL):
// it is told at its next action, in one box, and writes nothing, until the
// login (the same operator, asked for his password again) opens the
// restored year.
TEST_F(BackupRestoreDb, AWorkstationWhoseYearARestoreReplacedIsToldWritesNothingAndLogsInAgain)
{
    // A copy the login opens without a question.
    exec(kYear, QStringLiteral("Update OPR Set PSD='adm' Where OPNO='101'"));
    exec(kYear, QStringLiteral("Insert Into SysCsTab Values (9133, 1, '1', '5')"));
    exec(kYear, QStringLiteral("Insert Into SysCsTab Values (9133, 2, '', '测试软件（5.0版）')"));
    const QString copy = media.filePath(copyName());
    saveCopy(copy);
    exec(kYear, QStringLiteral("Delete From OPR Where OPNO='103'"));
    const QString operator103 = QStringLiteral("Select Count(*) From OPR Where OPNO='103'");
    ASSERT_EQ(count(operator103), 0);
    {
        CAppDatabase restorer;
        ASSERT_TRUE(OpenDatabaseByName(kYear, &restorer));
        ASSERT_TRUE(CTqMDBBak(&restorer, AppBackupContext()).LoadBackup(copy, 2));
    }
    EndOfAction();
    messages.clear();

    const QString restored = QStringLiteral("本年度数据已恢复，刚才的操作没有完成。\n"
                                            "请关闭各窗口，再用“文件”→“操作环境注册”重新登录。");
    EXPECT_EQ(ReadLong(db(), operator103), std::nullopt) << "no read of the old year, nor of the new";
    EXPECT_FALSE(ExecSql(db(), QStringLiteral("Insert Into DLLOG Values ('101', 'after')")));
    {
        ScopedTransaction transaction(db());
        EXPECT_FALSE(transaction.Finish(ExecSql(db(), QStringLiteral("Insert Into DLLOG Values ('101', 'more')"))));
    }
    ASSERT_EQ(messages.texts(), QStringList{restored}) << "once an action";
    EXPECT_EQ(messages.requests().first().icon, MsgIcon::Stop);
    EXPECT_EQ(scalar(kYear, QStringLiteral("Select Count(*) From DLLOG")), QStringLiteral("0"));
    EndOfAction();
    EXPECT_EQ(ReadLong(db(), operator103), std::nullopt);
    EXPECT_EQ(messages.texts(), QStringList({restored, restored})) << "and at the next action again";
    EndOfAction();
    messages.clear();

    app.m_accountDb.SetLoginDefaults(kYear, QStringLiteral("101"));
    DialogScripts dialogs;
    dialogs.scripts[Idd::OpenDataFile] = [&](CTqDlg &dialog) {
        SetText(dialog, 1049, QStringLiteral("adm"));
        return PressOk(dialog);
    };
    ASSERT_TRUE(app.Login(QString()));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(count(operator103), 1) << "the restored year";
    EXPECT_TRUE(ExecSql(db(), QStringLiteral("Insert Into DLLOG Values ('101', 'logged in')")));
}

// On a server of its own, which the test stops.
class RestoreCutDb : public BackupRestoreDb, public testing::WithParamInterface<DatabaseOutage::Kind>
{
protected:
    RestoreCutDb() : BackupRestoreDb(TestDataSource::Engine::OwnServer) {}

    // Whether the year holds operator 103, and how many operators: the copy
    // holds him, the year not.
    QString Operators()
    {
        return query(QStringLiteral("Select Cast(Count(*) As varchar(9))||'/'||"
                                    "Cast(Sum(CASE WHEN OPNO='103' THEN 1 ELSE 0 END) As varchar(9)) From OPR"));
    }
};

// The server goes at each statement of a restore in turn and at each of its
// commits: the loss alone is told, the program goes on in the year it was
// logged into, which is whole (as it was, or as the copy has it once the
// swap went through) and reads at the next action, and the next restore
// (the next cut's) goes further; no database of a restore is left behind
// once the data source is opened again.
TEST_P(RestoreCutDb, AServerLostAtAnyStatementLeavesTheYearWholeAndTheSessionInIt)
{
    if (!TestDataSource::usesPostgres())
        GTEST_SKIP() << "an embedded database has no server to lose";
    // The copy found and chosen; `press` presses "恢复数据".
    const auto restore = [&](const std::function<void(CBackupRestoreDlg &)> &press) {
        CBackupRestoreDlg dialog(CBackupRestoreDlg::Restore);
        dialog.InitDialog();
        browseTo(dialog, media.path());
        messages.clear();
        press(dialog);
        return dialog.Step() == 11;
    };
    // A copy of the year as a restore leaves it, with every table of the
    // program, so that no restore asks about the number of tables.
    saveCopy(media.filePath(copyName()));
    ASSERT_TRUE(restore([](CBackupRestoreDlg &dialog) { dialog.OnOK(); }));
    saveCopy(media.filePath(copyName()));
    const QString copied = Operators();
    exec(kYear, QStringLiteral("Delete From OPR Where OPNO='103'"));
    const QString before = Operators();
    ASSERT_NE(before, copied);
    const int cuts = CutAtEveryStatement(GetParam(), [&](const Cut &cut) {
        bool started = false;
        const bool restored = restore([&](CBackupRestoreDlg &dialog) {
            started = RunCut(cut, source, db()->engine(), kYear, [&] { dialog.OnOK(); });
        });
        EXPECT_EQ(app.terminated, -1) << "the program goes on";
        EXPECT_EQ(db()->GetDatabaseName(), kYear);
        // A loss after the swap and the return to the year (the hold of
        // the database put in place let go) is no failure of the restore.
        EXPECT_TRUE(restored || started);
        EndOfAction();
        if (restored) {
            EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("数据恢复成功！\n  请退出重新注册。")})
                << messages.texts().join(u'|').toStdString();
            EXPECT_EQ(Operators(), copied);
        } else {
            EXPECT_EQ(messages.texts(), QStringList{DatabaseOutage::Notice()})
                << messages.texts().join(u'|').toStdString();
            const QString after = Operators();
            EXPECT_TRUE(after == before || after == copied) << after.toStdString();
            EXPECT_EQ(ReadTableExists(db(), QStringLiteral("DLLOG")), true);
            // The next login removes what the restore left.
            WorkDatabase::SweepLeftovers(source.connect().get());
        }
        EXPECT_EQ(source.connect()->databases().filter(QStringLiteral("wxp0001"), Qt::CaseInsensitive),
                  QStringList{kYear})
            << "no database of a restore left";
        exec(kYear, QStringLiteral("Delete From OPR Where OPNO='103'"));
        return started;
    });
    EXPECT_GE(cuts, 20) << "the new database, its tables, its rows, the swap; the commits";
    RecordProperty("cuts", cuts);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, RestoreCutDb, testing::ValuesIn(DatabaseOutage::Kinds()), OutageKindName);

} // namespace
