// Rate tables: the unit price of a tariff category (plain, tiered, missing),
// the split of a customer's energy over tiered categories, and the tables
// of a month taken from the periods valid in it.
#include "ElectricityFixture.h"

#include "electricity/billing/CElPrice.h"
#include "electricity/billing/CUserInfo.h"
#include "electricity/billing/DlRateTables.h"

namespace {

CElPrice Tariff(const char *category, const char *kind, const char *text)
{
    CElPrice row;
    row.T = QStringLiteral("202401");
    row.KNO = QLatin1String(category);
    row.CL = QLatin1String(kind);
    row.PRI = QLatin1String(text);
    return row;
}

const QList<CElPrice> kTariffs = {
    Tariff("01", "0", "0.52"),
    Tariff("02", "1", "0,100,0.5,0.6"),
    Tariff("03", "1", "0,100,0.5"),
    Tariff("04", "1", "0, 50, 200, 0.4, 0.6, 0.9"),
    Tariff("05", "2", "0,200,01,02"),
    Tariff("06", "0", "abc"),
    Tariff("07", "1", ""),
    Tariff("08", "1", "0,100,0.333,0.5"),
    Tariff("09", "2", "0,100,300,01,02,01"),
    Tariff("02", "0", "9.99"),
};

TEST(Rates, TheUnitPriceIsTheTieredAmountInCentsOverTheEnergy)
{
    const struct
    {
        const char *category;
        int energy;
        double price;
    } cases[] = {
        {"01", 123, 0.52},
        // 100 x 0.5 + 50 x 0.6 = 80 over 150; the sign of the energy does
        // not count; the first tier alone; the first limit exactly.
        {"02", 150, 80.0 / 150},
        {"02", -150, 80.0 / 150},
        {"02", 80, 0.5},
        {"02", 100, 0.5},
        {"02", 0, 0},
        // An odd number of fields repeats the last price.
        {"03", 150, 0.5},
        // Three tiers, blanks around the fields: 50 x 0.4 + 150 x 0.6 +
        // 100 x 0.9 = 200.
        {"04", 300, 200.0 / 300},
        {"04", 7, 0.4},
        // 0.333 rounds to 0.33 before it is shared; 0.999 to 1.00.
        {"08", 1, 0.33},
        {"08", 3, 1.0 / 3},
        // Tiered categories, a text that is no number, an empty tiered
        // text and a missing category have no price.
        {"05", 300, 0},
        {"06", 10, 0},
        {"07", 10, 0},
        {"99", 10, 0},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(GetUnitPrice(QLatin1String(c.category), c.energy, kTariffs), c.price, 1e-12)
            << c.category << ' ' << c.energy;
}

TEST(Rates, ATieredCategoryTariffSplitsTheCustomersEnergy)
{
    const struct
    {
        const char *categories[2]; // the customer's first two parts
        int energy;
        int applied;
        // The parts afterwards as "category/percentage/levy/tier energy".
        const char *parts;
    } cases[] = {
        {{"01", "02"}, 300, 0, "01/60/10/0 02/40/20/0"},
        // 200 and 100 kWh: 66 % and 33 %, the last part made up to 100.
        {{"05", ""}, 300, 1, "01/66/10/200 02/34/10/100"},
        {{"05", ""}, -300, 1, "01/66/10/200 02/34/10/100"},
        {{"01", "05"}, 300, 1, "01/66/20/200 02/34/20/100"},
        // Category 01 in two tiers: one part of 100 + 200 kWh.
        {{"09", ""}, 500, 1, "01/60/10/300 02/40/10/200"},
        {{"05", ""}, 0, 1, "01/100/10/0"},
    };
    for (const auto &c : cases) {
        CUserInfo customer;
        customer.Reset();
        customer.DJCL[0] = QLatin1String(c.categories[0]);
        customer.DJCL[1] = QLatin1String(c.categories[1]);
        customer.DLPer[0] = 60;
        customer.DLPer[1] = 40;
        customer.DJJPer[0] = 10;
        customer.DJJPer[1] = 20;
        QList<int> tiers;
        EXPECT_EQ(SplitByTieredCategories(customer, c.energy, kTariffs, tiers), c.applied) << c.parts;
        ASSERT_EQ(tiers.size(), 5);
        QStringList parts;
        for (int i = 0; i < 5; ++i) {
            if (!customer.DJCL[i].isEmpty())
                parts << QStringLiteral("%1/%2/%3/%4")
                             .arg(customer.DJCL[i])
                             .arg(customer.DLPer[i])
                             .arg(customer.DJJPer[i])
                             .arg(tiers[i]);
            else
                EXPECT_EQ(customer.DLPer[i] + customer.DJJPer[i] + tiers[i], 0) << c.parts << ' ' << i;
        }
        EXPECT_EQ(parts.join(u' '), QLatin1String(c.parts)) << c.energy;
    }
}

// Periods: power factors 202401; tariffs 202401 and 202405; losses by
// capacity 202401 (tables 0, 1 and 2); none by energy; meter losses 202403.
class RatesDb : public ElectricityFixture
{
protected:
    void SetUp() override
    {
        ElectricityFixture::SetUp();
        execAll({"Insert Into DirSheet Values('1','202401','101')",
                 "Insert Into DirSheet Values('2','202401','101')",
                 "Insert Into DirSheet Values('2','202405','101')",
                 "Insert Into DirSheet Values('3','202401','101')",
                 "Insert Into DirSheet Values('5','202403','101')",
                 "Insert Into ElPrice(T,KNO,CL,PRI) Values('202401','01','0','0.4')",
                 "Insert Into ElPrice(T,KNO,CL,PRI) Values('202405','02','1','0,100,0.5,0.6')",
                 "Insert Into ElPrice(T,KNO,CL,PRI) Values('202405','01','0','0.5')",
                 "Insert Into LLiPercent(T,Dci,LLi,Perc) Values('202401',0.9,0.85,1.5)",
                 "Insert Into LLiPercent(T,Dci,LLi,Perc) Values('202401',0.9,0.8,3)",
                 "Insert Into LLiPercent(T,Dci,LLi,Perc) Values('202401',0.85,0.8,2)",
                 "Insert Into Bh1(T,RN,RL,FeDl0,FeDl1,CuDl0,CuDl1) Values('202401',0,100,30,60,1.5,2.5)",
                 "Insert Into Bh1(T,RN,RL,FeDl0,FeDl1,CuDl0,CuDl1) Values('202401',0,50,20,40,1.25,2)",
                 "Insert Into Bh1(T,RN,RL,FeDl0,FeDl1,CuDl0,CuDl1) Values('202401',1,100,31,0,0,0)",
                 "Insert Into Bh1(T,RN,RL,FeDl0,FeDl1,CuDl0,CuDl1) Values('202401',2,100,32,0,0,0)",
                 "Insert Into Bh2(T,RL,CuDl0,CuDl1) Values('202401',0,1,1)",
                 "Insert Into DnbDl(T,KNO,Dl) Values('202403','02',7)",
                 "Insert Into DnbDl(T,KNO,Dl) Values('202403','01',5)",
                 "Insert Into Dnb(KNO,NA,ZL,XL,L0,L1) Values('01','DD862',5,1,5,20)"});
    }
};

TEST_F(RatesDb, TheTablesOfAMonthComeFromThePeriodsValidInIt)
{
    DlRateTables april;
    april.Load(*db(), QStringLiteral("202404"));
    ASSERT_EQ(april.prices.size(), 1);
    EXPECT_EQ(april.prices[0].PRI, QStringLiteral("0.4"));
    ASSERT_EQ(april.capacityLosses.size(), 2);
    EXPECT_EQ(april.capacityLosses[0].RL, 50);
    EXPECT_DOUBLE_EQ(april.capacityLosses[1].CuDl0, 1.5);
    EXPECT_EQ(april.capacityLosses[1].FeDl1, 60);
    ASSERT_EQ(april.specialLosses.size(), 1);
    EXPECT_EQ(april.specialLosses[0].FeDl0, 31);
    EXPECT_TRUE(april.energyLosses.isEmpty());
    EXPECT_EQ(CDnbDl::LossOf(QStringLiteral("02"), april.meterLosses), 7);
    EXPECT_EQ(CDnbDl::LossOf(QStringLiteral("03"), april.meterLosses), 0);
    const QList<CLLiPercent> standard = CLLiPercent::OfStandard(april.powerFactors, 0.9);
    ASSERT_EQ(standard.size(), 2);
    EXPECT_DOUBLE_EQ(standard[0].LLI, 0.8);
    EXPECT_DOUBLE_EQ(standard[1].PERC, 1.5);
    ASSERT_EQ(april.meterModels.size(), 1);
    EXPECT_EQ(april.meterModels[0].ZL, 5);

    setParam(DlSystemParams::TransformerLossTable, 2);
    DlRateTables june;
    june.Load(*db(), QStringLiteral("202406"));
    EXPECT_EQ(june.prices.size(), 2);
    EXPECT_NEAR(GetUnitPrice(QStringLiteral("02"), 150, june.prices), 80.0 / 150, 1e-12);
    ASSERT_EQ(june.specialLosses.size(), 1);
    EXPECT_EQ(june.specialLosses[0].FeDl0, 32);

    DlRateTables before;
    before.Load(*db(), QStringLiteral("202312"));
    EXPECT_TRUE(before.prices.isEmpty() && before.capacityLosses.isEmpty() && before.meterLosses.isEmpty()
                && before.powerFactors.isEmpty());
    EXPECT_EQ(GetUnitPrice(QStringLiteral("01"), 100, before.prices), 0);
}

} // namespace
