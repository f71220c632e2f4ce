// The sizes of the file boxes' lists: whole KB, rounded up, thousands
// grouped.
#include "toolkit/lists/CFileListModel.h"

#include <gtest/gtest.h>

namespace {

TEST(CFileListModel, SizesAreWholeKbRoundedUp)
{
    const struct
    {
        qint64 bytes;
        const char *shown;
    } cases[] = {{0, "0 KB"}, {1, "1 KB"}, {1024, "1 KB"}, {1025, "2 KB"}, {1234567, "1,206 KB"}};
    for (const auto &c : cases)
        EXPECT_EQ(CFileListModel::SizeText(c.bytes), QString::fromLatin1(c.shown)) << c.bytes;
}

} // namespace
