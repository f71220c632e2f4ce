// The report module's formula functions as report formulas reach them: the
// report evaluator offers them to the registered report module. Each
// function is a table of (formula, expected value and type, or error) over
// a small report file, a database report path or a year database.
#include "MessageRecorder.h"
#include "TestImage.h"
#include "YearDatabaseFixture.h"
#include "report/model/CBbFunctions.h"
#include "report/model/CCaculateChild.h"
#include "report/model/CTqbbDataStore.h"
#include "report/model/ReportTables.h"
#include "report/module/ApplicationReportAccount.h"
#include "report/module/CBbDataType.h"
#include "shell/frame/CTqApp.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// For a formula that shall succeed, error is 0 and value and type are compared. Otherwise error is
// the code expected in the evaluator's m_nError, and value and type are ignored.
struct FunctionCase
{
    QString formula;
    QString value;
    int type;
    int error;
};

// A value of that type, or an error.
FunctionCase Gives(const QString &formula, const QString &value, int type = CCaculate::kNumber)
{
    return {formula, value, type, 0};
}

FunctionCase Fails(const QString &formula, int error)
{
    return {formula, QString(), 0, error};
}

// The cases run in order on one evaluator, so what a formula leaves behind, such as the group cell
// or the last report used, is seen by the next one. Some tables depend on that order.
void ExpectCases(CCaculateChild &evaluator, std::initializer_list<FunctionCase> cases)
{
    for (const FunctionCase &c : cases) {
        QString value;
        int type = CCaculate::kNumber;
        // The code of an earlier failing case would otherwise still stand here and could pass for
        // this formula's error.
        evaluator.m_nError = 0;
        const bool ok = evaluator.Evaluate(value, type, c.formula);
        const std::string formula = c.formula.toStdString();
        EXPECT_EQ(ok, c.error == 0) << formula << " gave " << value.toStdString();
        // After a success 0 is compared instead of m_nError, so the code is judged just for
        // formulas that failed.
        EXPECT_EQ(ok ? 0 : evaluator.m_nError, c.error) << formula;
        if (ok && c.error == 0) {
            EXPECT_EQ(value, c.value) << formula;
            EXPECT_EQ(type, c.type) << formula;
        }
    }
}

// A grid of the given texts, row by row, as a whole report file.
bool SaveGrid(const QString &path, int rows, int columns, const QStringList &cells)
{
    CTqbbData image = MakeImage(rows, columns);
    // The texts replace those of the test image and run row by row, so the list needs rows times
    // columns elements.
    image.m_cellTexts = cells;
    return image.SaveFile(path);
}

QString QuotedPath(const QString &path)
{
    // Inside a formula a path has to be a text constant, hence the quotes.
    return u'"' + path + u'"';
}

} // namespace

// The application with the report module registered as the product does.
class ReportFunctionsApp
{
public:
    // The member app is constructed before this body runs, so the module registers with an
    // application that exists already.
    ReportFunctionsApp() { (new CBbDataType)->Register(); }
    CTqApp app;
};

// The members' order matters: report and other are built from folder, so folder has to be declared
// before them, and the evaluator comes after the module whose functions it calls.
class CBbFunctionsFile : public testing::Test
{
protected:
    void SetUp() override
    {
        // A1..C4; C1 holds attribute codes and a fetch formula beside its
        // parent text.
        const QString bold = QString(QChar(27)) + u'B';
        // Read by columns, A holds 1, 2, a word and a blank, B holds 1234.50, a blank, 12abc and
        // -3, and C holds the bold text, 7, a blank and 0.5. The expected sums below rest on these
        // twelve cells.
        ASSERT_TRUE(SaveGrid(report, 4, 3,
                             {QStringLiteral("1"), QStringLiteral("1234.50"), bold + QStringLiteral("粗体") + kSep + u'1',
                              QStringLiteral("2"), QString(), QStringLiteral("7"),
                              QStringLiteral("词"), QStringLiteral("12abc"), QString(),
                              QString(), QStringLiteral("-3"), QStringLiteral("0.5")}));
        ASSERT_TRUE(SaveGrid(other, 1, 1, {QStringLiteral("5")}));
        ASSERT_TRUE(evaluator.m_defaultSource.Load(report, nullptr));
        // Calculating B3.
        evaluator.m_defaultSource.m_nCurRow = 2;
        // Row and column are counted from 0 here, while formulas count from 1: row 2 and column 1
        // make row() give 3, col() give 2 and #u give "B3".
        evaluator.m_defaultSource.m_nCurCol = 1;
        CBbDataType().GetDefaultVariables(evaluator.m_variables);
        // #o holds the quoted path, so formulas can name the second report without spelling out
        // the temporary folder.
        evaluator.m_variables.Add(CReportVar(QStringLiteral("#o"), QuotedPath(other), CReportVar::TypeText, {}));
    }

    MessageRecorder messages;
    ReportFunctionsApp module;
    QTemporaryDir folder;
    const QString report = folder.filePath(QStringLiteral("月报.KRZ"));
    const QString other = folder.filePath(QStringLiteral("other.KRZ"));
    CCaculateChild evaluator;
};

// A cell adds the number its text begins with, and text without one adds 0. So B1:B4 is 1234.5 + 0
// + 12 - 3 = 1243.5, with 12 from "12abc". The whole grid, given with its corners swapped, is
// 1254; the "1" behind the separator in C1 is not added. count takes cells whatever they hold, so
// A1:A3 counts 3 although A3 is a word.
TEST_F(CBbFunctionsFile, SumAndCountAddUpRangesOfReports)
{
    const int number = CCaculate::kNumber;
    // Ranges that overlap count twice: A1:A3;A1 gives 3 + 1. Several reports are gone through one
    // by one: A1;A2 gives 5 + 5 in the report of one cell, as A2 is clipped, and 1 + 2 in the
    // current one, together 13. An omitted report means the current one, and a blank condition
    // means none. Column letters must be capitals, so "a1" is no range.
    ExpectCases(evaluator, {
        Gives(QStringLiteral("sum(A1:A3)"), QStringLiteral("3.000000")),
        Gives(QStringLiteral("count(A1:A3)"), QStringLiteral("3.000000")),
        Gives(QStringLiteral("sum(B1:B4)"), QStringLiteral("1243.500000")),
        Gives(QStringLiteral("sum(C4:A1)"), QStringLiteral("1254.000000")),
        Gives(QStringLiteral("sum(A1;A2;C2)"), QStringLiteral("10.000000")),
        Gives(QStringLiteral("sum(A1:A3;A1)"), QStringLiteral("4.000000")),
        Gives(QStringLiteral("sum(\"A\"+1+\":A\"+2)"), QStringLiteral("3.000000")),
        // Clipped to the report, not refused.
        Gives(QStringLiteral("sum(B2:B99)"), QStringLiteral("9.000000")),
        Gives(QStringLiteral("count(C1:Z9)"), QStringLiteral("4.000000")),
        // Reports: this one by default, others by path, several at once.
        Gives(QStringLiteral("sum(A1,#o)"), QStringLiteral("5.000000")),
        // A2 lies outside the report of one cell and is clipped to A1.
        Gives(QStringLiteral("sum(A1;A2,#o;#d)"), QStringLiteral("13.000000")),
        // Conditions on the group cell.
        Gives(QStringLiteral("count(A1:C4,,#k)"), QStringLiteral("3.000000")),
        Gives(QStringLiteral("sum(A1:C2,,#v=\"C2\")"), QStringLiteral("7.000000")),
        Gives(QStringLiteral("sum(A1:A2,, )"), QStringLiteral("3.000000"), number),
        Fails(QStringLiteral("sum(A1:A2,,\"x\")"), CCaculate::ErrType),
        Fails(QStringLiteral("sum(A1:A2,,1/0)"), CCaculate::ErrDivideByZero),
        Fails(QStringLiteral("sum(a1)"), CCaculateChild::ErrCellRange),
        Fails(QStringLiteral("sum(A1:x)"), CCaculateChild::ErrCellRange),
        Fails(QStringLiteral("sum(A1,\"无.KRZ\")"), CCaculateChild::ErrNoReport),
        Fails(QStringLiteral("sum(A1,#none)"), CCaculate::ErrVariable),
        Fails(QStringLiteral("count()"), CCaculate::ErrTooFewArgs),
        Fails(QStringLiteral("sum(A1,,1,2)"), CCaculate::ErrTooManyArgs),
        // Names are compared exactly: "Sum" goes on to the evaluator.
        Fails(QStringLiteral("Sum(A1)"), CCaculate::ErrFunction),
    });
    EXPECT_EQ(messages.count(), 0);
}

// horz() gives the column and vert() the row of the cell that a range function visited last;
// before any such function both are 1. After sum(A1:B2) that is B2, hence 22. In the nested case
// count gives 3 and stops on C1, which adds 31 and makes 34; had the inner sum left its own last
// cell A2 behind, the result would be 3 + 12 = 15.
TEST_F(CBbFunctionsFile, TheGroupCellStaysOnTheLastCellVisited)
{
    CCaculateChild fresh;
    ExpectCases(fresh, {Gives(QStringLiteral("horz()*10+vert()"), QStringLiteral("11"))});
    ExpectCases(evaluator, {
        Gives(QStringLiteral("sum(A1:B2)"), QStringLiteral("1237.500000")),
        Gives(QStringLiteral("horz()*10+vert()"), QStringLiteral("22")),
        // A sum inside the condition does not move the outer one's cell.
        Gives(QStringLiteral("count(A1:C1,,sum(A1:A2)>0)+horz()*10+vert()"), QStringLiteral("34")),
        Fails(QStringLiteral("horz(1)"), CCaculate::ErrTooManyArgs),
    });
    // And the work source on the last report used.
    ExpectCases(evaluator, {Gives(QStringLiteral("sum(A1,#d;#o)"), QStringLiteral("6.000000"))});
    // The reports are used in the order given, so after "#d;#o" the second one stays selected: 1 +
    // 5 = 6, with the source on the other file.
    EXPECT_EQ(evaluator.m_fetchSource.m_strName, other);
}

// get decides by the whole text: 1234.50 is a number and loses its trailing zero, while 12abc
// stays text although sum would take 12 from it. Attribute codes and the part behind the separator
// are left off, so C1 gives its plain word. A blank cell gives an empty value of number type.
// Unlike sum, which clips, get refuses a cell outside the grid, and it takes one cell of one
// report.
TEST_F(CBbFunctionsFile, GetGivesOneCellAsNumberOrText)
{
    const int text = CCaculate::kText;
    ExpectCases(evaluator, {
        Gives(QStringLiteral("get(A1)"), QStringLiteral("1")),
        Gives(QStringLiteral("get(B1)"), QStringLiteral("1234.5")),
        Gives(QStringLiteral("get(A3)"), QStringLiteral("词"), text),
        Gives(QStringLiteral("get(B3)"), QStringLiteral("12abc"), text),
        Gives(QStringLiteral("get(C1)"), QStringLiteral("粗体"), text),
        Gives(QStringLiteral("get(B2)"), QString()),
        Gives(QStringLiteral("get(\"C\"+4)"), QStringLiteral("0.5")),
        Gives(QStringLiteral("get(A1,#o)"), QStringLiteral("5")),
        Gives(QStringLiteral("get(#u)"), QStringLiteral("12abc"), text),
        Fails(QStringLiteral("get(D1)"), CCaculateChild::ErrCellOutside),
        Fails(QStringLiteral("get(A5)"), CCaculateChild::ErrCellOutside),
        Fails(QStringLiteral("get(A1:A2)"), CCaculateChild::ErrCellRange),
        Fails(QStringLiteral("get(A1;A2)"), CCaculateChild::ErrCellRange),
        Fails(QStringLiteral("get(A1,#o;#d)"), CCaculateChild::ErrTwoFiles),
        Fails(QStringLiteral("get(A1,\"无.KRZ\")"), CCaculateChild::ErrNoReport),
        Fails(QStringLiteral("get()"), CCaculate::ErrTooFewArgs),
        Fails(QStringLiteral("get(A1,#o,1)"), CCaculate::ErrTooManyArgs),
    });
    // get(A1,#o) had moved the source to the other file, and the later calls without a report
    // moved it back. The refused selections that follow must leave it there.
    EXPECT_EQ(evaluator.m_fetchSource.m_strName, report) << "a failed selection keeps the last one";
}

// Column letters count without a zero digit: 26 is Z, 27 starts over at AA, and 28.9 is cut to 28,
// which is AB. Numbers below 1 give an empty text and no error. page() and totalpage() give a
// placeholder character of text type in place of a number, so they can be joined with other text
// such as "页".
TEST_F(CBbFunctionsFile, PositionsColumnLettersAndPagePlaceholders)
{
    const int text = CCaculate::kText;
    ExpectCases(evaluator, {
        Gives(QStringLiteral("row()"), QStringLiteral("3")),
        Gives(QStringLiteral("col()"), QStringLiteral("2")),
        Gives(QStringLiteral("#u"), QStringLiteral("B3"), text),
        Fails(QStringLiteral("row(1)"), CCaculate::ErrTooManyArgs),
        Gives(QStringLiteral("char(1)"), QStringLiteral("A"), text),
        Gives(QStringLiteral("char(26)"), QStringLiteral("Z"), text),
        Gives(QStringLiteral("char(27)"), QStringLiteral("AA"), text),
        Gives(QStringLiteral("char(28.9)"), QStringLiteral("AB"), text),
        Gives(QStringLiteral("char(0)"), QString(), text),
        Gives(QStringLiteral("char(-5)"), QString(), text),
        Fails(QStringLiteral("char(\"1\")"), CCaculate::ErrType),
        Fails(QStringLiteral("char()"), CCaculate::ErrTooFewArgs),
        Fails(QStringLiteral("char(1,2)"), CCaculate::ErrTooManyArgs),
        Gives(QStringLiteral("page()"), QString(QChar(CBbFunctions::kPageNumber)), text),
        Gives(QStringLiteral("totalpage()+\"页\""), QString(QChar(CBbFunctions::kPageCount)) + u'页', text),
        Fails(QStringLiteral("page(1)"), CCaculate::ErrTooManyArgs),
    });
}

TEST(CBbFunctions, PathFunctionsCutTheReportPath)
{
    MessageRecorder messages;
    ReportFunctionsApp module;
    // This evaluator is given no database, so the cases have to get by with the path text alone.
    CCaculateChild evaluator;
    // Calculating the child table 1\3 of report 5.
    evaluator.m_defaultSource.SetData(QStringLiteral("WXP00012024\\5\\1\\3"), 1, 1, {QString()});
    const int text = CCaculate::kText;
    // The first argument says how many parts are cut off the end: from four parts, 1 leaves three,
    // 3 leaves the database name and 5 leaves nothing. Fractions are cut off, so 1.9 acts as 1,
    // and a negative or blank count acts as 0. dirt gives the last part of what is left, and dirn
    // the same part as a number: the database name is a type error, but an empty rest gives an
    // empty value without error.
    ExpectCases(evaluator, {
        Gives(QStringLiteral("dir()"), QStringLiteral("WXP00012024\\5\\1\\3"), text),
        Gives(QStringLiteral("dir(0)"), QStringLiteral("WXP00012024\\5\\1\\3"), text),
        Gives(QStringLiteral("dir(1)"), QStringLiteral("WXP00012024\\5\\1"), text),
        Gives(QStringLiteral("dir(1.9)"), QStringLiteral("WXP00012024\\5\\1"), text),
        Gives(QStringLiteral("dir(3)"), QStringLiteral("WXP00012024"), text),
        Gives(QStringLiteral("dir(5)"), QString(), text),
        Gives(QStringLiteral("dir(-1)"), QStringLiteral("WXP00012024\\5\\1\\3"), text),
        Gives(QStringLiteral("dir(1,\"a\\b\\c\")"), QStringLiteral("a\\b"), text),
        Gives(QStringLiteral("dir( ,\"a\\b\")"), QStringLiteral("a\\b"), text),
        Gives(QStringLiteral("dir(1, )"), QStringLiteral("WXP00012024\\5\\1"), text),
        Fails(QStringLiteral("dir(\"1\")"), CCaculate::ErrType),
        Fails(QStringLiteral("dir(1,2,3)"), CCaculate::ErrTooManyArgs),
        Gives(QStringLiteral("dirt()"), QStringLiteral("3"), text),
        Gives(QStringLiteral("dirt(1)"), QStringLiteral("1"), text),
        Gives(QStringLiteral("dirt(3)"), QStringLiteral("WXP00012024"), text),
        Gives(QStringLiteral("dirt(0,\"\\x\")"), QStringLiteral("x"), text),
        Fails(QStringLiteral("dirt(1,2,3)"), CCaculate::ErrTooManyArgs),
        Gives(QStringLiteral("dirn()"), QStringLiteral("3")),
        Gives(QStringLiteral("dirn(1)+1"), QStringLiteral("2")),
        Gives(QStringLiteral("dirn(5)"), QString()),
        Fails(QStringLiteral("dirn(3)"), CCaculate::ErrType),
        Fails(QStringLiteral("dirn(0,\"/报表/月报/一月.KRD\")"), CCaculate::ErrType),
        Fails(QStringLiteral("dirn(1,2,3)"), CCaculate::ErrTooManyArgs),
        Fails(QStringLiteral("bbna(\"月报.KRZ\")"), CCaculateChild::ErrNotDatabaseReport),
        Fails(QStringLiteral("bbna(1,2)"), CCaculate::ErrTooManyArgs),
    });
    EXPECT_EQ(messages.count(), 0);
}

// The application's own account database is opened on the test year, and the evaluator reaches it
// through ApplicationReportAccount. Members are destroyed in reverse order, so the evaluator goes
// before the module, and the module with its open database before the data source.
class CBbFunctionsDb : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(YearDatabaseFixture::create(source, kYear));
        CDatabase *db = module.app.m_accountDb.GetDatabase();
        ASSERT_TRUE(db->Open(source.source(), kYear));
        ASSERT_TRUE(ReportTables::Create(db));
        CTqbbData image = MakeImage(2, 2);
        // The child table's values are the fourth part of its cells.
        const QString child = kSep + kSep + kSep;
        // The three separators leave the first three parts empty. The cells hold 1, 2 and 3, and a
        // word in B2 which sum counts as 0.
        image.m_cellTexts = {child + u'1', child + u'2', child + u'3', child + QStringLiteral("四")};
        ASSERT_TRUE(CTqbbDataStore(db).SaveToDb(image, 5, QStringLiteral("1"), false));
        const auto engine = source.connect(kYear);
        // Directory rows from the save are removed first, so the three inserted below are the
        // whole directory.
        ASSERT_TRUE(engine->exec(QStringLiteral("Delete From bbInfo7")));
        for (const auto &[sub, name] : {std::pair{"", "月报"}, {"1", "一月"}, {"1\\2", "一月'二"}}) {
            // The values are bound, not written into the statement, because one of the names
            // contains a single quote.
            ASSERT_TRUE(engine->exec(QStringLiteral("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(5,?,?,'')"),
                                     {QString::fromUtf8(sub), QString::fromUtf8(name)}));
        }
        // The evaluator is created here and not as a plain member, so that the account's database
        // is open and its tables exist by then.
        evaluator = std::make_unique<CCaculateChild>(&ApplicationReportAccount::Instance());
        CBbDataType().GetDefaultVariables(evaluator->m_variables);
        // Setting up must not raise a box, so that a test's count of 0 at its end speaks for its
        // formulas.
        ASSERT_EQ(messages.count(), 0);
    }

    MessageRecorder messages;
    TestDataSource source;
    ReportFunctionsApp module;
    std::unique_ptr<CCaculateChild> evaluator;
};

// Cells were saved for child table 1 of report 5 alone; the other directory rows have just a name.
// So bbna can name entries for which no cells were stored.
TEST_F(CBbFunctionsDb, DatabaseReportsGiveTheirDirectoryNamesAndCells)
{
    ASSERT_TRUE(evaluator->m_defaultSource.Load(kYear + QStringLiteral("\\5\\1"), evaluator->m_pDatabase));
    const int text = CCaculate::kText;
    // bbna goes by the report number and sub-number: it finds 1\2 below report 5 even with "x" as
    // the database part, and an entry that is not listed gives an empty text. Reading cells is
    // stricter, and there an unknown database or a missing report is ErrNoReport. A path without a
    // database, such as "5\1", means the current one. Adding "\1" to dir(1) leads back to the
    // table being calculated, so its A1 gives 1.
    ExpectCases(*evaluator, {
        // One level up from the child table: the parent report's row.
        Gives(QStringLiteral("bbna()"), QStringLiteral("月报"), text),
        Gives(QStringLiteral("bbna(dir())"), QStringLiteral("一月"), text),
        Gives(QStringLiteral("bbna(\"x\\5\\1\\2\")"), QStringLiteral("一月'二"), text),
        Gives(QStringLiteral("bbna(\"5\\9\")"), QString(), text),
        Gives(QStringLiteral("sum(A1:B2)"), QStringLiteral("6.000000")),
        Gives(QStringLiteral("get(B2)"), QStringLiteral("四"), text),
        Gives(QStringLiteral("get(A2,\"5\\1\")"), QStringLiteral("3")),
        Gives(QStringLiteral("#h*10+#y"), QStringLiteral("51")),
        Gives(QStringLiteral("#jc"), QStringLiteral("1")),
        Gives(QStringLiteral("#n"), QStringLiteral("2024")),
        // A database that is not the data source's own is no report, and
        // no statement names it.
        Fails(QStringLiteral("get(A1,\"nosuch\\5\\1\")"), CCaculateChild::ErrNoReport),
        Fails(QStringLiteral("sum(A1,\"master\\5\\1\")"), CCaculateChild::ErrNoReport),
        Fails(QStringLiteral("get(A1,\"x-y\\5\\1\")"), CCaculateChild::ErrNoReport),
        // A child table or a report that is not there is no report of empty
        // cells.
        Gives(QStringLiteral("get(A1,dir(1)+\"\\1\")"), QStringLiteral("1")),
        Fails(QStringLiteral("get(\"A1\",dir(1)+\"\\9\")"), CCaculateChild::ErrNoReport),
        Fails(QStringLiteral("sum(A1:B2,\"5\\2\")"), CCaculateChild::ErrNoReport),
        Fails(QStringLiteral("count(A1,\"7\")"), CCaculateChild::ErrNoReport),
    });
    // The refused reports come back as error codes alone; no box may be shown for them.
    EXPECT_EQ(messages.count(), 0);
}
