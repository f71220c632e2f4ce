// The application's broadcasts to its modules and the system tables of a
// year database.
#include "MessageRecorder.h"
#include "ScopedProgramFolder.h"
#include "TestDataSource.h"
#include "db/CCsRecord.h"
#include "db/SqlHelpers.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqDataType.h"
#include "shell/login/CMonthArray.h"
#include "toolkit/printing/CFormPageSet.h"
#include "toolkit/printing/CSpecialPrintDlg.h"

#include <gtest/gtest.h>

namespace {

// A module with fixed answers, counting the formula questions it gets.
class FakeModule : public CTqDataType
{
public:
    // The answer is what EvaluateFunction returns: 0 lets the broadcast go on to the next module,
    // any other value used here ends it.
    FakeModule(int number, QStringList shared, QStringList items, int answer = 0)
        : m_shared(std::move(shared)), m_items(std::move(items)), m_answer(answer)
    {
        // The number is a member of the base class, so it cannot be set in the initializer list.
        m_nModuleNumber = number;
    }

    // Appends to both lists in step, so that a code and its name share an index, and leaves
    // entries from other modules in place.
    void GetSharedRights(QStringList &codes, QStringList &names) override
    {
        for (const QString &code : m_shared) {
            codes << code;
            names << QStringLiteral("共享") + code;
        }
    }
    // The codes are short, such as 01; the application puts the module number in front, giving
    // 1401 for module 14.
    void GetModuleCommands(QStringList &codes, QStringList &names) override
    {
        for (const QString &code : m_items) {
            codes << code;
            names << QStringLiteral("项目") + code;
        }
    }
    // Names a table and column pair for the kind OPR in module 14 alone. For other kinds or
    // modules the lists stay as they were, which means no references.
    void GetCodeReferences(const QString &kind, QStringList &tables, QStringList &columns) override
    {
        if (kind == QLatin1String("OPR") && m_nModuleNumber == 14) {
            tables << QStringLiteral("DirSheet");
            columns << QStringLiteral("OPNO");
        }
    }
    // Counts each call, even one answered with 0. The value and type are filled just for the
    // answer 1, so 0 and -1 leave the caller's variables untouched.
    int EvaluateFunction(CCaculate *, const QString &name, const QString &, QString &value, int &type) override
    {
        ++asked;
        if (m_answer == 1) {
            value = name;
            type = 5;
        }
        return m_answer;
    }
    // Refuses exactly the setting whose item equals its own number, so a test can tell which
    // module objected.
    bool CanChangeSetting(int item, const QString &, const QString &) override { return item != m_nModuleNumber; }
    void SeedTables(CDatabase *, int year) override { seededYear = year; }
    // Touches the page set for its own form flag alone; for other flags the defaults stay.
    void GetDefaultPageSet(int formFlag, const QString &, CFormPageSet &pageSet) override
    {
        if (formFlag == m_nModuleNumber)
            pageSet.PageRow = 30;
    }
    // A negative item asks for the whole list, and the module then adds itself under its own
    // number.
    void GetSpecialPrintItems(int, int item, QList<int> &numbers, QStringList &names, CDatabase *) override
    {
        if (item < 0) {
            numbers << m_nModuleNumber;
            names << QStringLiteral("通知单");
        }
    }

    int asked = 0;
    int seededYear = 0;

private:
    QStringList m_shared;
    QStringList m_items;
    int m_answer;
};

// Gives the tests a way to add modules and hands back the same pointer, so that a test can read
// the counters after the application has called the module.
class AppWithModules : public CTqApp
{
public:
    FakeModule *add(FakeModule *module)
    {
        AddModule(module, nullptr);
        return module;
    }
};

// The application's six codes come first, then the shared ones, then the numbered module items.
// Module 14 repeats 0003 and module 3 repeats 0050, and both repeats are dropped. Module 3 is
// padded to two digits, so its item 01 becomes 0301.
TEST(CTqApp, RightsListKeepsTheFirstOfRepeatedCodesAndNumbersModuleItems)
{
    AppWithModules app;
    app.add(new FakeModule(14, {"0050", "0003", "0051"}, {"01", "02"}));
    app.add(new FakeModule(3, {"0050"}, {"01"}));
    QStringList codes;
    QStringList names;
    app.GetRightsList(codes, names);
    EXPECT_EQ(codes, (QStringList{"0001", "0006", "0003", "0004", "0005", "0007", "0050", "0051", "1401", "1402",
                                  "0301"}));
    EXPECT_EQ(names[2], QStringLiteral("数据关系检测")) << "the system's own name stays";
    // A dropped code must take its name with it, or all later names would shift against their
    // codes.
    EXPECT_EQ(names.size(), codes.size());
}

TEST(CTqApp, RightsAndModuleRights)
{
    CTqApp app;
    EXPECT_EQ(ModuleRightCode(5, QStringLiteral("01")), QStringLiteral("0501"));
    EXPECT_EQ(ModuleRightCode(14, QStringLiteral("03")), QStringLiteral("1403"));
    EXPECT_EQ(GetTqApp(), &app);
    // No rights have been given in this test, so the answer is no.
    EXPECT_FALSE(HasRight(QStringLiteral("0003")));
}

// The first module answers 0 and the search goes on; the second answers -1, which is returned as
// the result and keeps the third from being asked.
TEST(CTqApp, BroadcastsStopAtTheFirstAnswer)
{
    AppWithModules app;
    FakeModule *first = app.add(new FakeModule(14, {}, {}, 0));
    FakeModule *second = app.add(new FakeModule(3, {}, {}, -1));
    FakeModule *third = app.add(new FakeModule(7, {}, {}, 1));
    QString value;
    int type = 0;
    EXPECT_EQ(app.EvaluateFunction(nullptr, QStringLiteral("dl"), QString(), value, type), -1);
    EXPECT_EQ(first->asked, 1);
    EXPECT_EQ(second->asked, 1);
    EXPECT_EQ(third->asked, 0) << "later modules are not asked";

    // No module has the number 1, so nobody objects; for item 3 the refusal of one module is
    // enough.
    EXPECT_TRUE(app.CanChangeSetting(1, QString(), QString()));
    EXPECT_FALSE(app.CanChangeSetting(3, QString(), QString()));
    EXPECT_EQ(FindModule(3), second);
    EXPECT_EQ(FindModule(99), nullptr);
}

// The inner block limits the life of the application. Within it toolkit classes reach the modules
// through the host; after it ToolkitHost::current() must still return a usable object, which has
// no database and opens none.
TEST(CTqApp, IsTheToolkitsHostWhileItLives)
{
    {
        AppWithModules app;
        app.add(new FakeModule(14, {}, {}));
        app.add(new FakeModule(3, {}, {}));
        ASSERT_EQ(ToolkitHost::current(), &app);
        CFormPageSet pageSet;
        pageSet.ResetDefaults(3, QStringLiteral("0"));
        EXPECT_EQ(pageSet.PageRow, 30) << "the module's own page defaults";
        // No module has the number 5, so the page set keeps the value of a newly constructed one.
        pageSet.ResetDefaults(5, QStringLiteral("0"));
        EXPECT_EQ(pageSet.PageRow, CFormPageSet().PageRow);
        // The 99 put in beforehand must be gone afterwards, which shows that the list is emptied
        // before the modules fill it in the order they were added.
        QList<int> numbers = {99};
        QStringList names;
        CSpecialPrintDlg::GetSpecialPrintItems(0, -1, numbers, names, nullptr);
        EXPECT_EQ(numbers, (QList<int>{14, 3}));
        EXPECT_EQ(names.size(), 2);
    }
    EXPECT_EQ(ToolkitHost::current()->AppDatabase(), nullptr);
    CAppDatabase other;
    EXPECT_FALSE(ToolkitHost::current()->OpenDatabaseByName(QStringLiteral("wxp00012024"), &other));
}

// Opens a year database for each test. Members are destroyed in reverse order, so db goes while
// the source it was opened from still exists.
class CTqAppDb : public testing::Test
{
protected:
    void SetUp() override
    {
        source.connect(QStringLiteral("wxp00012024"));
        ASSERT_TRUE(db.Open(source.source(), QStringLiteral("wxp00012024")));
    }

    MessageRecorder messages;
    TestDataSource source;
    CDatabase db;
};

TEST_F(CTqAppDb, SystemTablesAreMadeOnceAndSeeded)
{
    AppWithModules app;
    FakeModule *module = app.add(new FakeModule(14, {"0050"}, {"01", "02"}));
    EXPECT_TRUE(app.CreateSystemTables(&db));
    EXPECT_EQ(messages.count(), 0);
    // The application's tables under the names they are looked up by; further down SYSCSTAB is
    // queried as SysCsTab, so the lookup must not depend on case.
    const QStringList expected{"SYSTAB",        "SYSCSTAB",      "OPR",   "PWR",       "TqFormList",
                               "TqFormFormula", "TqFormTopWord", "TqFormHeadNote", "TQVAR"};
    for (const QString &table : expected)
        EXPECT_EQ(ReadTableExists(&db, table), true) << table.toStdString();
    QStringList columns;
    EXPECT_TRUE(GetColumnNames(&db, QStringLiteral("TqFormHeadNote"), columns));
    EXPECT_EQ(columns, (QStringList{"nFlag", "nForm", "bIsTail", "nRow", "nColPecent", "bIsUse", "bIsSystem",
                                    "sNote", "sWords"}));

    // Seeding inserts into the tables made above, so it has to follow CreateSystemTables.
    EXPECT_TRUE(app.SeedSystemTables(&db, 2024));
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select PY From SYSTAB")), 2024);
    EXPECT_EQ(ReadString(&db, QStringLiteral("Select NA From OPR Where OPNO='101'")), QStringLiteral("管理员"));
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From PWR Where OPNO='101'")), 1);
    // The rights are the application's 6, 1 shared one and 2 module items, 9 in all; operator 102
    // is expected to have one less, 8.
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From PWR Where OPNO='102'")), 6 + 1 + 2 - 1);
    // Counts just full eight-character dates: twelve month starts and the end of the year.
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From SysCsTab Where CS=4 And Len(Rtrim(CsVal))=8")), 13);
    EXPECT_EQ(GetBusinessMonthText(&db, 12, true), QStringLiteral("20241231"));
    EXPECT_EQ(GetBusinessMonthText(&db, 3, true), QStringLiteral("20240331"));
    EXPECT_EQ(module->seededYear, 2024);

    // Drops what was recorded so far, so the count below belongs to the second run alone.
    messages.clear();
    EXPECT_FALSE(app.CreateSystemTables(&db)) << "a second run fails";
    EXPECT_GT(messages.count(), 0) << "and reports the tables that exist and goes on";
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From OPR")), 2) << "and changes nothing";

    // A seeding that cannot write its rows says so; the rows it could write
    // are written.
    ASSERT_EQ(ExecSql(&db, QStringLiteral("Drop Table PWR")), 1);
    messages.clear();
    // Another year than the first seeding, so the SYSTAB row counted below can come from this call
    // only.
    EXPECT_FALSE(app.SeedSystemTables(&db, 2025));
    EXPECT_GT(messages.count(), 0);
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From SYSTAB Where PY=2025")), 1);
}

TEST_F(CTqAppDb, CodeReferencesAreCountedAndRenamedAsTextOrNumber)
{
    AppWithModules app;
    app.add(new FakeModule(14, {}, {}));
    ASSERT_EQ(ExecSql(&db, QStringLiteral("Create Table DirSheet (OPNO varchar(3), N int)")), 1);
    ASSERT_EQ(ExecSql(&db, QStringLiteral("Insert Into DirSheet Values ('102', 7)")), 1);

    // Code 102 stands in DirSheet, the table module 14 names for OPR, so it is in use, while 103
    // is found nowhere. For XYZ no module names a table, so there is nothing to search and the
    // code counts as unused.
    EXPECT_FALSE(app.IsCodeUnused(&db, QStringLiteral("OPR"), QStringLiteral("102"), nullptr));
    EXPECT_TRUE(app.IsCodeUnused(&db, QStringLiteral("OPR"), QStringLiteral("103"), nullptr));
    EXPECT_TRUE(app.IsCodeUnused(&db, QStringLiteral("XYZ"), QStringLiteral("102"), nullptr)) << "no pairs";
    // The new code contains a quote, which would end the SQL text early if it were not doubled;
    // with three characters it just fits the varchar(3) column.
    app.RenameCodeReferences(&db, QStringLiteral("OPR"), QStringLiteral("102"), QStringLiteral("1'5"), nullptr,
                             nullptr);
    EXPECT_EQ(ReadString(&db, QStringLiteral("Select OPNO From DirSheet")), QStringLiteral("1'5"));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CTqAppDb, CopyingAYearKeepsQuotedValues)
{
    AppWithModules app;
    app.CreateSystemTables(&db);
    app.SeedSystemTables(&db, 2024);
    CCsRecord row;
    // A value with a quote, stored in the old year so that the copy has to carry it through SQL
    // unharmed.
    row.Set(9005, 1, QStringLiteral("主题"), QStringLiteral("it's"));
    ASSERT_TRUE(CCsRecord(&db).Insert(row));

    source.connect(QStringLiteral("wxp00012025"));
    CDatabase next;
    ASSERT_TRUE(next.Open(source.source(), QStringLiteral("wxp00012025")));
    // The new year gets its tables but is not seeded, so the rows counted below come from the
    // copy.
    app.CreateSystemTables(&next);
    messages.clear();
    // A second copy into the same year leaves what the first made.
    for (int run = 0; run < 2; ++run) {
        app.CopyYearTables(&db, &next);
        EXPECT_EQ(messages.count(), 0);
        EXPECT_EQ(CCsRecord(&next).GetValue(9005, 1), QStringLiteral("it's"));
        EXPECT_EQ(ReadLong(&next, QStringLiteral("Select Count(*) From OPR")), 2);
        EXPECT_EQ(ReadLong(&next, QStringLiteral("Select Count(*) From PWR")),
                  ReadLong(&db, QStringLiteral("Select Count(*) From PWR")));
        EXPECT_EQ(ReadLong(&next, QStringLiteral("Select Count(*) From SysCsTab Where CS=4")), 13);
        // Comparing the totals of both years catches rows lost in the first run as well as rows
        // doubled by the second.
        EXPECT_EQ(ReadLong(&next, QStringLiteral("Select Count(*) From SysCsTab")),
                  ReadLong(&db, QStringLiteral("Select Count(*) From SysCsTab")));
    }
}

} // namespace
