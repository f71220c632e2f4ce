// Reads whose answer decides a write, failed one at a time as a
// workstation meets them (SQLite: another workstation holds the year's
// file and the wait gives up; PostgreSQL: the server cancels the
// statement): the action stops after the read's one message and nothing is
// written; the next action does its work.
#include "DatabaseOutage.h"
#include "DialogDriver.h"
#include "ElectricityFixture.h"
#include "FailedRead.h"

#include "electricity/master/network/CPowerNetworkDlg.h"
#include "electricity/master/network/CTablePeriodDlg.h"
#include "electricity/master/network/CTablePeriodList.h"

#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

class FailedReadDecisionsDb : public ElectricityFixture
{
protected:
    void SetUp() override
    {
        ElectricityFixture::SetUp();
        grant(QStringLiteral("101"), {QStringLiteral("0051")});
        execAll({"Insert Into DirSheet Values('0','202406','101')",
                 "Insert Into KBook(KNO,NA) Values('11001','卡本')",
                 "Insert Into UserInfo(BCl,HO,KO,WO,T0,T1,BState) Values(0,'000001','11001','010101','202406','','1')"});
        for (const char *code : {"01", "0101", "010101"})
            exec(QStringLiteral("Insert Into Elnet(T,KNO,NA) Values('202406','%1','节点%1')").arg(QLatin1String(code)));
        messages.clear();
    }

    QString network() const { return column(QStringLiteral("Select KNO From Elnet Order By KNO")); }

    // Fails the n-th read of the year's connection whose text holds `text`.
    std::unique_ptr<FailedRead> fail(const char *text, int n = 1)
    {
        return std::make_unique<FailedRead>(source, db()->engine(), kYear, QString::fromUtf8(text), n);
    }
    // The one message of the failed read, after those asked before it.
    void expectToldOnce(const QStringList &asked)
    {
        const QStringList texts = messages.texts();
        ASSERT_EQ(texts.size(), asked.size() + 1) << texts.join(u'|').toStdString();
        EXPECT_EQ(texts.mid(0, asked.size()), asked);
        EXPECT_TRUE(texts.last().startsWith(FailedRead::Notice())) << texts.last().toStdString();
    }
};

// The only transformer of a line, with a customer: its delete gives its
// customers to the line. When they cannot be counted, as the delete is
// chosen or as it deletes, the node stays with its customer, with the one
// message of the count; the next delete gives them to the line. The count
// as it deletes is made under the delete's own lock: on SQLite no other
// workstation can keep it from the file then.
TEST_F(FailedReadDecisionsDb, ANetworkNodeWhoseCustomersCannotBeCountedStays)
{
    CPowerNetworkDlg dialog(db(), CPowerNetworkDlg::Maintain, QStringLiteral("010101"));
    dialog.InitDialog();
    const QString before = network();
    const int counts = TestDataSource::usesPostgres() ? 2 : 1;
    for (int count = 1; count <= counts; ++count) {
        SCOPED_TRACE(count);
        messages.clear();
        {
            const auto failed = fail("From UserInfo", count);
            FindControlAs<QPushButton>(&dialog, 1008)->click();
            ASSERT_TRUE(failed->Failed());
        }
        EXPECT_EQ(network(), before);
        EXPECT_EQ(text(QStringLiteral("Select WO From UserInfo")), QStringLiteral("010101"));
        expectToldOnce({QStringLiteral("真的要删除吗？")});
        EndOfAction();
    }
    messages.clear();
    FindControlAs<QPushButton>(&dialog, 1008)->click();
    EXPECT_EQ(messages.texts(), QStringList{"真的要删除吗？"});
    EXPECT_EQ(network(), QStringLiteral("01 0101"));
    EXPECT_EQ(text(QStringLiteral("Select WO From UserInfo")), QStringLiteral("0101"));
}

// A new tariff period after 202405, typed in the period directory: the
// counts of later periods, of customers and of fee records from its month
// on decide whether it may come and what the operator is asked. When one
// cannot be read, the period is not added and nothing is asked after the
// count's one message; the next action asks, and the operator declines.
TEST_F(FailedReadDecisionsDb, APeriodIsNotAddedPastACountThatFailed)
{
    grant(QStringLiteral("101"), {QStringLiteral("1002")});
    execAll({"Insert Into DirSheet Values('2','202401','101')", "Insert Into DirSheet Values('2','202405','101')",
             "Insert Into ElPrice(T,KNO,CL,PRI) Values('202405','01','0','0.5')"});
    const struct
    {
        const char *rows;   // what stands in the way from 202408 on
        const char *failed; // the read that fails
        const char *told;   // what the next action says, refusing or asking
    } cases[] = {
        {"Insert Into DirSheet Values('2','202409','101')", "From DirSheet Where",
         "此对象作用期内已有该对象，不能增加此对象！"},
        {"Insert Into UserInfo(BCl,HO,BState,T0) Values(0,'000009','1','202409')", "From UserInfo",
         "源、目标月份间已有新增用户,还要增加吗?！"},
        {"Insert Into DLDF(HO,MT) Values('000009','202409')", "From DlDf", "源、目标月份间已有电量电费记录,还要增加吗?！"},
    };
    const auto periods = [this] { return column(QStringLiteral("Select Cl||T From DirSheet Order By Cl,T")); };
    const auto prices = [this] { return column(QStringLiteral("Select T||KNO From ElPrice Order By T,KNO")); };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.failed);
        exec(QString::fromUtf8(c.rows));
        const QString before = periods() + u'/' + prices();
        CTablePeriodDlg dialog(2, 0, QStringLiteral("202405"));
        dialog.InitDialog();
        const auto add = [&dialog] {
            dialog.List()->OnAdd();
            dialog.List()->LabelEditor()->setText(QStringLiteral("202408"));
            dialog.List()->EndLabelEdit(true);
        };
        messages.clear();
        {
            const auto failed = fail(c.failed);
            add();
            EXPECT_TRUE(failed->Failed());
        }
        EXPECT_EQ(periods() + u'/' + prices(), before);
        expectToldOnce({QStringLiteral("真的要启用一个新对象吗?")});
        EndOfAction();
        messages.clear();
        messages.queueAnswer(IDYES);
        messages.queueAnswer(IDNO);
        add();
        EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("真的要启用一个新对象吗?"), QString::fromUtf8(c.told)}));
        EXPECT_EQ(periods() + u'/' + prices(), before);
        exec(QStringLiteral("Delete From DirSheet Where T='202409'"));
        exec(QStringLiteral("Delete From UserInfo Where HO='000009'"));
        exec(QStringLiteral("Delete From DLDF Where HO='000009'"));
    }
}

} // namespace
