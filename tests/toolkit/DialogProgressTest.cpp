// The progress of a dialog's job in its own status text and bar.
#include "toolkit/dialogs/DialogProgress.h"

#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace {

// Drives a label and a bar through a counted job, then an uncounted one; start(0) brings back the
// range the bar had before the first start.
TEST(DialogProgress, CountedStepsFillTheBarAndOthersMoveItRoundTheDialogsRange)
{
    QLabel text;
    QProgressBar bar;
    bar.setRange(1, 100);
    DialogProgress progress(&text, &bar, 3);

    progress.setText(QStringLiteral("用户信息"));
    EXPECT_EQ(text.text(), QStringLiteral("用户信息"));

    progress.start(4);
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 4);
    QList<int> values;
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(progress.step());
        values << bar.value();
    }
    EXPECT_EQ(values, (QList<int>{1, 2, 3, 4, 4})) << "a step too many stays full";

    progress.start(0);
    EXPECT_EQ(bar.minimum(), 1);
    EXPECT_EQ(bar.maximum(), 100);
    values.clear();
    for (int i = 0; i < 34; ++i) {
        progress.step();
        values << bar.value();
    }
    // From the minimum 1 in steps of 3, the first step gives 4 and the 33rd 1 + 99 = 100; the 34th
    // would pass the maximum and returns to 1.
    EXPECT_EQ(values.first(), 4);
    EXPECT_EQ(values[32], 100);
    EXPECT_EQ(values.last(), 1) << "past the end it starts again";
}

} // namespace
