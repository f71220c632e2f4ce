// The text array whose Clear keeps its size.
#include "util/CTextArray.h"

#include <gtest/gtest.h>

namespace {

TEST(CTextArrayTest, ClearBlanksEveryElementAndKeepsTheCount)
{
    CTextArray texts{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    const CTextArray copy = texts;
    texts.Clear();
    EXPECT_EQ(texts, QStringList({QString(), QString(), QString()}));
    EXPECT_EQ(copy, QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

} // namespace
