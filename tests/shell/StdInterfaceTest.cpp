// The standard interface, exported from a year database and imported into
// it again: the account set, the calendar and a module's data come back,
// the operators the import makes get no empty password, and an import that
// fails or is declined leaves the open database as it was.
#include "LoginFixture.h"
#include "YearDatabaseFixture.h"
#include "core/AtomicFileSet.h"
#include "core/MessageBox.h"
#include "db/CTqDbRd.h"
#include "db/OperatorPassword.h"
#include "db/SqlHelpers.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "shell/admin/StdInterfaceFormat.h"
#include "text/Gbk.h"
#include "toolkit/dialogs/CFolderBrowseDlg.h"
#include "ui/ControlIds.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// Stored as a hash on operator 101 in SetUp, so the tests can check that an import keeps this
// password and does not leave an empty one.
const QString kAdminPassword = QStringLiteral("secret7");

// A module with a table of its own that it exchanges as a data file
// "rows.txt", named in its section of the format file.
class ExchangeModule : public CTqDataType
{
public:
    ExchangeModule() { m_nModuleNumber = 3; }

    void RegisterTemplates() override { AddTemplate(nullptr); }
    void PrepareTables(CDatabase *db) override
    {
        // Creates the table only where it is absent, so a database that already has it can be
        // prepared again. A check that itself fails counts as absent.
        if (!ReadTableExists(db, QStringLiteral("TESTROWS")).value_or(false))
            ExecSql(db, QStringLiteral("Create Table TESTROWS (K varchar(10), V varchar(20))"));
    }
    // Breaks the new year database, as a statement that fails would.
    void SeedTables(CDatabase *db, int) override
    {
        // The flag is off while SetUp seeds its own database. A test turns it on later, so only
        // seeding done during an import loses SYSTAB.
        if (breakSeeding)
            ExecSql(db, QStringLiteral("Drop Table SYSTAB"));
    }
    // The section ends its lines with a bare \n, while the export test expects \r\n after each of
    // them in Format.int.
    std::optional<QString> GetFormatSection() override { return QStringLiteral("[测试]\n文件=rows.txt\n"); }
    bool ExportStdInterface(AtomicFileSet &files) override
    {
        AtomicFile *file = files.add(QStringLiteral("rows.txt"));
        CTqDbRd rd(0, 0, 2, GetAppDatabase());
        // The file is tested first, so a null one is never written to. The order by K gives the
        // data file the same content on each export of the same rows.
        if (!file || !rd.Open(QStringLiteral("Select K,V From TESTROWS Order By K")))
            return false;
        // One line per row, key and value parted by a tab: the row ('a','甲 乙') becomes "a", a tab,
        // "甲 乙" and a line end.
        for (; !rd.IsEOF(); rd.MoveNext())
            file->write(Gbk::encode(rd.m_strValues[0] + u'\t' + rd.m_strValues[1] + u'\n'));
        return true;
    }
    // Reads its rows, then fails when told to, as a module that finds a
    // data file it cannot read whole.
    bool ImportStdInterface(const QString &formatText) override
    {
        // The name comes out of the format text and has no folder, so it opens against the current
        // directory. The import must therefore have made the exchange folder current before it
        // calls the module, and the tests check that the old directory is back afterwards.
        QFile file(GetFormatValue(::GetFormatSection(formatText, QStringLiteral("测试")), QStringLiteral("文件"), 0));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // Skipping empty parts drops the piece after the last line end, which would otherwise be
        // inserted as a row with an empty key.
        for (const QString &line : Gbk::decode(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            // The key is what stands before the first tab, the value everything after it, so a tab
            // within the value would stay in it.
            ExecSql(GetAppDatabase(), QStringLiteral("Insert Into TESTROWS (K,V) Values (?,?)"),
                    {line.section(u'\t', 0, 0), line.section(u'\t', 1)});
        }
        // The failure comes after the rows are inserted, so a failing import has already written
        // something that must not reach the open database. The box shown here is the second one
        // the failure test counts.
        if (failImport)
            ShowMessage(QStringLiteral("文件“rows.txt”无法读取！"), MsgButtons::Ok, MsgIcon::Stop);
        return !failImport;
    }

    bool breakSeeding = false;
    bool failImport = false;
};

class ExchangeApp : public TestApp
{
public:
    void CreateModules() override
    {
        // The pointer is kept so that a test can set the module's two flags between commands.
        exchange = new ExchangeModule;
        exchange->Register();
    }

    ExchangeModule *exchange = nullptr;
};

// Gives each test a seeded year 2024 with operator 101 logged in, and answers the folder dialog
// with one temporary folder, so that an export and the import after it meet in the same place.
class StdInterfaceDb : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        app.Prepare();
        app.m_dsnInfo = settingsFor(kYear);
        {
            // The block ends this connection before the statements below change the same database
            // and before the program opens it.
            CDatabase db;
            source.connect(kYear);
            ASSERT_TRUE(db.Open(source.source(), kYear));
            app.CreateSystemTables(&db);
            app.SeedSystemTables(&db, 2024);
        }
        exec(kYear, QStringLiteral("Update OPR Set PSD=? Where OPNO='101'"),
             {OperatorPassword::Hash(kAdminPassword, 10)});
        // These values differ from what the later changes write, so a match after the import shows
        // that they came from the files. Month 5 also decides which periods the export marks with
        // 1: the first five.
        exec(kYear, QStringLiteral("Update SYSTAB Set NA='东城供电所',MM=5"));
        // Row n of the calendar holds the first day of period n. Moving row 3 to 5 March makes
        // period 2 end on 4 March in the exported file.
        exec(kYear, QStringLiteral("Update SysCsTab Set CsVal='20240305' Where Cs=4 And CsN=3"));
        // Row 13 is the last day of the year, not the start of a period, so period 12 is exported
        // as ending on 25 December itself.
        exec(kYear, QStringLiteral("Update SysCsTab Set CsVal='20241225' Where Cs=4 And CsN=13"));
        exec(kYear, QStringLiteral("Insert Into TESTROWS Values ('a','甲 乙')"));
        exec(kYear, QStringLiteral("Insert Into TESTROWS Values ('b','丙')"));
        // Opened only after the data is in place, as the operator whom the import accepts. The
        // rights are loaded for this login right after it.
        ASSERT_TRUE(app.m_accountDb.Open(&app.m_dsnInfo, kYear, QStringLiteral("101"), false));
        app.m_accountDb.LoadRights();
        // The script stays in force for the whole test, so export and import both get this folder
        // without further setting up.
        dialogs.scripts[Idd::FolderBrowse] = [this](CTqDlg &dialog) {
            FindControlAs<QLineEdit>(&dialog, CFolderBrowseDlg::IdFolder)->setText(exchangeFolder.path());
            return PressOk(dialog);
        };
    }

    // What the import must give back, read outside the program.
    QString state()
    {
        // A new connection on each call shows what is stored in the database, not what the
        // program's own connection may still hold.
        auto db = source.connect(kYear);
        QStringList rows;
        // The fixed order of the rows lets two results be compared as plain text.
        const QStringList selects = {QStringLiteral("Select NA,MM,PY From SYSTAB"),
                                     QStringLiteral("Select CsN,CsVal From SysCsTab Where Cs=4 Order By CsN"),
                                     QStringLiteral("Select K,V From TESTROWS Order By K")};
        for (const QString &sql : selects) {
            auto result = db->query(sql);
            EXPECT_TRUE(result) << sql.toStdString();
            // A failed query has been reported above and adds no rows; the loop is then passed
            // over.
            while (result && result->next()) {
                QStringList values;
                for (int i = 0; i < result->columnCount(); ++i)
                    values << result->text(i);
                rows << values.join(u'|');
            }
        }
        return rows.join(u'\n');
    }

    // Changes everything the import replaces.
    void changeEverything()
    {
        exec(kYear, QStringLiteral("Update SYSTAB Set NA='别的单位',MM=1"));
        exec(kYear, QStringLiteral("Update SysCsTab Set CsVal='20240310' Where Cs=4 And CsN=3"));
        exec(kYear, QStringLiteral("Delete From TESTROWS Where K='a'"));
        // With the two seeded operators this makes three. The count is therefore 2 after an import
        // that went through and 3 after one that did not.
        exec(kYear, QStringLiteral("Insert Into OPR Values ('104','王五',NULL)"));
    }

    bool leftoverDatabases()
    {
        const QStringList names = source.connect()->databases();
        for (const QString &name : names) {
            // The underscore keeps the year database itself from counting: only names that go on
            // after it, as those of databases put beside it during an import, are leftovers.
            if (name.startsWith(kYear + u'_', Qt::CaseInsensitive))
                return true;
        }
        return false;
    }

    ExchangeApp app;
    DialogScripts dialogs;
    QTemporaryDir exchangeFolder;
};

TEST_F(StdInterfaceDb, ExportThenImportGivesTheYearBack)
{
    const QString before = state();
    const QString current = QDir::currentPath();
    ASSERT_TRUE(app.executeCommand(Cmd::ExportStdInterface));
    EXPECT_EQ(QDir::currentPath(), current);

    QFile format(exchangeFolder.filePath(QStringLiteral("Format.int")));
    ASSERT_TRUE(format.open(QIODevice::ReadOnly));
    const QString text = Gbk::decode(format.readAll());
    // The file is compared by exact text, line ends included. An end date is the day before the
    // next calendar row: period 1 runs to 31 January because row 2 is 1 February, period 2 to 4
    // March because row 3 is 5 March.
    EXPECT_TRUE(text.startsWith(QStringLiteral("[帐套]\r\n帐套名称=东城供电所\r\n单位名称=东城供电所\r\n"
                                               "启用会计期=20240101\r\n会计年度=2024\r\n软件名称=测试软件\r\n"
                                               "软件版本=5.0\r\n帐套号=0001\r\n[会计月历]\r\n期间数=12\r\n"
                                               "期间=1,20240101,20240131,1\r\n期间=2,20240201,20240304,1\r\n"
                                               "期间=3,20240305,20240331,1\r\n")))
        << text.toStdString();
    // The mark at the end changes from 1 to 0 between periods 5 and 6, which follows from MM=5 in
    // SYSTAB.
    EXPECT_TRUE(text.contains(QStringLiteral("期间=5,20240501,20240531,1\r\n期间=6,20240601,20240630,0\r\n")));
    // The last period takes its end from row 13 unchanged, and the module's section follows the
    // calendar as the end of the file.
    EXPECT_TRUE(text.endsWith(QStringLiteral("期间=12,20241201,20241225,0\r\n[测试]\r\n文件=rows.txt\r\n")));
    EXPECT_TRUE(QFile::exists(exchangeFolder.filePath(QStringLiteral("rows.txt"))));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("导出完毕：标准接口数据已写入文件夹\n%1\n共2个文件：\n"
                                                           "Format.int、rows.txt")
                                                .arg(exchangeFolder.path())});
    messages.clear();

    changeEverything();
    int logins = 0;
    // The import ends with a new login. Refusing it lets the test count the request and go on
    // without a second operator.
    dialogs.scripts[Idd::OpenDataFile] = [&](CTqDlg &) {
        ++logins;
        return int(QDialog::Rejected);
    };
    // The answer must be queued before the command, because the question comes up while the
    // command runs.
    messages.queueAnswer(IDYES);
    ASSERT_TRUE(app.executeCommand(Cmd::ImportStdInterface));
    // The list is compared whole, so it also shows that an import that succeeds opens no box but
    // the question.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("单位名称：东城供电所\n数据年度：2024\n原用软件：测试软件(5.0)\n\n"
                                                           "导入此数据时,将先删除当前年度数据文件中的数据,继续吗?")});
    EXPECT_EQ(state(), before);
    EXPECT_EQ(logins, 1) << "the operator logs in again";
    EXPECT_EQ(QDir::currentPath(), current);
    EXPECT_EQ(GetAppDatabase()->GetDatabaseName(), kYear);
    EXPECT_EQ(app.m_accountDb.GetUnitName(), QStringLiteral("东城供电所"));
    EXPECT_FALSE(leftoverDatabases());

    // The operators are those of a new year database, none without a password.
    const QString admin = scalar(kYear, QStringLiteral("Select PSD From OPR Where OPNO='101'"));
    EXPECT_TRUE(OperatorPassword::Verify(kAdminPassword, admin)) << "the administrator keeps his password";
    // Operator 102 holds the very same stored hash as the administrator, so he can log in with the
    // administrator's password.
    EXPECT_EQ(scalar(kYear, QStringLiteral("Select PSD From OPR Where OPNO='102'")), admin);
    // Operator 104, added after the export, is gone.
    EXPECT_EQ(scalar(kYear, QStringLiteral("Select Count(*) From OPR")), QStringLiteral("2"));
}

TEST_F(StdInterfaceDb, TheFileGivesTheUnitTheMonthAndTheCalendarRowsItLists)
{
    // The unit name loses its blank and is cut to the 40 bytes SYSTAB holds;
    // the first period is not opened, so no month is; the periods the file
    // does not list, and the year-end row, keep their defaults.
    const QString unit = QStringLiteral("东 城") + QString(20, QChar(u'电'));
    // The unit name has 22 characters once its blank is gone, 44 bytes in GBK. Cut to 40 bytes, 20
    // characters are left: the first two and 18 of the 20 repeated ones.
    const QString text = QStringLiteral("[帐套]\r\n单位名称=%1\r\n会计年度=2024\r\n软件名称=别家\r\n软件版本=1\r\n"
                                        "[会计月历]\r\n期间数=2\r\n期间=1,20240102,20240130,0\r\n"
                                        "期间=2,20240131,20240228,1\r\n[测试]\r\n文件=rows.txt\r\n")
                             .arg(unit);
    QFile format(exchangeFolder.filePath(QStringLiteral("Format.int")));
    ASSERT_TRUE(format.open(QIODevice::WriteOnly));
    format.write(Gbk::encode(text));
    // Closing writes out what is still buffered; the import opens the file by itself and must find
    // it whole.
    format.close();
    QFile rows(exchangeFolder.filePath(QStringLiteral("rows.txt")));
    ASSERT_TRUE(rows.open(QIODevice::WriteOnly));
    rows.write(Gbk::encode(QStringLiteral("c\t丁\n")));
    rows.close();

    messages.queueAnswer(IDYES);
    ASSERT_TRUE(app.executeCommand(Cmd::ImportStdInterface));
    EXPECT_EQ(scalar(kYear, QStringLiteral("Select NA From SYSTAB")), QStringLiteral("东城") + QString(18, QChar(u'电')));
    EXPECT_EQ(scalar(kYear, QStringLiteral("Select MM From SYSTAB")), QStringLiteral("0"));
    QStringList calendar;
    // Only rows 1 and 2 come from the file. Period 2 ends on 28 February there, yet row 3 stays at
    // 1 March: the end of a listed period does not move the start of one that is not listed.
    for (int row = 1; row <= 13; ++row)
        calendar << scalar(kYear, QStringLiteral("Select CsVal From SysCsTab Where Cs=4 And CsN=%1").arg(row));
    EXPECT_EQ(calendar, (QStringList{QStringLiteral("20240102"), QStringLiteral("20240131"),
                                     QStringLiteral("20240301"), QStringLiteral("20240401"),
                                     QStringLiteral("20240501"), QStringLiteral("20240601"),
                                     QStringLiteral("20240701"), QStringLiteral("20240801"),
                                     QStringLiteral("20240901"), QStringLiteral("20241001"),
                                     QStringLiteral("20241101"), QStringLiteral("20241201"),
                                     QStringLiteral("20241231")}));
    EXPECT_EQ(scalar(kYear, QStringLiteral("Select V From TESTROWS Where K='c'")), QStringLiteral("丁"));
    // The two rows the fixture put in are gone, so the import replaces the module's data and does
    // not add to it.
    EXPECT_EQ(scalar(kYear, QStringLiteral("Select Count(*) From TESTROWS")), QStringLiteral("1"));
}

TEST_F(StdInterfaceDb, WithoutAnAdministratorPasswordTheOtherOperatorsAreLocked)
{
    ASSERT_TRUE(app.executeCommand(Cmd::ExportStdInterface));
    // The password is removed from the open database just before the import, which has nothing to
    // hand on to operator 102 then.
    exec(kYear, QStringLiteral("Update OPR Set PSD=NULL Where OPNO='101'"));
    messages.queueAnswer(IDYES);
    ASSERT_TRUE(app.executeCommand(Cmd::ImportStdInterface));
    EXPECT_EQ(scalar(kYear, QStringLiteral("Select PSD From OPR Where OPNO='101'")), QStringLiteral("<null>"));
    const QString other = scalar(kYear, QStringLiteral("Select PSD From OPR Where OPNO='102'"));
    // The stored value is a real hash, yet an empty password does not match it, so the account
    // cannot be entered by leaving the password blank.
    EXPECT_TRUE(OperatorPassword::IsHash(other));
    EXPECT_FALSE(OperatorPassword::Verify(QString(), other));
}

TEST_F(StdInterfaceDb, ADeclinedOrFailedImportLeavesTheDatabaseAsItWas)
{
    ASSERT_TRUE(app.executeCommand(Cmd::ExportStdInterface));
    // The database now differs from the exported files, so an import that wrote even a part of
    // them would show in the comparison below.
    changeEverything();
    const QString changed = state();
    const QString adminPassword = scalar(kYear, QStringLiteral("Select PSD From OPR Where OPNO='101'"));
    struct
    {
        int answer;
        bool breakSeeding;
        bool failImport;
        // A declined import shows the question alone. Either failure shows the question and one
        // box that tells of it, which makes two.
        int boxes;
    } cases[] = {{IDNO, false, false, 1}, {IDYES, true, false, 2}, {IDYES, false, true, 2}};
    for (const auto &c : cases) {
        messages.clear();
        messages.queueAnswer(c.answer);
        // Had the broken seeding touched the open database, SYSTAB would be missing and the state
        // could not be read below.
        app.exchange->breakSeeding = c.breakSeeding;
        app.exchange->failImport = c.failImport;
        ASSERT_TRUE(app.executeCommand(Cmd::ImportStdInterface));
        EXPECT_EQ(messages.count(), c.boxes) << messages.texts().join(u'\n').toStdString();
        EXPECT_EQ(state(), changed);
        EXPECT_EQ(scalar(kYear, QStringLiteral("Select Count(*) From OPR")), QStringLiteral("3"));
        EXPECT_EQ(scalar(kYear, QStringLiteral("Select PSD From OPR Where OPNO='101'")), adminPassword);
        EXPECT_EQ(dialogs.runs.value(Idd::OpenDataFile), 0) << "no login";
        EXPECT_EQ(GetAppDatabase()->GetDatabaseName(), kYear);
        EXPECT_FALSE(leftoverDatabases());
    }
}

TEST_F(StdInterfaceDb, TheImportIsForTheAdministratorOnly)
{
    ASSERT_TRUE(app.executeCommand(Cmd::ExportStdInterface));
    // The export needed the first login; from here operator 102 is the one at work.
    app.m_accountDb.SetLoginDefaults(kYear, QStringLiteral("102"));
    app.m_accountDb.LoadRights();
    changeEverything();
    const QString changed = state();
    // The command still returns true, but it stops before it asks for a folder, so the one run of
    // that dialog belongs to the export.
    EXPECT_TRUE(app.executeCommand(Cmd::ImportStdInterface));
    EXPECT_EQ(dialogs.runs.value(Idd::FolderBrowse), 1) << "only the export asked for a folder";
    EXPECT_EQ(state(), changed);
}

} // namespace
