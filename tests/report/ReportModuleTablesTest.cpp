// The report module's tables in a year database: made whole in a new one,
// upgraded from single-level child tables, seeded with the two standard
// group formats, carried over at year end without touching what the new
// year has, and left as they are where their presence could not be read.
#include "DatabaseOutage.h"
#include "FailedRead.h"
#include "MessageRecorder.h"
#include "TestDataSource.h"
#include "YearDatabaseFixture.h"

#include "core/JobProgress.h"
#include "db/CBackupContext.h"
#include "db/CDatabase.h"
#include "db/CTqDbRd.h"
#include "db/CTqMDBBak.h"
#include "db/SqlHelpers.h"
#include "report/model/CBbGroupEntry.h"
#include "report/model/ReportGroupTables.h"
#include "report/model/ReportTables.h"
#include "report/module/CBbDataType.h"

#include <QDate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The tables that PrepareTables must leave in a new year. A table added to the module needs its
// name here too, or the first test will not look for it.
const QStringList kModuleTables = {"bbInfo", "bbInfo1", "bbInfo2", "bbInfo3", "bbInfo4",  "bbInfo5",
                                   "bbInfo6", "bbInfo7", "FMT1",    "FMT2",    "FMT3",     "SheetTab"};

// GoogleTest builds this fixture anew for each test, so every test begins with its own year
// database and an empty list of messages.
class ReportModuleTablesDb : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can take an open
        // database for granted.
        ASSERT_TRUE(YearDatabaseFixture::create(source, kYear));
        ASSERT_TRUE(db.Open(source.source(), kYear));
    }

    // The rows of a select, each as its columns joined by "|".
    QStringList Rows(const QString &sql, int columns, CDatabase *on = nullptr)
    {
        // Without another database given, the fixture's own is read. The tests that carry rows
        // over pass the earlier year's to Exec in the same way.
        CTqDbRd rd(0, 0, columns, on ? on : &db);
        QStringList rows;
        EXPECT_TRUE(rd.Open(sql)) << sql.toStdString();
        for (; !rd.IsEOF(); rd.MoveNext())
            rows.append(rd.m_strValues.mid(0, columns).join(u'|'));
        return rows;
    }

    // A failed ASSERT returns from this helper alone: the test is marked as failed, but its next
    // statement still runs.
    void Exec(const QString &sql, CDatabase *on = nullptr) { ASSERT_TRUE(ExecSql(on ? on : &db, sql)) << sql.toStdString(); }

    // Members are destroyed in reverse order, so db goes before the source it was opened on. Keep
    // the source declared first.
    TestDataSource source;
    MessageRecorder messages;
    CDatabase db;
    CBbDataType module;
};

TEST_F(ReportModuleTablesDb, ANewYearGetsEveryTableOnceAndUsableIndexes)
{
    module.PrepareTables(&db);
    // The second call meets tables that are already there and must pass over them without a
    // message.
    module.PrepareTables(&db);
    for (const QString &table : kModuleTables)
        EXPECT_EQ(ReadTableExists(&db, table), true) << table.toStdString();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'\n').toStdString();
    // The empty sSubNo has to be found again by a comparison with '', which would not match a
    // NULL.
    Exec(QStringLiteral("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(1,'','年报','')"));
    EXPECT_EQ(Rows(QStringLiteral("Select sNa From bbInfo7 Where nNo=1 And sSubNo=''"), 1), QStringList{"年报"});
}

TEST_F(ReportModuleTablesDb, SingleLevelChildTablesBecomeTheFirstLevelOfTheDirectory)
{
    // The year before the upgrade: bbInfo6 is made by hand with the numeric nSubNo, where the
    // current layout has the text sSubNo. Report 5 has values in children 3 and 12, and report 6
    // has none.
    ASSERT_TRUE(ReportTables::CreateTable(&db, QStringLiteral("bbInfo")));
    ASSERT_TRUE(ReportTables::CreateTable(&db, QStringLiteral("bbInfo1")));
    Exec(QStringLiteral("Create Table bbInfo6(nNo INT,nSubNo INT,nx INT,ny INT,sValue varchar(250))"));
    Exec(QStringLiteral("Insert Into bbInfo(nNo,sNa) Values(5,'月报')"));
    Exec(QStringLiteral("Insert Into bbInfo(nNo,sNa) Values(6,'年报')"));
    for (const char *row : {"5,3,1,1,'a'", "5,3,2,1,'b'", "5,12,1,1,'c'"})
        Exec(QStringLiteral("Insert Into bbInfo6(nNo,nSubNo,nx,ny,sValue) Values(%1)").arg(QLatin1String(row)));

    module.PrepareTables(&db);
    EXPECT_EQ(messages.texts(), QStringList{"需要为“报表的多级化”而升级本年度数据"});
    EXPECT_EQ(Rows(QStringLiteral("Select sSubNo,sValue From bbInfo6 Order By sValue"), 2),
              QStringList({"3|a", "3|b", "12|c"}));
    // Each report gets a row with an empty sSubNo and its own name, and each child number found in
    // the values gets one more: 5 gives three rows, although child 3 had two values, and 6 gives
    // one. The numbers are now text, so "12" sorts before "3".
    EXPECT_EQ(Rows(QStringLiteral("Select Cast(nNo As varchar(5)),sSubNo,sNa From bbInfo7 Order By nNo,sSubNo"), 3),
              QStringList({"5||月报", "5|12|月", "5|3|月", "6||年报"}));
    // The working table of the upgrade must not be left in the year database.
    EXPECT_EQ(ReadTableExists(&db, QStringLiteral("bbInfotmp")), false);

    // Messages add up over the test, so a count still at 1 shows that the second call found
    // nothing to upgrade.
    module.PrepareTables(&db);
    EXPECT_EQ(messages.count(), 1) << "upgraded once";
}

// Each read of the preparation of a year that has its tables fails in
// turn: a table whose presence could not be read is taken for neither
// missing nor old, and the preparation stops after that read's one box.
TEST_F(ReportModuleTablesDb, AFailedReadOfATablesPresenceStopsAfterItsBox)
{
    module.PrepareTables(&db);
    // This row would be lost if a failed read were taken for a missing table and bbInfo7 were made
    // anew.
    Exec(QStringLiteral("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(1,'','年报','')"));
    FailedRead::EachFailing(
        source, nullptr, kYear,
        [&] {
            // Cleared at the start of each round, so the count checked afterwards belongs to that
            // round's reads alone.
            messages.clear();
            module.PrepareTables(&db);
        },
        [&](int n, bool failed) {
            EndOfAction();
            // A round in which a read failed must show exactly one message, and a round without a
            // failure none.
            EXPECT_EQ(messages.count(), failed ? 1 : 0)
                << "read " << n << ": " << messages.texts().join(u'|').toStdString();
            EXPECT_EQ(Rows(QStringLiteral("Select sNa From bbInfo7"), 1), QStringList{"年报"}) << "read " << n;
        });
}

TEST_F(ReportModuleTablesDb, SeedGivesTheClocksYearWhateverYearIsMade)
{
    module.PrepareTables(&db);
    // 1999 differs from the clock's year, so a seed that wrote the year it was given would fail
    // the check below.
    module.SeedTables(&db, 1999);
    const QString year = QString::number(QDate::currentDate().year());
    EXPECT_EQ(Rows(QStringLiteral("Select Na From FMT3 Where N2=1 Order By N1"), 1), QStringList({year, year}));
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From FMT3 Where N1=2 And N2=2")), 12);
}

TEST_F(ReportModuleTablesDb, CarryOverAddsOnlyMissingRowsAndLeavesChildDataBehind)
{
    const QString earlier = QStringLiteral("wxp00012023");
    ASSERT_TRUE(YearDatabaseFixture::create(source, earlier, 2023));
    CDatabase old;
    ASSERT_TRUE(old.Open(source.source(), earlier));
    // Both years need their tables before the rows below can be inserted into them.
    module.PrepareTables(&db);
    module.PrepareTables(&old);
    for (const char *sql : {"Insert Into bbInfo(nNo,sNa) Values(5,'旧月报')", "Insert Into bbInfo(nNo,sNa) Values(6,'年报')",
                            "Insert Into bbInfo5(nNo,sFlg,nx,ny,sValue) Values(5,'T',1,1,'旧')",
                            "Insert Into bbInfo5(nNo,sFlg,nx,ny,sValue) Values(5,'T',2,1,'加')",
                            "Insert Into bbInfo6(nNo,sSubNo,nx,ny,sValue) Values(5,'1',1,1,'9')",
                            "Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(6,'','年报','')",
                            "Insert Into FMT1(N1,Na) Values(7,'季报表')"})
        Exec(QString::fromUtf8(sql), &old);
    // The new year already has report 5 and one of its two bbInfo5 cells, under the same keys as
    // in the old year but with other values.
    Exec(QStringLiteral("Insert Into bbInfo(nNo,sNa) Values(5,'月报')"));
    Exec(QStringLiteral("Insert Into bbInfo5(nNo,sFlg,nx,ny,sValue) Values(5,'T',1,1,'新')"));

    module.TransferItem(0, 0, &old, &db, JobProgress::none());
    module.TransferItem(0, 1, &old, &db, JobProgress::none());
    EXPECT_EQ(Rows(QStringLiteral("Select sNa From bbInfo Order By nNo"), 1), QStringList({"月报", "年报"}));
    // Rows are matched one by one, not report by report: the cell at nx 1 keeps "新", while the one
    // at nx 2 is added although report 5 was already there.
    EXPECT_EQ(Rows(QStringLiteral("Select sValue From bbInfo5 Where nNo=5 Order By nx"), 1), QStringList({"新", "加"}));
    // The old year's child value stays behind, while the directory row of report 6 is carried
    // over, as the next check shows.
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From bbInfo6")), 0);
    EXPECT_EQ(Rows(QStringLiteral("Select sNa From bbInfo7"), 1), QStringList{"年报"});
    EXPECT_EQ(Rows(QStringLiteral("Select Na From FMT1"), 1), QStringList{"季报表"});
}

// The group entries' path column is made as "pth"; a database made when it
// was "Pth" keeps working, as names are matched without regard to case:
// its entries carry over into a new year, and an archive of it (the files
// that carry the table as created) restores into the new layout.
TEST_F(ReportModuleTablesDb, GroupEntriesOfTheOlderLayoutCarryOverAndRestore)
{
    module.PrepareTables(&db);
    QStringList columns;
    // The engine gives the names as the table was created, so this also pins the lower case of
    // "pth".
    for (const SqlColumn &column : db.engine()->columns(QStringLiteral("SheetTab")))
        columns.append(column.name);
    EXPECT_EQ(columns, QStringList({"N1", "N2", "Na", "pth"}));

    const QString earlier = QStringLiteral("wxp00012023");
    ASSERT_TRUE(YearDatabaseFixture::create(source, earlier, 2023));
    CDatabase old;
    ASSERT_TRUE(old.Open(source.source(), earlier));
    // The older SheetTab must be made before Create is called, so that Create finds it in place
    // and the entry is carried over from a "Pth" column.
    Exec(QStringLiteral("CREATE TABLE SheetTab (N1 int, N2 int, Na varchar(250), Pth varchar(250))"), &old);
    ReportGroupTables::Create(&old);
    Exec(QStringLiteral("Insert Into SheetTab(N1,N2,Na,Pth) Values(3,2,'各月月报','/报表/<1>/<2>.KRZ')"), &old);
    module.TransferItem(0, 1, &old, &db, JobProgress::none());
    const QList<CBbGroupEntry> carried = CBbGroupEntry::ReadAll(&db);
    // ASSERT stops the test here if nothing was carried over, since indexing an empty list below
    // would be invalid.
    ASSERT_EQ(carried.size(), 1);
    EXPECT_EQ(carried[0].sPth, QStringLiteral("/报表/<1>/<2>.KRZ"));

    CBackupContext context;
    context.nProduct = 7;
    context.nYear = 2023;
    // The context serves both the save and the restore; this callback makes the group tables in
    // the current layout in the database it is handed.
    context.createTables = [](CDatabase *fresh) { ReportGroupTables::Create(fresh); };
    // The folder is deleted with this object, so it has to live until the archive has been loaded.
    QTemporaryDir folder;
    const QString archive = folder.filePath(QStringLiteral("groups.bak"));
    source.connect(QStringLiteral("wxpgroups"));
    source.connect(QStringLiteral("wxprestored"));
    CDatabase groups;
    ASSERT_TRUE(groups.Open(source.source(), QStringLiteral("wxpgroups")));
    // This database holds SheetTab with "Pth", so the archive carries that spelling, and the
    // restore must bring its entry into "pth".
    Exec(QStringLiteral("CREATE TABLE SheetTab (N1 int, N2 int, Na varchar(250), Pth varchar(250))"), &groups);
    Exec(QStringLiteral("Insert Into SheetTab(N1,N2,Na,Pth) Values(4,1,'年报','/报表/<1>.KRZ')"), &groups);
    ASSERT_TRUE(CTqMDBBak(&groups, context).SaveBackup(archive));
    CDatabase restored;
    ASSERT_TRUE(restored.Open(source.source(), QStringLiteral("wxprestored")));
    ASSERT_TRUE(CTqMDBBak(&restored, context).LoadBackup(archive, 3));
    const QList<CBbGroupEntry> read = CBbGroupEntry::ReadAll(&restored);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].sPth, QStringLiteral("/报表/<1>.KRZ"));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'\n').toStdString();
}

} // namespace
