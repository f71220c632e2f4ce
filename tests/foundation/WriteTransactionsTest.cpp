// No box while a connection of the program holds a write transaction:
// boxes that only tell wait for the last transaction's end and come in
// their order, a question is heard by the watch unless asked so on
// purpose, and a step that keeps its boxes back to tell the first one
// still decides by what it kept.
#include "MessageRecorder.h"
#include "TestDataSource.h"
#include "core/MessageHold.h"
#include "core/WriteTransactions.h"
#include "db/CDatabase.h"

#include <gtest/gtest.h>

namespace {

const QString kYear = QStringLiteral("wxp00012024");
const QString kOtherYear = QStringLiteral("wxp00012025");

// Records the boxes that open under a lock, in place of the test main's
// watch, which fails the test.
class HeardUnderALock final : public WriteTransactions::Watch
{
public:
    HeardUnderALock() : m_previous(WriteTransactions::installWatch(this)) {}
    ~HeardUnderALock() override { WriteTransactions::installWatch(m_previous); }

    void boxUnderLock(const MessageRequest &request) override { heard << request.text; }

    QStringList heard;

private:
    WriteTransactions::Watch *m_previous;
};

class WriteTransactionsDb : public testing::Test
{
protected:
    void SetUp() override
    {
        source.connect(kYear);
        source.connect(kOtherYear);
        ASSERT_TRUE(first.Open(source.source(), kYear));
        ASSERT_TRUE(second.Open(source.source(), kOtherYear));
    }

    static void tell(const char *text) { ShowMessage(QString::fromUtf8(text), MsgButtons::Ok, MsgIcon::Stop); }

    MessageRecorder messages;
    HeardUnderALock watch;
    TestDataSource source;
    CDatabase first;
    CDatabase second;
};

TEST_F(WriteTransactionsDb, BoxesThatOnlyTellWaitForTheLastTransactionsEndInTheirOrder)
{
    ASSERT_TRUE(first.BeginTrans());
    tell("甲");
    {
        MessageHold hold;
        tell("乙");
        EXPECT_EQ(hold.count(), 1) << "a step that keeps its boxes sees them";
        hold.showFirst();
    }
    EXPECT_EQ(messages.count(), 0);
    ASSERT_TRUE(first.CommitTrans());
    EXPECT_EQ(messages.texts(), (QStringList{"甲", "乙"}));

    // Two connections at once, of two year databases: the boxes wait for
    // both; a connection closed ends its transaction.
    messages.clear();
    ASSERT_TRUE(first.BeginTrans());
    ASSERT_TRUE(second.BeginTrans());
    tell("丙");
    ASSERT_TRUE(first.Rollback());
    tell("丁");
    EXPECT_EQ(messages.count(), 0);
    second.Close();
    tell("戊");
    EXPECT_EQ(messages.texts(), (QStringList{"丙", "丁", "戊"}));
    EXPECT_EQ(watch.heard, QStringList());
}

TEST_F(WriteTransactionsDb, AQuestionUnderALockIsHeardUnlessAskedSoOnPurpose)
{
    ASSERT_TRUE(first.BeginTrans());
    tell("甲");
    EXPECT_EQ(ShowMessage(QStringLiteral("提交吗？"), MsgButtons::YesNo), IDYES) << "asked at once";
    {
        const WriteTransactions::AskedUnderLock asked;
        ShowMessage(QStringLiteral("保留吗？"), MsgButtons::YesNo);
    }
    EXPECT_EQ(watch.heard, QStringList{"提交吗？"});
    EXPECT_EQ(messages.texts(), (QStringList{"提交吗？", "保留吗？"}));
    ASSERT_TRUE(first.Rollback());
    EXPECT_EQ(messages.texts().last(), QStringLiteral("甲"));
}

} // namespace
