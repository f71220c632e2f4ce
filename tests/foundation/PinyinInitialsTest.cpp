// Pinyin initials from GBK codes.
#include "text/Gbk.h"
#include "util/PinyinInitials.h"

#include <gtest/gtest.h>

namespace {

// GBK puts the lead byte first, so 0xB0A1 becomes the bytes B0 A1 before decoding.
QString gbkChar(int code)
{
    return Gbk::decode(QByteArray(1, char(code >> 8)) + char(code & 0xFF));
}

TEST(PinyinInitials, LettersFromTheCodeRanges)
{
    // The codes sit on the edges of the ranges: 0xB0C9 is the last A and 0xB0CA the first B,
    // 0xD4D0 the last Y and 0xD4D1 the first Z. Codes outside the ranges, such as 0xB0A0 just
    // below the first, give '0'.
    const std::pair<int, char> codes[] = {
        {0xB0A0, '0'}, {0xB0A1, 'A'}, {0xB0C9, 'A'}, {0xB0CA, 'B'}, {0xB2C1, 'C'}, {0xB9FE, 'H'},
        {0xBBF7, 'J'}, {0xC5B6, 'O'}, {0xC5BE, 'P'}, {0xCDDA, 'W'}, {0xD4D0, 'Y'}, {0xD4D1, 'Z'},
        {0xF7FE, 'Z'}, {0xA3C1, '0'}, {0x8140, '0'},
    };
    for (const auto &[code, letter] : codes)
        EXPECT_EQ(PinyinInitial(gbkChar(code)), letter) << std::hex << code;
    EXPECT_EQ(PinyinInitial(QStringLiteral("啊")), 'A');
    EXPECT_EQ(PinyinInitial(QStringLiteral("笆")), 'B');
    EXPECT_EQ(PinyinInitial(QStringLiteral("a")), '0');
    EXPECT_EQ(PinyinInitial(QString()), '0');
}

TEST(PinyinInitials, OnlyChineseCharactersGiveInitials)
{
    EXPECT_EQ(PinyinInitials(QStringLiteral("北京a1上海 供电局")), QStringLiteral("BJSHGDJ"));
    EXPECT_EQ(PinyinInitials(QStringLiteral("ＡBC１２")), QString()) << "full-width symbols have no initial";
    // The emoji takes two UTF-16 units; both are passed over and the character after it still
    // counts.
    EXPECT_EQ(PinyinInitials(QStringLiteral("😀中")), QStringLiteral("Z"));
    EXPECT_EQ(PinyinInitials(QString()), QString());
}

} // namespace
