// The box of a wait for a database another workstation writes: nothing
// before the delay, then a modal box that says what it waits for; "取消"
// (or Esc) stops the wait, which also ends by itself after the longest
// wait; over() takes the box away, and the next wait starts afresh.
#include "toolkit/dialogs/CLockWaitBox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

QStringList Texts(const QDialog *box)
{
    QStringList texts;
    for (const QLabel *label : box->findChildren<QLabel *>())
        texts << label->text();
    for (const QAbstractButton *button : box->findChild<QDialogButtonBox *>()->buttons())
        texts << button->text();
    return texts;
}

TEST(CLockWaitBox, SaysWhatItWaitsForAndStopsOnCancelOrAtItsEnd)
{
    CLockWaitBox wait(100ms);
    EXPECT_TRUE(wait.waiting(0ms));
    EXPECT_TRUE(wait.waiting(60ms));
    EXPECT_EQ(wait.Window(), nullptr) << "a short wait shows nothing";

    EXPECT_TRUE(wait.waiting(2500ms));
    QDialog *box = wait.Window();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->isModal());
    EXPECT_EQ(Texts(box), (QStringList{"数据库正被其他工作站使用，正在等待……", "已等待 2 秒", "取消"}));
    box->findChild<QDialogButtonBox *>()->buttons().value(0)->click();
    EXPECT_FALSE(wait.waiting(2600ms));
    wait.over();
    EXPECT_EQ(wait.Window(), nullptr);

    EXPECT_TRUE(wait.waiting(200ms)) << "the next wait starts afresh";
    ASSERT_TRUE(wait.Window());
    wait.Window()->reject();
    EXPECT_FALSE(wait.waiting(300ms)) << "Esc or the close button";
    wait.over();

    EXPECT_TRUE(wait.waiting(CLockWaitBox::kLongestWait - 1ms));
    EXPECT_FALSE(wait.waiting(CLockWaitBox::kLongestWait));
    wait.over();
    EXPECT_EQ(wait.Window(), nullptr);
}

// No sizing handle of the window manager under its button: the box cannot
// be resized, and it keeps its texts whole as the seconds go by.
TEST(CLockWaitBox, HasTheSizeItsTextsNeed)
{
    CLockWaitBox wait(0ms);
    for (const auto waited : {2s, 29s}) {
        EXPECT_TRUE(wait.waiting(waited));
        QDialog *box = wait.Window();
        ASSERT_TRUE(box);
        const QStringList cut = CutTexts(box);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
        EXPECT_EQ(box->minimumSize(), box->maximumSize()) << "resizable";
    }
    SaveWindowPng(wait.Window(), QStringLiteral("CLockWaitBox-toolkit"));
    wait.over();
}

} // namespace
