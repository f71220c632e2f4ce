// The report function dl() on both engines: a table of formulas over the
// business office's year (database wxb00012024, see SummaryFixture) and
// over summary rows of the open set, each value worked out by hand.
#include "SummaryFixture.h"
#include "report/model/CCaculateChild.h"
#include "report/module/ApplicationReportAccount.h"

namespace {

struct DlCase
{
    const char *formula;
    // Null: the formula fails.
    const char *value;
};

// The business office's year, month 3 of 2024.
const DlCase kBusinessCases[] = {
    // Customer counts: versions valid in the month, or in the year.
    {"dl(M,1,,,,,3,wxb00012024)", "3"},
    {"dl(Y,1,,,,,3,wxb00012024)", "5"},
    {"dl(M,10,,,,,3,wxb00012024)", "1"},
    {"dl(Y,10,,,,,3,wxb00012024)", "3"},
    {"dl(M,11,,,,,3,wxb00012024)", "1"},
    {"dl(Y,1,0101,,,,3,wxb00012024)", "2"},
    // A tariff list counts the customers with that tariff in any price part.
    {"dl(M,1,,,,01,3,wxb00012024)", "2"},
    {"dl(M,12,,,,,3,wxb00012024)", nullptr},
    // Fee sums by fee month and settlement month; CCI 4 never counts.
    {"dl(MM,72,,,,,3,wxb00012024)", "100.1"},
    {"dl(MN,72,,,,,3,wxb00012024)", "185.35"},
    {"dl(Mm,72,,,,,3,wxb00012024)", "85.25"},
    {"dl(My,72,,,,,3,wxb00012024)", "80.25"},
    {"dl(YM,72,,,,,3,wxb00012024)", "190.1"},
    {"dl(YY,72,,,,,3,wxb00012024)", "195.1"},
    {"dl(YN,77,,,,,3,wxb00012024)", "275.35"},
    {"dl(LN,72,,,,,3,wxb00012024)", "10"},
    {"dl(AM,72,,,,,3,wxb00012024)", "190.1"},
    {"dl(MN,90,,,,,3,wxb00012024)", "100.1"},
    {"dl(MM,20,,,,,3,wxb00012024)", "1"},
    {"dl(MN,30,,,,,3,wxb00012024)", "387"},
    // Code lists: prefixes, several codes, a code's own wildcard.
    {"dl(MN,20,0101,,,,3,wxb00012024)", "3"},
    {"dl(MN,20,0_01,,,,3,wxb00012024)", "4"},
    {"dl(MN,51,0101;0201,,,,3,wxb00012024)", "370"},
    {"dl(MN,51,,01,,,3,wxb00012024)", "260"},
    {"dl(MN,51,,,0101,,3,wxb00012024)", "310"},
    // A tariff list sums the per-category rows, which have no meter energies.
    {"dl(MN,72,,,,01,3,wxb00012024)", "120.1"},
    {"dl(MN,51,0101,,,01,3,wxb00012024)", "240"},
    {"dl(MN,30,,,,01,3,wxb00012024)", nullptr},
    // A code that is a text is bound as it stands: it matches nothing.
    {"dl(MN,20,\"'0101\",,,,3,wxb00012024)", ""},
    {"dl(MN,20,\"01%' Or '1'='1\",,,,3,wxb00012024)", ""},
    {"dl(MMM,72,,,,,3,wxb00012024)", nullptr},
    {"dl(M,72,,,,,3,wxb00012024)", nullptr},
    // The month is of the named database's year.
    {"dl(MN,72,,,,,3,wxb00012023)", "5"},
};

// Summary rows of the open set (wxp00012024): #y is 3 and #z its name.
const DlCase kSummaryCases[] = {
    {"dl(M,1)", "7"},
    {"dl(Y,1)", "9"},
    {"dl(M,10)", "1"},
    {"dl(M,12)", "1"},
    {"dl(M,1,01)", "3"},
    {"dl(M,1,,01)", "2"},
    {"dl(M,1,01,02)", "3"},
    {"dl(M,1,,,,01)", nullptr},
    {"dl(MN,72)", "203.75"},
    {"dl(MM,72)", "150.5"},
    {"dl(Mm,72)", "53.25"},
    {"dl(My,72)", "50.25"},
    {"dl(YM,72)", "190.5"},
    {"dl(LN,72)", "7"},
    {"dl(MN,72,,,,01)", "100"},
    {"dl(MN,20)", "3"},
    {"dl(MN,20,,,,,5)", "6"},
    {"dl(MN,20,,,,,5,#z)", "6"},
    {"dl(MN,52)", ""},
    {"dl(MM,1)", nullptr},
    {"dl(M,20)", nullptr},
    {"dl(MN)", nullptr},
    {"dl(MN,)", nullptr},
    {"dl(MN,72,,,,,3a)", nullptr},
    {"dl(MN,72,,,,,3,wxb00019999)", nullptr},
    {"dl(MN,72,,,,,3,master)", nullptr},
    {"dl(MN,72,,,,,3,\"wxp00012024;\")", nullptr},
    {"dl(M,1,,,,,,,)", nullptr},
};

class DlFunctionDb : public SummaryFixture
{
protected:
    void SetUp() override
    {
        SummaryFixture::SetUp();
        evaluator.SetAccount(&ApplicationReportAccount::Instance());
        business = OpenYearDatabase(QStringLiteral("wxb00012024"));
        FillBusinessYear(business.get());
        lastYear = OpenYearDatabase(QStringLiteral("wxb00012023"));
        ASSERT_TRUE(ExecSql(lastYear.get(), QStringLiteral("Insert Into DLDF(HO,KO,MT,T2,CCI,DLDF) "
                                                              "Values('00000001','0101001','202303','','0',5)")));
        execAll({
            summaryRow(0, "01", "01", "202403", "", "3,1,0,0,1", "20.25"),
            summaryRow(0, "01", "01", "202402", "", "2,0,0,0,0", "0"),
            summaryRow(0, "02", "02", "202403", "", "4,0,1,1,0", "0"),
            summaryRow(0, "01", "01", "202403", "202403", "0,0,0,0,2", "150.50"),
            summaryRow(0, "02", "02", "202403", "202404", "0,0,0,0,0", "30"),
            summaryRow(0, "01", "01", "202402", "202403", "0,0,0,0,0", "40"),
            summaryRow(0, "01", "01", "202312", "202401", "0,0,0,0,0", "7"),
            summaryRow(0, "01", "01", "202403", "202402", "0,0,0,0,0", "3"),
            summaryRow(0, "01", "01", "202405", "", "0,0,0,0,6", "0"),
            summaryRow(1, "01", "01", "202403", "", "2,0,0,0,0", "0"),
            summaryRow(1, "01", "02", "202403", "", "1,0,0,0,0", "0"),
            QStringLiteral("Insert Into Dlrpt3(KO,KNO,MT,T2,v72) Values('01','01','202403','202403',100)"),
        });
        evaluator.m_variables.Add(CReportVar(QStringLiteral("#y"), QStringLiteral("3"), CReportVar::TypeNumber, {}));
        evaluator.m_variables.Add(CReportVar(QStringLiteral("#z"), QStringLiteral("zw()"), CReportVar::TypeText, {}));
    }

    // A row of Dlrpt0 or Dlrpt1: v1, v10, v11, v12, v20 and v72.
    static QString summaryRow(int table, const char *ko, const char *kno, const char *mt, const char *t2,
                              const char *counts, const char *money)
    {
        return QStringLiteral("Insert Into Dlrpt%1(KO,KNO,MT,T2,v1,v10,v11,v12,v20,v72) "
                              "Values('%2','%3','%4','%5',%6,%7)")
            .arg(table)
            .arg(QLatin1String(ko), QLatin1String(kno), QLatin1String(mt), QLatin1String(t2), QLatin1String(counts),
                 QLatin1String(money));
    }

    void check(const DlCase &c)
    {
        QString value;
        int type = 0;
        const QString formula = QString::fromUtf8(c.formula);
        const bool ok = evaluator.Evaluate(value, type, formula);
        if (!c.value) {
            EXPECT_FALSE(ok) << c.formula << " gave " << value.toStdString();
            return;
        }
        ASSERT_TRUE(ok) << c.formula << " failed with " << evaluator.m_nError;
        EXPECT_EQ(value, QString::fromUtf8(c.value)) << c.formula;
        EXPECT_EQ(type, CCaculate::kNumber) << c.formula;
    }

    std::unique_ptr<CAppDatabase> business;
    std::unique_ptr<CAppDatabase> lastYear;
    CCaculateChild evaluator;
};

// Each call on its own, and the calls sharing their readings as the cells
// of a calculation do.
TEST_F(DlFunctionDb, BusinessTablesOfTheNamedDatabase)
{
    for (const bool shared : {false, true}) {
        evaluator.m_bShareWork = shared;
        for (const DlCase &c : kBusinessCases)
            check(c);
    }
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

TEST_F(DlFunctionDb, SummaryTablesOfTheOpenSet)
{
    for (const bool shared : {false, true}) {
        evaluator.m_bShareWork = shared;
        for (const DlCase &c : kSummaryCases)
            check(c);
    }
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

TEST_F(DlFunctionDb, ErrorsOfTheArgumentsReachTheEvaluator)
{
    const struct
    {
        const char *formula;
        int error;
    } cases[] = {
        {"dl(MN)", CCaculate::ErrTooFewArgs},
        {"dl(M,1,,,,,,,)", CCaculate::ErrTooManyArgs},
        {"dl(MN,72,,,,,3,wxb00019999)", CCaculateChild::ErrOpenDatabase},
        {"dl(MN,#nothing)", CCaculate::ErrVariable},
        {"dl(MN,20,0101;1/0,,,,3,wxb00012024)", CCaculate::ErrDivideByZero},
    };
    for (const auto &c : cases) {
        QString value;
        int type = 0;
        evaluator.m_nError = 0;
        EXPECT_FALSE(evaluator.Evaluate(value, type, QString::fromUtf8(c.formula))) << c.formula;
        EXPECT_EQ(evaluator.m_nError, c.error) << c.formula;
    }
    EXPECT_EQ(messages.count(), 0);
}

// The name is the module's only as "dl"; the report module's functions
// still answer.
TEST_F(DlFunctionDb, OnlyDlIsTheModulesFunction)
{
    QString value;
    int type = 0;
    EXPECT_FALSE(evaluator.Evaluate(value, type, QStringLiteral("DL(MN,72)")));
    EXPECT_EQ(evaluator.m_nError, CCaculate::ErrFunction);
    EXPECT_EQ(module()->EvaluateFunction(&evaluator, QStringLiteral("Dl"), QStringLiteral("MN,72"), value, type), 0);
    EXPECT_EQ(module()->EvaluateFunction(&evaluator, QStringLiteral("dl"), QStringLiteral("MN,72"), value, type), 1);
    EXPECT_EQ(value, QStringLiteral("203.75"));
}

} // namespace
