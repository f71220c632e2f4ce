// Reads whose answer decides a write, failed one at a time as a
// workstation meets them (SQLite: another workstation holds the year's
// file and the wait gives up; PostgreSQL: the server cancels the
// statement): the action stops after the read's one message and nothing is
// written; the next action does its work.
#include "ElectricityFixture.h"
#include "DatabaseOutage.h"
#include "FailedRead.h"

#include "DialogDriver.h"
#include "electricity/master/network/CPowerNetworkDlg.h"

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
// message of the count; the next delete gives them to the line.
TEST_F(FailedReadDecisionsDb, ANetworkNodeWhoseCustomersCannotBeCountedStays)
{
    CPowerNetworkDlg dialog(db(), CPowerNetworkDlg::Maintain, QStringLiteral("010101"));
    dialog.InitDialog();
    const QString before = network();
    for (int count = 1; count <= 2; ++count) {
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

} // namespace
