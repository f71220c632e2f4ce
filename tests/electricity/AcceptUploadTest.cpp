// Accepting summary upload files: an office's file (the business office's
// year of SummaryFixture, its summary computed from the fee records) taken
// into a summary set whole, the files that are refused with nothing
// changed, and files carried between the two engines.
#include "DatabaseOutage.h"
#include "DiskFaults.h"
#include "ScopedModalRunner.h"
#include "SummaryFixture.h"
#include "TestText.h"
#include "db/CCsRecord.h"
#include "electricity/billing/CDlSumFileBox.h"
#include "res/CommandIds.h"
#include "ui/QtTranslations.h"
#include "db/CTqMDBBak.h"
#include "shell/admin/AppBackupContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <utility>

namespace {

// The tables an acceptance may change.
const char *const kAcceptedTables[] = {"UserClass", "ElPriceCl", "DirSheet", "Elnet", "Dlco",
                                       "Depart",    "Dlrpt0",    "Dlrpt1",   "Dlrpt2", "Dlrpt3"};

class AcceptUploadDb : public SummaryFixture
{
protected:
    explicit AcceptUploadDb(TestDataSource::Engine engine = TestDataSource::Engine::UnderTest)
        : SummaryFixture(engine)
    {
    }
    void SetUp() override
    {
        SummaryFixture::SetUp();
        OpenAccountSet(source, kYear);
    }

    // Writes the upload file of an office's year database on the data
    // source, filled by `fill`; the receiver is the open set again after.
    QString officeFile(const TestDataSource &on, const QString &set, const QString &name,
                       const std::function<void(CDatabase *)> &fill = FillBusinessYear)
    {
        fill(OpenYearDatabase(on, set).get());
        OpenAccountSet(on, set);
        const QString path = folder.filePath(name);
        bool checked = false;
        EXPECT_TRUE(exchange.GenerateUploadFile(account(), path, checked));
        OpenAccountSet(source, kYear);
        messages.clear();
        return path;
    }

    // The receiver as it was before: earlier rows of office 01, another
    // office's rows, an industry of its own name and two network periods.
    void prepareReceiver()
    {
        execAll({
            QStringLiteral("Insert Into UserClass(KNO,NA) Values('01','本地居民')"),
            QStringLiteral("Insert Into Dlrpt0(KO,KNO,MT,T2,v1) Values('01','01','202401','',9)"),
            QStringLiteral("Insert Into Dlrpt2(KO,KNO,MT,T2,v1) Values('01','010101','202401','',9)"),
            QStringLiteral("Insert Into Dlrpt0(KO,KNO,MT,T2,v1) Values('03','03','202403','',5)"),
            QStringLiteral("Insert Into DirSheet(Cl,T,OPNO) Values('0','202301','102')"),
            QStringLiteral("Insert Into DirSheet(Cl,T,OPNO) Values('0','202307','102')"),
            QStringLiteral("Insert Into Elnet(T,KNO,NA,RONL) Values('202301','01','旧城关变',0)"),
            QStringLiteral("Insert Into Elnet(T,KNO,NA,RONL) Values('202301','05','五号',0)"),
            QStringLiteral("Insert Into Elnet(T,KNO,NA,RONL) Values('202307','01','新城关变',0)"),
            QStringLiteral("Insert Into Elnet(T,KNO,NA,RONL) Values('202307','06','六号',0)"),
        });
    }

    // Every row of the tables an acceptance changes, and the databases.
    std::string snapshot() const
    {
        std::string text;
        for (const char *table : kAcceptedTables) {
            QStringList rows = QString::fromStdString(Rows(db(), QStringLiteral("Select * From ") + QLatin1String(table)))
                                   .split(u'\n');
            rows.sort();
            text += std::string(table) + ":\n" + rows.join(u'\n').toStdString() + "\n";
        }
        QStringList names = db()->engine()->databases();
        for (QString &name : names)
            name = name.toLower();
        names.sort();
        return text + names.join(u' ').toStdString();
    }

    void expectOfficeRows()
    {
        EXPECT_EQ(Rows(db(), kOfficeRows), kOfficeRowsByHand + "\n03|03|202403||5|||||||");
        EXPECT_EQ(Rows(db(), kTariffRows), kTariffRowsByHand);
        EXPECT_EQ(count(QStringLiteral("Select Count(*) From Dlrpt2 Where KO='01' And MT='202401'")), 2)
            << "the office's earlier node rows are replaced by the file's";
    }

    QTemporaryDir folder;
};

// The codes the file brings are added after one question each, the new
// network period starts as a copy of the latest earlier one, and every
// summary row of the file's offices is replaced; accepting the file again
// changes nothing and asks nothing.
TEST_F(AcceptUploadDb, AnOfficesFileIsTakenWhole)
{
    const QString path = officeFile(source, QStringLiteral("wxp00022024"), QStringLiteral("office.wxprpt"));
    prepareReceiver();
    EXPECT_EQ(exchange.AcceptUploadFiles(account(), {path}), QStringList{path});
    EXPECT_EQ(messages.texts(), (QStringList{u8("上报表数据中有用电行业还没登记，此时要加入吗？"),
                                             u8("上报表数据中有些电价类别还没登记，此时要加入吗？"),
                                             u8("需要处理上报数据的网络节点表，处理吗？"),
                                             u8("上报表数据的分公司还没登记，此时要加入吗？"),
                                             u8("上报表数据的营业机构还没登记，此时要加入吗？"),
                                             u8("已成功地从下列上报数据文件中载入数据！\n") + path}));
    expectOfficeRows();
    EXPECT_EQ(Rows(db(), QStringLiteral("Select KNO,NA From UserClass Order By KNO")), "01|本地居民\n02|商业");
    EXPECT_EQ(Rows(db(), QStringLiteral("Select KNO,NA From ElPriceCl Order By KNO")), "01|居民\n02|商业\n03|工业");
    EXPECT_EQ(Rows(db(), QStringLiteral("Select KNO,NA From Dlco")), "0|总公司");
    EXPECT_EQ(Rows(db(), QStringLiteral("Select KNO,NA,ADR From Depart Order By KNO")),
              "01|城关所|城关路1号\n02|东乡所|");
    EXPECT_EQ(Rows(db(), QStringLiteral("Select T,OPNO From DirSheet Order By T")),
              "202301|102\n202307|102\n202401|101");
    EXPECT_EQ(Rows(db(), QStringLiteral("Select KNO,NA From Elnet Where T='202401' Order By KNO")),
              "01|新城关变\n0101|一线\n010101|1号变\n010102|2号变\n02|东乡变\n0201|东线\n020101|3号变\n06|六号");

    messages.clear();
    const std::string before = snapshot();
    EXPECT_EQ(exchange.AcceptUploadFiles(account(), {path, path}), (QStringList{path, path}));
    EXPECT_EQ(messages.texts(), QStringList{u8("已成功地从下列上报数据文件中载入数据！\n") + path + u'\n' + path});
    EXPECT_EQ(snapshot(), before);
}

// Answers as the recorder does, but the first time the box asks `text`,
// runs `meanwhile` before the answer: another workstation's work between
// the question and what follows it.
class InterruptedAt : public MessageBoxService
{
public:
    InterruptedAt(MessageRecorder &recorder, QString text, std::function<void()> meanwhile)
        : m_recorder(recorder), m_text(std::move(text)), m_meanwhile(std::move(meanwhile))
    {
        MessageBoxService::install(this);
    }
    ~InterruptedAt() override { MessageBoxService::install(&m_recorder); }
    int show(const MessageRequest &request) override
    {
        if (m_meanwhile && request.text == m_text)
            std::exchange(m_meanwhile, nullptr)();
        return m_recorder.show(request);
    }

private:
    MessageRecorder &m_recorder;
    QString m_text;
    std::function<void()> m_meanwhile;
};

// Two workstations accept one file at once: the second accepts it whole
// while the first still asks its questions. The first then adds none of
// the codes again and replaces the rows the second copied.
TEST_F(AcceptUploadDb, TwoWorkstationsAcceptingOneFileAtOnceAddEachCodeOnce)
{
    const QString path = officeFile(source, QStringLiteral("wxp00022024"), QStringLiteral("office.wxprpt"));
    prepareReceiver();
    CDatabase workstation;
    ASSERT_TRUE(workstation.Open(source.source(), kYear));
    const auto upload = OpenYearDatabase(QStringLiteral("wxp00092024"));
    ASSERT_TRUE(CTqMDBBak(upload.get(), AppBackupContext()).LoadBackup(path, 3));
    CDlSumExchange other;
    const QString operatorCode = app.m_accountDb.GetOperatorCode();
    bool otherAccepted = false;
    {
        InterruptedAt atLastQuestion(messages, u8("上报表数据的营业机构还没登记，此时要加入吗？"), [&] {
            otherAccepted = other.CheckAndMergeCodes(upload.get(), &workstation, operatorCode);
        });
        EXPECT_EQ(exchange.AcceptUploadFiles(account(), {path}), QStringList{path});
    }
    EXPECT_TRUE(otherAccepted);
    const struct
    {
        const char *table;
        const char *key;
    } keys[] = {{"UserClass", "KNO"}, {"ElPriceCl", "KNO"}, {"Dlco", "KNO"},
                {"Depart", "KNO"},    {"DirSheet", "Cl,T"}, {"Elnet", "T,KNO"}};
    for (const auto &k : keys) {
        EXPECT_EQ(count(QStringLiteral("Select Count(*) From (Select %2 From %1 Group By %2 Having Count(*)>1) d")
                            .arg(QLatin1String(k.table), QLatin1String(k.key))),
                  0)
            << k.table;
    }
    EXPECT_EQ(Rows(db(), QStringLiteral("Select KNO,NA,ADR From Depart Order By KNO")),
              "01|城关所|城关路1号\n02|东乡所|");
    expectOfficeRows();
}

// A file that is refused leaves the receiver and the data source as they
// were, whatever step refuses it; only a damaged file, a code length of its
// own and a failing statement are told.
TEST_F(AcceptUploadDb, RefusedFilesChangeNothing)
{
    const QString good = officeFile(source, QStringLiteral("wxp00022024"), QStringLiteral("good.wxprpt"));
    const QString lastYear = officeFile(source, QStringLiteral("wxp00022023"), QStringLiteral("2023.wxprpt"));
    const QString longOffices = officeFile(source, QStringLiteral("wxp00032024"), QStringLiteral("long.wxprpt"),
                                           [](CDatabase *target) {
                                               FillBusinessYear(target);
                                               ExecSql(target, QStringLiteral("Insert Into SysCsTab Values(9130,4,"
                                                                              "'营业机构码长(位)','3')"));
                                           });
    const QString damaged = folder.filePath(QStringLiteral("damaged.wxprpt"));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QFile whole(good);
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        file.write(whole.readAll().chopped(9));
    }
    // The kind mark's length changed: the mark that follows is no mark.
    const QString unmarked = folder.filePath(QStringLiteral("unmarked.wxprpt"));
    {
        QFile file(unmarked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QFile whole(good);
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        file.write(whole.readAll().replace(0, 1, "\x08"));
    }
    const QString backup = folder.filePath(QStringLiteral("backup.wxprpt"));
    ASSERT_TRUE(CTqMDBBak(db(), AppBackupContext()).SaveBackup(backup));
    prepareReceiver();
    const std::string before = snapshot();

    const struct
    {
        QString path;
        QList<int> answers;
        QStringList messages;
    } cases[] = {
        {damaged, {}, {u8("打开文档失败。")}},
        {unmarked, {}, {u8("“%1”不是上报数据文件！").arg(unmarked)}},
        {lastYear, {}, {}},
        {backup, {}, {}},
        {longOffices, {}, {u8("上报报表数据的营业机构代码长度为：3，不能载入该数据！")}},
        {good,
         {IDYES, IDNO},
         {u8("上报表数据中有用电行业还没登记，此时要加入吗？"), u8("上报表数据中有些电价类别还没登记，此时要加入吗？")}},
    };
    for (const auto &c : cases) {
        messages.clear();
        for (int answer : c.answers)
            messages.queueAnswer(answer);
        EXPECT_TRUE(exchange.AcceptUploadFiles(account(), {c.path}).isEmpty()) << c.path.toStdString();
        EXPECT_EQ(messages.texts(), c.messages) << c.path.toStdString();
        EXPECT_EQ(snapshot(), before) << c.path.toStdString();
    }

    // A statement that fails after the deletions takes them back too.
    failInsertsOf(QStringLiteral("Dlrpt2"), QStringLiteral("KNO"), QStringLiteral("010102"));
    const std::string withTrigger = snapshot();
    messages.clear();
    EXPECT_TRUE(exchange.AcceptUploadFiles(account(), {good}).isEmpty());
    ASSERT_FALSE(messages.texts().isEmpty());
    EXPECT_TRUE(messages.texts().last().startsWith(u8("执行下列SQL语句时出错！"))) << messages.texts().last().toStdString();
    EXPECT_EQ(snapshot(), withTrigger);
}

// A disk full for the work database: the acceptance stops at its first
// failing statement and tells it once, however many files were chosen
// (each statement that makes the work database's tables told its own
// failure); the receiver and the data source stay as they were.
TEST_F(AcceptUploadDb, AFullDiskIsToldOnce)
{
    const QString good = officeFile(source, QStringLiteral("wxp00022024"), QStringLiteral("good.wxprpt"));
    prepareReceiver();
    const std::string before = snapshot();
    std::optional<FileSizeLimit> full;
    if (TestDataSource::usesPostgres()) {
        // The server refuses every table of a work database, as a full
        // tablespace refuses it.
        // An event trigger is the superuser's.
        EXPECT_TRUE(source.execAsSuperuser(
            QStringLiteral("CREATE FUNCTION full_disk() RETURNS event_trigger AS $$ BEGIN "
                           "IF current_schema() ILIKE 'tqreportmdb%' THEN RAISE EXCEPTION "
                           "'could not extend file: No space left on device' USING ERRCODE = 'disk_full'; "
                           "END IF; END $$ LANGUAGE plpgsql")));
        EXPECT_TRUE(source.execAsSuperuser(QStringLiteral(
            "CREATE EVENT TRIGGER full_disk ON ddl_command_start "
            "WHEN TAG IN ('CREATE TABLE', 'CREATE INDEX') EXECUTE FUNCTION full_disk()")));
    } else {
        // The work database is the only file the acceptance writes.
        full.emplace(0);
    }
    messages.clear();
    EXPECT_TRUE(exchange.AcceptUploadFiles(account(), {good, good}).isEmpty());
    full.reset();
    if (TestDataSource::usesPostgres()) {
        EXPECT_TRUE(source.execAsSuperuser(QStringLiteral("DROP EVENT TRIGGER full_disk")));
    }
    ASSERT_EQ(messages.count(), 1) << messages.texts().join(u"\n----\n").toStdString();
    EXPECT_TRUE(messages.texts().first().startsWith(u8("执行下列SQL语句时出错！\nCREATE TABLE")))
        << messages.texts().first().toStdString();
    EXPECT_EQ(snapshot(), before);
}

// The command takes several files at once; the first chosen is remembered
// when any of them was loaded.
TEST_F(AcceptUploadDb, CommandTakesTheChosenFiles)
{
    const QString good = officeFile(source, QStringLiteral("wxp00022024"), QStringLiteral("good.wxprpt"));
    const QString other = folder.filePath(QStringLiteral("other year.wxprpt"));
    ASSERT_TRUE(QFile::copy(officeFile(source, QStringLiteral("wxp00022023"), QStringLiteral("2023.wxprpt")), other));
    ASSERT_TRUE(app.OpenLocalDatabase());
    QtTranslations::install();
    ScopedModalRunner runner;
    QStringList chosen;
    QString proposed;
    runner.Answer<CDlSumFileBox>([&](CDlSumFileBox &box) {
        EXPECT_EQ(box.BoxMode(), CDlSumFileBox::Open);
        EXPECT_EQ(box.fileMode(), QFileDialog::ExistingFiles);
        EXPECT_EQ(box.nameFilters(), QStringList{u8("用电营业管理数据汇总文件(*.wxbrpt *.wxprpt)")});
        proposed = box.directory().absolutePath();
        EXPECT_TRUE(box.selectedFiles().isEmpty() || QFileInfo(box.selectedFiles().constFirst()).isDir());
        box.resize(760, 480);
        box.show();
        box.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/SummaryAcceptFileBox.png"));
        QStringList quoted;
        for (const QString &path : std::as_const(chosen))
            quoted << u'"' + path + u'"';
        box.selectFile(quoted.join(u' '));
        return chosen.isEmpty() ? int(QDialog::Rejected) : int(QDialog::Accepted);
    });
    EXPECT_TRUE(app.executeCommand(Cmd::AcceptUpload));
    EXPECT_EQ(proposed, QDir::homePath()) << "the home folder, no file proposed at first";
    EXPECT_TRUE(messages.texts().isEmpty());

    chosen = {other, good};
    EXPECT_TRUE(app.executeCommand(Cmd::AcceptUpload));
    EXPECT_EQ(messages.texts().last(), u8("已成功地从下列上报数据文件中载入数据！\n") + good);
    EXPECT_EQ(CCsRecord(GetLocalDatabase()).GetValue(9009, 2), other);
}

// A file written on one engine is accepted on the other.
TEST_F(AcceptUploadDb, FilesGoBetweenTheEngines)
{
    if (!TestDataSource::usesPostgres())
        GTEST_SKIP() << "both engines are there only when PostgreSQL is under test";
    TestDataSource embedded(TestDataSource::Engine::Sqlite);
    const QString fromSqlite = officeFile(embedded, QStringLiteral("wxp00022024"), QStringLiteral("sqlite.wxprpt"));
    const QString fromPostgres = officeFile(source, QStringLiteral("wxp00022024"), QStringLiteral("pg.wxprpt"));
    QFile first(fromSqlite);
    QFile second(fromPostgres);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.size(), second.size());

    prepareReceiver();
    EXPECT_EQ(exchange.AcceptUploadFiles(account(), {fromSqlite}), QStringList{fromSqlite});
    expectOfficeRows();

    OpenYearDatabase(embedded, kYear);
    OpenAccountSet(embedded, kYear);
    prepareReceiver();
    EXPECT_EQ(exchange.AcceptUploadFiles(account(), {fromPostgres}), QStringList{fromPostgres});
    expectOfficeRows();
}

class AcceptUploadCutDb : public AcceptUploadDb, public testing::WithParamInterface<DatabaseOutage::Kind>
{
protected:
    AcceptUploadCutDb() : AcceptUploadDb(TestDataSource::Engine::OwnServer) {}
};

// The server goes at the first statement of an acceptance (the work
// database's making) and at each of its commits (the work database's
// tables, the file restored into it, the codes and rows taken into the
// year): after the questions asked until then the loss alone is told, as a
// lost connection, and the receiver's tables stay as they were (a work
// database the loss left is swept by the next acceptance). A statement of
// its own cuts each of the many rows restored; the other tests of lost
// connections cut every statement.
TEST_P(AcceptUploadCutDb, AServerLostAtAnyStatementIsToldAsALostConnection)
{
    if (!TestDataSource::usesPostgres())
        GTEST_SKIP() << "an embedded database has no server to lose";
    const QString path = officeFile(source, QStringLiteral("wxp00022024"), QStringLiteral("office.wxprpt"));
    prepareReceiver();
    for (const char *table : kAcceptedTables)
        exec(QStringLiteral("Create Table Kept%1 As Select * From %1").arg(QLatin1String(table)));
    const auto tables = [this] {
        const std::string all = snapshot();
        return all.substr(0, all.rfind('\n'));
    };
    const std::string before = tables();
    const QStringList questions{u8("上报表数据中有用电行业还没登记，此时要加入吗？"),
                                u8("上报表数据中有些电价类别还没登记，此时要加入吗？"),
                                u8("需要处理上报数据的网络节点表，处理吗？"),
                                u8("上报表数据的分公司还没登记，此时要加入吗？"),
                                u8("上报表数据的营业机构还没登记，此时要加入吗？")};
    const auto cutAt = [&](const Cut &cut) {
        SCOPED_TRACE(std::string(cut.step) + ' ' + std::to_string(cut.n));
        messages.clear();
        QStringList accepted;
        const bool started = RunCut(cut, source, db()->engine(), kYear,
                                    [&] { accepted = exchange.AcceptUploadFiles(account(), {path}); });
        EndOfAction();
        // The work was done when the server went (after the last statement
        // of the year's connection, the session ended): the file accepted.
        if (!accepted.isEmpty()) {
            EXPECT_EQ(accepted, QStringList{path});
            EXPECT_EQ(messages.texts().value(questions.size()), u8("已成功地从下列上报数据文件中载入数据！\n") + path)
                << messages.texts().join(u'|').toStdString();
            for (const char *table : kAcceptedTables)
                execAll({QStringLiteral("Delete From ") + QLatin1String(table),
                         QStringLiteral("Insert Into %1 Select * From Kept%1").arg(QLatin1String(table))});
            EXPECT_EQ(tables(), before);
            return started;
        }
        const QStringList told = messages.texts();
        const QStringList asked = told.mid(0, told.size() - 1);
        EXPECT_TRUE(!told.isEmpty() && told.last() == DatabaseOutage::Notice() && questions.mid(0, asked.size()) == asked)
            << told.join(u'|').toStdString();
        EXPECT_TRUE(accepted.isEmpty());
        EXPECT_EQ(tables(), before);
        return true;
    };
    int cuts = cutAt({GetParam(), "statement", 1}) ? 1 : 0;
    for (int commit = 1; cutAt({GetParam(), "commit", commit}); ++commit)
        ++cuts;
    EXPECT_GE(cuts, 4) << "the first statement, the work database's tables and rows, the year's commit";
    RecordProperty("cuts", cuts);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, AcceptUploadCutDb, testing::ValuesIn(DatabaseOutage::Kinds()), OutageKindName);

} // namespace
