// The report-data exchange: what an export writes into a report data file,
// a load into another unit's year database (across the engines) that
// gives the reports back cell for cell, the questions before a
// replacement, loads whose reads or writes fail, files that are refused
// with nothing changed, and the plan of a load for the reporting numbers
// given.
#include "StoredChildTable.h"
#include "DatabaseOutage.h"
#include "ExchangeContext.h"
#include "HeldTables.h"
#include "ReportTablesFixture.h"
#include "SqliteYearDatabase.h"
#include "TestImage.h"
#include "db/CTqMDBBak.h"
#include "db/SqlHelpers.h"
#include "report/model/BbDataExchange.h"
#include "report/model/CTqbbDataStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <random>

namespace {

// The unit name written into the exported files. A load that is given this name uses it to name
// the child tables it newly makes.
const QString kUnit = QStringLiteral("东城供电所");

// Report `number` (3 x 2, a variable) with child tables whose values name
// them.
void StoreExchangeReport(CDatabase *db, int number, const QStringList &subs, int rows = 3)
{
    CTqbbData image = MakeImage(rows, 2);
    image.sNa = QStringLiteral("报表%1").arg(number);
    image.srptNo = QStringLiteral("R%1").arg(number);
    image.Variables().Add(CReportVar(QStringLiteral("#a"), QStringLiteral("1"), CReportVar::TypeNumber, QString()));
    const CTqbbDataStore store(db);
    // The report is saved before its child tables, and the same image is then reused for each of
    // them with other cell texts, title and reporting number.
    ASSERT_TRUE(store.SaveToDb(image, number, QString(), false));
    for (const QString &sub : subs) {
        // The grid has two columns, so there are rows * 2 cells. Two of them get a value, the
        // second and the last: for child 1 of report 5 these are "值5\1" and "尾'1". Later counts of
        // 2 in bbInfo6 rest on this, and the apostrophe tries the quoting on the way through the
        // file.
        image.m_cellTexts = QStringList(qsizetype(rows) * 2);
        image.m_cellTexts.Set(1, QStringLiteral("值%1\\").arg(number) + sub);
        image.m_cellTexts.Set(rows * 2 - 1, QStringLiteral("尾'") + sub);
        image.m_strTitle = QStringLiteral("子表") + sub;
        image.srptNo = QStringLiteral("R") + sub;
        ASSERT_TRUE(StoreChildTable(store, image, number, sub));
    }
}

// A failed load is recorded as a test failure but does not stop the test; the image is returned
// either way. With dataOnly the callers below compare a child table's values, without it the whole
// layout.
CTqbbData LoadedImage(CDatabase *db, int number, const QString &sub, bool dataOnly)
{
    CTqbbData image;
    EXPECT_TRUE(ReportRows(db).LoadFromDb(image, number, sub, dataOnly)) << number << sub.toStdString();
    return image;
}

// Every row of the report tables and the variables, sorted: what a
// refused load must leave as it was.
QStringList ReportSnapshot(CDatabase *db)
{
    QStringList rows;
    for (const char *table : {"bbInfo", "bbInfo1", "bbInfo2", "bbInfo3", "bbInfo4", "bbInfo5", "bbInfo6", "bbInfo7",
                              "TQVAR"}) {
        // A query that fails gives a null result: the expectation records it and the loop below is
        // passed over.
        auto result = db->engine()->query(QStringLiteral("Select * From %1").arg(QLatin1String(table)));
        EXPECT_TRUE(result) << table;
        while (result && result->next()) {
            // The table name leads each row, so that equal values in two tables stay apart. The
            // sort at the end makes the snapshot independent of the order in which the engine
            // returns rows.
            QStringList values{QLatin1String(table)};
            for (int i = 0; i < result->columnCount(); ++i)
                values << result->text(i);
            rows << values.join(u'|');
        }
    }
    rows.sort();
    return rows;
}

// Names of the databases on the source that begin with BbDataMDB. The match ignores case and the
// names are lowered, so the expected text does not depend on how the engine spells them.
QStringList WorkDatabases(const TestDataSource &source)
{
    QStringList names;
    for (const QString &name : source.connect()->databases()) {
        if (name.startsWith(QStringLiteral("BbDataMDB"), Qt::CaseInsensitive))
            names << name.toLower();
    }
    return names;
}

// The whole directory as number|sub-number|name|reporting number, one row to a line. The order
// comes from the query, so unlike the snapshot it needs no sort here.
QString DirectoryText(CDatabase *db)
{
    CBbDirItemArray entries;
    EXPECT_TRUE(CBbDirItem::LoadList(QStringLiteral("Order by nNo,sSubNo"), entries, db));
    QStringList rows;
    for (const CBbDirItem &entry : std::as_const(entries))
        rows << QStringLiteral("%1|%2|%3|%4").arg(entry.nNo).arg(entry.sSubNo, entry.sNa, entry.srptNo);
    return rows.join(u'\n');
}

// Keeps the entries in the order of the plan, since that order is part of what the tests check.
QString PlanText(const CBbDirItemArray &entries)
{
    QStringList rows;
    for (const CBbDirItem &entry : entries)
        rows << QStringLiteral("%1|%2|%3").arg(entry.nNo).arg(entry.sSubNo, entry.sNa);
    return rows.join(u'\n');
}

} // namespace

class BbDataExchangeDb : public ReportTablesFixture
{
protected:
    QString FilePath(const QString &name) const { return folder.filePath(name + QStringLiteral(".bbdata")); }

    // Exports the rows from `from` into a file of the test folder.
    QString Exported(CDatabase *from, const QList<BbExchangeRow> &rows, const QString &name = QStringLiteral("a"))
    {
        const QString path = FilePath(name);
        BbDataExchange exchange(from, ExchangeContext());
        EXPECT_TRUE(exchange.Export(rows, kUnit, path));
        return path;
    }

    // The folder and the files in it are removed when the fixture is destroyed, after each test.
    QTemporaryDir folder;
};

TEST_F(BbDataExchangeDb, ExportWritesTheTablesWithTheirReportingNumbersAndDropsItsWorkDatabase)
{
    // A database with the plain name is there beforehand. Exports must work beside it under
    // another name and must not drop it.
    source.connect(QStringLiteral("BbDataMDB"));
    StoreExchangeReport(&db, 5, {QStringLiteral("1"), QStringLiteral("2")});
    BbDataExchange exchange(&db, ExchangeContext());
    BbExchangeRow parent;
    BbExchangeRow child;
    // ExportRow builds a row from the directory: reporting number, key and name, where the key is
    // the report number, or number\sub-number for a child table. For a table that is not there it
    // returns false.
    ASSERT_TRUE(exchange.ExportRow(5, QString(), parent));
    ASSERT_TRUE(exchange.ExportRow(5, QStringLiteral("2"), child));
    EXPECT_EQ(child, (BbExchangeRow{QStringLiteral("R2"), QStringLiteral("5\\2"), QStringLiteral("子表2")}))
        << "a child table's row carries its own name";
    BbExchangeRow missing;
    EXPECT_FALSE(exchange.ExportRow(5, QStringLiteral("9"), missing));

    // The operator's new reporting numbers replace R5 and R2 in the rows. Export then writes them
    // back to the source directory; child 1 is not exported and keeps R1.
    parent.reportingNo = QStringLiteral("7");
    child.reportingNo = QStringLiteral("7\\3");
    // An empty selection is refused, with the first of the three messages checked below.
    EXPECT_FALSE(exchange.Export({}, kUnit, FilePath(QStringLiteral("none"))));
    const QString whole = Exported(&db, {parent, child});
    EXPECT_EQ(DirectoryText(&db), QStringLiteral("5||报表5|7\n5|1|子表1|R1\n5|2|子表2|7\\3"))
        << "the reporting numbers given are kept in the directory";
    const QString alone = Exported(&db, {child}, QStringLiteral("alone"));
    EXPECT_EQ(WorkDatabases(source), QStringList{QStringLiteral("bbdatamdb")})
        << "each export drops its own work database, and no other";
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("未选择源报表！"),
                                             QStringLiteral("已成功地将报表卸出到文件：\n\t%1！").arg(whole),
                                             QStringLiteral("已成功地将报表卸出到文件：\n\t%1！").arg(alone)}));

    BbDataExchange reader(&db, ExchangeContext());
    ASSERT_TRUE(reader.OpenFile(alone));
    EXPECT_EQ(reader.FileUnitName(), kUnit);
    // The file names a child table after its report, as other offices
    // read it.
    const BbExchangeRow childInFile{child.reportingNo, child.key, QStringLiteral("报表5")};
    EXPECT_EQ(reader.FileRows(), QList<BbExchangeRow>{childInFile});
    CDatabase work;
    ASSERT_TRUE(work.Open(source.source(), reader.WorkDatabaseName()));
    // The child's two filled cells are in the file, but its report is not: bbInfo stays empty.
    EXPECT_EQ(ReadLong(&work, QStringLiteral("Select Count(*) From bbInfo")), 0)
        << "a child table alone brings no report along";
    EXPECT_EQ(ReadLong(&work, QStringLiteral("Select Count(*) From bbInfo6 Where nNo=5 And sSubNo='2'")), 2);
    // The test's own connection is closed before the next OpenFile, which replaces the work
    // database it is connected to.
    work.Close();
    ASSERT_TRUE(reader.OpenFile(whole));
    EXPECT_EQ(reader.FileRows(), (QList<BbExchangeRow>{parent, childInFile}));
    // The two are the database made at the start and the work database of the file now open. The
    // one of the earlier file is gone.
    EXPECT_EQ(WorkDatabases(source).size(), 2) << "a file is kept in one work database while it is open";
    reader.CloseFile();
    EXPECT_EQ(WorkDatabases(source), QStringList{QStringLiteral("bbdatamdb")});
}

// Exported on one engine and loaded on the other, in both directions (on
// SQLite both sides are SQLite).
TEST_F(BbDataExchangeDb, ALoadedReportSetIsTheExportedOneCellForCell)
{
    // The flag also chooses the last digit of the tested database's name, so each round starts
    // from its own database and finds nothing loaded by the round before.
    for (bool fromEmbedded : {true, false}) {
        SqliteYearDatabase embedded(kOtherYear);
        CDatabase tested;
        ASSERT_TRUE(OpenWithTables(tested, QStringLiteral("wxp0009202%1").arg(fromEmbedded ? 4 : 5)));
        CDatabase *from = fromEmbedded ? &embedded.db : &tested;
        CDatabase *to = fromEmbedded ? &tested : &embedded.db;
        StoreExchangeReport(from, 5, {QStringLiteral("1"), QStringLiteral("2")});
        // Report 9 must be in the target, because two of the rows become child tables under it.
        StoreExchangeReport(to, 9, {});
        // The report number changes on the way: 5 becomes report 7, while its children go under 9,
        // as 9\3 and 9\2\1. Level 9\2 exists on neither side and has to be made.
        const QString path = Exported(from, {{QStringLiteral("7"), QStringLiteral("5"), QStringLiteral("报表5")},
                                             {QStringLiteral("9\\3"), QStringLiteral("5\\1"), QStringLiteral("报表5")},
                                             {QStringLiteral("9\\2\\1"), QStringLiteral("5\\2"),
                                              QStringLiteral("报表5")}});

        BbDataExchange exchange(to, ExchangeContext());
        ASSERT_TRUE(exchange.OpenFile(path));
        const BbLoadPlan plan = exchange.BuildLoadPlan(exchange.FileRows(), exchange.FileUnitName());
        // The rows of the file come first, in their order, and the made level 9\2 follows with "?"
        // as its name. New child tables take the unit name, the new report the name in the file.
        EXPECT_EQ(PlanText(plan.targets), QStringLiteral("7||报表5\n9|3|东城供电所\n9|2\\1|东城供电所\n9|2|?"));
        ASSERT_TRUE(exchange.Load(plan));

        const CTqbbData sent = LoadedImage(from, 5, QString(), false);
        const CTqbbData got = LoadedImage(to, 7, QString(), false);
        EXPECT_TRUE(got.IsHeaderEqual(sent) && got.IsPageEqual(sent) && got.IsBreaksEqual(sent)
                    && got.IsSizesEqual(sent) && got.IsFormatsEqual(sent) && got.IsCellsEqual(sent))
            << fromEmbedded;
        EXPECT_TRUE(got.Variables().IsEqual(sent.Variables()));
        EXPECT_EQ(LoadedImage(to, 9, QStringLiteral("3"), true).m_cellTexts,
                  LoadedImage(from, 5, QStringLiteral("1"), true).m_cellTexts);
        EXPECT_EQ(LoadedImage(to, 9, QStringLiteral("2\\1"), true).m_cellTexts,
                  LoadedImage(from, 5, QStringLiteral("2"), true).m_cellTexts);
        // Loaded and made rows have an empty reporting number, while report 9, which the load does
        // not replace, keeps R9.
        EXPECT_EQ(DirectoryText(to),
                  QStringLiteral("7||报表5|\n9||报表9|R9\n9|2|?|\n9|2\\1|东城供电所|\n9|3|东城供电所|"));
        EXPECT_EQ(ReadLong(to, QStringLiteral("Select Count(*) From bbInfo6 Where nNo=9 And sSubNo='2'")), 0)
            << "a level made to hold another gets no values";
    }
    EXPECT_EQ(messages.count(), 6) << messages.texts().join(u'\n').toStdString();
}

// Reports and child tables that are there already are replaced only when
// the operator agrees, with "all" and "none" for the rest; a replaced
// report of another grid takes its old child data with it.
TEST_F(BbDataExchangeDb, ReplacementsAskFirstAndTakeChildDataThatNoLongerFits)
{
    CDatabase other;
    ASSERT_TRUE(OpenWithTables(other, kOtherYear));
    StoreExchangeReport(&other, 5, {QStringLiteral("1"), QStringLiteral("2")});
    // Child 5\1 meets a 7\3 that is there already, while 5\2 goes to 7\4, which is new in the
    // target.
    const QString path = Exported(&other, {{QStringLiteral("7"), QStringLiteral("5"), QStringLiteral("报表5")},
                                           {QStringLiteral("7\\3"), QStringLiteral("5\\1"), QStringLiteral("报表5")},
                                           {QStringLiteral("7\\4"), QStringLiteral("5\\2"), QStringLiteral("报表5")}});
    struct Case
    {
        const char *name;
        QList<int> answers;
        int questions;
        bool reportReplaced;
        const char *childValue;
    };
    // "None" answers for the report and for 7\3, so one question is asked and the old value stays.
    // "All" replaces both after one question. With yes and then no, the report's new grid has
    // already removed the values of 7\3 and nothing is loaded in their place, so its cell is
    // empty.
    const Case cases[] = {
        {"none", {IDNOALL}, 1, false, "值7\\3"},
        {"all", {IDYESALL}, 1, true, "值5\\1"},
        {"yes, then no: the child's values went with the old grid", {IDYES, IDNO}, 2, true, ""},
    };
    for (const Case &c : cases) {
        // Each case starts over from a report 7 of two rows, without the 7\4 of the case before.
        // The file's report has three rows, so replacing it changes the grid.
        ASSERT_TRUE(CBbDirItem::Delete(7, QString(), &db));
        StoreExchangeReport(&db, 7, {QStringLiteral("1"), QStringLiteral("3")}, 2);
        messages.clear();
        BbDataExchange exchange(&db, ExchangeContext());
        ASSERT_TRUE(exchange.OpenFile(path));
        for (int answer : c.answers)
            messages.queueAnswer(answer);
        ASSERT_TRUE(exchange.Load(exchange.BuildLoadPlan(exchange.FileRows(), QStringLiteral("新单位"))));
        QStringList questions;
        for (const MessageRequest &request : messages.requests()) {
            // The load's other boxes are in the same log; the buttons tell a replacement question
            // from them.
            if (request.buttons == MsgButtons::YesAllNoAll)
                questions << request.text;
        }
        EXPECT_EQ(questions.size(), c.questions) << c.name;
        EXPECT_EQ(questions.value(0), QStringLiteral("报表“(7)报表7”已存在，要用载入的报表替换它吗？\n"
                                                     "它的子表数据与载入报表的行列不符，将一并删除。"))
            << c.name;
        EXPECT_EQ(LoadedImage(&db, 7, QString(), true).nRowNum, c.reportReplaced ? 3 : 2) << c.name;
        // Child 7\1 is not in the file. Its two values can go just because its report changed from
        // two rows to three.
        EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From bbInfo6 Where nNo=7 And sSubNo='1'")),
                  c.reportReplaced ? 0 : 2)
            << c.name << ": the old grid's values go with it";
        const CTqbbData child = LoadedImage(&db, 7, QStringLiteral("3"), true);
        // value() gives an empty string when there is no such cell, which is what the third case
        // expects once the old values are deleted.
        EXPECT_EQ(child.m_cellTexts.value(1), QString::fromUtf8(c.childValue)) << c.name;
        EXPECT_EQ(child.m_strTitle, QStringLiteral("子表3")) << c.name << ": a replaced child table keeps its name";
        EXPECT_EQ(LoadedImage(&db, 7, QStringLiteral("4"), true).m_strTitle, QStringLiteral("新单位"))
            << c.name << ": a new one is loaded without a question";
    }
}

// A read that tells whether a target is there fails (another workstation
// holds the year's tables): the load stops after that read's one box,
// asks nothing, writes nothing and does not say it is done.
TEST_F(BbDataExchangeDb, AReadThatFailsStopsTheLoadAfterItsBoxWithNothingWritten)
{
    CDatabase other;
    ASSERT_TRUE(OpenWithTables(other, kOtherYear));
    StoreExchangeReport(&other, 5, {QStringLiteral("1")});
    StoreExchangeReport(&db, 7, {QStringLiteral("3")}, 2);
    const struct
    {
        const char *target;
        BbExchangeRow row;
        QStringList tables;
        // The reads that fail before the hold is let go: both of a report's
        // would have to fail for the load to take it for one not there.
        int reads;
    } cases[] = {
        {"a report", {QStringLiteral("7"), QStringLiteral("5"), QStringLiteral("报表5")},
         {QStringLiteral("bbInfo"), QStringLiteral("bbInfo7")}, 2},
        {"a child table", {QStringLiteral("7\\3"), QStringLiteral("5\\1"), QStringLiteral("报表5")},
         {QStringLiteral("bbInfo7")}, 1},
    };
    // One snapshot serves both cases, since neither load may change anything.
    const QStringList before = ReportSnapshot(&db);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target);
        const QString path = Exported(&other, {c.row});
        BbDataExchange exchange(&db, ExchangeContext());
        ASSERT_TRUE(exchange.OpenFile(path));
        const BbLoadPlan plan = exchange.BuildLoadPlan(exchange.FileRows(), QStringLiteral("新单位"));
        // With a single target, the failed read below is sure to be the one that looks for it.
        ASSERT_EQ(plan.targets.size(), 1);
        messages.clear();
        // No question is expected. Were one asked all the same, it would be answered with yes to
        // all, and the write that followed would show in the snapshot.
        for (int i = 0; i < 3; ++i)
            messages.queueAnswer(IDYESALL);
        {
            const HeldTables held(source, kYear, c.tables, c.reads);
            EXPECT_FALSE(exchange.Load(plan));
            // For the report, two reads could have failed before the hold is let go. One failure
            // means that the load stopped at the first and did not go on to the second table.
            EXPECT_EQ(held.Failed(), 1);
        }
        EndOfAction();
        EXPECT_EQ(messages.count(), 1) << messages.texts().join(u'\n').toStdString();
        EXPECT_FALSE(messages.texts().contains(QStringLiteral("数据载入完毕！")));
        EXPECT_EQ(ReportSnapshot(&db), before);
    }
}

// The write of the report fails (the server refuses its variables): the
// load stops after that box; the child table after it is not loaded, and
// no word of a load done.
TEST_F(BbDataExchangeDb, AWriteThatFailsStopsTheLoadAfterItsBox)
{
    CDatabase other;
    ASSERT_TRUE(OpenWithTables(other, kOtherYear));
    StoreExchangeReport(&other, 5, {QStringLiteral("1")});
    StoreExchangeReport(&db, 7, {QStringLiteral("3")});
    const QString path =
        Exported(&other, {{QStringLiteral("7"), QStringLiteral("5"), QStringLiteral("报表5")},
                          {QStringLiteral("7\\3"), QStringLiteral("5\\1"), QStringLiteral("报表5")}});
    // The trigger comes after report 7 has been stored, because storing it inserts a variable too.
    // It is set in the target alone, so the export above is not touched. PostgreSQL needs a
    // function for it, while SQLite can raise the error in the trigger itself.
    if (TestDataSource::usesPostgres()) {
        ASSERT_TRUE(ExecSql(&db, QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN "
                                                "RAISE EXCEPTION 'refused'; END $$ LANGUAGE plpgsql")));
        ASSERT_TRUE(ExecSql(&db, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON TQVAR "
                                                "FOR EACH ROW EXECUTE FUNCTION refuse()")));
    } else {
        ASSERT_TRUE(ExecSql(&db, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON TQVAR "
                                                "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    }
    const QStringList before = ReportSnapshot(&db);
    BbDataExchange exchange(&db, ExchangeContext());
    ASSERT_TRUE(exchange.OpenFile(path));
    messages.clear();
    // Yes to all covers the child table as well, so no refusal by the operator can be the reason
    // why it is not loaded.
    messages.queueAnswer(IDYESALL);
    EXPECT_FALSE(exchange.Load(exchange.BuildLoadPlan(exchange.FileRows(), kUnit)));
    // The question and the SQL error are the two boxes. A third would be the word of a finished
    // load or the error of a child table tried after the report.
    ASSERT_EQ(messages.count(), 2) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(messages.requests().at(0).buttons, MsgButtons::YesAllNoAll);
    EXPECT_TRUE(messages.texts().at(1).startsWith(QStringLiteral("执行下列SQL语句时出错！")))
        << messages.texts().at(1).toStdString();
    // The replaced report must be whole again: whatever its save had changed before the variables
    // were refused is undone, and child 7\3 still has its old values.
    EXPECT_EQ(ReportSnapshot(&db), before);
}

// Another workstation saves report 7 while the question whether the load
// may replace it is up: the load leaves that save as it is and says so.
TEST_F(BbDataExchangeDb, AReportSavedWhileTheLoadAsksIsNotReplaced)
{
    CDatabase other;
    ASSERT_TRUE(OpenWithTables(other, kOtherYear));
    StoreExchangeReport(&other, 5, {});
    StoreExchangeReport(&db, 7, {});
    const QString path = Exported(&other, {{QStringLiteral("7"), QStringLiteral("5"), QStringLiteral("报表5")}});
    BbDataExchange exchange(&db, ExchangeContext());
    ASSERT_TRUE(exchange.OpenFile(path));
    // A second connection to the same year database plays the other workstation.
    CDatabase theirs;
    ASSERT_TRUE(theirs.Open(source.source(), kYear));
    // Takes the place of the message service while it lives and puts the previous one back when
    // destroyed. Boxes shown in between are collected in its own texts, not in the fixture's
    // messages.
    class SavedWhileAsked : public MessageBoxService
    {
    public:
        explicit SavedWhileAsked(CDatabase &db) : m_db(db), m_previous(MessageBoxService::current())
        {
            MessageBoxService::install(this);
        }
        ~SavedWhileAsked() override { MessageBoxService::install(m_previous); }
        // Runs inside Load, while that waits for the answer. The foreign save is therefore
        // finished before the load gets its yes, which is the moment the test is about. Other
        // boxes are answered with OK and save nothing.
        int show(const MessageRequest &request) override
        {
            texts << request.text;
            if (request.buttons != MsgButtons::YesAllNoAll)
                return IDOK;
            CTqbbData image = MakeImage(2, 2);
            image.sNa = QStringLiteral("他们的");
            EXPECT_TRUE(CTqbbDataStore(&m_db).SaveToDb(image, 7, QString(), false));
            return IDYES;
        }
        QStringList texts;

    private:
        CDatabase &m_db;
        MessageBoxService *m_previous;
    };
    SavedWhileAsked answers(theirs);
    // The conflict makes the load return false but does not break it off: the closing message
    // still comes, unlike after a failed read or write.
    EXPECT_FALSE(exchange.Load(exchange.BuildLoadPlan(exchange.FileRows(), kUnit)));
    // The question has no sentence about child data here, because report 7 was stored without
    // child tables.
    EXPECT_EQ(answers.texts, QStringList({QStringLiteral("报表“(7)报表7”已存在，要用载入的报表替换它吗？"),
                                          QStringLiteral("表号“7”的报表在载入时已被其他工作站改动，没有载入。"),
                                          QStringLiteral("数据载入完毕！")}));
    EXPECT_EQ(LoadedImage(&db, 7, QString(), false).sNa, QStringLiteral("他们的"));
}

// An export whose read of a table fails writes no file without it: the
// one box says why.
TEST_F(BbDataExchangeDb, AnExportWhoseReadFailsWritesNoFile)
{
    StoreExchangeReport(&db, 5, {QStringLiteral("1")});
    const QString path = FilePath(QStringLiteral("b"));
    {
        // The directory table is held just for the export; the hold is released before the
        // messages and the file are checked.
        const HeldTables held(source, kYear, {QStringLiteral("bbInfo7")});
        // The selection holds a report and one of its children. The file must not appear with one
        // of them missing.
        EXPECT_FALSE(BbDataExchange(&db, ExchangeContext())
                         .Export({{QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("报表5")},
                                  {QStringLiteral("5\\1"), QStringLiteral("5\\1"), QStringLiteral("报表5")}},
                                 kUnit, path));
        EXPECT_EQ(held.Failed(), 1);
    }
    EXPECT_EQ(messages.count(), 1) << messages.texts().join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(BbDataExchangeDb, FilesOfAnotherProgramOrYearAndDamagedFilesChangeNothing)
{
    StoreExchangeReport(&db, 7, {QStringLiteral("1")});
    CDatabase other;
    ASSERT_TRUE(OpenWithTables(other, kOtherYear));
    StoreExchangeReport(&other, 5, {QStringLiteral("1")});
    const QList<BbExchangeRow> rows{{QStringLiteral("7"), QStringLiteral("5"), QStringLiteral("报表5")}};
    const QString good = Exported(&other, rows);
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // Writes the content into the test folder and returns the path. The file is closed when the
    // lambda ends, so its bytes are on disk before a case opens it.
    auto write = [&](const QString &name, const QByteArray &content) {
        QFile out(FilePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return FilePath(name);
    };
    {
        // Two sound files written under another context: the first differs from the reader's in
        // the program number, the second in the year. They must be refused for what they say about
        // themselves, not for damage.
        BbDataExchange exporter(&other, ExchangeContext(17, 2024));
        ASSERT_TRUE(exporter.Export(rows, kUnit, FilePath(QStringLiteral("program"))));
        BbDataExchange lastYear(&other, ExchangeContext(16, 2023));
        ASSERT_TRUE(lastYear.Export(rows, kUnit, FilePath(QStringLiteral("year"))));
    }
    struct Case
    {
        const char *name;
        QString path;
        QString message;
    };
    // Each kind of refusal has its own message. The cut file loses 7 bytes at its end and keeps
    // its head, so it gets the message of a failed open instead of being called no report data
    // file.
    const Case cases[] = {
        {"truncated", write(QStringLiteral("cut"), bytes.left(bytes.size() - 7)), QStringLiteral("打开文档失败。")},
        {"another program", FilePath(QStringLiteral("program")),
         QStringLiteral("“%1”不是本软件的报表数据文件！").arg(FilePath(QStringLiteral("program")))},
        {"another year", FilePath(QStringLiteral("year")),
         QStringLiteral("“%1”是2023年度的报表数据文件，不能载入2024年度！").arg(FilePath(QStringLiteral("year")))},
        {"no archive", write(QStringLiteral("text"), QByteArray("just text, no archive")),
         QStringLiteral("“%1”不是报表数据文件！").arg(FilePath(QStringLiteral("text")))},
    };
    const QStringList before = ReportSnapshot(&db);
    for (const Case &c : cases) {
        messages.clear();
        BbDataExchange exchange(&db, ExchangeContext());
        EXPECT_FALSE(exchange.OpenFile(c.path)) << c.name;
        EXPECT_FALSE(exchange.IsFileOpen()) << c.name;
        EXPECT_EQ(messages.texts(), QStringList{c.message}) << c.name;
        // After a refused open there is nothing to load from. The rows given would fit a good
        // file, so Load itself has to return false and leave the tables alone.
        EXPECT_FALSE(exchange.Load(exchange.BuildLoadPlan(rows, kUnit))) << c.name;
        EXPECT_EQ(ReportSnapshot(&db), before) << c.name;
        EXPECT_TRUE(WorkDatabases(source).isEmpty()) << c.name;
    }
}

// Report data files mutated where the open decides what it is reading (the
// archive reader is fuzzed on its own): every one refused says why, and
// nothing of it stays.
TEST_F(BbDataExchangeDb, EveryDamagedFileIsRefusedWithItsReason)
{
    if (TestDataSource::usesPostgres())
        GTEST_SKIP() << "each file that reads through makes a database, which the embedded engine does fastest";
    StoreExchangeReport(&db, 5, {QStringLiteral("1")});
    QFile file(Exported(&db, {{QStringLiteral("7"), QStringLiteral("5"), QStringLiteral("报表5")}}));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    file.close();
    const QString path = FilePath(QStringLiteral("mutated"));
    // The fixed seed gives the same mutated files on each run, so the round number in a failure
    // message is enough to find the file again.
    std::mt19937 random(20240917);
    // A number from 0 to n - 1. An n below 1 is taken as 1, which avoids a division by zero.
    const auto below = [&](qsizetype n) { return qsizetype(random() % quint32(qMax<qsizetype>(1, n))); };
    // The kind mark, the database's name and the program number: a file
    // that passes them is made into a work database, which takes a while.
    constexpr qsizetype kHead = 24;
    int refused = 0;
    for (int round = 0; round < 150; ++round) {
        QByteArray bytes = good;
        // One to three edits for each file. A truncation at 0 empties it and ends the edits early,
        // as there is no byte left to change.
        for (int edits = 1 + int(below(3)); edits > 0 && !bytes.isEmpty(); --edits) {
            // The position is drawn anew from the current size, so it stays inside the array after
            // an earlier edit has shortened it.
            const qsizetype at = below(qMin(kHead, bytes.size()));
            switch (below(3)) {
            case 0:
                bytes[at] = char(random());
                break;
            case 1:
                bytes.truncate(at);
                break;
            default:
                bytes.insert(at, char(random()));
                break;
            }
        }
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        messages.clear();
        BbDataExchange exchange(&db, ExchangeContext());
        // An edit can leave the file readable, for instance by writing the byte that was there
        // before. Such a file is no failure and is not counted.
        if (exchange.OpenFile(path))
            continue;
        ++refused;
        EXPECT_FALSE(messages.texts().isEmpty()) << "round " << round;
        EXPECT_TRUE(WorkDatabases(source).isEmpty()) << "round " << round;
    }
    // Without a lower bound the test would also pass if the open accepted all the files, since the
    // checks above run for refused ones alone.
    EXPECT_GT(refused, 100);
}

// Which rows a load takes, and where: the reporting number and the key
// must both name a report or both a child table, whose report must be
// there; levels above a new child table that are missing are made.
TEST_F(BbDataExchangeDb, ThePlanTakesRowsWhoseReportingNumbersFit)
{
    // The tables in the target decide what fits: report 7 with children 3 and 3\1, and report 8
    // with child 2. There is no report 6.
    StoreExchangeReport(&db, 7, {QStringLiteral("3"), QStringLiteral("3\\1")});
    StoreExchangeReport(&db, 8, {QStringLiteral("2")});
    BbDataExchange exchange(&db, ExchangeContext());
    // 6\3 has no report to go under, and 5 to 7\3 or 5\1 to 7 would mix a report with a child
    // table. The others are malformed: an empty number, an empty level as in 7\\3, \7 or 7\3\, a
    // level with a leading zero as in 7\03, and a key that is no number or ends in a separator.
    const struct
    {
        const char *key;
        const char *reportingNo;
        bool loadable;
    } cases[] = {
        {"5", "7", true},          {"5\\1", "7\\3", true},   {"5\\1", "6\\3", false}, {"5", "7\\3", false},
        {"5\\1", "7", false},      {"5", "", false},         {"5\\1", "7\\\\3", false}, {"5\\1", "\\7", false},
        {"5\\1", "7\\3\\", false}, {"5\\1", "7\\03", false}, {"x", "7", false},       {"5\\1\\", "7\\3", false},
    };
    QList<BbExchangeRow> rows;
    for (const auto &c : cases) {
        const BbExchangeRow row{QString::fromUtf8(c.reportingNo), QString::fromUtf8(c.key), QStringLiteral("文件表")};
        EXPECT_EQ(exchange.IsLoadable(row), c.loadable) << c.key << " -> " << c.reportingNo;
        rows << row;
    }
    // Two more rows that fit. 7\5\2\1 lacks both 7\5\2 and 7\5 above it, and 8\2 goes under a
    // report that is not loaded itself.
    rows << BbExchangeRow{QStringLiteral("7\\5\\2\\1"), QStringLiteral("5\\4"), QStringLiteral("文件表")}
         << BbExchangeRow{QStringLiteral("8\\2"), QStringLiteral("5\\6"), QStringLiteral("文件表")};
    // The rows that do not fit are handed in too; the plan has to leave them out by itself.
    const BbLoadPlan plan = exchange.BuildLoadPlan(rows, QStringLiteral("新单位"));
    // Existing child tables keep their names and the new one gets the unit name. The made levels
    // come last, the deeper one first: 7\5\2, then 7\5.
    EXPECT_EQ(PlanText(plan.targets), QStringLiteral("7||报表7\n7|3|子表3\n7|5\\2\\1|新单位\n8|2|子表2\n"
                                                     "7|5\\2|?\n7|5|?"))
        << "a report loaded beside its child tables keeps its name; missing levels are made";
    // Sources and targets match by position. A made level has no table in the file, so its source
    // is an empty entry with number 0.
    EXPECT_EQ(PlanText(plan.sources), QStringLiteral("5||文件表\n5|1|文件表\n5|4|文件表\n5|6|文件表\n0||\n0||"));
    // Report 8 is added in front because 8\2 lies under it and it is no target. Report 7 is a
    // target already and is not shown twice.
    EXPECT_EQ(PlanText(plan.preview), QStringLiteral("8||报表8\n") + PlanText(plan.targets))
        << "the preview shows the levels above the targets that are there, then the targets";
}
