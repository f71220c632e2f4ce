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
#include "MessageBoxPicture.h"
#include "ProductLayers.h"
#include "ScopedModalRunner.h"

#include "core/FaultHook.h"
#include "core/JobProgress.h"
#include "db/CDatabase.h"
#include "db/CTqDbRd.h"
#include "res/CommandIds.h"
#include "shell/admin/CTransferItemList.h"
#include "shell/admin/CYearEndTransferDlg.h"
#include "shell/frame/CTqMainFrm.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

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

    // What became of the item; the boxes shown on the way are in messages.
    TransferOutcome carryOver(int item = 1)
    {
        messages.clear();
        return module()->TransferItem(0, item, &previous, db(), JobProgress::none());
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
            "Select JO||'/'||Cast(DfRest*100 As INT)||'/'||Cast(YsMY*100 As INT) From CarriedRest Order By 1",
            "Select HO From UserPsd",
            "Select Cl||T From DirSheet Order By 1",
            "Select T From ElPrice Order By 1",
            "Select T From Bh2",
            "Select CsN||CsVal From SysCsTab Where Cs=9131 Order By 1",
        };
        QStringList all;
        for (const char *sql : selects)
            all << column(QString::fromUtf8(sql));
        return all.join(u'|');
    }

    // Runs the carry-over in a process of its own, with connections of its
    // own, which is killed as it reaches the step for the n-th time;
    // whether it was.
    //
    // A child forked from a process with threads can block for ever on a
    // lock that another thread held at the fork (the sanitizers' allocator
    // does, now and then). Such a child is killed where it hangs and the
    // run made again: the kill was one more at an early point, which the
    // carry-over survives as it must any other.
    bool carryOverKilledAt(const char *step, int n)
    {
        for (int attempt = 0; attempt < kForkAttempts; ++attempt) {
            const pid_t child = ::fork();
            if (child == 0) {
                KillAtStep kill(step, n);
                CDatabase year;
                CDatabase before;
                if (year.Open(source.source(), kYear) && before.Open(source.source(), kOtherYear))
                    module()->TransferItem(0, 1, &before, &year, JobProgress::none());
                ::_exit(0);
            }
            int status = 0;
            if (waitUnlessHung(child, status))
                return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        }
        ADD_FAILURE() << "every child hung";
        return false;
    }

    CDatabase previous;

private:
    static constexpr int kForkAttempts = 5;
    // Far beyond a run's time, even under the sanitizers on a loaded
    // machine (a few seconds).
    static constexpr int kHungAfterSeconds = 120;

    // Waits for the child's end into `status`; false when it hung, killed.
    static bool waitUnlessHung(pid_t child, int &status)
    {
        for (int tenths = 0; tenths < kHungAfterSeconds * 10; ++tenths) {
            if (::waitpid(child, &status, WNOHANG) == child)
                return true;
            ::usleep(100 * 1000);
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return false;
    }

    // Kills the process as it reaches a step for the n-th time; a run that
    // comes to its commit before its n-th statement ends there unkilled,
    // writing nothing.
    class KillAtStep : public FaultHook
    {
    public:
        KillAtStep(const char *step, int n) : m_step(step), m_n(n) { FaultHook::install(this); }
        ~KillAtStep() override { FaultHook::install(nullptr); }
        Answer reached(const char *step) override
        {
            if (qstrcmp(step, m_step) == 0 && ++m_seen == m_n)
                ::raise(SIGKILL);
            if (qstrcmp(step, "commit") == 0 && qstrcmp(m_step, "statement") == 0)
                ::_exit(0);
            return TakeStep;
        }

    private:
        const char *m_step;
        int m_n;
        int m_seen = 0;
    };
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
    "000001/2500/1950 000002/0/0",
    "000001",
    "2202307 2202401",
    "202307 202401",
    "202201",
    "1wxp00012023 3wxp00012023",
};

TEST_F(CarryOverDb, OpenFeesTheirCustomersBalancesAndPeriodsAreCarriedOnce)
{
    EXPECT_EQ(carryOver().state, TransferOutcome::Carried);
    EXPECT_EQ(messages.texts(), QStringList());
    const QStringList expected = kCarried;
    EXPECT_EQ(carried(), expected.join(u'|'));

    EXPECT_EQ(carryOver().state, TransferOutcome::Carried);
    EXPECT_EQ(messages.texts(), QStringList());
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
    EXPECT_EQ(carryOver().state, TransferOutcome::Carried);
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(column(QStringLiteral("Select JO||'/'||Cast(DfRest*100 As INT) From UserRest Order By 1")),
              QStringLiteral("000001/2500 000099/700"));
    EXPECT_EQ(column(QStringLiteral("Select HO||'/'||BCl From UserInfo Order By 1")),
              QStringLiteral("000001/1 000002/0 000002/1"));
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
// open month, its rows, a later reading and a balance: he stays behind
// whole, his balance too, until his card book is added.
TEST_F(CarryOverDb, ACustomerOfNoCardBookIsNamedAndCarriedWholeOnceHisCardBookIsAdded)
{
    for (const char *sql :
         {"Insert Into UserInfo(BCl,HO,KO,JO,BState,T0,T1) Values(0,'000003','1100201','000003','1','202301','')",
          "Insert Into DLDF(HO,KO,JO,MT,OPNO1,OPNO2,CCI,T2,JBDF,DLDF,LLDF,DJDF,DYDL,QTDF,BC1,BC2) "
          "Values('000003','1100201','000003','202312','101','','1','',0,40,0,0,0,0,0,0)",
          "Insert Into DLDFPer(HO,KO,MT,DJCL) Values('000003','1100201','202312','01')",
          "Insert Into BJDL(MT,HO) Values('202401','000003')", "Insert Into UserRest(JO,DfRest) Values('000003',4)"})
        ASSERT_TRUE(ExecSql(&previous, QString::fromUtf8(sql))) << sql;
    QStringList expected = kCarried;
    TransferOutcome outcome = carryOver();
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(outcome.state, TransferOutcome::CarriedInPart);
    EXPECT_TRUE(outcome.note.startsWith(u8("下列1户用户未能结转到新年度：\n"
                                           "000003（卡本号“1100201”所在的卡本“11002”不在卡本表中）\n")))
        << outcome.note.toStdString();
    EXPECT_EQ(carried(), expected.join(u'|')) << "the others, with their balances and opening entries";

    exec(u8("Insert Into KBook(KNO,NA) Values('11002','卡本二')"));
    outcome = carryOver();
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(outcome.state, TransferOutcome::Carried) << outcome.note.toStdString();
    expected[1] = "11001 11002";
    expected[2] = "000001/1 000002/0 000002/1 000003/0";
    expected[4] = "000001/202312 000002/202312 000003/202312";
    expected[5] = "000001/202312/01 000001/202312/02 000002/202312/01 000003/202312/01";
    expected[6] = "000001/202401 000003/202401";
    expected[7] = "000001/2500 000003/400";
    expected[9] = "000001/2500/1950 000002/0/0 000003/400/0";
    EXPECT_EQ(carried(), expected.join(u'|')) << "he and his rows once, nothing else again";

    EXPECT_EQ(carryOver().state, TransferOutcome::Carried);
    EXPECT_EQ(carried(), expected.join(u'|'));
}

// The year before after a first run that left customer 000003 behind (his
// card book 11002 missing): customer 000004 entered late with an open
// record, its row, a balance and a prepayment; 000003's balance changed;
// 000001's balance and 000002's prepayments changed, who were carried;
// and card book 11002 added to the open year.
class CarryOverAgainDb : public CarryOverDb
{
protected:
    using CarryOverDb::CarryOverDb;

    void SetUp() override
    {
        CarryOverDb::SetUp();
        inPrevious({"Insert Into UserInfo(BCl,HO,KO,JO,BState,T0,T1) Values(0,'000003','1100201','000003','1','202301','')",
                    "Insert Into UserRest(JO,DfRest) Values('000003',4)"});
        ASSERT_EQ(carryOver().state, TransferOutcome::CarriedInPart);
        inPrevious({"Insert Into UserInfo(BCl,HO,KO,JO,BState,T0,T1) Values(0,'000004','1100104','000004','1','202312','')",
                    "Insert Into DLDF(HO,KO,JO,MT,OPNO1,OPNO2,CCI,T2,JBDF,DLDF,LLDF,DJDF,DYDL,QTDF,BC1,BC2) "
                    "Values('000004','1100104','000004','202312','101','','1','',0,30,0,0,0,0,0,0)",
                    "Insert Into DLDFPer(HO,KO,MT,DJCL) Values('000004','1100104','202312','01')",
                    "Insert Into UserRest(JO,DfRest) Values('000004',6)",
                    "Insert Into YSBook(JO,T,FPO,HO,MT,Rn,F,MY,OPNO0,OPNO1) "
                    "Values('000004','1215','F5','000004','202312',1,1,2,'101','101')",
                    "Update UserRest Set DfRest=9 Where JO='000003'",
                    "Update UserRest Set DfRest=8 Where JO='000001'",
                    "Insert Into YSBook(JO,T,FPO,HO,MT,Rn,F,MY,OPNO0,OPNO1) "
                    "Values('000002','1220','F6','000002','202312',1,1,3,'101','101')"});
        exec(u8("Insert Into KBook(KNO,NA) Values('11002','卡本二')"));
    }

    void inPrevious(const QStringList &statements)
    {
        for (const QString &sql : statements)
            ASSERT_TRUE(ExecSql(&previous, sql)) << sql.toStdString();
    }

    // What the open year holds once the second run has carried.
    static QString carriedAgain()
    {
        QStringList expected = kCarried;
        expected[1] = "11001 11002";
        expected[2] = "000001/1 000002/0 000002/1 000003/0 000004/0";
        expected[4] = "000001/202312 000002/202312 000004/202312";
        expected[5] = "000001/202312/01 000001/202312/02 000002/202312/01 000004/202312/01";
        expected[7] = "000001/2500 000003/900 000004/600";
        expected[8] = "000001/0101/1/1950/101101 000002/0101/0/0/101101 000004/0101/1/200/101101";
        expected[9] = "000001/2500/1950 000002/0/0 000003/900/0 000004/600/200";
        return expected.join(u'|');
    }

    static inline const QString kChanged =
        u8("下列2户用户上年度的余额或预收款在结转以后有变动，本年度仍是结转时的数，这次没有改动：\n"
           "000001（余额：已结转25.00，上年度现为28.00）\n"
           "000002（预收款：已结转0.00，上年度现为3.00）\n"
           "要在本年度按变动调整，请在“系统”→“SQL语言数据维护 ...”中改本年度的余额（UserRest）"
           "或期初预收款（YSBook），并把结转记录（CarriedRest）改为上年度现在的数。以000001为例：\n"
           "    Update UserRest Set DfRest=DfRest+3.00 Where JO='000001';\n"
           "    Update CarriedRest Set DfRest=28.00 Where JO='000001'\n"
           "不调整本年度的数时也要改结转记录，否则以后每次结转“用户信息”都会再列出这些用户。");

    // Runs the statements a notice gives for the settlement number it takes
    // as its example, as the office would through SQL maintenance; the
    // number.
    QString settleTheExample(const QString &notice)
    {
        QStringList statements;
        for (const QString &line : notice.split(u'\n')) {
            if (line.startsWith(QStringLiteral("    ")))
                statements << line.trimmed();
        }
        for (const QString &sql : statements.join(u' ').split(u';'))
            EXPECT_TRUE(ExecSql(db(), sql.trimmed())) << sql.toStdString();
        const qsizetype at = notice.indexOf(u8("为例："));
        return at < 0 ? QString() : notice.mid(at - 6, 6);
    }
    // Carries the customer data again and again, each time settling the
    // example of the notice, until nothing is named; the numbers settled in
    // turn.
    QStringList settleEachNamed()
    {
        QStringList settled;
        for (TransferOutcome outcome = carryOver(); !outcome.notice.isEmpty() && settled.size() < 10;
             outcome = carryOver()) {
            EXPECT_EQ(outcome.state, TransferOutcome::Carried) << "a changed figure leaves nothing behind";
            settled << settleTheExample(outcome.notice);
        }
        return settled;
    }
};

TEST_F(CarryOverAgainDb, ALaterRunCarriesEachNewCustomerWholeOnceAndNamesTheChangedOnes)
{
    for (int run = 2; run <= 3; ++run) {
        SCOPED_TRACE(run);
        const TransferOutcome outcome = carryOver();
        EXPECT_EQ(messages.texts(), QStringList());
        EXPECT_EQ(outcome.state, TransferOutcome::Carried) << "every customer is carried";
        EXPECT_EQ(outcome.note, QString());
        EXPECT_EQ(outcome.notice, kChanged);
        EXPECT_EQ(carried(), carriedAgain());
    }
}

// The statements the notice gives bring the open year's balance on by the
// change (from what it holds now) and its opening prepayment to the figure
// of now, and record both as carried: the next run no longer names the
// number, and names none once each is settled so.
TEST_F(CarryOverAgainDb, TheStatementsTheNoticeGivesSettleTheChangeAndEndItsNaming)
{
    ASSERT_TRUE(ExecSql(db(), QStringLiteral("Update UserRest Set DfRest=10 Where JO='000001'")))
        << "the new year went on from the figure carried";
    EXPECT_EQ(settleEachNamed(), (QStringList{QStringLiteral("000001"), QStringLiteral("000002")}));
    EXPECT_EQ(column(QStringLiteral("Select JO||'/'||Cast(DfRest*100 As INT) From UserRest Order By 1")),
              QStringLiteral("000001/1300 000003/900 000004/600"));
    EXPECT_EQ(column(QStringLiteral("Select JO||'/'||T||'/'||F||'/'||Cast(MY*100 As INT) From YSBook Order By 1")),
              QStringLiteral("000001/0101/1/1950 000002/0101/1/300 000004/0101/1/200"));
    EXPECT_EQ(carryOver().notice, QString());
}

// A year carried by an earlier version, which carried every balance and
// opening prepayment at once and kept no record of them: each counts as
// carried with what the open year holds, none is carried twice, and a
// change since is named.
TEST_F(CarryOverAgainDb, AYearCarriedWithoutARecordOfItsSettlementsCarriesNoneTwice)
{
    // What that version left: every settlement number carried (000003's
    // balance of then with them), and the note of the source alone.
    execAll({"Delete From CarriedRest", "Delete From SysCsTab Where Cs=9131",
             "Insert Into UserRest(JO,DfRest) Values('000003',4)",
             "Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9131,1,'用户信息结转自','wxp00012023')",
             "Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9131,2,'用户信息未结转完','wxp00012023')"});
    const TransferOutcome outcome = carryOver();
    EXPECT_EQ(outcome.state, TransferOutcome::Carried);
    EXPECT_TRUE(outcome.notice.contains(u8("000003（余额：已结转4.00，上年度现为9.00）"))) << outcome.notice.toStdString();
    EXPECT_TRUE(outcome.notice.contains(u8("000004（余额：已结转0.00，上年度现为6.00；预收款：已结转0.00，上年度现为2.00）")))
        << "a settlement number new since counts as carried with nothing: " << outcome.notice.toStdString();
    EXPECT_EQ(column(QStringLiteral("Select JO||'/'||Cast(DfRest*100 As INT) From UserRest Order By 1")),
              QStringLiteral("000001/2500 000003/400"));
    EXPECT_EQ(column(QStringLiteral("Select CsN From SysCsTab Where Cs=9131 Order By CsN")), QStringLiteral("1 3"));

    // 000004 has neither a balance row nor an opening entry in the open
    // year: the notice's statements add them.
    EXPECT_EQ(settleEachNamed(),
              (QStringList{QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("000003"),
                           QStringLiteral("000004")}));
    EXPECT_EQ(column(QStringLiteral("Select JO||'/'||Cast(DfRest*100 As INT) From UserRest Order By 1")),
              QStringLiteral("000001/2800 000003/900 000004/600"));
    EXPECT_EQ(column(QStringLiteral("Select JO||'/'||T||'/'||F||'/'||Cast(MY*100 As INT)||'/'||OPNO0||OPNO1 "
                                    "From YSBook Order By 1")),
              QStringLiteral("000001/0101/1/1950/101101 000002/0101/1/300/101101 000004/0101/1/200/101101"));
}

// The second run is killed at each of its statements, at its commit and
// just after it, in a process of its own; each time the open year is as
// it was, or carried whole. The run after the kills carries everything
// once.
TEST_F(CarryOverAgainDb, ARunKilledAtAnyStepLeavesNothingDoubledOrLost)
{
    const QString before = carried();
    const QString carriedWhole = carriedAgain();
    int cuts = 0;
    for (const char *step : {"statement", "commit", "committed"}) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(step) + ' ' + std::to_string(n));
            if (!carryOverKilledAt(step, n))
                break;
            ++cuts;
            if (qstrcmp(step, "committed") == 0) {
                EXPECT_EQ(carried(), carriedWhole);
                break;
            }
            ASSERT_EQ(carried(), before);
        }
    }
    EXPECT_GE(cuts, 30) << "every statement of the run, its commit and after it";
    RecordProperty("cuts", cuts);
    const TransferOutcome outcome = carryOver();
    EXPECT_EQ(outcome.notice, kChanged);
    EXPECT_EQ(carried(), carriedWhole);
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
    const TransferOutcome outcome = carryOver();
    EXPECT_EQ(messages.texts(), QStringList());
    const QStringList lines = outcome.note.split(u'\n');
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
        const TransferOutcome outcome = carryOver();
        EXPECT_EQ(outcome.state, TransferOutcome::NotCarried) << c.what;
        EXPECT_EQ(outcome.note, QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(messages.texts(), QStringList()) << c.what;
        EXPECT_EQ(carried(), empty) << c.what;
        ASSERT_TRUE(ExecSql(&previous, QString::fromUtf8(c.undo)));
    }
    EXPECT_EQ(carryOver(2).state, TransferOutcome::Carried) << "another item is none of this module's";
    EXPECT_EQ(carried(), empty);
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
                                  "CarriedRest", "DirSheet", "Elnet", "LLiPercent", "ElPrice", "Bh1", "Bh2", "DnbDl"})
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
    const TransferOutcome outcome = carryOver();
    EXPECT_EQ(outcome.state, TransferOutcome::NotCarried);
    EXPECT_EQ(outcome.note, QStringLiteral("结转时出错，本年度数据未作改动。"));
    ASSERT_EQ(messages.count(), 1) << "the statement's box";
    EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral("执行下列SQL语句时出错！")));
    EXPECT_EQ(carried(), before);
}

// The program started by the administrator on the open year, with the year
// before holding a customer, his card book, a balance and a report with its
// group.
class CarryOverFromTheMenuDb : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PrepareLastLogin(source));
        runner.Answer<CTqDlg>(PressOkToEveryDialog);
        ASSERT_TRUE(app.InitInstance());
        ASSERT_TRUE(YearDatabaseFixture::create(source, kOtherYear, 2023));
        ASSERT_TRUE(previous.Open(source.source(), kOtherYear));
        for (const auto &module : app.Modules())
            module->PrepareTables(&previous);
        inPrevious({"Insert Into KBook(KNO,NA) Values('11001','卡本')",
                    "Insert Into UserInfo(BCl,HO,KO,JO,BState,T0,T1) Values(0,'000001','1100101','000001','1','202301','')",
                    "Insert Into DLDF(HO,KO,JO,MT,OPNO1,CCI,DLDF) Values('000001','1100101','000001','202312','101','1',50)",
                    "Insert Into UserRest(JO,DfRest) Values('000001',5)",
                    "Insert Into bbInfo(nNo,sNa) Values(5,'月报')",
                    "Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(5,'','月报','')",
                    "Insert Into FMT1(N1,Na) Values(7,'季报表')"});
        messages.clear();
    }
    void TearDown() override
    {
        app.MainFrame()->close();
        app.ExitInstance();
    }

    void inPrevious(const QStringList &statements)
    {
        for (const QString &sql : statements)
            ASSERT_TRUE(ExecSql(&previous, sql)) << sql.toStdString();
    }
    void inOpenYear(const QStringList &statements)
    {
        for (const QString &sql : statements)
            ASSERT_TRUE(ExecSql(GetAppDatabase(), sql)) << sql.toStdString();
    }
    QString openYear(const QString &sql) const
    {
        QStringList texts;
        CTqDbRd rd(0, 0, 1, GetAppDatabase());
        for (rd.Open(sql); rd.IsOpen() && !rd.IsEOF(); rd.MoveNext())
            texts << rd.m_strValues[0];
        return texts.join(u' ');
    }

    // 系统 → 年末转账..., the items chosen and carried, the dialog closed;
    // what was said.
    QStringList CarryOver(const QStringList &items = {QStringLiteral("用户信息")})
    {
        messages.clear();
        ScopedModalRunner scoped;
        scoped.Answer<CYearEndTransferDlg>([&](CYearEndTransferDlg &dialog) {
            CTransferItemList *list = dialog.List();
            for (int row = 0; row < list->GetItemCount(); ++row)
                list->SetItemSelected(row, items.contains(list->GetItemText(row, 0)));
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
    CDatabase previous;
};

// A customer of no card book: named in place of the end, and carried by
// the next carry-over once the open year has his card book.
TEST_F(CarryOverFromTheMenuDb, ACustomerLeftBehindIsNamedInPlaceOfTheEnd)
{
    inPrevious({"Insert Into UserInfo(BCl,HO,KO,JO,BState,T0,T1) Values(0,'000002','1100201','000002','1','202301','')"});
    const QStringList named = CarryOver();
    ASSERT_EQ(named.size(), 1);
    EXPECT_TRUE(named.first().contains(u8("000002（卡本号“1100201”所在的卡本“11002”不在卡本表中）")))
        << named.first().toStdString();
    inOpenYear({u8("Insert Into KBook(KNO,NA) Values('11002','卡本二')")});
    EXPECT_EQ(CarryOver(), QStringList{QStringLiteral("结转完毕！")});
    EXPECT_EQ(openYear(QStringLiteral("Select HO From UserInfo Order By HO")), QStringLiteral("000001 000002"));
}

// Customer 000002 left behind by the first run; then, in the year before,
// customer 000004 is entered with an open record, a balance and a
// prepayment, 000002's balance changes and so does that of 000001, who
// was carried. The next run brings 000002 and 000004 each with his
// balance of now, once, and names 000001 with both figures.
TEST_F(CarryOverFromTheMenuDb, ALateCustomerComesWithHisBalanceOnceAndALateChangeIsNamed)
{
    inPrevious({"Insert Into UserInfo(BCl,HO,KO,JO,BState,T0,T1) Values(0,'000002','1100201','000002','1','202301','')",
                "Insert Into UserRest(JO,DfRest) Values('000002',4)"});
    CarryOver();
    inPrevious({"Insert Into UserInfo(BCl,HO,KO,JO,BState,T0,T1) Values(0,'000004','1100104','000004','1','202312','')",
                "Insert Into DLDF(HO,KO,JO,MT,OPNO1,OPNO2,CCI,T2,DLDF) "
                "Values('000004','1100104','000004','202312','101','','1','',30)",
                "Insert Into UserRest(JO,DfRest) Values('000004',6)",
                "Insert Into YSBook(JO,T,FPO,HO,MT,Rn,F,MY,OPNO0,OPNO1) "
                "Values('000004','1215','F9','000004','202312',1,1,2,'101','101')",
                "Update UserRest Set DfRest=9 Where JO='000002'", "Update UserRest Set DfRest=8 Where JO='000001'"});
    inOpenYear({u8("Insert Into KBook(KNO,NA) Values('11002','卡本二')")});
    const QString named =
        u8("结转完毕！\n\n"
           "下列1户用户上年度的余额或预收款在结转以后有变动，本年度仍是结转时的数，这次没有改动：\n"
           "000001（余额：已结转5.00，上年度现为8.00）\n"
           "要在本年度按变动调整，请在“系统”→“SQL语言数据维护 ...”中改本年度的余额（UserRest）"
           "或期初预收款（YSBook），并把结转记录（CarriedRest）改为上年度现在的数。以000001为例：\n"
           "    Update UserRest Set DfRest=DfRest+3.00 Where JO='000001';\n"
           "    Update CarriedRest Set DfRest=8.00 Where JO='000001'\n"
           "不调整本年度的数时也要改结转记录，否则以后每次结转“用户信息”都会再列出这些用户。");
    EXPECT_EQ(CarryOver(), QStringList{named}) << "every customer carried: the change on lines of its own";
    // In the program's own box the lines stand as given, but for the long
    // one, broken after a comma, and the statements whole.
    const MessageBoxPicture box = ShowMessageBoxPicture(named, QStringLiteral("YearEndChangedBalance"));
    EXPECT_EQ(box.cut, QStringList{});
    EXPECT_FALSE(box.wrapped);
    for (const char *line : {"    Update UserRest Set DfRest=DfRest+3.00 Where JO='000001';",
                             "    Update CarriedRest Set DfRest=8.00 Where JO='000001'", "结转完毕！"})
        EXPECT_TRUE(box.lines.contains(u8(line))) << line;
    for (const QString &line : box.lines)
        EXPECT_FALSE(line.startsWith(u8("，")) || line.endsWith(u8("“"))) << line.toStdString();
    const QString balances = QStringLiteral("Select JO||'/'||Cast(DfRest*100 As INT) From UserRest Order By JO");
    const QString openings = QStringLiteral("Select JO||'/'||T||'/'||F||'/'||Cast(MY*100 As INT) From YSBook Order By JO");
    EXPECT_EQ(openYear(balances), QStringLiteral("000001/500 000002/900 000004/600"));
    EXPECT_EQ(openYear(openings), QStringLiteral("000004/0101/1/200"));
    EXPECT_EQ(openYear(QStringLiteral("Select HO From UserInfo Order By HO")), QStringLiteral("000001 000002 000004"));
    EXPECT_EQ(openYear(QStringLiteral("Select HO||'/'||MT From DLDF Order By HO")), QStringLiteral("000004/202312"));

    EXPECT_EQ(CarryOver(), QStringList{named}) << "the change still stands, and is not carried";
    EXPECT_EQ(openYear(balances), QStringLiteral("000001/500 000002/900 000004/600")) << "nothing twice";
    EXPECT_EQ(openYear(openings), QStringLiteral("000004/0101/1/200"));
}

// The reports and their groups do not depend on the customers: carried
// beside a customer left behind, and the box says so.
TEST_F(CarryOverFromTheMenuDb, ReportsAreCarriedBesideACustomerLeftBehind)
{
    inPrevious({"Insert Into UserInfo(BCl,HO,KO,JO,BState,T0,T1) Values(0,'000002','1100201','000002','1','202301','')"});
    const QStringList told = CarryOver({QStringLiteral("用户信息"), QStringLiteral("报表表样"), QStringLiteral("报表文件组")});
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains(u8("000002（卡本号“1100201”所在的卡本“11002”不在卡本表中）")))
        << told.first().toStdString();
    EXPECT_TRUE(told.first().endsWith(u8("已结转：“用户信息”（部分）、“报表表样”、“报表文件组”。")))
        << told.first().toStdString();
    EXPECT_EQ(openYear(QStringLiteral("Select sNa From bbInfo Where nNo=5")), QStringLiteral("月报"));
    EXPECT_EQ(openYear(QStringLiteral("Select Na From FMT1 Where N1=7")), QStringLiteral("季报表"));
}

// A refusal of the customer data names it, and the reports go on.
TEST_F(CarryOverFromTheMenuDb, ARefusedItemIsNamedWithItsReasonAndTheOthersAreCarried)
{
    inPrevious({"Update DLDF Set OPNO1=''"});
    EXPECT_EQ(CarryOver({QStringLiteral("用户信息"), QStringLiteral("报表表样")}),
              QStringList{u8("“用户信息”没有结转：用户000001,202312月的电量电费单尚未计费，不能结转！\n\n"
                             "已结转：“报表表样”。")});
    EXPECT_EQ(openYear(QStringLiteral("Select HO From UserInfo")), QString());
    EXPECT_EQ(openYear(QStringLiteral("Select sNa From bbInfo Where nNo=5")), QStringLiteral("月报"));
}

// The administrator who runs the carry-over cannot open "卡本": the box
// tells him who can, or how to let someone. Holders that could not be
// read (their read's box shows first) are not taken for nobody.
TEST_F(CarryOverFromTheMenuDb, TheBoxTellsWhoMayAddTheMissingCardBooks)
{
    inPrevious({"Insert Into UserInfo(BCl,HO,KO,JO,BState,T0,T1) Values(0,'000002','1100201','000002','1','202301','')"});
    const struct
    {
        const char *what;
        QStringList rights;
        const char *told;
        qsizetype boxes = 1;
    } cases[] = {
        {"102 holds the right",
         {"Insert Into PWR(OPNO,PWR) Values('102','0054')"},
         "101没有“卡本”权限。请用有“卡本”权限的操作员（102 张三）登录本年度（“文件”→“操作环境注册 ...”），"
         "在“设置”→“卡本 ...”中增加这些卡本，然后由101再结转一次“用户信息”，已结转的不会重复结转。"},
        {"nobody holds it",
         {"Delete From PWR Where PWR='0054'"},
         "现在没有操作员有“卡本”权限：请在“系统”→“操作员及操作权限 ...”中授予一位操作员，由他登录本年度"
         "（“文件”→“操作环境注册 ...”），在“设置”→“卡本 ...”中增加这些卡本，然后由101再结转一次“用户信息”，"
         "已结转的不会重复结转。"},
        // A missing PWR is made again on the way: one without its right
        // column makes the holders' read fail.
        {"the holders cannot be read",
         {"Alter Table PWR Rename To PWR_Gone", "Create Table PWR (OPNO char(3))"},
         "101没有“卡本”权限。请用有“卡本”权限的操作员登录本年度（“文件”→“操作环境注册 ...”），"
         "在“设置”→“卡本 ...”中增加这些卡本，然后由101再结转一次“用户信息”，已结转的不会重复结转。",
         2},
    };
    for (const auto &c : cases) {
        inOpenYear(c.rights);
        const QStringList told = CarryOver();
        ASSERT_EQ(told.size(), c.boxes) << c.what << told.join(u8("\n----\n")).toStdString();
        EXPECT_TRUE(told.last().contains(u8("不在卡本表中）\n") + u8(c.told))) << c.what << told.last().toStdString();
    }
}

} // namespace
