/*
 * Pins down the GBK conversion in both directions, and the widths and cuts that follow from its
 * one or two bytes a character, damaged and unmappable input included.
 */
#include "text/Gbk.h"

#include <gtest/gtest.h>

namespace {

TEST(Gbk, RoundTripsChineseText)
{
    const QString text = QStringLiteral("供电网络表A1");
    const QByteArray bytes = Gbk::encode(text);
    // Five Chinese characters of two bytes and two letters of one: 5 * 2 + 2 = 12.
    EXPECT_EQ(bytes.size(), 12);
    EXPECT_EQ(bytes.left(2), QByteArray("\xB9\xA9"));
    EXPECT_EQ(Gbk::decode(bytes), text);
}

TEST(Gbk, WidthsCountChineseAsTwo)
{
    EXPECT_EQ(Gbk::byteWidth(QStringLiteral("ab中文")), 6);
    EXPECT_EQ(Gbk::charWidth(u'a'), 1);
    EXPECT_EQ(Gbk::charWidth(QChar(0x4E2D)), 2);
}

TEST(Gbk, CutNeverSplitsACharacter)
{
    struct Case
    {
        const char *text;
        int bytes;
        const char *expected;
    } cases[] = {
        {"ab中文", 3, "ab"}, {"ab中文", 4, "ab中"}, {"ab中文", 5, "ab中"}, {"ab中文", 99, "ab中文"},
        {"中", 1, ""},       {"abc", 0, ""},        {"abc", -1, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Gbk::cutToWidth(QString::fromUtf8(c.text), c.bytes), QString::fromUtf8(c.expected))
            << c.text << " " << c.bytes;
}

TEST(Gbk, DamagedBytesAndUnmappableCharactersDoNotStopConversion)
{
    // The literal is split before b, which would otherwise be read as a further hex digit of the
    // escape.
    EXPECT_EQ(Gbk::decode(QByteArray("a\xFF" "b")), QStringLiteral("a\uFFFDb"));
    EXPECT_EQ(Gbk::decode(QByteArray("a\xB9")), QStringLiteral("a\uFFFD")) << "half a character at the end";
    // The emoji is a pair of QChars, yet a single question mark stands for it.
    EXPECT_EQ(Gbk::encode(QStringLiteral("a😀b")), QByteArray("a?b"));
}

} // namespace
