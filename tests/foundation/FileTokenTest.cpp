/*
 * Checks reading a device token by token and writing text to it as GBK bytes, both on in-memory
 * buffers. The reading tests go through readAll, which calls ReadFileToken until it returns true
 * and keeps each token with that result, so they compare the tokens and also the call that
 * reported the end.
 */
#include "util/FileToken.h"

#include "text/Gbk.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Tokens = std::vector<std::pair<QString, bool>>;

Tokens readAll(const QByteArray &bytes, const QString &delimiters)
{
    QBuffer buffer;
    buffer.setData(bytes);
    EXPECT_TRUE(buffer.open(QIODevice::ReadOnly));
    Tokens tokens;
    for (;;) {
        // Filled beforehand so that a call which leaves the token untouched shows up, above all
        // where an empty last token is expected.
        QString token = QStringLiteral("stale");
        const bool end = ReadFileToken(&buffer, token, delimiters);
        tokens.emplace_back(token, end);
        if (end)
            return tokens;
    }
}

TEST(FileToken, TokensBetweenDelimiters)
{
    // Blanks are kept and the doubled comma gives no empty token. The closing line feed ends "b"
    // without reporting the end, so one more call returns an empty token with true.
    const Tokens expected = {{QStringLiteral("  "), false}, {QStringLiteral("a"), false}, {QStringLiteral("b"), false},
                             {QString(), true}};
    EXPECT_EQ(readAll("  ,a,,b\n", QStringLiteral(",\n")), expected);

    const Tokens last = {{QStringLiteral("a"), false}, {QStringLiteral("b"), true}};
    EXPECT_EQ(readAll("a,b", QStringLiteral(",")), last);
}

TEST(FileToken, WithoutDelimitersTheWholeFileIsOneToken)
{
    const QString text = QStringLiteral("[帐套]\r\n会计年度=2024\r\n");
    const Tokens expected = {{text, true}};
    EXPECT_EQ(readAll(Gbk::encode(text), QString()), expected);
}

TEST(FileToken, DelimiterBytesInsideChineseCharactersDoNotSplit)
{
    // 億 is 83 7C and 俓 is 82 5C in GBK: their second bytes are "|" and "\".
    const Tokens expected = {{QStringLiteral("億"), false}, {QStringLiteral("俓"), false}, {QStringLiteral("a"), true}};
    EXPECT_EQ(readAll(Gbk::encode(QStringLiteral("億|俓\\a")), QStringLiteral("|\\")), expected);

    // B9 opens a two-byte character, but a comma cannot be its second byte, so B9 alone becomes
    // U+FFFD.
    const Tokens damaged = {{QStringLiteral("a\uFFFD"), false}, {QStringLiteral("b"), true}};
    EXPECT_EQ(readAll("a\xB9,b", QStringLiteral(",")), damaged) << "a cut character does not swallow the delimiter";
}

TEST(FileToken, WriteFileTextWritesGbk)
{
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    EXPECT_TRUE(WriteFileText(&buffer, QStringLiteral("中,a"), QStringLiteral("\r\n")));
    EXPECT_TRUE(WriteFileText(&buffer, QStringLiteral("b"), QString()));
    EXPECT_EQ(buffer.data(), QByteArray("\xD6\xD0,a\r\nb"));

    QBuffer closed;
    EXPECT_FALSE(WriteFileText(&closed, QStringLiteral("x"), QString()));
}

} // namespace
