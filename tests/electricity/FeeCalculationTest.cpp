// The fee calculation of a customer's month, worked out by hand for
// customers of every kind (plain, tiered prices and tiered categories,
// master and sub-meters, transformer losses by capacity and by energy,
// meter wrap-round and loss minimum, price difference, power factor,
// closed customers, unbilled classes); the month's rows it replaces; and
// the check that finds fee records spoiled on purpose and the repair that
// mends them.
#include "DatabaseOutage.h"
#include "ElectricityFixture.h"
#include "FailedRead.h"

#include "electricity/billing/CDlDf.h"
#include "electricity/billing/CUserInfo.h"
#include "electricity/billing/DlFeeCalculation.h"
#include "electricity/billing/DlFeeCheck.h"
#include "electricity/billing/DlRateTables.h"
#include "electricity/master/codes/CUserClass.h"
#include "core/FaultHook.h"
#include "util/NumberText.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace {

using CustomerSetup = std::function<void(CUserInfo &, CDlDf &)>;

struct FeeCase
{
    const char *ho;
    CustomerSetup setup;
    // "BJDL0 BJDL1 FeDL0 CuDL0 ZBDL0 JFDL DJDL | JBDF DLDF LLDF DJDF DYDL
    // QTDF LL |" and per row " category:DL:DF:DJDF:DYDL:JBDF".
    const char *expected;
    // What the calculation tells the operator.
    const char *message = "";
};

void Readings(CDlDf &record, int group, double start, double end)
{
    record.DL[group][0][0] = start;
    record.DL[group][0][1] = end;
}

void Part(CUserInfo &customer, int slot, const char *category, int share, int levy)
{
    customer.DJCL[slot] = QLatin1String(category);
    customer.DLPer[slot] = share;
    customer.DJJPer[slot] = levy;
}

// Rates of 202401: tariffs 01 at 0.5, 02 tiered (0.5 to 100 kWh, then
// 0.6), 03 at 0.6, 05 tiered categories (01 to 200 kWh, then 02);
// transformer losses by capacity (table 0: 50 kVA 20/40 kWh 1.25/2 %,
// 100 kVA 30/60 kWh 1.5/2.5 %) and by energy (from 0 kWh 2/3 %, from 1000
// kWh 1.5/2 %); meter model 01 with five digits and a loss of 30 kWh;
// power-factor standard 0.9: from 0.7 5 %, 0.8 2 %, 0.9 0 %, 0.95 -0.5 %.
// Levy 0.02, basic fee 10 per kVA from 315 kVA, low-voltage fee 0.15.
const FeeCase kFeeCases[] = {
    {"000001", [](CUserInfo &, CDlDf &r) { Readings(r, 0, 100, 250); },
     "150 0 0 0 0 150 150 | 0.00 75.00 0.00 3.00 0.00 0.00 0.00 | 01:150:75.00:3.00:0.00:0.00"},
    // The register of five digits passed zero: 99999.99999 - 99990 + 10;
    // the meter loss lifts 20 to 30 kWh through the copper loss; tiered
    // price 30 x 0.5; low-voltage fee 30 x 0.15.
    {"000002",
     [](CUserInfo &c, CDlDf &r) {
         c.DNFS = 3;
         c.BH[0][0][0] = QStringLiteral("01");
         Part(c, 0, "02", 100, 0);
         Readings(r, 0, 99990, 10);
     },
     "20 0 0 10 0 30 0 | 0.00 15.00 0.00 0.00 4.50 0.00 0.00 | 02:30:15.00:0.00:4.50:0.00"},
    // A master meter (x20) of two sub-meters, one deducted (300/100) and
    // one added back (50/10); loss by capacity 80 kVA -> the 100 kVA row:
    // iron 30/60, copper 2000 x 1.5 % and 1000 x 2.5 %; 1810 kWh split
    // 60/40: 1086 x 0.5 and 724 at (100 x 0.5 + 624 x 0.6) / 724; levy
    // 1086 x 100 % and 724 x 50 % at 0.02; basic fee 400 x 10; fixed 12.5;
    // power factor 2060 / sqrt(2060^2 + 1085^2) = 0.88 -> 2 % of 4967.40.
    {"000010",
     [](CUserInfo &c, CDlDf &r) {
         c.CCI = 2;
         c.DNFS = 0;
         c.HGBZ = 1;
         c.DLY00 = 100;
         c.DLY01 = 5;
         c.BNUM1 = 1;
         c.LLQH = 1;
         c.LLLevel = 0.9;
         c.ZB = 400;
         c.DLRon = 80;
         c.GDF = 12.5;
         Part(c, 0, "01", 60, 100);
         Part(c, 1, "02", 40, 50);
         Readings(r, 0, 1000, 1100);
         Readings(r, 1, 500, 550);
     },
     "2000 1000 30 30 250 1810 1448 | 4000.00 967.40 99.35 28.96 0.00 12.50 2.00 | "
     "01:1086:543.00:21.72:0.00:2245.19 02:724:424.40:7.24:0.00:1754.81"},
    // Tiered categories: 200 kWh of 01, 100 of 02; levy on 66 % and 34 %.
    {"000004",
     [](CUserInfo &c, CDlDf &r) {
         Part(c, 0, "05", 100, 100);
         Readings(r, 0, 0, 300);
     },
     "300 0 0 0 0 300 300 | 0.00 150.00 0.00 6.00 0.00 0.00 0.00 | "
     "01:200:100.00:3.96:0.00:0.00 02:100:50.00:2.04:0.00:0.00"},
    // Loss by energy: 500 kWh lies below 1000, the row from 0: 2 %.
    {"000005",
     [](CUserInfo &c, CDlDf &r) {
         c.DNFS = 0;
         Part(c, 0, "01", 100, 0);
         Readings(r, 0, 0, 500);
     },
     "500 0 0 10 0 510 0 | 0.00 255.00 0.00 0.00 0.00 0.00 0.00 | 01:510:255.00:0.00:0.00:0.00"},
    // Price difference: category 03 (not 103) has the base price 0.4, and
    // 0.6 - 0.15 - 0.4 >= 0, so 0.15 of the price is the low-voltage fee.
    {"000006",
     [](CUserInfo &c, CDlDf &r) {
         c.DNFS = 4;
         Part(c, 0, "03", 100, 0);
         Readings(r, 0, 0, 100);
     },
     "100 0 0 0 0 100 0 | 0.00 45.00 0.00 0.00 15.00 0.00 0.00 | 03:100:45.00:0.00:15.00:0.00"},
    // The master's percentage (3 %) of the energy fee; the master number
    // follows a sign.
    {"000007",
     [](CUserInfo &c, CDlDf &r) {
         c.LLQH = 3;
         c.MBO = QStringLiteral("-000099");
         Part(c, 0, "01", 100, 0);
         Readings(r, 0, 0, 200);
     },
     "200 0 0 0 0 200 0 | 0.00 100.00 3.00 0.00 0.00 0.00 3.00 | 01:200:100.00:0.00:0.00:0.00"},
    // Closed without active energy: no fees on the record or its rows.
    {"000008",
     [](CUserInfo &c, CDlDf &r) {
         c.BState = 8;
         r.TZDL[0] = 100;
         Readings(r, 1, 0, 30);
     },
     "0 30 0 0 0 100 100 | 0.00 0.00 0.00 0.00 0.00 0.00 0.00 | 01:100:0.00:0.00:0.00:0.00"},
    // Not billed: the metered energy only.
    {"000009",
     [](CUserInfo &c, CDlDf &r) {
         c.CCI = 4;
         Readings(r, 0, 0, 40);
     },
     "40 0 0 0 0 0 0 | 0.00 0.00 0.00 0.00 0.00 0.00 0.00 |"},
    // Active energy without reactive: no power-factor fee.
    {"000014",
     [](CUserInfo &c, CDlDf &r) {
         c.LLQH = 1;
         c.BNUM1 = 1;
         Readings(r, 0, 0, 100);
     },
     "100 0 0 0 0 100 100 | 0.00 50.00 0.00 2.00 0.00 0.00 0.00 | 01:100:50.00:2.00:0.00:0.00",
     "    户号为：000014、卡本号为：0100100的用户的无功表\n起数与止数异常，不能计算力率电费！"},
    // The master whose percentage counts has no record this month.
    {"000015",
     [](CUserInfo &c, CDlDf &r) {
         c.LLQH = 3;
         c.MBO = QStringLiteral("000098+000099");
         Readings(r, 0, 0, 200);
     },
     "200 0 0 0 0 200 200 | 0.00 100.00 0.00 4.00 0.00 0.00 0.00 | 01:200:100.00:4.00:0.00:0.00",
     "总表“000015”的总表“000098”不存在，无法为其计算力率电费！"},
    // A sub-meter (300 kWh) above its master's energy: nothing billed.
    {"000016",
     [](CUserInfo &c, CDlDf &r) {
         c.CCI = 2;
         Readings(r, 0, 0, 100);
     },
     "100 0 0 0 300 0 0 | 0.00 0.00 0.00 0.00 0.00 0.00 0.00 | 01:0:0.00:0.00:0.00:0.00",
     "    户号为：000016、卡本号为：0100100的用户的分表电量过大！"},
};

class FeeCalculationDb : public ElectricityFixture
{
protected:
    using ElectricityFixture::ElectricityFixture;

    void SetUp() override
    {
        ElectricityFixture::SetUp();
        for (int kind = 1; kind <= 5; ++kind)
            exec(QStringLiteral("Insert Into DirSheet Values('%1','202401','101')").arg(kind));
        execAll({"Insert Into KBook(KNO,NA) Values('01001','卡本')",
                 "Insert Into ElPrice(T,KNO,CL,PRI) Values('202401','01','0','0.5')",
                 "Insert Into ElPrice(T,KNO,CL,PRI) Values('202401','02','1','0,100,0.5,0.6')",
                 "Insert Into ElPrice(T,KNO,CL,PRI) Values('202401','03','0','0.6')",
                 "Insert Into ElPrice(T,KNO,CL,PRI) Values('202401','05','2','0,200,01,02')",
                 "Insert Into Bh1(T,RN,RL,FeDl0,FeDl1,CuDl0,CuDl1) Values('202401',0,50,20,40,1.25,2)",
                 "Insert Into Bh1(T,RN,RL,FeDl0,FeDl1,CuDl0,CuDl1) Values('202401',0,100,30,60,1.5,2.5)",
                 "Insert Into Bh2(T,RL,CuDl0,CuDl1) Values('202401',0,2,3)",
                 "Insert Into Bh2(T,RL,CuDl0,CuDl1) Values('202401',1000,1.5,2)",
                 "Insert Into Dnb(KNO,NA,ZL,XL,L0,L1) Values('01','DD862',5,1,5,20)",
                 "Insert Into DnbDl(T,KNO,Dl) Values('202401','01',30)",
                 "Insert Into LLiPercent(T,Dci,LLi,Perc) Values('202401',0.9,0.7,5)",
                 "Insert Into LLiPercent(T,Dci,LLi,Perc) Values('202401',0.9,0.8,2)",
                 "Insert Into LLiPercent(T,Dci,LLi,Perc) Values('202401',0.9,0.9,0)",
                 "Insert Into LLiPercent(T,Dci,LLi,Perc) Values('202401',0.9,0.95,-0.5)",
                 "Insert Into DLDF(HO,KO,MT,LL,OPNO2) Values('000099','0100100','202403',3,'')"});
        ASSERT_TRUE(DlSystemParams::Store(db(), DlSystemParams::Text, DlSystemParams::BasePrices,
                                          QStringLiteral("103:0.5;03:0.4")));
        module()->LoadParams(db());
        addSubMeter("000011", "000010", "1", 300, 100);
        addSubMeter("000012", "-000010", "1", 50, 10);
        addSubMeter("000013", "000010", "0", 1000, 1000);
        addSubMeter("000017", "000016", "1", 300, 0);
        for (const FeeCase &c : kFeeCases)
            store(c.ho, c.setup);
        rates.Load(*db(), QStringLiteral("202403"));
        messages.clear();
    }

    static CUserInfo Customer(const QString &ho)
    {
        CUserInfo customer;
        customer.Reset();
        customer.HO = ho;
        customer.KO = QStringLiteral("0100100");
        customer.DNFS = 2;
        customer.BState = 1;
        customer.T0 = QStringLiteral("202401");
        Part(customer, 0, "01", 100, 100);
        return customer;
    }
    void store(const char *ho, const CustomerSetup &setup)
    {
        CUserInfo customer = Customer(QLatin1String(ho));
        CDlDf record;
        record.HO = customer.HO;
        record.KO = customer.KO;
        record.MT = QStringLiteral("202403");
        setup(customer, record);
        record.CCI = customer.CCI;
        exec(customer.Insert());
        exec(record.Insert());
    }
    void addSubMeter(const char *ho, const char *master, const char *state, int active, int reactive)
    {
        CUserInfo customer = Customer(QLatin1String(ho));
        customer.CCI = 1;
        customer.MBO = QLatin1String(master);
        customer.BState = StrToInt(QLatin1String(state));
        exec(customer.Insert());
        exec(QStringLiteral("Insert Into DLDF(HO,KO,MT,BJDL0,BJDL1,CCI,T1) Values('%1','0100100','202403',%2,%3,'1','')")
                 .arg(QLatin1String(ho))
                 .arg(active)
                 .arg(reactive));
    }

    // Calculates the stored month of the customer as the operator would;
    // `loaded` runs once the month and the customer are read.
    bool calculate(const QString &ho, bool repair = false, const std::function<void()> &loaded = {})
    {
        CDlDf record;
        record.HO = ho;
        record.MT = QStringLiteral("202403");
        EXPECT_EQ(record.LoadMonth(*db()), true) << ho.toStdString();
        CUserInfo customer;
        customer.Reset();
        EXPECT_EQ(customer.LoadValidAt(*db(), record.MT, ho), true) << ho.toStdString();
        if (loaded)
            loaded();
        return DlFeeCalculation(*db(), record, customer, rates).Run(false, repair, feeStamp());
    }

    // The stored month in the form of FeeCase::expected.
    QString stored(const QString &ho) const
    {
        CDlDf r;
        r.HO = ho;
        r.MT = QStringLiteral("202403");
        if (r.LoadMonth(*db()) != true)
            return QStringLiteral("none");
        QString text = QString::asprintf("%d %d %d %d %d %d %d | %.2f %.2f %.2f %.2f %.2f %.2f %.2f |", r.BJDL[0],
                                         r.BJDL[1], r.FeDL[0], r.CuDL[0], r.ZBDL[0], r.JFDL, r.DJDL,
                                         RoundTo(r.JBDF, 2), RoundTo(r.DLDF, 2), RoundTo(r.LLDF, 2),
                                         RoundTo(r.DJDF, 2), RoundTo(r.DYDL, 2), RoundTo(r.QTDF, 2), RoundTo(r.LL, 2));
        QList<CDlDfPer> rows;
        r.ReadStoredPerRows(*db(), rows);
        for (const CDlDfPer &row : std::as_const(rows))
            text += QString::asprintf(" %s:%d:%.2f:%.2f:%.2f:%.2f", qPrintable(row.DJCL), row.DL, RoundTo(row.DF, 2),
                                      RoundTo(row.DJDF, 2), RoundTo(row.DYDL, 2), RoundTo(row.JBDF, 2));
        return text;
    }
    // Per row of the month: the category, its energy fee and shares of the
    // basic fee, other fee and cash in cents, and its balance in cents.
    QString rowMoney(const QString &ho) const
    {
        return column(QStringLiteral("Select DJCL||':'||CAST(round(DF*100+JBDF*100+QTDF*100+BC1*100) AS INT)||':'||"
                                     "CAST(round(YE*100) AS INT) From DLDFPer Where HO='%1' Order By DJCL")
                          .arg(ho));
    }

    // With a new end reading stored for customer 000001, the server ends
    // the session as the calculation reaches `step` the n-th time: the
    // month stays as it was, and the next action calculates it. False when
    // the calculation never got that far (it then calculated the month).
    bool calculationCutAt(const char *step, int n)
    {
        const QString ho = QStringLiteral("000001");
        const int reading = 250 + ++m_readings;
        exec(QStringLiteral("Update DLDF Set DL001=%1 Where HO='%2'").arg(reading).arg(ho));
        const QString before = stored(ho);
        const QString after = QStringLiteral("%1 %1").arg(reading - 100);
        const auto billed = [&] { return column(QStringLiteral("Select JFDL From DLDF Where HO='000001' Union All "
                                                               "Select Sum(DL) From DLDFPer Where HO='000001'")); };
        messages.clear();
        {
            DatabaseOutage outage(source, db()->engine(), kYear);
            OutageAtStep hook(outage, step, n);
            const bool calculated = calculate(ho);
            if (!hook.Started()) {
                EXPECT_TRUE(calculated);
                EXPECT_EQ(billed(), after);
                return false;
            }
            EXPECT_FALSE(calculated);
            EXPECT_EQ(messages.texts(), QStringList{DatabaseOutage::Notice()});
        }
        EndOfAction();
        EXPECT_EQ(stored(ho), before) << step << ' ' << n;
        EXPECT_TRUE(calculate(ho));
        EXPECT_EQ(billed(), after);
        return true;
    }

    DlRateTables rates;

private:
    int m_readings = 0;
};

TEST_F(FeeCalculationDb, EachKindOfCustomerIsCalculatedAsWorkedOutByHand)
{
    for (const FeeCase &c : kFeeCases) {
        const QString ho = QLatin1String(c.ho);
        messages.clear();
        EXPECT_TRUE(calculate(ho)) << c.ho;
        EXPECT_EQ(stored(ho), QLatin1String(c.expected)) << c.ho;
        EXPECT_EQ(messages.texts().join(u'\n').toStdString(), c.message) << c.ho;
    }
    // Stamped as calculated on the month's last day (not this month) by
    // the operator.
    EXPECT_EQ(column(QStringLiteral("Select T1||OPNO1 From DLDF Where HO='000001'")), QStringLiteral("31101"));
    // The shares of the master's other fee and its balance on the first row.
    exec(QStringLiteral("Update DLDF Set YE=7.5 Where HO='000010'"));
    ASSERT_TRUE(calculate(QStringLiteral("000010")));
    EXPECT_EQ(rowMoney(QStringLiteral("000010")), QStringLiteral("01:279521:750 02:218469:0"));
}

TEST_F(FeeCalculationDb, AMonthWithNothingToBillKeepsItsReadings)
{
    store("000020", [](CUserInfo &, CDlDf &r) { Readings(r, 0, 100, 100); });
    ASSERT_TRUE(calculate(QStringLiteral("000020")));
    EXPECT_EQ(stored(QStringLiteral("000020")), QStringLiteral("0 0 0 0 0 0 0 | 0.00 0.00 0.00 0.00 0.00 0.00 0.00 |"));
    EXPECT_EQ(column(QStringLiteral("Select CAST(DL000 AS INT)||'/'||CAST(DL001 AS INT)||'/'||T1 From DLDF "
                                    "Where HO='000020'")),
              QStringLiteral("100/100/31"));
}

TEST_F(FeeCalculationDb, ASettledOrMissingMonthIsNotRecalculated)
{
    exec(QStringLiteral("Update DLDF Set OPNO2='102',DLDF=1 Where HO='000001'"));
    EXPECT_FALSE(calculate(QStringLiteral("000001")));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("户号为“000001”的用户 202403 月份的电费已结算！")});
    EXPECT_EQ(RoundTo(ReadDouble(db(), QStringLiteral("Select DLDF From DLDF Where HO='000001'")).value(), 2), 1);

    CDlDf missing;
    missing.HO = QStringLiteral("000031");
    missing.MT = QStringLiteral("202403");
    CUserInfo customer = Customer(missing.HO);
    messages.clear();
    EXPECT_FALSE(DlFeeCalculation(*db(), missing, customer, rates).Run(false, false, feeStamp()));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("户号为“000031”的用户没有 202403 月份的电量电费记录！")});
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From DLDF Where HO='000031'")), 0);
}

// The reads a calculation works from: the sub-meters of a master meter,
// their energies, and the record of the master whose power factor counts.
// When one fails nothing is stored and only its box is told: no fee is
// worked out without what could not be read.
TEST_F(FeeCalculationDb, ACalculationWhoseReadFailsStoresNothing)
{
    const struct
    {
        const char *ho;
        const char *read; // the text of the read that fails
    } cases[] = {{"000010", "From UserInfo Where"},
                 {"000010", "From DLDF Where MT=?"},
                 {"000007", "From DLDF Where HO=?"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.read);
        const QString ho = QLatin1String(c.ho);
        const QString before = stored(ho);
        messages.clear();
        std::unique_ptr<FailedRead> failed;
        EXPECT_FALSE(calculate(ho, false, [&] {
            failed = std::make_unique<FailedRead>(source, db()->engine(), kYear, QLatin1String(c.read));
        }));
        ASSERT_TRUE(failed && failed->Failed());
        failed.reset();
        EXPECT_EQ(stored(ho).toStdString(), before.toStdString());
        const QStringList texts = messages.texts();
        ASSERT_EQ(texts.size(), 1) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.first().startsWith(FailedRead::Notice())) << texts.first().toStdString();
        EndOfAction();
    }
}

// Another workstation writes the month between the load and the
// calculation: its payment, balance and invoice number stay and are shared
// over the rows; changed readings refuse the calculation, which would be
// worked out from the old ones.
TEST_F(FeeCalculationDb, WhatAnotherWorkstationWroteMeanwhileIsNotLost)
{
    CDatabase workstation;
    ASSERT_TRUE(workstation.Open(source.source(), kYear));
    const QString ho = QStringLiteral("000001");
    auto loaded = [&](CDlDf &record, CUserInfo &customer) {
        record.HO = ho;
        record.MT = QStringLiteral("202403");
        ASSERT_EQ(record.LoadMonth(*db()), true);
        customer.Reset();
        ASSERT_EQ(customer.LoadValidAt(*db(), record.MT, ho), true);
    };
    CDlDf record;
    CUserInfo customer;
    loaded(record, customer);
    ASSERT_TRUE(ExecSql(&workstation, QStringLiteral("Update DLDF Set BC1=20,YE=7.5,FPO='F1' Where HO=?"), {ho}));
    EXPECT_TRUE(DlFeeCalculation(*db(), record, customer, rates).Run(false, false, feeStamp()));
    EXPECT_EQ(stored(ho), QLatin1String(kFeeCases[0].expected));
    EXPECT_EQ(column(QStringLiteral("Select CAST(round(BC1*100) AS INT)||':'||CAST(round(YE*100) AS INT)||':'||FPO "
                                    "From DLDF Where HO='000001'")),
              QStringLiteral("2000:750:F1"));
    EXPECT_EQ(rowMoney(ho), QStringLiteral("01:9500:750"));
    EXPECT_TRUE(DlFeeCheck::FindMismatches(*db()).isEmpty());

    CDlDf again;
    loaded(again, customer);
    ASSERT_TRUE(ExecSql(&workstation, QStringLiteral("Update DLDF Set DL001=300 Where HO=?"), {ho}));
    EXPECT_FALSE(DlFeeCalculation(*db(), again, customer, rates).Run(false, false, feeStamp()));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("户号为“000001”的用户 202403 月份的抄表数据已被修改，请重新计算！")});
    EXPECT_EQ(column(QStringLiteral("Select CAST(DL001 AS INT)||':'||JFDL From DLDF Where HO='000001'")),
              QStringLiteral("300:150"));
}

// Another workstation writes a month in a transaction that it holds open
// and commits a moment later, from a thread of its own, while this one
// calculates.
class HeldWrite
{
public:
    HeldWrite(const SqlDataSource &source, const QString &year, const QStringList &statements)
    {
        ok = workstation.Open(source, year) && workstation.engine()->begin();
        for (const QString &sql : statements)
            ok = ok && workstation.engine()->exec(sql);
    }
    // Commits after `delay` from now, on the thread.
    void CommitAfter(std::chrono::milliseconds delay)
    {
        m_thread = std::thread([this, delay] {
            std::this_thread::sleep_for(delay);
            m_committed = workstation.engine()->commit();
        });
    }
    bool Committed()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_committed;
    }
    ~HeldWrite() { Committed(); }

    CDatabase workstation;
    bool ok = false;

private:
    std::thread m_thread;
    std::atomic<bool> m_committed = false;
};

// A calculation of the same customer's month waits for the other
// workstation's write and reads what it wrote: its payment stays, its
// changed readings refuse the calculation. Another calculation (the case
// of no statement) replaces the record under the month's lock: the one
// that waited reads the record written again, where the old one is gone.
TEST_F(FeeCalculationDb, ACalculationWaitsForAnotherWriterOfTheSameMonth)
{
    const struct
    {
        const char *write;
        bool calculated;
        const char *kept;
    } cases[] = {
        {"Update DLDF Set BC1=20,FPO='F1' Where HO='000001'", true, "2000:F1:150"},
        {"Update DLDF Set DL001=300 Where HO='000001'", false, "0:300:150"},
        // Billed from the readings that the case before left.
        {"", true, "2000:F1:200"},
    };
    const QString ho = QStringLiteral("000001");
    for (const auto &c : cases) {
        exec(QStringLiteral("Update DLDF Set BC1=0,FPO='' Where HO='000001'"));
        CDlDf record;
        record.HO = ho;
        record.MT = QStringLiteral("202403");
        ASSERT_EQ(record.LoadMonth(*db()), true);
        CUserInfo customer;
        customer.Reset();
        ASSERT_EQ(customer.LoadValidAt(*db(), record.MT, ho), true);
        HeldWrite other(source.source(), kYear, *c.write ? QStringList{QLatin1String(c.write)} : QStringList());
        ASSERT_TRUE(other.ok) << c.write;
        if (!*c.write) {
            CDlDf written = record;
            written.BC1 = 20;
            written.FPO = QStringLiteral("F1");
            const BoundSql insert = written.Insert();
            SqlEngine *engine = other.workstation.engine();
            ASSERT_TRUE(engine->lockForWriting(QString(), DlFeeCalculation::MonthLock(ho, record.MT)));
            ASSERT_TRUE(engine->exec(QStringLiteral("Delete From DLDF Where HO='000001'")));
            ASSERT_TRUE(engine->exec(insert.text, insert.params));
        }
        other.CommitAfter(std::chrono::milliseconds(300));
        messages.clear();
        EXPECT_EQ(DlFeeCalculation(*db(), record, customer, rates).Run(false, false, feeStamp()), c.calculated)
            << c.write;
        EXPECT_TRUE(other.Committed()) << c.write;
        const QString kept = c.calculated ? QStringLiteral("CAST(round(BC1*100) AS INT)||':'||FPO||':'||JFDL")
                                          : QStringLiteral("CAST(round(BC1*100) AS INT)||':'||CAST(DL001 AS INT)||':'||JFDL");
        EXPECT_EQ(column(QStringLiteral("Select %1 From DLDF Where HO='000001'").arg(kept)), QLatin1String(c.kept))
            << c.write;
        EXPECT_EQ(messages.count(), c.calculated ? 0 : 1) << c.write;
        // A calculation that went through left its record and rows agreeing
        // (a refused one left the other's new readings to be calculated).
        if (c.calculated) {
            EXPECT_TRUE(DlFeeCheck::FindMismatches(*db()).isEmpty()) << c.write;
        }
    }
}

// Workstations calculating other card books go on side by side: one that
// holds its transaction open over another customer's month keeps no other
// calculation waiting. SQLite has one writer at a time.
TEST_F(FeeCalculationDb, CalculationsOfOtherCardBooksDoNotWaitForEachOther)
{
    if (!TestDataSource::usesPostgres())
        GTEST_SKIP() << "an embedded database has one writer at a time";
    execAll({"Insert Into KBook(KNO,NA) Values('01002','卡本二')",
             "Update UserInfo Set KO='0100200' Where HO='000004'", "Update DLDF Set KO='0100200' Where HO='000004'"});
    ASSERT_TRUE(calculate(QStringLiteral("000004")));
    // Waiting fails the statement instead of hanging the test.
    exec(QStringLiteral("Set lock_timeout = '5s'"));
    HeldWrite other(source.source(), kYear, {});
    ASSERT_TRUE(other.ok);
    SqlEngine *engine = other.workstation.engine();
    ASSERT_TRUE(engine->lockForWriting(QString(),
                                       DlFeeCalculation::MonthLock(QStringLiteral("000004"), QStringLiteral("202403"))));
    ASSERT_TRUE(engine->exec(QStringLiteral("Delete From DLDFPer Where HO='000004'")));
    ASSERT_TRUE(engine->exec(QStringLiteral("Update DLDF Set JFDL=0 Where HO='000004'")));
    EXPECT_TRUE(calculate(QStringLiteral("000001")));
    EXPECT_EQ(stored(QStringLiteral("000001")), QLatin1String(kFeeCases[0].expected));
    EXPECT_TRUE(other.workstation.engine()->rollback());
}

// Runs `atCommit` when a transaction first reaches its commit, on the
// thread that commits; the commit then goes on.
class AtFirstCommit : public FaultHook
{
public:
    explicit AtFirstCommit(std::function<void()> atCommit) : m_atCommit(std::move(atCommit)) { install(this); }
    ~AtFirstCommit() override { install(nullptr); }
    AtFirstCommit(const AtFirstCommit &) = delete;
    AtFirstCommit &operator=(const AtFirstCommit &) = delete;

    Answer reached(const char *step) override
    {
        if (std::strcmp(step, "commit") == 0 && !m_reached.exchange(true))
            m_atCommit();
        return TakeStep;
    }
    bool Reached() const { return m_reached; }

private:
    std::function<void()> m_atCommit;
    std::atomic<bool> m_reached = false;
};

// Another workstation writes the month that a calculation holds, the write
// sent as the calculation commits: it waits for the month, then changes
// its row as the calculation left it, in normal mode and in the fee
// check's repair alike.
TEST_F(FeeCalculationDb, AWriteWaitingForACalculationOfItsMonthLandsAfterIt)
{
    if (!TestDataSource::usesPostgres())
        GTEST_SKIP() << "an embedded database has one writer at a time";
    const struct
    {
        bool repair;
        const char *write;
        const char *landed;
        const char *expected;
    } cases[] = {
        {false, "Update DLDF Set BC1=20 Where HO=? And MT=?", "Select CAST(round(BC1*100) AS INT) From DLDF", "2000"},
        {false, "Update DLDF Set DL001=300 Where HO=? And MT=?", "Select CAST(DL001 AS INT)||':'||JFDL From DLDF",
         "300:150"},
        {false, "Update DLDFPer Set ZN=3 Where HO=? And MT=?", "Select CAST(ZN AS INT) From DLDFPer", "3"},
        {true, "Update DLDFPer Set BC1=5 Where HO=? And MT=?", "Select CAST(BC1 AS INT) From DLDFPer", "5"},
    };
    const QString ho = QStringLiteral("000001");
    const QString month = QStringLiteral("202403");
    for (const auto &c : cases) {
        exec(QStringLiteral("Update DLDF Set DL001=250,BC1=0 Where HO='000001'"));
        ASSERT_TRUE(calculate(ho));
        auto other = source.connect(kYear);
        ASSERT_TRUE(other);
        qint64 changed = -1;
        std::thread writer;
        bool waited = false;
        {
            AtFirstCommit hook([&] {
                writer = std::thread([&] {
                    if (other->exec(QLatin1String(c.write), {ho, month}))
                        changed = other->changes();
                });
                waited = source.awaitLockWaiter();
            });
            if (c.repair)
                EXPECT_TRUE(DlFeeCheck::Repair(*db(), {{ho, month, {}}})) << c.write;
            else
                EXPECT_TRUE(calculate(ho)) << c.write;
            EXPECT_TRUE(hook.Reached()) << c.write;
        }
        if (writer.joinable())
            writer.join();
        EXPECT_TRUE(waited) << c.write;
        EXPECT_EQ(changed, 1) << c.write << ' ' << other->lastError().toStdString();
        EXPECT_EQ(column(QLatin1String(c.landed) + QStringLiteral(" Where HO='000001'")), QLatin1String(c.expected))
            << c.write;
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    }
}

// An industry renamed while a calculation of one of its customers' months
// commits: the month's record and rows end with the new code, whichever
// of the two goes first.
TEST_F(FeeCalculationDb, ARenameWhileACalculationCommitsLeavesNoOldCode)
{
    if (!TestDataSource::usesPostgres())
        GTEST_SKIP() << "an embedded database has one writer at a time";
    execAll({"Insert Into UserClass(KNO,NA) Values('09','旧行业')", "Update UserInfo Set UO='09'",
             "Update DLDF Set UO='09' Where HO='000001'"});
    const QString ho = QStringLiteral("000001");
    ASSERT_TRUE(calculate(ho));
    exec(QStringLiteral("Update DLDF Set DL001=260 Where HO='000001'"));
    std::promise<void> committing;
    AtFirstCommit hook([&] {
        committing.set_value();
        EXPECT_TRUE(source.awaitLockWaiter());
    });
    CDatabase workstation;
    ASSERT_TRUE(workstation.Open(source.source(), kYear));
    bool calculated = false;
    std::thread calculation([&] {
        CDlDf record;
        record.HO = ho;
        record.MT = QStringLiteral("202403");
        CUserInfo customer;
        customer.Reset();
        calculated = record.LoadMonth(workstation) == true && customer.LoadValidAt(workstation, record.MT, ho) == true
                     && DlFeeCalculation(workstation, record, customer, rates).Run(false, false, feeStamp());
    });
    committing.get_future().wait();
    CUserClass industry;
    industry.KNO = QStringLiteral("10");
    industry.NA = QStringLiteral("新行业");
    EXPECT_TRUE(industry.Update(QStringLiteral("09")));
    calculation.join();
    EXPECT_TRUE(calculated);
    EXPECT_EQ(column(QStringLiteral("Select JFDL From DLDF Where HO='000001'")), QStringLiteral("160"));
    for (const char *table : {"UserInfo", "DLDF", "DLDFPer"})
        EXPECT_EQ(count(QStringLiteral("Select Count(*) From %1 Where UO='09'").arg(QLatin1String(table))), 0) << table;
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From DLDFPer Where UO='10'")), 1);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// Workstations at once: one calculates three customers' months over and
// over, in normal mode and by the fee check's repair; another pays and
// reads the meters of those months; the operator renames their industry
// meanwhile, each time to a new code. Every payment and reading changes
// its record, and no fee record or row keeps an industry that is gone.
// TQ_FEE_RACE_SCALE multiplies the work (20: 1,500 payments, 300 readings
// and 40 renames).
TEST_F(FeeCalculationDb, PaymentsAndRenamesRacingCalculationsAllLand)
{
    if (!TestDataSource::usesPostgres())
        GTEST_SKIP() << "an embedded database has one writer at a time";
    const int scale = qMax(1, qEnvironmentVariableIntValue("TQ_FEE_RACE_SCALE"));
    const int payments = 75 * scale;
    const int readings = 15 * scale;
    const int renames = 2 * scale;
    const QStringList customers{"000001", "000004", "000005"};
    const QString month = QStringLiteral("202403");
    execAll({"Insert Into UserClass(KNO,NA) Values('100','行业')", "Update UserInfo Set UO='100'",
             "Update DLDF Set UO='100'"});
    for (const QString &ho : customers)
        ASSERT_TRUE(calculate(ho));

    CDatabase workstation;
    ASSERT_TRUE(workstation.Open(source.source(), kYear));
    std::atomic<bool> stop = false;
    std::atomic<int> calculated = 0;
    std::atomic<int> failed = 0;
    std::thread calculations([&] {
        QList<DlFeeCheck::Record> records;
        for (const QString &ho : customers)
            records.append({ho, month, {}});
        while (!stop) {
            for (const QString &ho : customers) {
                CDlDf record;
                record.HO = ho;
                record.MT = month;
                CUserInfo customer;
                customer.Reset();
                const bool ok = record.LoadMonth(workstation) == true
                                && customer.LoadValidAt(workstation, month, ho) == true
                                && DlFeeCalculation(workstation, record, customer, rates).Run(false, false, feeStamp());
                ++(ok ? calculated : failed);
            }
            ++(DlFeeCheck::Repair(workstation, records) ? calculated : failed);
        }
    });
    auto other = source.connect(kYear);
    ASSERT_TRUE(other);
    int unchanged = 0;
    std::thread office([&] {
        for (int i = 0; i < payments + readings; ++i) {
            const QString &ho = customers[i % customers.size()];
            // A reading written again as it stands leaves the calculation
            // nothing to refuse.
            const bool ok = i % 6 == 5 ? other->exec(QStringLiteral("Update DLDF Set DL001=DL001 Where HO=? And MT=?"), {ho, month})
                                       : other->exec(QStringLiteral("Update DLDF Set BC1=? Where HO=? And MT=?"), {i, ho, month});
            unchanged += ok && other->changes() == 1 ? 0 : 1;
        }
    });
    QStringList gone;
    for (int i = 0; i < renames; ++i) {
        CUserClass industry;
        industry.KNO = QString::number(101 + i);
        industry.NA = QStringLiteral("行业");
        EXPECT_TRUE(industry.Update(QString::number(100 + i))) << i;
        gone << QString::number(100 + i);
    }
    office.join();
    stop = true;
    calculations.join();
    EXPECT_EQ(unchanged, 0);
    EXPECT_EQ(failed, 0);
    EXPECT_GT(calculated, 0);
    const QString codes = u'\'' + gone.join(QStringLiteral("','")) + u'\'';
    for (const char *table : {"UserInfo", "DLDF", "DLDFPer"})
        EXPECT_EQ(count(QStringLiteral("Select Count(*) From %1 Where UO In (%2)").arg(QLatin1String(table), codes)), 0)
            << table;
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    std::printf("%d calculations, %d payments, %d readings, %d renames\n", int(calculated), payments, readings, renames);
}

// The check lists the records card book by card book, in the order of the
// card-book table, after the records of no card book it holds, which it
// compares all the same.
TEST_F(FeeCalculationDb, TheCheckListsItsRecordsCardBookByCardBook)
{
    for (const FeeCase &c : kFeeCases)
        ASSERT_TRUE(calculate(QLatin1String(c.ho)));
    execAll({"Insert Into KBook(KNO,NA) Values('01002','卡本二')",
             "Update DLDFPer Set DF=DF+1 Where HO In ('000001','000004','000010')",
             "Update DLDF Set KO='0100200' Where HO='000001'", "Update DLDF Set KO='0200100' Where HO='000004'"});
    QStringList found;
    for (const DlFeeCheck::Record &record : DlFeeCheck::FindMismatches(*db()))
        found << record.HO + u'-' + record.MT + u'-' + record.KO + (record.placed ? "" : " unplaced");
    EXPECT_EQ(found, QStringList({"000004-202403-0200100 unplaced", "000010-202403-0100100", "000001-202403-0100200"}));
}

TEST_F(FeeCalculationDb, TheCheckFindsSpoiledRecordsAndTheRepairMendsTheirRows)
{
    for (const FeeCase &c : kFeeCases)
        ASSERT_TRUE(calculate(QLatin1String(c.ho)));
    EXPECT_TRUE(DlFeeCheck::FindMismatches(*db()).isEmpty());

    const QString master = stored(QStringLiteral("000010"));
    execAll({"Update DLDFPer Set DF=DF+1 Where HO='000001'", "Delete From DLDFPer Where HO='000010'",
             "Update DLDF Set BC1=20 Where HO='000004'",
             // A record not calculated is no concern of the check.
             "Update DLDF Set T1='',BC1=5 Where HO='000005'"});
    QStringList found;
    for (const DlFeeCheck::Record &record : DlFeeCheck::FindMismatches(*db()))
        found << record.HO + u'-' + record.MT;
    found.sort();
    EXPECT_EQ(found, QStringList({"000001-202403", "000004-202403", "000010-202403"}));

    messages.clear();
    messages.queueAnswer(IDYES);
    EXPECT_EQ(DlFeeCheck::CheckConsistency(*db(), true), 1);
    EXPECT_EQ(messages.texts().join(u'|').toStdString(), "下列用户的电量电费记录和电量电费分类记录有误差：\n"
                                                         "000001-202403\n000004-202403\n000010-202403\n要修正吗？|"
                                                         "已重算并修正了3条电量电费记录，"
                                                         "电量电费记录和电量电费分类记录无误差！");
    EXPECT_TRUE(DlFeeCheck::FindMismatches(*db()).isEmpty());
    EXPECT_EQ(stored(QStringLiteral("000001")), QLatin1String(kFeeCases[0].expected));
    EXPECT_EQ(stored(QStringLiteral("000010")), master);
    // The payment shared by the energy fees: 100 / 150 and 50 / 150 of 20.
    EXPECT_EQ(rowMoney(QStringLiteral("000004")), QStringLiteral("01:11333:0 02:5667:0"));

    messages.clear();
    EXPECT_EQ(DlFeeCheck::CheckConsistency(*db(), true), 1);
    EXPECT_EQ(messages.texts().join(u'|').toStdString(), "电量电费记录和电量电费分类记录无误差！");
}

TEST_F(FeeCalculationDb, SixteenOffendersListFifteenAndAllAreRepaired)
{
    QStringList expected;
    for (int i = 101; i <= 116; ++i) {
        const QString ho = QStringLiteral("000%1").arg(i);
        exec(Customer(ho).Insert());
        CDlDf record;
        record.HO = ho;
        record.KO = QStringLiteral("0100100");
        record.MT = QStringLiteral("202403");
        record.T1 = QStringLiteral("05");
        record.QTDF = 10;
        exec(record.Insert());
        if (i < 116)
            expected << ho + QStringLiteral("-202403\n");
    }
    messages.queueAnswer(IDYES);
    EXPECT_EQ(DlFeeCheck::CheckConsistency(*db(), false), 1);
    EXPECT_EQ(messages.texts().join(u'|').toStdString(),
              (QStringLiteral("下列用户的电量电费记录和电量电费分类记录有误差：\n") + expected.join(QString())
               + QStringLiteral("... ... ... ...\n要修正吗？"))
                  .toStdString());
    EXPECT_TRUE(DlFeeCheck::FindMismatches(*db()).isEmpty());
    EXPECT_EQ(rowMoney(QStringLiteral("000116")), QStringLiteral("01:1000:0"));

    // Declined: nothing is repaired.
    exec(QStringLiteral("Update DLDFPer Set QTDF=0 Where HO='000116'"));
    messages.queueAnswer(IDNO);
    EXPECT_EQ(DlFeeCheck::CheckConsistency(*db(), false), 0);
    EXPECT_EQ(rowMoney(QStringLiteral("000116")), QStringLiteral("01:0:0"));
}

TEST_F(FeeCalculationDb, ARepairThatFailsHalfWayChangesNothing)
{
    for (const FeeCase &c : kFeeCases)
        ASSERT_TRUE(calculate(QLatin1String(c.ho)));
    execAll({"Update DLDFPer Set DF=DF+1 Where HO='000001'", "Update DLDFPer Set DF=DF+1 Where HO='000010'"});
    const QString before = rowMoney(QStringLiteral("000001")) + u' ' + rowMoney(QStringLiteral("000010"));
    // The rows of the second record are written in place.
    failUpdatesTo(QStringLiteral("DLDFPer"), QStringLiteral("HO"), QStringLiteral("000010"));
    EXPECT_FALSE(DlFeeCheck::Repair(*db(), DlFeeCheck::FindMismatches(*db())));
    EXPECT_EQ(rowMoney(QStringLiteral("000001")) + u' ' + rowMoney(QStringLiteral("000010")), before);
    EXPECT_EQ(DlFeeCheck::FindMismatches(*db()).size(), 2);
}

// A rate table that cannot be read is no table without rows: the repair
// stops after the read's message, before a record is recalculated without
// its tariffs or losses, and the records keep their rows.
TEST_F(FeeCalculationDb, ARepairWhoseRateTablesCannotBeReadChangesNothing)
{
    for (const FeeCase &c : kFeeCases)
        ASSERT_TRUE(calculate(QLatin1String(c.ho)));
    execAll({"Update DLDFPer Set DF=DF+1 Where HO='000001'", "Update DLDFPer Set DF=DF+1 Where HO='000010'"});
    const QString before = rowMoney(QStringLiteral("000001")) + u' ' + rowMoney(QStringLiteral("000010"));
    for (const char *table : {"DirSheet", "ElPrice", "LLiPercent", "Bh1", "Bh2", "DnbDl", "Dnb"}) {
        const QString name = QLatin1String(table);
        exec(QStringLiteral("Alter Table %1 Rename To Gone").arg(name));
        messages.clear();
        EXPECT_FALSE(DlFeeCheck::Repair(*db(), DlFeeCheck::FindMismatches(*db()))) << table;
        EXPECT_EQ(messages.count(), 1) << table << ": " << messages.texts().join(u'|').toStdString();
        exec(QStringLiteral("Alter Table Gone Rename To %1").arg(name));
        EXPECT_EQ(rowMoney(QStringLiteral("000001")) + u' ' + rowMoney(QStringLiteral("000010")), before) << table;
    }
    EXPECT_TRUE(DlFeeCheck::Repair(*db(), DlFeeCheck::FindMismatches(*db())));
    EXPECT_TRUE(DlFeeCheck::FindMismatches(*db()).isEmpty());
}

// On a server of its own, which the test stops.
class FeeRepairCutDb : public FeeCalculationDb, public testing::WithParamInterface<DatabaseOutage::Kind>
{
protected:
    FeeRepairCutDb() : FeeCalculationDb(TestDataSource::Engine::OwnServer) {}
};

// The server goes at each statement of the check's repair in turn and at
// its commit, after the operator agreed to it: the loss alone follows the
// question, the rows stay as they were, and the next action repairs them.
TEST_P(FeeRepairCutDb, AServerLostAtAnyStatementOfTheRepairLeavesTheRowsAsTheyWere)
{
    if (!TestDataSource::usesPostgres())
        GTEST_SKIP() << "an embedded database has no server to lose";
    for (const FeeCase &c : kFeeCases)
        ASSERT_TRUE(calculate(QLatin1String(c.ho)));
    const QString repaired = rowMoney(QStringLiteral("000001")) + u' ' + rowMoney(QStringLiteral("000010"));
    const auto spoil = [&] {
        execAll({"Update DLDFPer Set DF=DF+1 Where HO='000001'", "Update DLDFPer Set DF=DF+1 Where HO='000010'"});
    };
    spoil();
    const QString before = rowMoney(QStringLiteral("000001")) + u' ' + rowMoney(QStringLiteral("000010"));
    const QString question = QStringLiteral("下列用户的电量电费记录和电量电费分类记录有误差：\n000001-202403\n"
                                            "000010-202403\n要修正吗？");
    const int cuts = CutAtEveryStatement(GetParam(), [&](const Cut &cut) {
        messages.clear();
        messages.queueAnswer(IDYES);
        int checked = 0;
        const bool started = RunCut(cut, source, db()->engine(), kYear,
                                    [&] { checked = DlFeeCheck::CheckConsistency(*db(), false); });
        if (!started) {
            EXPECT_EQ(checked, 1);
            EXPECT_EQ(messages.texts(), QStringList{question})
                << messages.texts().join(u'|').toStdString();
            EXPECT_EQ(rowMoney(QStringLiteral("000001")) + u' ' + rowMoney(QStringLiteral("000010")), repaired);
            spoil();
            return false;
        }
        EXPECT_EQ(checked, 0);
        EXPECT_EQ(messages.texts(), (QStringList{question, DatabaseOutage::Notice()}))
            << messages.texts().join(u'|').toStdString();
        EndOfAction();
        EXPECT_EQ(rowMoney(QStringLiteral("000001")) + u' ' + rowMoney(QStringLiteral("000010")), before);
        return true;
    });
    EXPECT_GE(cuts, 5) << "per record the month's delete and inserts, and the commit";
    RecordProperty("cuts", cuts);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, FeeRepairCutDb, testing::ValuesIn(DatabaseOutage::Kinds()), OutageKindName);

// A calculation whose transaction cannot begin (SQLite: another
// workstation writes the year, and lets it go right after the wait gave
// up; PostgreSQL: the server ended the session) says so once and writes
// nothing; the next action calculates.
TEST_F(FeeCalculationDb, ACalculationThatCannotBeginWritesNothingAndSaysWhyOnce)
{
    const QString ho = QStringLiteral("000001");
    const QString before = stored(ho);
    DatabaseOutage outage(source, db()->engine(), kYear);
    EXPECT_FALSE(calculate(ho, false, [&outage] { outage.Start(); }));
    EXPECT_EQ(messages.texts(), QStringList{DatabaseOutage::Notice()});
    EndOfAction();
    EXPECT_EQ(stored(ho), before);

    messages.clear();
    ASSERT_TRUE(calculate(ho));
    EXPECT_EQ(stored(ho), QLatin1String(kFeeCases[0].expected));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// The server ends the session before each statement of the calculation's
// transaction in turn, and before its commit.
TEST_F(FeeCalculationDb, AConnectionLostAtAnyStatementLeavesTheMonthWhole)
{
    if (!TestDataSource::usesPostgres())
        GTEST_SKIP() << "an embedded database has no server to lose";
    int statements = 0;
    while (calculationCutAt("statement", statements + 1))
        ++statements;
    EXPECT_GE(statements, 3) << "the lock, the month's deletes, its inserts";
    EXPECT_TRUE(calculationCutAt("commit", 1));
}

} // namespace
