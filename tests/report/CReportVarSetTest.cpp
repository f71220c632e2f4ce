// Report variables: the set's lookups and comparisons, its defaults, and its
// rows in TQVAR of a year database (and of another database by name).
#include "MessageRecorder.h"
#include "TestDataSource.h"
#include "YearDatabaseFixture.h"
#include "db/SqlHelpers.h"
#include "report/model/CReportVarSet.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqDataType.h"

#include <gtest/gtest.h>

namespace {

QStringList Names(const CReportVarSet &set)
{
    QStringList names;
    for (int i = 0; i < set.GetSize(); ++i)
        names << set.GetAt(i).m_strName;
    return names;
}

// Each formula is the name with "+1" behind it, so "#a" gets "#a+1" and a test can tell this
// variable from another of the same name. The module and report numbers keep their defaults; rows
// saved from such a set are found again under 0 and 0.
CReportVarSet SetOf(const QStringList &names)
{
    CReportVarSet set;
    for (const QString &name : names)
        set.Add(CReportVar(name, name + QStringLiteral("+1"), CReportVar::TypeNumber, QString()));
    return set;
}

// A module that offers one default variable of its own.
class DefaultsModule : public CTqDataType
{
public:
    explicit DefaultsModule(int number) { m_nModuleNumber = number; }
    void GetDefaultVariables(CReportVarSet &variables) override
    {
        variables.Add(CReportVar(QStringLiteral("#d"), QStringLiteral("dir()"), CReportVar::TypeText,
                                 QStringLiteral("当前报表名")));
    }
};

class AppWithModule : public CTqApp
{
public:
    AppWithModule() { AddModule(new DefaultsModule(3), nullptr); }
};

} // namespace

TEST(CReportVarSet, LookupFindsTheFirstOfAnExactNameAndEqualityNeedsTheSameOrder)
{
    CReportVarSet set = SetOf({"#a", "#b"});
    // The second "#a" lands at index 2 with another formula, so the formula that Lookup hands back
    // shows which of the two it met first.
    set.Add(CReportVar(QStringLiteral("#a"), QStringLiteral("second"), CReportVar::TypeText, QString()));
    CReportVar found;
    ASSERT_TRUE(set.Lookup(QStringLiteral("#a"), found));
    EXPECT_EQ(found.m_strFormula, QStringLiteral("#a+1"));
    EXPECT_FALSE(set.Lookup(QStringLiteral("#A"), found)) << "names are compared with their case";

    CReportVarSet other = SetOf({"#b", "#a"});
    other.m_nModule = 3;
    EXPECT_FALSE(SetOf({"#a", "#b"}).IsEqual(other));
    EXPECT_TRUE(SetOf({"#b", "#a"}).IsEqual(other)) << "module and report numbers are not compared";
    EXPECT_FALSE(SetOf({"#a"}).IsEqual(SetOf({"#a", "#b"})));

    // Both indexes lie outside 0 to 2. Reading there gives an empty variable, and writing there
    // neither fails nor lengthens the set.
    EXPECT_TRUE(set.GetAt(7).m_strName.isEmpty());
    set.SetAt(-1, found);
    EXPECT_EQ(set.GetSize(), 3);
}

TEST(CReportVarSet, SystemDefaultsAreAppendedAfterTheVariablesThere)
{
    CReportVarSet set = SetOf({"#own"});
    // The module number stays at its default, which selects the system variables. LoadDefaults
    // then sets the report number to 0, so the 5 must be gone afterwards; a module's set keeps its
    // number, as the 12 in the next test shows.
    set.m_nReport = 5;
    set.LoadDefaults();
    EXPECT_EQ(Names(set), (QStringList{"#own", "#z", "#y", "#y1"}));
    EXPECT_EQ(set.m_nReport, 0);
    const CReportVar y1 = set.GetAt(3);
    EXPECT_EQ(y1.m_strFormula, QStringLiteral("\"1:\"+str(pzt(1))"));
    EXPECT_EQ(y1.m_nType, CReportVar::TypeText);
    EXPECT_EQ(y1.m_strNote, QStringLiteral("一月至当前业务月"));
    EXPECT_EQ(set.GetAt(2).m_nType, CReportVar::TypeNumber);
}

TEST(CReportVarSet, OtherDefaultsComeFromTheModuleOfThatNumber)
{
    // LoadDefaults is given no application, so it reaches the modules through the CTqApp that
    // exists at the time. The object must therefore be constructed before the call.
    AppWithModule app;
    CReportVarSet report;
    report.m_nModule = 3;
    report.m_nReport = 12;
    report.LoadDefaults();
    EXPECT_EQ(Names(report), QStringList{"#d"});
    EXPECT_EQ(report.m_nReport, 12);

    CReportVarSet unknown;
    // No module has the number 9. The set stays empty and does not fall back on the system
    // variables.
    unknown.m_nModule = 9;
    unknown.LoadDefaults();
    EXPECT_EQ(unknown.GetSize(), 0);
}

class CReportVarSetDb : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(YearDatabaseFixture::create(source));
        ASSERT_TRUE(db.Open(source.source(), QStringLiteral("wxp00012024")));
        ASSERT_EQ(messages.count(), 0);
    }

    CReportVarSet Loaded(int module, int report, const QString &database = QString())
    {
        CReportVarSet set;
        set.m_nModule = module;
        set.m_nReport = report;
        // EXPECT, because ASSERT returns without a value and cannot be used in a function that
        // returns one. The empty database name means the database that db is open on.
        EXPECT_TRUE(set.Load(database, &db));
        return set;
    }

    MessageRecorder messages;
    TestDataSource source;
    CDatabase db;
    CTqApp app;
};

TEST_F(CReportVarSetDb, SavedSetsComeBackByNameAndKeepQuotesAndPerCentSigns)
{
    CReportVarSet set;
    set.m_nModule = 3;
    set.m_nReport = 7;
    set.Add(CReportVar(QStringLiteral("#b"), QStringLiteral("left(zw(),7)+'x'"), CReportVar::TypeText,
                       QStringLiteral("it's 上年")));
    set.Add(CReportVar(QStringLiteral("#a"), QStringLiteral("1"), CReportVar::TypeAny, QString()));
    // Differs from "#b" in case only, and both rows must survive. The backslash in the note has to
    // come back as a single one.
    set.Add(CReportVar(QStringLiteral("#B"), QStringLiteral("2"), CReportVar::TypeNumber, QStringLiteral("C:\\x")));
    // Markers such as %1 and %7 would be replaced if a statement were put together with
    // QString::arg around these texts, so they are what a wrongly built statement would garble.
    set.Add(CReportVar(QStringLiteral("#p"), QStringLiteral("\"%1\"+\"%4\""), CReportVar::TypeText,
                       QStringLiteral("rate %7 of total")));
    set.Add(CReportVar(QStringLiteral("#q%2"), QStringLiteral("1"), CReportVar::TypeNumber, QStringLiteral("%%3")));
    CReportVarSet system = SetOf({"#z"});
    ASSERT_TRUE(set.Save(QString(), &db));
    ASSERT_TRUE(system.Save(QString(), &db));

    const CReportVarSet back = Loaded(3, 7);
    // Load gives the names sorted with capitals first, not in the order of adding: "#B" comes
    // before "#a". Hence index 2 is compared with the variable added at 0, while 3 and 4 happen to
    // agree.
    EXPECT_EQ(Names(back), (QStringList{"#B", "#a", "#b", "#p", "#q%2"}));
    EXPECT_TRUE(back.GetAt(2).IsEqual(set.GetAt(0)));
    EXPECT_TRUE(back.GetAt(3).IsEqual(set.GetAt(3))) << "texts stay as written, per cent signs and all";
    EXPECT_TRUE(back.GetAt(4).IsEqual(set.GetAt(4)));
    EXPECT_EQ(back.GetAt(0).m_strNote, QStringLiteral("C:\\x"));
    EXPECT_EQ(Names(Loaded(0, 0)), QStringList{"#z"});
    EXPECT_EQ(Loaded(3, 8).GetSize(), 0);

    // Saving again replaces the rows of that set only.
    CReportVarSet fewer = SetOf({"#q"});
    fewer.m_nModule = 3;
    fewer.m_nReport = 7;
    ASSERT_TRUE(fewer.Save(QString(), &db));
    EXPECT_EQ(Names(Loaded(3, 7)), QStringList{"#q"});
    EXPECT_EQ(Names(Loaded(0, 0)), QStringList{"#z"});
    EXPECT_EQ(messages.count(), 0);
}

// A writer that replaces a set takes its rows away in one statement and
// meets them with what it read: the same variables, those of one name in
// whatever order the statement gave them.
TEST_F(CReportVarSetDb, TakeRemovesTheSetsRowsAndGivesThemAsLoadReadsThem)
{
    CReportVarSet set = SetOf({"#b", "#a"});
    set.Add(CReportVar(QStringLiteral("#a"), QStringLiteral("second"), CReportVar::TypeText, QString()));
    set.m_nModule = 3;
    set.m_nReport = 7;
    ASSERT_TRUE(set.Save(QString(), &db));
    ASSERT_TRUE(SetOf({"#z"}).Save(QString(), &db));
    // Read before Take, which removes the rows from the table.
    const CReportVarSet read = Loaded(3, 7);

    CReportVarSet taken;
    taken.m_nModule = 3;
    taken.m_nReport = 7;
    ASSERT_TRUE(taken.Take(QString(), &db));
    EXPECT_EQ(Names(taken), (QStringList{"#a", "#a", "#b"}));
    EXPECT_TRUE(taken.HoldsSameAs(read));
    EXPECT_EQ(Loaded(3, 7).GetSize(), 0);
    EXPECT_EQ(Names(Loaded(0, 0)), QStringList{"#z"}) << "another set stays";

    CReportVarSet swapped = SetOf({"#b"});
    swapped.Add(CReportVar(QStringLiteral("#a"), QStringLiteral("second"), CReportVar::TypeText, QString()));
    swapped.Add(SetOf({"#a"}).GetAt(0));
    EXPECT_TRUE(swapped.HoldsSameAs(set)) << "those of one name in another order";
    EXPECT_FALSE(swapped.IsEqual(set));
    // Size and names stay as they were, so only the changed formula can make the comparison fail.
    swapped.SetAt(1, CReportVar(QStringLiteral("#a"), QStringLiteral("changed"), CReportVar::TypeText, QString()));
    EXPECT_FALSE(swapped.HoldsSameAs(set));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CReportVarSetDb, TooWideVariableIsRefusedBeforeTheRowsAreTouched)
{
    ASSERT_TRUE(SetOf({"#keep"}).Save(QString(), &db));
    // Widths count bytes, with two for a Chinese character: "#变量名称长" has 1 + 5 * 2 = 11 bytes
    // where 10 fit, and 31 characters of note make 62 where 60 fit. Each case goes over in one
    // field only.
    const struct
    {
        QString name, formula, note;
    } cases[] = {
        {QStringLiteral("#abcdefghij"), QStringLiteral("1"), QString()},
        {QStringLiteral("#变量名称长"), QStringLiteral("1"), QString()},
        {QStringLiteral("#f"), QString(201, u'x'), QString()},
        {QStringLiteral("#n"), QStringLiteral("1"), QString(31, u'说')},
    };
    for (const auto &c : cases) {
        messages.clear();
        CReportVarSet set;
        set.Add(CReportVar(c.name, c.formula, CReportVar::TypeAny, c.note));
        EXPECT_FALSE(set.Save(QString(), &db)) << c.name.toStdString();
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("变量“%1”的名称、公式或说明过长！").arg(c.name)});
        EXPECT_EQ(Names(Loaded(0, 0)), QStringList{"#keep"});
    }

    messages.clear();
    CReportVarSet fits;
    // The largest that fit: a formula of 200 bytes and a note of 30 * 2 = 60. The name takes 1 + 4
    // * 2 = 9, as one more Chinese character would make 11.
    fits.Add(CReportVar(QStringLiteral("#变量名称"), QString(200, u'x'), CReportVar::TypeAny, QString(30, u'说')));
    EXPECT_TRUE(fits.Save(QString(), &db));
    EXPECT_TRUE(Loaded(0, 0).IsEqual(fits));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CReportVarSetDb, AnotherDatabaseIsReachedByItsNameOnly)
{
    ASSERT_TRUE(YearDatabaseFixture::create(source, QStringLiteral("wxp00012023"), 2023));

    ASSERT_TRUE(SetOf({"#old"}).Save(QStringLiteral("wxp00012023"), &db));
    EXPECT_EQ(Loaded(0, 0).GetSize(), 0) << "the connection's own rows are untouched";
    EXPECT_EQ(Names(Loaded(0, 0, QStringLiteral("wxp00012023"))), QStringList{"#old"});

    CReportVarSet set;
    // The name must be a plain one. A text with a semicolon or a dot is refused, and the table
    // check below shows that the statement inside it was not run.
    EXPECT_FALSE(set.Load(QStringLiteral("x; Drop Table TQVAR"), &db));
    EXPECT_FALSE(SetOf({"#x"}).Save(QStringLiteral("a.b"), &db));
    EXPECT_EQ(ReadTableExists(&db, QStringLiteral("TQVAR")), true);
}

TEST_F(CReportVarSetDb, AFailedInsertKeepsTheOldRows)
{
    ASSERT_TRUE(SetOf({"#keep"}).Save(QString(), &db));
    // A check on the column makes the second insert fail after the delete
    // has run.
    ASSERT_EQ(ExecSql(&db, QStringLiteral("Drop Table TQVAR")), 1);
    ASSERT_EQ(ExecSql(&db, QStringLiteral("Create Table TQVAR (nSoft int, nNo int, SVAR varchar(10), "
                                          "SEXP varchar(200), SNOTE varchar(60), NTYPE int, "
                                          "CHECK (SVAR <> '#bad'))")),
              1);
    // The new table is empty, so the old row has to be saved again.
    ASSERT_TRUE(SetOf({"#keep"}).Save(QString(), &db));
    // "#new" is inserted before "#bad" breaks the check. Save must then undo both the delete and
    // that insert, or the table would hold "#new" in place of "#keep".
    EXPECT_FALSE(SetOf({"#new", "#bad"}).Save(QString(), &db));
    EXPECT_EQ(messages.count(), 1) << "the statement box";
    EXPECT_EQ(Names(Loaded(0, 0)), QStringList{"#keep"});
}
