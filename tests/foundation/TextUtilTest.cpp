// Replacing, trimming, character tests, delimited fields, numberings, codes
// and column letters.
#include "text/Gbk.h"
#include "util/TextUtil.h"

#include <climits>
#include <string>

#include <gtest/gtest.h>

namespace {

// Decodes the literal as UTF-8, the encoding toStdString gives back, so the tables can keep input
// and expected text as plain C strings, Chinese included.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

TEST(TextUtilTest, ReplaceAllReplacesLeftToRightWithoutRescanning)
{
    struct Case {
        const char *text, *search, *replacement, *expected;
    };
    // In "aaa" the match at 0 becomes "b" and the search goes on behind it, where the single "a"
    // left is too short to match. In "abab" both halves grow to "abab"; searching the inserted
    // text again would find "ab" without end.
    const Case cases[] = {
        {"aaa", "aa", "b", "ba"},
        {"abab", "ab", "abab", "abababab"},
        {"a.b.c", ".", "", "abc"},
        {"中文中", "中", "z", "z文z"},
        {"", "a", "b", ""},
        {"x", "", "y", "x"}, // an empty search text changes nothing
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReplaceAll(u(c.text), u(c.search), u(c.replacement)).toStdString(), c.expected) << c.text;
}

// The second argument is a set of characters, not a word: "-_" removes both signs wherever they
// stand. Trimming stops at the first character outside the set, so the star inside "a*b" stays.
TEST(TextUtilTest, TrimAndRemoveCharsWorkOnWholeCharacters)
{
    EXPECT_EQ(TrimChars(u("**a*b**"), u("*")).toStdString(), "a*b");
    EXPECT_EQ(TrimChars(u("***"), u("*")).toStdString(), "");
    EXPECT_EQ(TrimChars(u("0012300"), u("0")).toStdString(), "123");
    EXPECT_EQ(RemoveChars(u("1,234,5.6"), u(",")).toStdString(), "12345.6");
    EXPECT_EQ(RemoveChars(u("a-b_c"), u("-_")).toStdString(), "abc");

    // A Chinese character whose second GBK byte is a backslash stays whole.
    const QString wide = Gbk::decode(QByteArray("\x95\x5C", 2));
    // The two checks below prove something only if the bytes decoded to one two-byte character, so
    // a wrong width ends the test here.
    ASSERT_EQ(Gbk::byteWidth(wide), 2);
    // The trail byte 5C is also the code of the backslash, so trimming by GBK bytes would cut the
    // character in half. Only the backslashes standing alone may go.
    EXPECT_EQ(TrimChars(u("\\a") + wide + u("\\"), u("\\")), u("a") + wide);
    EXPECT_EQ(RemoveChars(wide + u("\\"), u("\\")), wide);
}

// Mode 1 trims the left end, 2 the right end, and 3 takes out spaces everywhere, the one between
// "a" and "b" too, but leaves tabs. Modes 0 and 7 leave the text alone. The result does not depend
// on the mode: it is true when the text held nothing but white space, and for empty text.
TEST(TextUtilTest, TrimModeTrimsAndTellsWhetherOnlyWhiteSpaceWasThere)
{
    struct Case {
        const char *text;
        int mode;
        const char *expected;
        bool blank;
    };
    const Case cases[] = {
        {" a ", 1, "a ", false},  {" a ", 2, " a", false},   {" a b ", 3, "ab", false},
        {" a ", 0, " a ", false}, {" a ", 7, " a ", false},  {" \t\n", 0, " \t\n", true},
        {" \t\n", 1, "", true},   {" \t\n", 2, "", true},    {" \t ", 3, "\t", true},
        {"", 0, "", true},
    };
    for (const Case &c : cases) {
        // TrimMode changes its argument in place, so each row works on a fresh copy, and both the
        // result and the changed text are checked.
        QString text = u(c.text);
        EXPECT_EQ(TrimMode(text, c.mode), c.blank) << c.text << " mode " << c.mode;
        EXPECT_EQ(text.toStdString(), c.expected) << c.text << " mode " << c.mode;
    }
}

TEST(TextUtilTest, LeftOfLastAndCharacterSets)
{
    EXPECT_EQ(LeftOfLast(u("a\\b\\c"), QLatin1Char('\\')).toStdString(), "a\\b");
    EXPECT_EQ(LeftOfLast(u("\\abc"), QLatin1Char('\\')).toStdString(), "");
    // Without a separator the result is empty, just as with a separator at the very start, so a
    // caller cannot tell the two cases apart.
    EXPECT_EQ(LeftOfLast(u("abc"), QLatin1Char('\\')).toStdString(), "");

    // Empty text holds no character outside the set and passes; the same goes for IsAllDigits
    // below. A caller that needs at least one character must check for that itself.
    EXPECT_TRUE(AllCharsInSet(u(""), u("ab")));
    EXPECT_TRUE(AllCharsInSet(u("abba"), u("ab")));
    EXPECT_FALSE(AllCharsInSet(u("abc"), u("ab")));

    EXPECT_TRUE(IsAllDigits(u("")));
    EXPECT_TRUE(IsAllDigits(u("0123456789")));
    EXPECT_FALSE(IsAllDigits(u("12a")));
    EXPECT_FALSE(IsAllDigits(u("-1")));
    // Full-width digits are digits to Unicode, and QChar::isDigit would take them; here only ASCII
    // 0 to 9 count.
    EXPECT_FALSE(IsAllDigits(u("１２")));
}

// Fields are numbered from 0. A comma between quotes does not separate, and the quotes stay part
// of the field that is returned.
TEST(TextUtilTest, DelimitedFieldsHonourQuotes)
{
    const QString text = u("a,\"b,c\",d");
    const QChar comma = QLatin1Char(',');
    const QChar quote = QLatin1Char('"');
    EXPECT_EQ(CountDelimitedFields(text, comma, quote), 3);
    EXPECT_EQ(GetDelimitedField(text, 0, comma, quote).toStdString(), "a");
    EXPECT_EQ(GetDelimitedField(text, 1, comma, quote).toStdString(), "\"b,c\"");
    EXPECT_EQ(GetDelimitedField(text, 2, comma, quote).toStdString(), "d");
    // An index past the end or below 0 gives empty text, which looks the same as an empty field;
    // only the count tells them apart.
    EXPECT_EQ(GetDelimitedField(text, 3, comma, quote).toStdString(), "");
    EXPECT_EQ(GetDelimitedField(text, -1, comma, quote).toStdString(), "");

    // A null QChar as quote turns quoting off, so all three commas separate and the quotes become
    // ordinary characters of fields 1 and 2.
    EXPECT_EQ(CountDelimitedFields(text, comma, QChar()), 4);
    EXPECT_EQ(GetDelimitedField(text, 1, comma, QChar()).toStdString(), "\"b");
    EXPECT_EQ(GetDelimitedField(text, 2, comma, QChar()).toStdString(), "c\"");
    EXPECT_EQ(GetDelimitedField(text, 3, comma, QChar()).toStdString(), "d");
}

TEST(TextUtilTest, DelimitedFieldsAtTheEdges)
{
    const QChar comma = QLatin1Char(',');
    // There is one field more than there are separators, so even empty text has one, and "a," ends
    // in an empty second field.
    EXPECT_EQ(CountDelimitedFields(u(""), comma, QChar()), 1);
    EXPECT_EQ(GetDelimitedField(u(""), 0, comma, QChar()).toStdString(), "");
    EXPECT_EQ(GetDelimitedField(u("abc"), 0, comma, QChar()).toStdString(), "abc");
    EXPECT_EQ(GetDelimitedField(u("a,,b"), 1, comma, QChar()).toStdString(), "");
    EXPECT_EQ(GetDelimitedField(u("a,,b"), 2, comma, QChar()).toStdString(), "b");
    EXPECT_EQ(GetDelimitedField(u("a,"), 1, comma, QChar()).toStdString(), "");
    // The open quote shields everything up to the end of the text, so this comma does not count.
    EXPECT_EQ(CountDelimitedFields(u("\"a,b"), comma, QLatin1Char('"')), 1); // never closed
}

TEST(TextUtilTest, CheckNumberingAcceptsLevelsOfDigits)
{
    struct Case {
        const char *text;
        int maxSeparators;
        bool expected;
    };
    // The limit counts separators, not levels: "1.2.3" has two and fails at 1, while -1 sets no
    // limit. Each separator needs digits on both sides. A later level may not start with 0, as in
    // "1.02", but a first level of 0 passes, and so does empty text.
    const Case cases[] = {
        {"1.2.10", 2, true}, {"1.02", 2, false}, {"1..2", 2, false},    {".1", 2, false},
        {"1.", 2, false},    {"1.2.3", 1, false}, {"1.2.3.4.5", -1, true}, {"1.2", 0, false},
        {"12", 0, true},     {"0.1", 2, true},   {"1.a", 2, false},     {"", 0, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckNumbering(u(c.text), c.maxSeparators, QLatin1Char('.')), c.expected)
            << c.text << " at most " << c.maxSeparators;
}

TEST(TextUtilTest, NextCodeStepsTheTrailingDigits)
{
    struct Case {
        const char *code;
        bool up;
        const char *expected;
        bool result;
    };
    // Only the last run of digits moves, and it keeps its width: "A009" becomes "A010" and "B10"
    // goes down to "B09". Where a step would need another digit or go below zero, or where no
    // digits end the code, the result is false and the code stays unchanged.
    const Case cases[] = {
        {"A009", true, "A010", true}, {"A99", true, "A99", false},     {"B10", false, "B09", true},
        {"B00", false, "B00", false}, {"X1Y19", true, "X1Y20", true},  {"7", true, "8", true},
        {"1", false, "0", true},      {"ABC", true, "ABC", false},     {"", false, "", false},
    };
    for (const Case &c : cases) {
        QString code = u(c.code);
        EXPECT_EQ(NextCode(code, c.up), c.result) << c.code << (c.up ? " up" : " down");
        EXPECT_EQ(code.toStdString(), c.expected) << c.code << (c.up ? " up" : " down");
    }
}

TEST(TextUtilTest, ColumnLettersAndNumbersAreInverse)
{
    struct Case {
        const char *letters;
        int column;
    };
    // The letters count from 1 with no zero digit, and the column is that number less one: "BA" is
    // 2 * 26 + 1 - 1 = 52, and "AAA" is 676 + 26 + 1 - 1 = 702, right after "ZZ".
    const Case cases[] = {{"A", 0}, {"Z", 25}, {"AA", 26}, {"AZ", 51}, {"BA", 52}, {"ZZ", 701}, {"AAA", 702}};
    for (const Case &c : cases) {
        EXPECT_EQ(ColumnNumber(u(c.letters)), c.column) << c.letters;
        EXPECT_EQ(ColumnLetters(c.column).toStdString(), c.letters) << c.column;
    }
    // The one-based number behind this column is INT_MAX + 1, which no int can hold, so the
    // conversions must get by without overflow at the top of the range.
    EXPECT_EQ(ColumnNumber(ColumnLetters(INT_MAX)), INT_MAX);
}

TEST(TextUtilTest, ColumnConversionsOutsideTheirRange)
{
    EXPECT_EQ(ColumnNumber(u("")), -1);
    EXPECT_EQ(ColumnLetters(-1).toStdString(), "");
    EXPECT_EQ(ColumnNumber(u("ZZZZZZZZ")), -1); // beyond int
    // Small letters are not folded to capitals: "a" lies 32 places above "A", and 32 modulo 26 is
    // 6.
    EXPECT_EQ(ColumnNumber(u("a")), 6);           // same remainder as G
    EXPECT_EQ(ColumnNumber(u("1")), 0);           // below A counts as A
}

} // namespace
