// The report and accounting evaluator: its variables, its own functions,
// the modules' functions, cell references, code lists, the fetch functions
// over report files and database reports, the default report that Prepare
// loads, and the SYSTAB texts and selects of the open year database.
#include "MessageRecorder.h"
#include "TestDataSource.h"
#include "TestImage.h"
#include "YearDatabaseFixture.h"
#include "db/SqlHelpers.h"
#include "report/model/CCaculateChild.h"
#include "report/model/CTqbbDataStore.h"
#include "report/model/ReportAccount.h"
#include "report/model/ReportTables.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqDataType.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Outcome
{
    bool ok = false;
    QString value;
    int type = 0;
    int error = 0;
};

// Takes the evaluator by reference because formulas leave state in it, such as the fetch source
// and the default report, which later formulas of a test rely on. The error is copied at once,
// before another formula can change it.
Outcome Eval(CCaculateChild &evaluator, const QString &formula)
{
    Outcome outcome;
    outcome.ok = evaluator.Evaluate(outcome.value, outcome.type, formula);
    outcome.error = evaluator.m_nError;
    return outcome;
}

// Makes a text literal for a formula. Nothing is escaped, so the text must not contain a double
// quote itself.
QString Quoted(const QString &text)
{
    return u'"' + text + u'"';
}

// Answers twice(n) with 2n plus the current row, and fails broken().
class FormulaModule : public CTqDataType
{
public:
    // The return value tells the evaluator how to go on: 1 means value and type are filled in, 0
    // means the function is not known here, and -1 means it is known but failed, with the reason
    // in the evaluator's m_nError.
    int EvaluateFunction(CCaculate *evaluator, const QString &name, const QString &args, QString &value,
                         int &type) override
    {
        if (name == QLatin1String("broken")) {
            evaluator->m_nError = CCaculateChild::ErrMonth;
            return -1;
        }
        double number = 0;
        // For another name the arguments are not evaluated at all and 0 is returned. For twice, a
        // bad argument gives -1, so the evaluator does not go on to report an unknown function.
        if (name != QLatin1String("twice") || !evaluator->EvaluateNumberArg(args, 0, number))
            return name == QLatin1String("twice") ? -1 : 0;
        // The cast holds because these tests call the module through a CCaculateChild alone. A
        // plain CCaculate has no m_nRow and must not come here.
        value = CCaculate::NumberText(2 * number + static_cast<CCaculateChild *>(evaluator)->m_nRow);
        type = CCaculate::kNumber;
        return 1;
    }
};

} // namespace

TEST(CCaculateChild, DayGivesTheDaysOfAMonthAndChecksItsArguments)
{
    // 2012 is a leap year and gives 29. 2100 divides by 100 but not by 400 and gives 28, while
    // 2000 divides by 400 and gives 29. Years in quotes are texts and are not converted.
    const struct
    {
        QString formula;
        QString value;
        int error;
    } cases[] = {
        {QStringLiteral("day(2012, 2)"), QStringLiteral("29"), 0},
        {QStringLiteral("day(2100, 2)"), QStringLiteral("28"), 0},
        {QStringLiteral("day(2000, 1+1)"), QStringLiteral("29"), 0},
        {QStringLiteral("day(-1, 1)"), {}, CCaculateChild::ErrDayYear},
        {QStringLiteral("day(2014, 13)"), {}, CCaculateChild::ErrDayMonth},
        {QStringLiteral("day(2014, 0)"), {}, CCaculateChild::ErrDayMonth},
        {QStringLiteral("day(\"2014\", 1)"), {}, CCaculate::ErrType},
        {QStringLiteral("day(2014)"), {}, CCaculate::ErrTooFewArgs},
        {QStringLiteral("zw(1)"), {}, CCaculate::ErrTooManyArgs},
    };
    for (const auto &c : cases) {
        // A new evaluator for each case, so that an error from the one before cannot be mistaken
        // for its own.
        CCaculateChild evaluator;
        const Outcome outcome = Eval(evaluator, c.formula);
        EXPECT_EQ(outcome.ok, c.error == 0) << c.formula.toStdString();
        EXPECT_EQ(outcome.error, c.error) << c.formula.toStdString();
        if (outcome.ok) {
            EXPECT_EQ(outcome.value, c.value) << c.formula.toStdString();
        }
    }
}

TEST(CCaculateChild, ErrorsCarryTheirMessages)
{
    const std::pair<int, QString> cases[] = {
        {CCaculateChild::ErrCellRange, QStringLiteral("报表区域参数出错！")},
        {CCaculateChild::ErrNoReport, QStringLiteral("无此报表！")},
        {CCaculateChild::ErrSameEntry, QStringLiteral("同类分录出错！")},
        {CCaculateChild::ErrDefaultBook, QStringLiteral("默认账务文件名出错！")},
        {CCaculate::ErrType, QStringLiteral("数据类型不匹配！")},
    };
    for (const auto &[code, text] : cases) {
        CCaculateChild evaluator;
        // Sets the code directly, so the wording is tested without a formula that fails in that
        // way.
        evaluator.m_nError = code;
        int got = 0;
        QString message;
        EXPECT_TRUE(evaluator.GetError(got, message));
        EXPECT_EQ(got, code);
        EXPECT_EQ(message, text);
    }
    // An evaluator without an error answers false, which is how callers tell that there is nothing
    // to show.
    CCaculateChild evaluator;
    int got = 0;
    QString message;
    EXPECT_FALSE(evaluator.GetError(got, message));
}

TEST(CCaculateChild, VariablesAreEvaluatedAndCheckedAgainstTheirDeclaredType)
{
    CCaculateChild evaluator;
    const auto add = [&](const char *name, const QString &formula, int type) {
        evaluator.m_variables.Add(CReportVar(QString::fromLatin1(name), formula, type, QString()));
    };
    add("#a", QStringLiteral("1+2"), CReportVar::TypeNumber);
    add("#t", QStringLiteral("\"甲\""), CReportVar::TypeText);
    // The set accepts a formula that does not fit its declared type. The mismatch comes out as
    // ErrType when the variable is used.
    add("#bad", QStringLiteral("\"甲\""), CReportVar::TypeNumber);
    add("#any", QStringLiteral("\"乙\""), CReportVar::TypeAny);
    // The leading "1:" and both kinds of comment are skipped, so what is evaluated is #a*2, which
    // is (1+2)*2 = 6.
    add("#noted", QStringLiteral("1: #a*2 /* 两倍 */ // 注"), CReportVar::TypeNumber);
    add("#self", QStringLiteral("#self+1"), CReportVar::TypeNumber);
    const struct
    {
        QString formula;
        QString value;
        int error;
    } cases[] = {
        {QStringLiteral("#a*2"), QStringLiteral("6"), 0},
        {QStringLiteral("#t+#any"), QStringLiteral("甲乙"), 0},
        {QStringLiteral("#noted"), QStringLiteral("6"), 0},
        {QStringLiteral("#bad"), {}, CCaculate::ErrType},
        {QStringLiteral("#none"), {}, CCaculate::ErrVariable},
        {QStringLiteral("#A"), {}, CCaculate::ErrVariable},
        {QStringLiteral("#self"), {}, CCaculateChild::ErrVariableLoop},
    };
    // One evaluator serves all cases, so each failing formula must set its own error in place of
    // the last one. #A fails because names are case-sensitive.
    for (const auto &c : cases) {
        const Outcome outcome = Eval(evaluator, c.formula);
        EXPECT_EQ(outcome.error, c.error) << c.formula.toStdString();
        if (c.error == 0) {
            EXPECT_EQ(outcome.value, c.value) << c.formula.toStdString();
        }
    }
}

// A loop through variables that each name the next twice would run 2^200
// formulas before the nesting bound: it ends at the first repeat instead.
TEST(CCaculateChild, AVariableThatRefersToItselfIsReportedByName)
{
    CCaculateChild evaluator;
    const auto add = [&](const char *name, const char *formula) {
        evaluator.m_variables.Add(
            CReportVar(QString::fromLatin1(name), QString::fromLatin1(formula), CReportVar::TypeAny, QString()));
    };
    // The loop runs #a, #b, #c and back to #a. #y is used three times by #x without being open
    // inside itself, so it is allowed: 2 + 2 + the length of "2", which is 1, gives 5.
    add("#a", "#b+#b");
    add("#b", "#c*#c");
    add("#c", "1+#a");
    add("#x", "#y+#y+len(str(#y))");
    add("#y", "2");
    EXPECT_EQ(Eval(evaluator, QStringLiteral("#x")).value, QStringLiteral("5")) << "a variable used twice is no loop";
    // The order matters for the message checked below. The last formula enters the loop at #a, so
    // #a is the name met again and reported; entering at #b would report #b.
    for (const char *formula : {"#b", "1+#a"}) {
        const Outcome outcome = Eval(evaluator, QString::fromLatin1(formula));
        EXPECT_FALSE(outcome.ok) << formula;
        EXPECT_EQ(outcome.error, CCaculateChild::ErrVariableLoop) << formula;
    }
    int code = 0;
    QString message;
    ASSERT_TRUE(evaluator.GetError(code, message));
    EXPECT_EQ(message, QStringLiteral("变量“#a”直接或间接地引用了它自己！"));
    EXPECT_EQ(Eval(evaluator, QStringLiteral("#y*3")).value, QStringLiteral("6")) << "the evaluator serves again";
}

// Callers change the set directly: a name is found again in the new set.
TEST(CCaculateChild, VariablesAreFoundAgainInAChangedSet)
{
    CCaculateChild evaluator;
    evaluator.m_variables.Add(CReportVar(QStringLiteral("#a"), QStringLiteral("1"), CReportVar::TypeAny, QString()));
    EXPECT_EQ(Eval(evaluator, QStringLiteral("#a+0")).value, QStringLiteral("1"));

    // #a moves from position 0 to position 1. A remembered position used without checking the name
    // would now read #b and give 2 instead of 3.
    CReportVarSet other;
    other.Add(CReportVar(QStringLiteral("#b"), QStringLiteral("2"), CReportVar::TypeAny, QString()));
    other.Add(CReportVar(QStringLiteral("#a"), QStringLiteral("3"), CReportVar::TypeAny, QString()));
    evaluator.m_variables = other;
    EXPECT_EQ(Eval(evaluator, QStringLiteral("#a+0")).value, QStringLiteral("3"));
    // Replaces #a in place, so the set keeps its size while the name is gone. The lookup must
    // notice this too and not answer 4.
    evaluator.m_variables.SetAt(1, CReportVar(QStringLiteral("#c"), QStringLiteral("4"), CReportVar::TypeAny, QString()));
    EXPECT_EQ(Eval(evaluator, QStringLiteral("#a+0")).error, CCaculate::ErrVariable);
}

TEST(CCaculateChild, OtherFunctionsGoToTheModulesWithThisEvaluator)
{
    // The evaluator gets no reference to the application; it reaches the modules through the
    // application object, so this one has to exist while the formulas run.
    CTqApp app;
    app.AddModule(new FormulaModule, nullptr);
    CCaculateChild evaluator;
    // twice(3) gives 2 * 3 + 10 = 16, and the added 1 makes 17. Without the row on the evaluator
    // the module is handed, the result would be 7.
    evaluator.m_nRow = 10;
    EXPECT_EQ(Eval(evaluator, QStringLiteral("twice(3)+1")).value, QStringLiteral("17"))
        << "argument evaluators carry the row on";

    // The error set by the module is kept as it is. For nosuch the module returns 0, and with no
    // taker left the evaluator reports ErrFunction itself.
    Outcome outcome = Eval(evaluator, QStringLiteral("broken()"));
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, CCaculateChild::ErrMonth);
    outcome = Eval(evaluator, QStringLiteral("nosuch(1)"));
    EXPECT_EQ(outcome.error, CCaculate::ErrFunction);
}

TEST(CCaculateChild, CellReferencesRunFromA1ToZZ999)
{
    // Columns and rows are returned counted from 0. Two letters count on after Z: AA is 26 and ZZ
    // is 26 * 26 + 25 = 701. Row 999 becomes 998. Small letters, row 0, a third letter and a
    // fourth digit are refused.
    const struct
    {
        QString text;
        bool ok;
        int column;
        int row;
    } cells[] = {
        {QStringLiteral("A1"), true, 0, 0},      {QStringLiteral("AA10"), true, 26, 9},
        {QStringLiteral("ZZ999"), true, 701, 998}, {QStringLiteral("a1"), false, 0, 0},
        {QStringLiteral("A0"), false, 0, 0},     {QStringLiteral("ABC1"), false, 0, 0},
        {QStringLiteral("A1234"), false, 0, 0},  {QStringLiteral("12"), false, 0, 0},
        {QStringLiteral("B"), false, 0, 0},      {QString(), false, 0, 0},
        {QStringLiteral("A-1"), false, 0, 0},
    };
    for (const auto &c : cells) {
        CCaculateChild evaluator;
        // Starts from -1, which no valid cell gives, so a parser that reports success without
        // writing its results is caught.
        int column = -1;
        int row = -1;
        EXPECT_EQ(evaluator.ParseCell(c.text, column, row), c.ok) << c.text.toStdString();
        EXPECT_EQ(evaluator.m_nError, c.ok ? 0 : int(CCaculateChild::ErrCellRange)) << c.text.toStdString();
        if (c.ok) {
            EXPECT_EQ(column, c.column) << c.text.toStdString();
            EXPECT_EQ(row, c.row) << c.text.toStdString();
        }
    }

    CCaculateChild evaluator;
    int range[4] = {-1, -1, -1, -1};
    // The corners come back as column, row, column, row in the order they were typed and are not
    // sorted: C2:A1 gives 2, 1, 0, 0. Code that walks over the range has to order them itself.
    ASSERT_TRUE(evaluator.ParseCellRange(QStringLiteral("C2:A1"), range[0], range[1], range[2], range[3]));
    EXPECT_EQ(QList<int>(range, range + 4), (QList<int>{2, 1, 0, 0}));
    // A single cell is a range whose two corners are the same.
    ASSERT_TRUE(evaluator.ParseCellRange(QStringLiteral("B3"), range[0], range[1], range[2], range[3]));
    EXPECT_EQ(QList<int>(range, range + 4), (QList<int>{1, 2, 1, 2}));
    EXPECT_FALSE(evaluator.ParseCellRange(QStringLiteral("A1:b2"), range[0], range[1], range[2], range[3]));
    EXPECT_FALSE(evaluator.ParseCellRange(QStringLiteral("x:A1"), range[0], range[1], range[2], range[3]));
}

TEST(CCaculateChild, CodeListsBecomeConditionsOnTheColumn)
{
    CCaculateChild evaluator;
    // The value of #k is itself a code list that names #j, so the expansion has to go on inside an
    // expanded value.
    evaluator.m_variables.Add(CReportVar(QStringLiteral("#k"), QStringLiteral("\"01;#j\""), 5, QString()));
    evaluator.m_variables.Add(CReportVar(QStringLiteral("#j"), QStringLiteral("\"0'2!\""), 5, QString()));
    // The text holds placeholders and the codes travel as parameters, which is why the apostrophe
    // in 0'2! needs no doubling.
    const QString one = QStringLiteral("KNO LIKE ? ESCAPE '!'");
    const struct
    {
        QString codes;
        QString condition;
        // A percent sign is added to each code so that it selects all codes beginning with it. In
        // typed codes _ and % keep their meaning as wildcards. The escape character from an
        // expression is doubled: 0'2! becomes 0'2!!%.
        QVariantList patterns;
    } cases[] = {
        {QStringLiteral("01;02"), u'(' + one + QStringLiteral(" OR ") + one + u')', {QStringLiteral("01%"), QStringLiteral("02%")}},
        {QStringLiteral("0_-1%"), u'(' + one + u')', {QStringLiteral("0_-1%%")}},
        {QStringLiteral("#k"), u'(' + one + QStringLiteral(" OR ") + one + u')', {QStringLiteral("01%"), QStringLiteral("0'2!!%")}},
    };
    for (const auto &c : cases) {
        BoundSql condition;
        ASSERT_TRUE(evaluator.CodeListToCondition(c.codes, QStringLiteral("KNO"), condition)) << c.codes.toStdString();
        EXPECT_EQ(condition.text, c.condition);
        EXPECT_EQ(condition.params, c.patterns);
    }
    // On failure the condition passed in stays unchanged, so a part built from the codes before
    // the bad one never reaches the caller.
    BoundSql condition(QStringLiteral("kept"));
    EXPECT_FALSE(evaluator.CodeListToCondition(QStringLiteral("#missing"), QStringLiteral("KNO"), condition));
    EXPECT_EQ(evaluator.m_nError, CCaculate::ErrVariable);
    EXPECT_EQ(condition.text, QStringLiteral("kept"));
}

// Three report files of different sizes, so that a row or column count tells which one was read: 2
// by 3 for the whole report, 4 by 5 for the data file, 1 by 1 for the other. The data file lies in
// a folder named like the whole report, which is how the two belong together.
class CCaculateChildFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        // The folder must exist before the data file is saved into it.
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("月报")));
        ASSERT_TRUE(MakeImage(2, 3).SaveFile(whole));
        ASSERT_TRUE(MakeImage(4, 5).SaveFile(data));
        ASSERT_TRUE(MakeImage(1, 1).SaveFile(other));
    }

    // An empty name means a call without arguments, which asks for the default report. An empty
    // text as an argument cannot be tested through this helper.
    Outcome Fetch(const QString &function, const QString &name = QString())
    {
        return Eval(evaluator, function + u'(' + (name.isEmpty() ? QString() : Quoted(name)) + u')');
    }

    MessageRecorder messages;
    // The paths below are built from this folder while the members are initialised, in the order
    // they are declared. It has to stay above them.
    QTemporaryDir folder;
    const QString whole = folder.filePath(QStringLiteral("月报.KRZ"));
    const QString data = folder.filePath(QStringLiteral("月报/一月.KRD"));
    const QString other = folder.filePath(QStringLiteral("other.krz"));
    CCaculateChild evaluator;
};

TEST_F(CCaculateChildFiles, FetchFunctionsSelectAReportAndDescribeIt)
{
    evaluator.m_defaultSource.Load(whole, nullptr);
    // Without a name, bb makes the default report the fetch source and returns its name. The
    // checks on counts and names then describe that same report.
    EXPECT_EQ(Fetch(QStringLiteral("bb")).value, whole);
    EXPECT_EQ(evaluator.m_fetchSource.m_strName, whole);
    EXPECT_EQ(Fetch(QStringLiteral("rownum")).value, QStringLiteral("2"));
    EXPECT_EQ(Fetch(QStringLiteral("colnum")).type, CCaculate::kNumber);
    EXPECT_EQ(Fetch(QStringLiteral("krz")).value, whole);
    // A whole report is no data file, so krd answers with an empty text and not with an error.
    EXPECT_EQ(Fetch(QStringLiteral("krd")).value, QString());

    EXPECT_EQ(Fetch(QStringLiteral("colnum"), data).value, QStringLiteral("5"));
    EXPECT_EQ(Fetch(QStringLiteral("krz")).value, whole) << "no name: the default report again";
    EXPECT_EQ(Fetch(QStringLiteral("krd"), data).value, data);
    // The path is worked out from the folder: 月报/一月.KRD lies in 月报, and the report is 月报.KRZ
    // beside that folder.
    EXPECT_EQ(Fetch(QStringLiteral("krz"), data).value, whole) << "the whole report the data file belongs to";
    // Works on a copy, because replace changes the text in place and the member is const.
    // Backslashes must lead to the same file.
    EXPECT_EQ(Fetch(QStringLiteral("rownum"), QString(data).replace(u'/', u'\\')).value, QStringLiteral("4"));
    EXPECT_EQ(evaluator.m_defaultSource.m_strName, whole) << "the default report stays";
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CCaculateChildFiles, AReportThatCannotBeSelectedLeavesTheFetchSource)
{
    evaluator.m_defaultSource.Load(whole, nullptr);
    // Selects the data file first, so that the fetch source differs from the default. A failed
    // call that fell back to the default would then show in the name.
    ASSERT_TRUE(Fetch(QStringLiteral("bb"), data).ok);
    const struct
    {
        // The quotes decide between two of the errors: "a;b.KRZ" is one name that does not exist,
        // while a;b without quotes is read as two files.
        QString formula;
        int error;
    } cases[] = {
        {QStringLiteral("bb(\"%1\")").arg(folder.filePath(QStringLiteral("无.KRZ"))), CCaculateChild::ErrNoReport},
        {QStringLiteral("bb(\"a;b.KRZ\")"), CCaculateChild::ErrNoReport},
        {QStringLiteral("bb(a;b)"), CCaculateChild::ErrTwoFiles},
        {QStringLiteral("rownum(\"a\", \"b\")"), CCaculate::ErrTooManyArgs},
        {QStringLiteral("bb(#none)"), CCaculate::ErrVariable},
    };
    for (const auto &c : cases) {
        const Outcome outcome = Eval(evaluator, c.formula);
        EXPECT_FALSE(outcome.ok) << c.formula.toStdString();
        EXPECT_EQ(outcome.error, c.error) << c.formula.toStdString();
        EXPECT_EQ(evaluator.m_fetchSource.m_strName, data) << c.formula.toStdString();
    }
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CCaculateChildFiles, TheFirstReportSelectedBecomesTheDefault)
{
    Outcome outcome = Fetch(QStringLiteral("bb"));
    EXPECT_EQ(outcome.error, CCaculateChild::ErrNoDefaultReport) << "no report named and none given";
    EXPECT_FALSE(evaluator.m_defaultSource.m_bLoaded);
    EXPECT_FALSE(evaluator.m_fetchSource.m_bLoaded);

    // With no default yet, the report fetched here is also taken as the default. A default that is
    // already there is left alone, as the tests above check.
    ASSERT_TRUE(Fetch(QStringLiteral("bb"), other).ok);
    EXPECT_EQ(evaluator.m_defaultSource.m_strName, other);
    EXPECT_EQ(evaluator.m_defaultSource.m_nRows, 1);

    // A fetch inside an argument selects only for that argument.
    ASSERT_TRUE(Eval(evaluator, QStringLiteral("len(bb(\"%1\"))").arg(whole)).ok);
    EXPECT_EQ(evaluator.m_fetchSource.m_strName, other);
}

TEST_F(CCaculateChildFiles, KrzAndKrdRefuseADefaultReportOfAnotherKind)
{
    // SetData fills the default report without a file. Its name ends in neither KRZ nor KRD, which
    // bb does not mind but krz and krd cannot work from.
    evaluator.m_defaultSource.SetData(QStringLiteral("月报.xls"), 1, 1, {QStringLiteral("1")});
    EXPECT_EQ(Fetch(QStringLiteral("bb")).value, QStringLiteral("月报.xls"));
    for (const char *function : {"krz", "krd"})
        EXPECT_EQ(Fetch(QString::fromLatin1(function)).error, CCaculateChild::ErrDefaultBook);
}

TEST_F(CCaculateChildFiles, PrepareLoadsTheDefaultReportThatTheVariableNames)
{
    EXPECT_TRUE(evaluator.Prepare()) << "no #d: no default report";
    EXPECT_EQ(evaluator.m_nError, 0);
    EXPECT_FALSE(evaluator.m_defaultSource.m_bLoaded);

    // Two failures are told apart. A formula that yields a name without a report behind it gives
    // ErrDefaultReport; a formula that cannot be evaluated gives ErrDefaultBook, which takes the
    // place of the division or variable error underneath.
    const struct
    {
        QString formula;
        bool ok;
        int error;
    } cases[] = {
        {Quoted(whole), true, 0},
        {Quoted(folder.filePath(QStringLiteral("无.KRZ"))), false, CCaculateChild::ErrDefaultReport},
        {QStringLiteral("1/0"), false, CCaculateChild::ErrDefaultBook},
        {QStringLiteral("#e"), false, CCaculateChild::ErrDefaultBook},
    };
    for (const auto &c : cases) {
        // Each case needs its own evaluator, since Prepare keeps a default report that is already
        // loaded.
        CCaculateChild prepared;
        prepared.m_variables.Add(CReportVar(QStringLiteral("#d"), c.formula, CReportVar::TypeAny, QString()));
        EXPECT_EQ(prepared.Prepare(), c.ok) << c.formula.toStdString();
        EXPECT_EQ(prepared.m_nError, c.error) << c.formula.toStdString();
        EXPECT_EQ(prepared.m_defaultSource.m_bLoaded, c.ok);
    }

    // A default report the caller gave is kept.
    CCaculateChild given;
    given.m_variables.Add(CReportVar(QStringLiteral("#d"), Quoted(whole), CReportVar::TypeAny, QString()));
    // The name differs from the path in #d, so the check below shows which of the two won.
    given.m_defaultSource.SetData(QStringLiteral("本表"), 1, 1, {QStringLiteral("1")});
    EXPECT_TRUE(given.Prepare());
    EXPECT_EQ(given.m_defaultSource.m_strName, QStringLiteral("本表"));
    // Even the missing file is reported through the error code alone, with no message box.
    EXPECT_EQ(messages.count(), 0);
}

class CCaculateChildDb : public testing::Test
{
protected:
    void SetUp() override
    {
        // The second year database gets another unit name, so that co can be seen to read the
        // database it was asked for and not the open one.
        ASSERT_TRUE(YearDatabaseFixture::create(source, kOtherYear, 2023));
        ASSERT_TRUE(Exec(QStringLiteral("Update SYSTAB Set NA='旧单位'"), kOtherYear));
        ASSERT_TRUE(YearDatabaseFixture::create(source, kYear));
        ASSERT_TRUE(connection.Open(source.source(), kYear));
        CDatabase *db = &connection;
        ASSERT_TRUE(ReportTables::Create(db));
        // Child tables share their parent's grid: two parents of other sizes.
        CTqbbData three = MakeImage(3, 1);
        CTqbbData four = MakeImage(4, 1);
        // Report 5 has the child tables 1 and 2 with 3 rows, report 6 has child table 1 with 4
        // rows. The row count therefore shows which report a path led to.
        ASSERT_TRUE(CTqbbDataStore(db).SaveToDb(three, 5, QStringLiteral("1"), false));
        ASSERT_TRUE(CTqbbDataStore(db).SaveToDb(three, 5, QStringLiteral("2"), false));
        ASSERT_TRUE(CTqbbDataStore(db).SaveToDb(four, 6, QStringLiteral("1"), false));
        ASSERT_EQ(messages.count(), 0);
        // Created once the connection is open and the tables are filled. It works through the
        // account, which holds the pointer to that connection.
        evaluator = std::make_unique<CCaculateChild>(&account);
        // co looks up its default database in #z; the test that clears the variables relies on
        // this.
        evaluator->m_variables.Add(CReportVar(QStringLiteral("#z"), QStringLiteral("zw()"), 5, QString()));
    }

    // Runs on a connection obtained from the data source, not on the one the evaluator uses, so it
    // can also reach the other year's database.
    bool Exec(const QString &sql, const QString &database = kYear)
    {
        return source.connect(database)->exec(sql);
    }

    // The member hides the free function of the same name; without the leading colons the call
    // would look for a member with two parameters.
    Outcome Eval(const QString &formula) { return ::Eval(*evaluator, formula); }

    MessageRecorder messages;
    TestDataSource source;
    // The calculation runs on a connection of the test's own, with no
    // application object.
    CDatabase connection;
    // Declared after the connection it points to and before the evaluator that uses it. Members
    // are destroyed in reverse order, so the evaluator goes first and the connection outlives
    // both.
    ReportAccount account{&connection, 2024, QStringLiteral("wxp"), QStringLiteral("102"), QStringLiteral("张三")};
    std::unique_ptr<CCaculateChild> evaluator;
};

TEST_F(CCaculateChildDb, ZwAndCoReadTheOpenDatabaseAndItsSystab)
{
    // A fraction is cut off, so 2.9 reads as 2, and a number too large for an int gives the unit
    // name, as 0 does. A blank database name means the open one. An unknown name gives an empty
    // text without an error, and the one with a statement in it is handled as just such a name.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("zw()"), kYear},
        {QStringLiteral("co()"), QStringLiteral("测试单位")},
        {QStringLiteral("co(0)"), QStringLiteral("测试单位")},
        {QStringLiteral("co(1)"), QStringLiteral("主管")},
        {QStringLiteral("co(2.9)"), QStringLiteral("法人")},
        {QStringLiteral("co(3)"), QStringLiteral("张三")},
        {QStringLiteral("co(99999999999)"), QStringLiteral("测试单位")},
        {QStringLiteral("co(0, \"%1\")").arg(kOtherYear), QStringLiteral("旧单位")},
        {QStringLiteral("co(0, \" \")"), QStringLiteral("测试单位")},
        {QStringLiteral("co(0, \"nosuch\")"), QString()},
        {QStringLiteral("co(0, \"x; Drop Table OPR\")"), QString()},
    };
    for (const auto &[formula, value] : cases) {
        const Outcome outcome = Eval(formula);
        EXPECT_TRUE(outcome.ok) << formula.toStdString();
        EXPECT_EQ(outcome.value, value) << formula.toStdString();
        EXPECT_EQ(outcome.type, CCaculate::kText);
    }
    EXPECT_EQ(Eval(QStringLiteral("co(\"1\")")).error, CCaculate::ErrType);
    EXPECT_EQ(Eval(QStringLiteral("co(1, 2, 3)")).error, CCaculate::ErrTooManyArgs);

    ASSERT_TRUE(Exec(QStringLiteral("Delete From SYSTAB")));
    // The account still carries the operator's name, but co answers empty once the SYSTAB row is
    // gone.
    EXPECT_EQ(Eval(QStringLiteral("co(3)")).value, QString()) << "no SYSTAB row, no operator";
    evaluator->m_variables.Clear();
    EXPECT_EQ(Eval(QStringLiteral("co()")).error, CCaculate::ErrVariable);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CCaculateChildDb, SqlGivesTheFirstValueOfTheOperatorsSelect)
{
    // The second argument sets the type of the result: nothing, 0, 1 or an empty text give a
    // number, 2 or "a" give a text. A count of zero comes out as an empty value. 1234567 must keep
    // its digits and not turn into 1.23457e+06.
    const struct
    {
        QString formula;
        QString value;
        int type;
    } cases[] = {
        {QStringLiteral("sql(\"Select Count(*) From OPR\")"), QStringLiteral("3"), CCaculate::kNumber},
        {QStringLiteral("sql(\"Select 1234567\", 0)"), QStringLiteral("1234567"), CCaculate::kNumber},
        {QStringLiteral("sql(\"Select Count(*) From OPR Where OPNO='9'\", \"\")"), QString(), CCaculate::kNumber},
        {QStringLiteral("sql(\"Select 2.5\", 1)"), QStringLiteral("2.5"), CCaculate::kNumber},
        {QStringLiteral("sql(\"Select NA From OPR Where OPNO='102'\", 2)"), QStringLiteral("张三"), CCaculate::kText},
        {QStringLiteral("sql(\"Select NA From OPR Where OPNO='9'\", \"a\")"), QString(), CCaculate::kText},
    };
    for (const auto &c : cases) {
        const Outcome outcome = Eval(c.formula);
        EXPECT_TRUE(outcome.ok) << c.formula.toStdString();
        EXPECT_EQ(outcome.value, c.value) << c.formula.toStdString();
        EXPECT_EQ(outcome.type, c.type) << c.formula.toStdString();
    }
    // A blank select fails with error 0, so callers must look at the returned flag and not only at
    // the code.
    const Outcome blank = Eval(QStringLiteral("sql(\" \")"));
    EXPECT_FALSE(blank.ok);
    EXPECT_EQ(blank.error, 0);
    EXPECT_EQ(Eval(QStringLiteral("sql()")).error, CCaculate::ErrTooFewArgs);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CCaculateChildDb, SqlCannotChangeData)
{
    // Four ways to write: a plain delete, a second statement after a select, a select that creates
    // a table, and a delete between two comments that each hold an apostrophe. A check that took
    // those apostrophes for the ends of a text would overlook the last one.
    const QString statements[] = {
        QStringLiteral("Delete From OPR"),
        QStringLiteral("Select 1; Delete From OPR"),
        QStringLiteral("Select * Into OPR2 From OPR"),
        QStringLiteral("Select 1 /*'*/; Delete From OPR; /*'*/"),
    };
    for (const QString &statement : statements) {
        // Cleared for each statement, so that the count of exactly one belongs to this statement.
        messages.clear();
        const Outcome outcome = Eval(QStringLiteral("sql(\"%1\")").arg(statement));
        // A refused statement is not a formula error: the formula succeeds with an empty value,
        // and the message box is what tells the user.
        EXPECT_TRUE(outcome.ok) << statement.toStdString();
        EXPECT_EQ(outcome.value, QString());
        ASSERT_EQ(messages.count(), 1) << statement.toStdString();
        EXPECT_TRUE(messages.texts().value(0).contains(statement)) << "the statement error box";
    }
    CDatabase *db = &connection;
    EXPECT_EQ(ReadLong(db, QStringLiteral("Select Count(*) From OPR")), 3);
    EXPECT_EQ(ReadTableExists(db, QStringLiteral("OPR2")), false);
    // Whatever keeps sql from writing must end with the call, because the program goes on using
    // the same connection.
    EXPECT_TRUE(ExecSql(db, QStringLiteral("Insert Into OPR Values ('104','王五',NULL)")))
        << "the connection writes again afterwards";
}

TEST_F(CCaculateChildDb, SqlInsideTheCallersTransactionReadsItsRows)
{
    CDatabase *db = &connection;
    // The row is not committed yet, so counting 4 instead of 3 proves that sql reads on the
    // caller's connection. It must not end the transaction either: a rollback inside sql would
    // lose the row, and the last count would be 3.
    ASSERT_TRUE(db->BeginTrans());
    ASSERT_TRUE(ExecSql(db, QStringLiteral("Insert Into OPR Values ('104','王五',NULL)")));
    EXPECT_EQ(Eval(QStringLiteral("sql(\"Select Count(*) From OPR\")")).value, QStringLiteral("4"));
    EXPECT_EQ(Eval(QStringLiteral("sql(\"Select NA From OPR Where OPNO='104'\", 2)")).value, QStringLiteral("王五"));
    EXPECT_EQ(messages.count(), 0);
    ASSERT_TRUE(db->CommitTrans());
    EXPECT_EQ(ReadLong(db, QStringLiteral("Select Count(*) From OPR")), 4);
}

TEST_F(CCaculateChildDb, DatabaseReportPathsAreTakenRelativeToTheDefaultReport)
{
    // Missing parts of a path are filled in from this default, report 5 with child table 1. One
    // part names a child table, so bb(2) is 5\2; two parts name report and child table; three name
    // the database as well, in either case of letters and with either slash.
    ASSERT_TRUE(evaluator->m_defaultSource.Load(kYear + QStringLiteral("\\5\\1"), evaluator->m_pDatabase));
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("rownum()"), QStringLiteral("3")},
        {QStringLiteral("rownum(\"6\\1\")"), QStringLiteral("4")},
        {QStringLiteral("bb(2)"), QStringLiteral("WXP00012024\\5\\2")},
        {QStringLiteral("krz()"), QStringLiteral("5")},
        {QStringLiteral("krd()"), QStringLiteral("1")},
        {QStringLiteral("rownum(\"wxp00012024/6/1\")"), QStringLiteral("4")},
    };
    for (const auto &[formula, value] : cases)
        EXPECT_EQ(Eval(formula).value, value) << formula.toStdString();
    // A report or a child table that is not there is no report of empty
    // cells.
    for (const QString &formula : {QStringLiteral("rownum(\"9\\1\")"), QStringLiteral("rownum(\"5\\9\")"),
                                   QStringLiteral("bb(\"5\\3\")"), QStringLiteral("colnum(\"9\")")}) {
        // A report may exist without the child table asked for, as with 5\9. This has to fail with
        // ErrNoReport and must not be answered with the size of report 5.
        const Outcome outcome = Eval(formula);
        EXPECT_FALSE(outcome.ok) << formula.toStdString();
        EXPECT_EQ(outcome.error, CCaculateChild::ErrNoReport) << formula.toStdString();
    }
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CCaculateChildDb, CodeConditionsSelectTheCodesOnBothEngines)
{
    // Codes chosen to separate prefixes from special characters: three of them carry !, [ or _ in
    // second place.
    ASSERT_TRUE(Exec(QStringLiteral("Create Table K (KNO varchar(10))")));
    for (const char *code : {"01-1", "01-2", "02", "03", "0!1", "0[1", "0_1"})
        ASSERT_TRUE(Exec(QStringLiteral("Insert Into K Values ('%1')").arg(QString::fromLatin1(code))));
    // Codes with the escape character or "[" come from expressions.
    evaluator->m_variables.Add(CReportVar(QStringLiteral("#b"), QStringLiteral("\"#p;#q\""), 5, QString()));
    evaluator->m_variables.Add(CReportVar(QStringLiteral("#p"), QStringLiteral("\"0!\""), 5, QString()));
    evaluator->m_variables.Add(CReportVar(QStringLiteral("#q"), QStringLiteral("\"0[\""), 5, QString()));
    // 01;02 finds 01-1, 01-2 and 02. In 0_ the underscore stands for any one character, so all
    // seven codes match. #b leads through #p and #q to 0! and 0[, whose characters count literally
    // and find one code each.
    const std::pair<QString, int> cases[] = {
        {QStringLiteral("01;02"), 3},
        {QStringLiteral("0_"), 7},
        {QStringLiteral("01-1;03"), 2},
        {QStringLiteral("#b"), 2},
    };
    for (const auto &[codes, count] : cases) {
        BoundSql condition;
        ASSERT_TRUE(evaluator->CodeListToCondition(codes, QStringLiteral("KNO"), condition));
        const QString sql = QStringLiteral("Select Count(*) From K Where ") + condition.text;
        // The parameters have to go along with the text in the same order, as the condition holds
        // nothing but placeholders for the codes.
        EXPECT_EQ(ReadLong(&connection, sql, condition.params), count)
            << codes.toStdString();
    }
    EXPECT_EQ(messages.count(), 0);
}
