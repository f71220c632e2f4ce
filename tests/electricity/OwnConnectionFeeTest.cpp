// The fee calculation, the fee check and the summary upload file on a year
// database the test opened itself, with no application object: every
// statement goes to the connection they are handed, the calculation's
// stamps and the upload's account set come from the caller, and the system
// parameters are the module's defaults.
#include "MessageRecorder.h"
#include "TestDataSource.h"
#include "YearDatabaseFixture.h"

#include "db/CTqDbRd.h"
#include "db/SqlHelpers.h"
#include "db/SystemTables.h"
#include "electricity/billing/CDlDf.h"
#include "electricity/billing/CDlSumExchange.h"
#include "electricity/billing/CUserInfo.h"
#include "electricity/billing/DlFeeCalculation.h"
#include "electricity/billing/DlFeeCheck.h"
#include "electricity/billing/DlRateTables.h"
#include "electricity/master/module/CDlDataType.h"
#include "shell/frame/CTqApp.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

namespace {

struct OwnConnectionCase
{
    const char *ho;
    std::function<void(CUserInfo &, CDlDf &)> setup;
    // The record's "JFDL DLDF DJDF" (money in cents), then per row
    // "category:DL:DF".
    const char *expected;
};

void PricePart(CUserInfo &customer, const char *category, int levy)
{
    customer.DJCL[0] = QLatin1String(category);
    customer.DLPer[0] = 100;
    customer.DJJPer[0] = levy;
}

void ActiveReadings(CDlDf &record, double start, double end)
{
    record.DL[0][0][0] = start;
    record.DL[0][0][1] = end;
}

// Tariffs of 202401: 01 at 0.5, 05 tiered categories (01 to 200 kWh, then
// 02 at 0.5); loss by energy 2 % from 0 kWh; levy 0.02 (the default).
const OwnConnectionCase kOwnConnectionCases[] = {
    {"000001",
     [](CUserInfo &c, CDlDf &r) {
         PricePart(c, "01", 100);
         ActiveReadings(r, 100, 250);
     },
     "150 7500 300 | 01:150:7500"},
    {"000004",
     [](CUserInfo &c, CDlDf &r) {
         PricePart(c, "05", 100);
         ActiveReadings(r, 0, 300);
     },
     "300 15000 600 | 01:200:10000 02:100:5000"},
    // The plain transformer loss of the default parameters: 500 x 2 %.
    {"000005",
     [](CUserInfo &c, CDlDf &r) {
         c.DNFS = 0;
         PricePart(c, "01", 0);
         ActiveReadings(r, 0, 500);
     },
     "510 25500 0 | 01:510:25500"},
};

class OwnConnectionFeeDb : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(GetTqApp(), nullptr);
        ASSERT_TRUE(YearDatabaseFixture::create(source, kYear, 2024));
        ASSERT_TRUE(db.Open(source.source(), kYear));
        CDlDataType().PrepareTables(&db);
        for (int kind = 1; kind <= 5; ++kind)
            exec(QStringLiteral("Insert Into DirSheet Values('%1','202401','101')").arg(kind));
        for (const char *sql : {"Insert Into KBook(KNO,NA) Values('01001','卡本')",
                                "Insert Into ElPrice(T,KNO,CL,PRI) Values('202401','01','0','0.5')",
                                "Insert Into ElPrice(T,KNO,CL,PRI) Values('202401','02','0','0.5')",
                                "Insert Into ElPrice(T,KNO,CL,PRI) Values('202401','05','2','0,200,01,02')",
                                "Insert Into Bh2(T,RL,CuDl0,CuDl1) Values('202401',0,2,3)"})
            exec(QString::fromUtf8(sql));
        for (const OwnConnectionCase &c : kOwnConnectionCases)
            store(c);
        rates.Load(db, QStringLiteral("202403"));
        ASSERT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    }

    void exec(const QString &sql) { ASSERT_TRUE(ExecSql(&db, sql)) << sql.toStdString(); }
    void exec(const BoundSql &sql) { ASSERT_TRUE(ExecSql(&db, sql)) << sql.text.toStdString(); }
    void store(const OwnConnectionCase &c)
    {
        CUserInfo customer;
        customer.Reset();
        customer.HO = QLatin1String(c.ho);
        customer.KO = QStringLiteral("0100100");
        customer.DNFS = 2;
        customer.BState = 1;
        customer.T0 = QStringLiteral("202401");
        CDlDf record;
        record.HO = customer.HO;
        record.KO = customer.KO;
        record.MT = QStringLiteral("202403");
        c.setup(customer, record);
        exec(customer.Insert());
        exec(record.Insert());
    }
    bool calculate(const QString &ho)
    {
        CDlDf record;
        record.HO = ho;
        record.MT = QStringLiteral("202403");
        CUserInfo customer;
        customer.Reset();
        return record.LoadMonth(db) == true && customer.LoadValidAt(db, record.MT, ho) == true
               && DlFeeCalculation(db, record, customer, rates).Run(false, false, {QStringLiteral("102"), 2024});
    }
    QString texts(const QString &sql, const QVariantList &params)
    {
        CTqDbRd rd(0, 0, 1, &db);
        QStringList texts;
        for (rd.Open(sql, params); rd.IsOpen() && !rd.IsEOF(); rd.MoveNext())
            texts << rd.m_strValues[0];
        return texts.join(u' ');
    }
    QString stored(const QString &ho)
    {
        return texts(QStringLiteral("Select JFDL||' '||CAST(round(DLDF*100) AS INT)||' '||CAST(round(DJDF*100) AS INT) "
                                    "From DLDF Where HO=?"),
                     {ho})
               + QStringLiteral(" | ")
               + texts(QStringLiteral("Select DJCL||':'||DL||':'||CAST(round(DF*100) AS INT) From DLDFPer Where HO=? "
                                      "Order By DJCL"),
                       {ho});
    }
    // The account set of the test's database: its year and operator, and
    // the tables of a year database made as the fixtures make them.
    CDlSumExchange::Account account()
    {
        CDlSumExchange::Account account;
        account.db = &db;
        account.archive.nProduct = 16;
        account.archive.nYear = 2024;
        account.archive.strUnit = QStringLiteral("测试单位");
        account.archive.strOperatorCode = QStringLiteral("102");
        account.createTables = [](CDatabase *work) {
            const bool made = SystemTables::Create(work);
            CDlDataType().PrepareTables(work);
            return made;
        };
        return account;
    }
    QStringList mismatches()
    {
        QStringList found;
        for (const DlFeeCheck::Record &record : DlFeeCheck::FindMismatches(db))
            found << record.HO;
        found.sort();
        return found;
    }

    MessageRecorder messages;
    TestDataSource source;
    CDatabase db;
    DlRateTables rates;
};

TEST_F(OwnConnectionFeeDb, TheCalculationAndTheCheckWorkOnTheDatabaseTheyAreGiven)
{
    for (const OwnConnectionCase &c : kOwnConnectionCases) {
        EXPECT_TRUE(calculate(QLatin1String(c.ho))) << c.ho;
        EXPECT_EQ(stored(QLatin1String(c.ho)), QLatin1String(c.expected)) << c.ho;
    }
    // Stamped by the caller's operator on the month's last day: the
    // caller's year is not this one.
    EXPECT_EQ(texts(QStringLiteral("Select T1||OPNO1 From DLDF Where HO=?"), {QStringLiteral("000001")}),
              QStringLiteral("31102"));
    EXPECT_TRUE(mismatches().isEmpty());

    exec(QStringLiteral("Update DLDFPer Set DF=DF+1 Where HO='000001'"));
    exec(QStringLiteral("Delete From DLDFPer Where HO='000004'"));
    ASSERT_EQ(mismatches(), QStringList({"000001", "000004"}));
    QList<DlFeeCheck::Unrepaired> unrepaired;
    EXPECT_TRUE(DlFeeCheck::Repair(db, DlFeeCheck::FindMismatches(db), &unrepaired));
    EXPECT_TRUE(unrepaired.isEmpty());
    EXPECT_TRUE(mismatches().isEmpty());
    for (const OwnConnectionCase &c : kOwnConnectionCases)
        EXPECT_EQ(stored(QLatin1String(c.ho)), QLatin1String(c.expected)) << c.ho;
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

} // namespace

namespace {

// The file written from the database's fee records and accepted back into
// it fills its summary tables: the tariff summary holds the per-category
// energies and fees of the records. The codes the file brings that the
// database lacks are asked about as for any office's file.
TEST_F(OwnConnectionFeeDb, AnUploadFileIsWrittenAndAcceptedOnTheDatabaseItIsGiven)
{
    for (const OwnConnectionCase &c : kOwnConnectionCases)
        ASSERT_TRUE(calculate(QLatin1String(c.ho))) << c.ho;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("own.wxprpt"));
    CDlSumExchange exchange;
    bool checked = false;
    ASSERT_TRUE(exchange.GenerateUploadFile(account(), path, checked));
    EXPECT_TRUE(checked);
    EXPECT_EQ(exchange.AcceptUploadFiles(account(), {path}), QStringList{path});
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("已成功地生成上报数据文件：%1！").arg(path),
                                             QStringLiteral("上报表数据中有些电价类别还没登记，此时要加入吗？"),
                                             QStringLiteral("上报表数据的分公司还没登记，此时要加入吗？"),
                                             QStringLiteral("上报表数据的营业机构还没登记，此时要加入吗？"),
                                             QStringLiteral("已成功地从下列上报数据文件中载入数据！\n") + path}));
    const auto perCategory = [this](const char *code, const char *energy, const char *fee, const char *table) {
        return texts(QStringLiteral("Select %1||':'||CAST(round(Sum(%2)) AS INT)||':'||CAST(round(Sum(%3)*100) AS INT) "
                                    "From %4 Group By %1 Order By %1")
                         .arg(QLatin1String(code), QLatin1String(energy), QLatin1String(fee), QLatin1String(table)),
                     {});
    };
    EXPECT_EQ(perCategory("KNO", "v51", "v72", "Dlrpt3"), QStringLiteral("01:860:43000 02:100:5000"));
    EXPECT_EQ(perCategory("KNO", "v51", "v72", "Dlrpt3"), perCategory("DJCL", "DL", "DF", "DLDFPer"));
}

} // namespace
