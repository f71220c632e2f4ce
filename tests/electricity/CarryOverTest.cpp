// Year-end carry-over of the electricity data from the year before into the
// open year: what is carried and what stays behind, the refusals, a second
// run that changes nothing, customers of no card book named and carried
// once their card book is added, and a failure or a lost server that
// leaves the open year as it was; and the carry-over as the administrator
// runs it from the menu.
#include "DatabaseOutage.h"
#include "DialogDriver.h"
#include "ElectricityFixture.h"
#include "LastLogin.h"
#include "MenuBarItem.h"
#include "ProductLayers.h"
#include "ScopedModalRunner.h"

#include "core/JobProgress.h"
#include "db/CDatabase.h"
#include "res/CommandIds.h"
#include "shell/admin/CTransferItemList.h"
#include "shell/admin/CYearEndTransferDlg.h"
#include "shell/frame/CTqMainFrm.h"

namespace {

class CarryOverDb : public ElectricityFixture
{
protected:
    using ElectricityFixture::ElectricityFixture;

    void SetUp() override
    {
        ElectricityFixture::SetUp();
        openOtherYear(previous, kOtherYear, 2023);
        // Customer 000001: an old version ended before the open month and
        // the version in use; a settled month that leaves 20 owing and an
        // open one. Customer 000002: a version valid in its open month and
        // the latest, closed (log kept). A month of a class that is not
        // billed stays behind.
        const char *const rows[] = {
            "Insert Into Dlco(KNO,NA) Values('1','分公司')",
            "Insert Into Depart(KNO,NA) Values('11','营业所')",
            "Insert Into KBook(KNO,NA) Values('11001','卡本')",
            "Insert Into UserClass(KNO,NA) Values('01','工业')",
            "Insert Into Dnb(KNO,NA) Values('01','单相')",
            "Insert Into UserInfo(BCl,HO,KO,JO,BState,T0,T1) Values(0,'000001','1100101','000001','2','202301','202310')",
            "Insert Into UserInfo(BCl,HO,KO,JO,BState,T0,T1) Values(1,'000001','1100101','000001','1','202311','')",
            "Insert Into UserInfo(BCl,HO,KO,JO,BState,T0,T1) Values(0,'000002','1100102','000002','2','202301','202312')",
            "Insert Into UserInfo(BCl,HO,KO,JO,BState,T0,T1) Values(1,'000002','1100102','000002','0','202312','')",
            "Insert Into TXInfo(BCl,HO,T) Values(0,'000002','20230101')",
            "Insert Into TXInfo(BCl,HO,T) Values(1,'000002','20231201')",
            "Insert Into DLDF(HO,KO,JO,MT,OPNO1,OPNO2,CCI,T2,JBDF,DLDF,LLDF,DJDF,DYDL,QTDF,BC1,BC2) "
            "Values('000001','1100101','000001','202311','101','101','1','20231205',0,100,0,0,0,0,80,0)",
            "Insert Into DLDF(HO,KO,JO,MT,OPNO1,OPNO2,CCI,T2,JBDF,DLDF,LLDF,DJDF,DYDL,QTDF,BC1,BC2) "
            "Values('000001','1100101','000001','202312','101','','1','',0,50,0,0,0,0,0,0)",
            "Insert Into DLDF(HO,KO,JO,MT,OPNO1,OPNO2,CCI,T2,JBDF,DLDF,LLDF,DJDF,DYDL,QTDF,BC1,BC2) "
            "Values('000002','1100102','000002','202312','101','','2','',0,60,0,0,0,0,0,0)",
            "Insert Into DLDF(HO,KO,JO,MT,OPNO1,OPNO2,CCI,T2,JBDF,DLDF,LLDF,DJDF,DYDL,QTDF,BC1,BC2) "
            "Values('000002','1100102','000002','202310','101','','5','',0,0,0,0,0,0,0,0)",
            "Insert Into DLDFPer(HO,KO,MT,DJCL) Values('000001','1100101','202311','01')",
            "Insert Into DLDFPer(HO,KO,MT,DJCL) Values('000001','1100101','202312','01')",
            "Insert Into DLDFPer(HO,KO,MT,DJCL) Values('000001','1100101','202312','02')",
            "Insert Into DLDFPer(HO,KO,MT,DJCL) Values('000002','1100102','202312','01')",
            "Insert Into DLDFPer(HO,KO,MT,DJCL) Values('000002','1100102','202310','01')",
            "Insert Into UserRest(JO,DfRest) Values('000001',5)",
            "Insert Into UserRest(JO,DfRest) Values('000002',-3)",
            "Insert Into YSBook(JO,T,FPO,HO,MT,Rn,F,MY,OPNO0,OPNO1) "
            "Values('000001','1','F1','000001','202303',1,1,30,'101','101')",
            "Insert Into YSBook(JO,T,FPO,HO,MT,Rn,F,MY,OPNO0,OPNO1) "
            "Values('000001','2','F2','000001','202304',1,-1,10.5,'101','101')",
            "Insert Into YSBook(JO,T,FPO,HO,MT,Rn,F,MY,OPNO0,OPNO1) "
            "Values('000002','1','F3','000002','202303',1,1,5,'101','101')",
            "Insert Into YSBook(JO,T,FPO,HO,MT,Rn,F,MY,OPNO0,OPNO1) "
            "Values('000002','2','F4','000002','202304',1,-1,5,'101','101')",
            "Insert Into UserPsd(HO,Psd) Values('000001','x')",
            "Insert Into BJDL(MT,HO) Values('202312','000001')",
            "Insert Into BJDL(MT,HO) Values('202401','000001')",
            "Insert Into DirSheet(Cl,T) Values('2','202301')",
            "Insert Into DirSheet(Cl,T) Values('2','202307')",
            "Insert Into DirSheet(Cl,T) Values('2','202401')",
            "Insert Into ElPrice(T,KNO,CL,PRI) Values('202301','01','0','0.5')",
            "Insert Into ElPrice(T,KNO,CL,PRI) Values('202307','01','0','0.6')",
            "Insert Into ElPrice(T,KNO,CL,PRI) Values('202401','01','0','0.7')",
            "Insert Into Bh2(T,RL,CuDl0,CuDl1) Values('202201',100,1,1)",
        };
        for (const char *sql : rows)
            ASSERT_TRUE(ExecSql(&previous, QString::fromUtf8(sql))) << sql;
        // The open year has its own name for the office already.
        exec(QStringLiteral("Insert Into Depart(KNO,NA) Values('11','新营业所')"));
    }

    void carryOver(int item = 1)
    {
        messages.clear();
        module()->TransferItem(0, item, &previous, db(), JobProgress::none());
    }

    // What the open year holds of the carried tables.
    QString carried() const
    {
        const char *const selects[] = {
            "Select KNO||NA From Depart Order By 1",
            "Select KNO From KBook Order By 1",
            "Select HO||'/'||BCl From UserInfo Order By 1",
            "Select HO||'/'||BCl||'/'||T From TXInfo Order By 1",
            "Select HO||'/'||MT From DLDF Order By 1",
            "Select HO||'/'||MT||'/'||DJCL From DLDFPer Order By 1",
            "Select HO||'/'||MT From BJDL Order By 1",
            "Select JO||'/'||Cast(DfRest*100 As INT) From UserRest Order By 1",
            "Select JO||'/'||T||'/'||F||'/'||Cast(MY*100 As INT)||'/'||OPNO0||OPNO1 From YSBook Order By 1",
            "Select HO From UserPsd",
            "Select Cl||T From DirSheet Order By 1",
            "Select T From ElPrice Order By 1",
            "Select T From Bh2",
        };
        QStringList all;
        for (const char *sql : selects)
            all << column(QString::fromUtf8(sql));
        return all.join(u'|');
    }

    CDatabase previous;
};

// What the open year holds (CarryOverDb::carried) once the fixture's year
// before is carried.
const QStringList kCarried = {
    "11新营业所",
    "11001",
    "000001/1 000002/0 000002/1",
    "000002/1/20231201",
    "000001/202312 000002/202312",
    "000001/202312/01 000001/202312/02 000002/202312/01",
    "000001/202401",
    "000001/2500",
    "000001/0101/1/1950/101101 000002/0101/0/0/101101",
    "000001",
    "2202307 2202401",
    "202307 202401",
    "202201",
};

TEST_F(CarryOverDb, OpenFeesTheirCustomersBalancesAndPeriodsAreCarriedOnce)
{
    carryOver();
    EXPECT_EQ(messages.texts(), QStringList());
    const QStringList expected = kCarried;
    EXPECT_EQ(carried(), expected.join(u'|'));

    carryOver();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("本年度已结转过用户余额和预收款，不能重复结转！")});
    EXPECT_EQ(carried(), expected.join(u'|')) << "a second run doubles nothing";
}

TEST_F(CarryOverDb, BalancesACardBookMoveBroughtDoNotStopTheFirstRun)
{
    // A moved card book's balance and opening entry, and the note of the
    // carry-over into the year this one was copied from.
    execAll({"Insert Into UserRest(JO,DfRest) Values('000099',7)",
             "Insert Into YSBook(JO,T,FPO,HO,MT,Rn,F,MY,OPNO0,OPNO1) "
             "Values('000099','0101','','','',1,1,4,'101','101')",
             "Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9131,1,'用户信息结转自','wxp00012022')"});
    carryOver();
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(column(QStringLiteral("Select JO||'/'||Cast(DfRest*100 As INT) From UserRest Order By 1")),
              QStringLiteral("000001/2500 000099/700"));
    EXPECT_EQ(column(QStringLiteral("Select HO||'/'||BCl From UserInfo Order By 1")),
              QStringLiteral("000001/1 000002/0 000002/1"));

    carryOver();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("本年度已结转过用户余额和预收款，不能重复结转！")});
}

TEST_F(CarryOverDb, TheYearEndDialogCarriesTheCustomerData)
{
    CYearEndTransferDlg dialog(&app.m_accountDb);
    dialog.InitDialog();
    ASSERT_GE(dialog.List()->GetItemCount(), 1);
    EXPECT_EQ(dialog.List()->GetItemText(0, 0), QStringLiteral("用户信息"));
    dialog.List()->SetItemSelected(0, true);
    messages.clear();
    dialog.List()->OnOpen();
    // (The report module's tables, which this year lacks, are counted with
    // error boxes when the list is filled again.)
    ASSERT_FALSE(messages.texts().isEmpty());
    EXPECT_EQ(messages.texts().last(), QStringLiteral("结转完毕！"));
    EXPECT_EQ(column(QStringLiteral("Select HO||'/'||MT From DLDF Order By 1")),
              QStringLiteral("000001/202312 000002/202312"));
}

// Customer 000003 of card book 11002, which neither year holds, with an
// open month, its rows, a later reading and a balance.
TEST_F(CarryOverDb, ACustomerOfNoCardBookIsNamedAndCarriedOnceHisCardBookIsAdded)
{
    for (const char *sql :
         {"Insert Into UserInfo(BCl,HO,KO,JO,BState,T0,T1) Values(0,'000003','1100201','000003','1','202301','')",
          "Insert Into DLDF(HO,KO,JO,MT,OPNO1,OPNO2,CCI,T2,JBDF,DLDF,LLDF,DJDF,DYDL,QTDF,BC1,BC2) "
          "Values('000003','1100201','000003','202312','101','','1','',0,40,0,0,0,0,0,0)",
          "Insert Into DLDFPer(HO,KO,MT,DJCL) Values('000003','1100201','202312','01')",
          "Insert Into BJDL(MT,HO) Values('202401','000003')", "Insert Into UserRest(JO,DfRest) Values('000003',4)"})
        ASSERT_TRUE(ExecSql(&previous, QString::fromUtf8(sql))) << sql;
    QStringList expected = kCarried;
    expected[7] = "000001/2500 000003/400";
    carryOver();
    EXPECT_EQ(messages.texts(), QStringList{u8("下列1户用户未能结转到新年度：\n"
                                               "000003（卡本号“1100201”所在的卡本“11002”不在卡本表中）\n"
                                               "请在“卡本”中增加这些卡本后再结转一次，已结转的不会重复结转。")});
    EXPECT_EQ(carried(), expected.join(u'|')) << "the others, and every balance and opening entry";

    exec(u8("Insert Into KBook(KNO,NA) Values('11002','卡本二')"));
    carryOver();
    EXPECT_EQ(messages.texts(), QStringList());
    expected[1] = "11001 11002";
    expected[2] = "000001/1 000002/0 000002/1 000003/0";
    expected[4] = "000001/202312 000002/202312 000003/202312";
    expected[5] = "000001/202312/01 000001/202312/02 000002/202312/01 000003/202312/01";
    expected[6] = "000001/202401 000003/202401";
    EXPECT_EQ(carried(), expected.join(u'|')) << "he and his rows once, nothing else again";

    carryOver();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("本年度已结转过用户余额和预收款，不能重复结转！")});
    EXPECT_EQ(carried(), expected.join(u'|'));
}

// Sixteen customers of no card book: the first fifteen named, and all
// counted.
TEST_F(CarryOverDb, ALongListLeftBehindNamesTheFirstAndCountsThem)
{
    for (int i = 0; i < 16; ++i) {
        const QString customer = QStringLiteral("1%1").arg(i, 5, 10, QLatin1Char('0'));
        ASSERT_TRUE(ExecSql(&previous,
                            QStringLiteral("Insert Into UserInfo(BCl,HO,KO,JO,BState,T0,T1) "
                                           "Values(0,?,?,?,'1','202301','')"),
                            {customer, QStringLiteral("22001%1").arg(i, 2, 10, QLatin1Char('0')), customer}));
    }
    carryOver();
    ASSERT_EQ(messages.count(), 1);
    const QStringList lines = messages.texts().first().split(u'\n');
    ASSERT_EQ(lines.size(), 18);
    EXPECT_EQ(lines.first(), u8("下列16户用户未能结转到新年度："));
    EXPECT_EQ(lines[1], u8("100000（卡本号“2200100”所在的卡本“22001”不在卡本表中）"));
    EXPECT_TRUE(lines[15].startsWith(QStringLiteral("100014"))) << lines[15].toStdString();
    EXPECT_EQ(lines[16], QStringLiteral("... ... ... ..."));
    EXPECT_EQ(column(QStringLiteral("Select HO From UserInfo Where HO Like '1%'")), QString());
}

TEST_F(CarryOverDb, UnfinishedWorkOfTheYearBeforeRefusesAndCarriesNothing)
{
    const QString empty = carried();
    const struct
    {
        const char *what;
        const char *sql;
        const char *undo;
        const char *message;
    } cases[] = {
        {"an unbilled record", "Update DLDF Set OPNO1='' Where MT='202312'", "Update DLDF Set OPNO1='101'",
         "用户000002,202312月的电量电费单尚未计费，不能结转！"},
        {"an unreviewed prepayment", "Update YSBook Set OPNO1='' Where FPO In ('F1','F3')",
         "Update YSBook Set OPNO1='101'", "202303日的预收款业务尚有未复核，不能结转！"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(ExecSql(&previous, QString::fromUtf8(c.sql)));
        carryOver();
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)}) << c.what;
        EXPECT_EQ(carried(), empty) << c.what;
        ASSERT_TRUE(ExecSql(&previous, QString::fromUtf8(c.undo)));
    }
    carryOver(2);
    EXPECT_EQ(messages.texts(), QStringList()) << "another item is none of this module's";
}

// On a server of its own, which the test stops.
class CarryOverCutDb : public CarryOverDb, public testing::WithParamInterface<DatabaseOutage::Kind>
{
protected:
    CarryOverCutDb() : CarryOverDb(TestDataSource::Engine::OwnServer) {}

    // The open year as it was before the carry-over.
    void uncarry()
    {
        for (const char *table : {"Dlco", "KBook", "UserClass", "glBank", "ElPriceCl", "LLiDir", "Byq", "Dnb",
                                  "UserInfo", "TXInfo", "DLDF", "DLDFPer", "BJDL", "UserRest", "YSBook", "UserPsd",
                                  "DirSheet", "Elnet", "LLiPercent", "ElPrice", "Bh1", "Bh2", "DnbDl"})
            exec(QStringLiteral("Delete From %1").arg(QLatin1String(table)));
        exec(QStringLiteral("Delete From SysCsTab Where Cs=9131"));
    }
};

// The server goes at each statement of the carry-over in turn and at its
// commit: the loss alone is told, the open year stays as it was, and the
// next action carries the year over.
TEST_P(CarryOverCutDb, AServerLostAtAnyStatementLeavesTheOpenYearAsItWas)
{
    if (!TestDataSource::usesPostgres())
        GTEST_SKIP() << "an embedded database has no server to lose";
    const QString before = carried();
    const int cuts = CutAtEveryStatement(GetParam(), [&](const Cut &cut) {
        const bool started = RunCut(cut, source, db()->engine(), kYear, [&] { carryOver(); });
        if (!started) {
            EXPECT_EQ(messages.texts(), QStringList())
                << messages.texts().join(u'|').toStdString();
            EXPECT_NE(carried(), before);
            uncarry();
            EXPECT_EQ(carried(), before);
            return false;
        }
        EXPECT_EQ(messages.texts(), QStringList{DatabaseOutage::Notice()})
            << messages.texts().join(u'|').toStdString();
        EndOfAction();
        EXPECT_EQ(carried(), before);
        return true;
    });
    EXPECT_GE(cuts, 20) << "the locks, nine code tables, customers, balances, periods, the commit";
    RecordProperty("cuts", cuts);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, CarryOverCutDb, testing::ValuesIn(DatabaseOutage::Kinds()), OutageKindName);

TEST_F(CarryOverDb, AFailureLeavesTheOpenYearAsItWas)
{
    const QString before = carried();
    failInsertsOf(QStringLiteral("UserPsd"), QStringLiteral("HO"), QStringLiteral("000001"));
    carryOver();
    EXPECT_EQ(messages.texts().last(), QStringLiteral("用户信息未能结转，本年度数据未作改动！"));
    EXPECT_EQ(carried(), before);
}

// The program started by the administrator on the open year, with the year
// before holding a customer and his settled month.
class CarryOverFromTheMenuDb : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PrepareLastLogin(source));
        runner.Answer<CTqDlg>(PressOkToEveryDialog);
        ASSERT_TRUE(app.InitInstance());
        ASSERT_TRUE(YearDatabaseFixture::create(source, kOtherYear, 2023));
        CDatabase previous;
        ASSERT_TRUE(previous.Open(source.source(), kOtherYear));
        for (const auto &module : app.Modules())
            module->PrepareTables(&previous);
        for (const char *sql :
             {"Insert Into KBook(KNO,NA) Values('11001','卡本')",
              "Insert Into UserInfo(BCl,HO,KO,JO,BState,T0,T1) Values(0,'000001','1100101','000001','1','202301','')",
              "Insert Into DLDF(HO,KO,JO,MT,OPNO1,CCI,DLDF) Values('000001','1100101','000001','202312','101','1',50)",
              "Insert Into UserRest(JO,DfRest) Values('000001',5)"})
            ASSERT_TRUE(ExecSql(&previous, QString::fromUtf8(sql))) << sql;
        messages.clear();
    }
    void TearDown() override
    {
        app.MainFrame()->close();
        app.ExitInstance();
    }

    // 系统 → 年末转账..., "用户信息" chosen and carried, the dialog closed;
    // what was said.
    QStringList CarryOverCustomers()
    {
        messages.clear();
        ScopedModalRunner scoped;
        scoped.Answer<CYearEndTransferDlg>([](CYearEndTransferDlg &dialog) {
            CTransferItemList *list = dialog.List();
            for (int row = 0; row < list->GetItemCount(); ++row)
                list->SetItemSelected(row, list->GetItemText(row, 0) == QStringLiteral("用户信息"));
            dialog.OnOK();
            return int(QDialog::Rejected);
        });
        QAction *item = MenuItem(app.MainFrame(), QStringLiteral("系统(&X)"), Cmd::YearEndTransfer);
        EXPECT_TRUE(item && item->isEnabled());
        if (item)
            item->trigger();
        return messages.texts();
    }

    ScopedProgramFolder folder;
    TestDataSource source;
    MessageRecorder messages;
    ScopedModalRunner runner;
    ProductLayers layers;
    CDlReportApp app;
};

// A customer of no card book: named in place of the end, and carried by
// the next carry-over once the open year has his card book.
TEST_F(CarryOverFromTheMenuDb, ACustomerLeftBehindIsNamedInPlaceOfTheEnd)
{
    CDatabase previous;
    ASSERT_TRUE(previous.Open(source.source(), kOtherYear));
    ASSERT_TRUE(ExecSql(&previous, QStringLiteral("Insert Into UserInfo(BCl,HO,KO,JO,BState,T0,T1) "
                                                  "Values(0,'000002','1100201','000002','1','202301','')")));
    const QStringList named = CarryOverCustomers();
    ASSERT_EQ(named.size(), 1);
    EXPECT_TRUE(named.first().contains(u8("000002（卡本号“1100201”所在的卡本“11002”不在卡本表中）")))
        << named.first().toStdString();
    ASSERT_TRUE(ExecSql(GetAppDatabase(), u8("Insert Into KBook(KNO,NA) Values('11002','卡本二')")));
    EXPECT_EQ(CarryOverCustomers(), QStringList{QStringLiteral("结转完毕！")});
    EXPECT_EQ(SelectString(GetAppDatabase(), QStringLiteral("Select Count(*) From UserInfo Where HO='000002'")),
              QStringLiteral("1"));
}

TEST_F(CarryOverFromTheMenuDb, ASecondCarryOverEndsWithItsRefusalAlone)
{
    EXPECT_EQ(CarryOverCustomers(), QStringList{QStringLiteral("结转完毕！")});
    EXPECT_EQ(CarryOverCustomers(), QStringList{QStringLiteral("本年度已结转过用户余额和预收款，不能重复结转！")})
        << "a refusal is not followed by a word of success";
}

} // namespace
