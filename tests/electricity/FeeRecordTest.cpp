// Monthly fee records: the record written and read back whole, and its
// per-category rows read against the customer's price parts with their
// unit prices and category names.
#include "ElectricityFixture.h"

#include "db/CTqDbRd.h"
#include "electricity/billing/CDlDf.h"
#include "electricity/billing/CUserInfo.h"
#include "util/NumberText.h"

namespace {

// Fills a record for both the insert test and the round trip. Amounts, energies and readings all
// differ, so a value bound to or read from the wrong column shows up. Changing one here means
// changing the literals expected in those tests.
CDlDf FilledFeeRecord()
{
    CDlDf record;
    record.HO = QStringLiteral("000001");
    record.KO = QStringLiteral("0100100");
    record.JO = QStringLiteral("000009");
    record.WO = QStringLiteral("010101");
    record.UO = QStringLiteral("01");
    record.MT = QStringLiteral("202403");
    record.CCI = 3;
    record.T1 = QStringLiteral("31");
    record.T2 = QStringLiteral("20240405");
    record.OPNO[1] = QStringLiteral("101");
    // The quote would end a string literal if the value were pasted into the SQL text; as a bound
    // parameter it must come through unchanged.
    record.OPNO[4] = QStringLiteral("1'2");
    record.FPO = QStringLiteral("F1");
    for (int g = 0; g < 2; ++g) {
        for (int m = 0; m < 3; ++m) {
            // Four decimals, one more than is stored, make the rounding visible: 1000.1234 is
            // bound as 1000.123.
            record.DL[g][m][0] = 1000.1234 + g * 100 + m * 10;
            record.DL[g][m][1] = 2000.5678 + g * 100 + m * 10;
        }
        // With g at 0 and 1 these five pairs take 1 to 10, and the three totals below go on with
        // 11 to 13, so the insert test can expect a plain run of numbers.
        record.TZDL[g] = 1 + g;
        record.FeDL[g] = 3 + g;
        record.CuDL[g] = 5 + g;
        record.ZBDL[g] = 7 + g;
        record.BJDL[g] = 9 + g;
    }
    record.XSDL = 11;
    record.JFDL = 12;
    record.DJDL = 13;
    // Starts at 1.006 and steps by 10.11, so the amounts carry a third decimal that rounds up:
    // 1.01, 11.12 and so on to 122.33 for the thirteenth, BhDF. The order of the list decides
    // which field gets which amount.
    double money = 1.006;
    for (double *amount : {&record.JBDF, &record.DLDF, &record.LLDF, &record.DJDF, &record.DYDL, &record.QTDF,
                           &record.YE, &record.BC1, &record.BC2, &record.FL, &record.ZN, &record.SZN, &record.BhDF}) {
        *amount = money;
        money += 10.11;
    }
    record.LL = 0.1234567;
    return record;
}

TEST(FeeRecord, TheInsertBindsMoneyInCentsReadingsInThousandthsAndTheFactorInMillionths)
{
    const BoundSql insert = FilledFeeRecord().Insert();
    EXPECT_TRUE(insert.text.startsWith(QStringLiteral("Insert Into DLDF(HO,KO,JO,WO,UO,MT,FPO,ZNO,CCI,OPNO0,")))
        << insert.text.toStdString();
    // Each placeholder needs its own value; a column added on one side alone breaks this.
    EXPECT_EQ(insert.text.count(u'?'), insert.params.size());
    // Begins at the ninth parameter, CCI, which is bound as text although the field is a number.
    const QVariantList expected{QStringLiteral("3"), QString(), QStringLiteral("101"), QString(), QString(),
                                QStringLiteral("1'2"), QString(), QStringLiteral("31"), QStringLiteral("20240405"),
                                QString(), 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0.123457, 1.01, 11.12};
    EXPECT_EQ(insert.params.mid(8, expected.size()), expected);
    // The readings close the list, twelve of them (2 x 3 x 2). The last is DL[1][2][1], 2000.5678
    // + 100 + 20 = 2120.5678, and the twelfth from the end is DL[0][0][0].
    EXPECT_EQ(insert.params.last(), 2120.568);
    EXPECT_EQ(insert.params.value(insert.params.size() - 12), 1000.123);
}

class FeeRecordDb : public ElectricityFixture
{
protected:
    // A customer whose first two price parts are categories 01 (60 %) and
    // 02 (40 %), of tariffs of 202401: 01 at 0.5, 02 tiered, 05 tiered
    // categories.
    void SetUp() override
    {
        ElectricityFixture::SetUp();
        execAll({"Insert Into DirSheet Values('2','202401','101')",
                 "Insert Into ElPrice(T,KNO,CL,PRI) Values('202401','01','0','0.5')",
                 "Insert Into ElPrice(T,KNO,CL,PRI) Values('202401','02','1','0,100,0.5,0.6')",
                 "Insert Into ElPrice(T,KNO,CL,PRI) Values('202401','05','2','0,200,01,02')",
                 "Insert Into ElPriceCl(KNO,NA) Values('01','居民')",
                 "Insert Into ElPriceCl(KNO,NA) Values('02','非居民')"});
        customer.Reset();
        customer.HO = QStringLiteral("000001");
        customer.DJCL[0] = QStringLiteral("01");
        customer.DJCL[1] = QStringLiteral("02");
        customer.DLPer[0] = 60;
        customer.DLPer[1] = 40;
        record.HO = customer.HO;
        record.MT = QStringLiteral("202403");
        record.JFDL = 300;
    }
    // Customer and month are fixed to those of the record in SetUp; a row under other keys would
    // not belong to it.
    void addRow(const char *category, int energy, double fee)
    {
        exec(QStringLiteral("Insert Into DLDFPer(HO,MT,DJCL,DL,DF,YE,BC1) Values('000001','202403','%1',%2,%3,1.5,2)")
                 .arg(QLatin1String(category))
                 .arg(energy)
                 .arg(fee));
    }

    CUserInfo customer;
    CDlDf record;
};

TEST_F(FeeRecordDb, ARecordIsWrittenAndReadBackWhole)
{
    const CDlDf written = FilledFeeRecord();
    exec(written.Insert());
    CDlDf read;
    // Customer number and month are all that is set before loading; the other fields compared
    // below must come from the database.
    read.HO = written.HO;
    read.MT = written.MT;
    ASSERT_EQ(read.LoadMonth(*db()), true);
    EXPECT_EQ(QStringList({read.KO, read.JO, read.WO, read.UO, read.T1, read.T2, read.OPNO[1], read.OPNO[4], read.FPO}),
              QStringList({written.KO, written.JO, written.WO, written.UO, written.T1, written.T2, written.OPNO[1],
                           written.OPNO[4], written.FPO}));
    EXPECT_EQ(read.CCI, 3);
    for (int g = 0; g < 2; ++g) {
        EXPECT_EQ(QList<int>({read.TZDL[g], read.FeDL[g], read.CuDL[g], read.ZBDL[g], read.BJDL[g]}),
                  QList<int>({1 + g, 3 + g, 5 + g, 7 + g, 9 + g}));
        for (int m = 0; m < 3; ++m) {
            for (int k = 0; k < 2; ++k)
                EXPECT_EQ(RoundTo(read.DL[g][m][k], 3), RoundTo(written.DL[g][m][k], 3)) << g << m << k;
        }
    }
    EXPECT_EQ(read.XSDL + read.JFDL + read.DJDL, 36);
    // Money in cents, on either engine.
    EXPECT_EQ(RoundTo(read.JBDF, 2), 1.01);
    // The sum is of parts already rounded when written: 157.71, where the unrounded amounts would
    // give 157.69.
    EXPECT_EQ(RoundTo(read.SumFeeParts(), 2), RoundTo(1.01 + 11.12 + 21.23 + 31.34 + 41.45 + 51.56, 2));
    EXPECT_EQ(RoundTo(read.BhDF, 2), 122.33);
    EXPECT_EQ(RoundTo(read.LL, 2), 0.12);

    // A month without a record returns false and leaves the fields as they were, here the 7.
    CDlDf missing;
    missing.HO = written.HO;
    missing.MT = QStringLiteral("202404");
    missing.JFDL = 7;
    EXPECT_EQ(missing.LoadMonth(*db()), false);
    EXPECT_EQ(missing.JFDL, 7);
}

TEST_F(FeeRecordDb, PerCategoryRowsAreReadIntoTheCustomersPricePartsWithTheirPrices)
{
    // Added out of order on purpose: the result follows the customer's price parts, not the order
    // of the inserts.
    addRow("02", 150, 80);
    addRow("01", 60, 30);
    addRow("03", 5, 9);
    QList<CDlDfPer> rows;
    record.LoadPerRows(*db(), customer, rows);
    // One entry for each price part, used or not; the indexing below relies on the five.
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].DJCL, QStringLiteral("01"));
    EXPECT_EQ(rows[0].CategoryText, QStringLiteral("居民"));
    EXPECT_EQ(rows[0].DL, 60);
    EXPECT_EQ(RoundTo(rows[0].DF, 2), 30);
    EXPECT_EQ(RoundTo(rows[0].YE, 2), 1.5);
    EXPECT_DOUBLE_EQ(rows[0].UnitPrice, 0.5);
    EXPECT_EQ(rows[1].CategoryText, QStringLiteral("非居民"));
    EXPECT_EQ(rows[1].DL, 150);
    // Category 02 is tiered and has no single price, so the unit price is the average, fee over
    // energy: 80 / 150, about 0.533.
    EXPECT_NEAR(rows[1].UnitPrice, 80.0 / 150, 1e-12);
    // Category 03 is no part of the customer's; empty parts stay empty.
    for (int i = 2; i < 5; ++i) {
        EXPECT_TRUE(rows[i].DJCL.isEmpty());
        EXPECT_EQ(rows[i].DL, 0);
        EXPECT_EQ(rows[i].DF + rows[i].UnitPrice, 0);
    }
}

// Category 05 stands for 01 and 02, split at 200. Loading replaces it in the customer itself, so
// the caller's DJCL changes from 05 and empty to 01 and 02, and the rows are matched against
// those.
TEST_F(FeeRecordDb, ATieredCategoryCustomerReadsTheRowsOfItsTiers)
{
    customer.DJCL[0] = QStringLiteral("05");
    customer.DJCL[1].clear();
    addRow("01", 200, 100);
    addRow("02", 100, 50);
    QList<CDlDfPer> rows;
    record.LoadPerRows(*db(), customer, rows);
    EXPECT_EQ(QStringList({customer.DJCL[0], customer.DJCL[1]}), QStringList({"01", "02"}));
    EXPECT_EQ(QList<int>({rows[0].DL, rows[1].DL}), QList<int>({200, 100}));
    EXPECT_EQ(rows[1].CategoryText, QStringLiteral("非居民"));
    // Again the average, 50 / 100.
    EXPECT_DOUBLE_EQ(rows[1].UnitPrice, 0.5);
}

} // namespace
