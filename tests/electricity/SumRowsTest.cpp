// Summary rows: their merging, and the summary tables computed from the
// business office's year (SummaryFixture), checked by hand and against
// dl() over the fee records themselves.
#include "SummaryFixture.h"
#include "electricity/billing/CDlSumRow.h"
#include "report/model/CCaculateChild.h"
#include "report/module/ApplicationReportAccount.h"

namespace {

TEST(CDlSumRow, ValuesSplitAtItem70)
{
    CDlSumRow row;
    ASSERT_TRUE(row.Reset(CDlSumRow::Items(0)));
    EXPECT_EQ(row.ints.size(), 8) << "v1 v10 v11 v12 v20 v50 v51 v52";
    EXPECT_EQ(row.reals.size(), 13) << "v70 to v77, v90 to v94";
    ASSERT_TRUE(row.Reset(CDlSumRow::Items(3)));
    EXPECT_EQ(row.ints.size(), 4) << "no customer counts in the tariff table";
    EXPECT_EQ(CDlSumRow::FindItem(20, CDlSumRow::Items(3)), 0);
    EXPECT_EQ(CDlSumRow::FindItem(1, CDlSumRow::Items(3)), -1);
    for (const QList<int> &items : {QList<int>{1, 20}, QList<int>{70, 71}, QList<int>{1, 20, 70}})
        EXPECT_FALSE(row.Reset(items));
}

// Money is rounded to cents at every addition, as the office's own
// figures are.
TEST(CDlSumRow, RowsOfTheSameTextsMerge)
{
    const QList<int> items{1, 20, 70, 71};
    CDlSumRow::List list;
    CDlSumRow row;
    const auto add = [&](const char *t2, qint64 count, double money) {
        row.Reset(items);
        row.KO = row.KNO = QStringLiteral("01");
        row.MT = QStringLiteral("202403");
        row.T2 = QString::fromLatin1(t2);
        row.ints = {count, 1};
        row.reals = {money, 0.005};
        row.MergeInto(list);
    };
    add("", 3, 0.004);
    add("202403", 0, 1.0);
    add("", 2, 0.004);
    add("", 0, 0.004);
    ASSERT_EQ(list.rows.size(), 2);
    EXPECT_EQ(list.rows[0].T2, QString());
    EXPECT_EQ(list.rows[0].ints, (QList<qint64>{5, 3}));
    EXPECT_DOUBLE_EQ(list.rows[0].reals[0], 0.01);
    EXPECT_DOUBLE_EQ(list.rows[0].reals[1], 0.02);
    EXPECT_EQ(list.rows[1].ints, (QList<qint64>{0, 1}));
}

class SumRowsDb : public SummaryFixture
{
protected:
    void SetUp() override
    {
        SummaryFixture::SetUp();
        business = OpenYearDatabase(QStringLiteral("wxb00012024"));
        FillBusinessYear(business.get());
    }

    void build()
    {
        for (int table = 0; table < 4; ++table)
            ASSERT_TRUE(CDlSumExchange::BuildDlrptFromFees(table, app.m_accountDb.GetYear(), business.get(), db()))
                << table;
    }

    std::unique_ptr<CAppDatabase> business;
};

// Customer counts of every month up to the last fee month, fee sums by fee
// month and settlement month (the day cut off); counts and unsettled fees
// of one month share a row.
TEST_F(SumRowsDb, OfficeAndTariffTablesFromTheFeeRecords)
{
    build();
    EXPECT_EQ(Rows(db(), kOfficeRows), kOfficeRowsByHand);
    EXPECT_EQ(Rows(db(), kTariffRows), kTariffRowsByHand);
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From Dlrpt2 Where KNO='010102' And MT='202403' And T2=''")), 1);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();

    // A year without fee records has nothing to count.
    auto empty = OpenYearDatabase(QStringLiteral("wxb00022024"));
    exec(QStringLiteral("Delete From Dlrpt0"));
    ASSERT_TRUE(CDlSumExchange::BuildDlrptFromFees(0, app.m_accountDb.GetYear(), empty.get(), db()));
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From Dlrpt0")), 0);
}

// Whatever dl() sums over the fee records of the business set it finds in
// the summary rows computed from them.
TEST_F(SumRowsDb, SummaryRowsAddUpAsTheFeeRecordsDo)
{
    build();
    CCaculateChild evaluator(&ApplicationReportAccount::Instance());
    evaluator.m_variables.Add(CReportVar(QStringLiteral("#z"), QStringLiteral("zw()"), CReportVar::TypeText, {}));
    const auto value = [&](const QString &formula) {
        QString result;
        int type = 0;
        EXPECT_TRUE(evaluator.Evaluate(result, type, formula)) << formula.toStdString();
        return result;
    };
    // Period, item and the four code lists, in the month and database given.
    QStringList formulas;
    const QStringList lists[] = {{"", "", "", ""}, {"01", "", "", ""}, {"", "02", "", ""}, {"", "", "0101", ""},
                                 {"", "", "", "01"}, {"02", "", "", ""}, {"", "01", "", ""}, {"", "", "0201", ""}};
    const auto add = [&](const char *period, int item, const QStringList &list) {
        formulas << QStringLiteral("dl(%1,%2,%3,%4,%5,%6,%7,%8)")
                        .arg(QLatin1String(period))
                        .arg(item)
                        .arg(list[0], list[1], list[2], list[3], QStringLiteral("%1"), QStringLiteral("%2"));
    };
    for (const char *period : {"MN", "MM", "Mm", "My", "YM", "YY", "YN", "LN", "AM"}) {
        for (int item : {20, 51, 72, 77, 90}) {
            for (int i = 0; i < 5; ++i)
                add(period, item, lists[i]);
        }
    }
    for (int item : {1, 10, 11}) {
        for (int i : {0, 5, 6, 7})
            add("M", item, lists[i]);
    }
    int nonZero = 0;
    for (const char *month : {"2", "3"}) {
        for (const QString &formula : std::as_const(formulas)) {
            const QString summary = value(formula.arg(QLatin1String(month), QStringLiteral("#z")));
            EXPECT_EQ(summary, value(formula.arg(QLatin1String(month), QStringLiteral("wxb00012024"))))
                << formula.toStdString() << " in month " << month;
            nonZero += summary.isEmpty() ? 0 : 1;
        }
    }
    EXPECT_GT(nonZero, 100);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

} // namespace
