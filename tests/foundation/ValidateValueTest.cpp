// Typed-value validation of input fields.
#include "util/ValidateValue.h"

#include <gtest/gtest.h>

namespace {

// One check: the kind with its arguments, two numbers whose meaning depends on the kind, the text,
// and whether it passes. For NUMBER the two are the digits before and after the point, for the
// string kinds p1 is a length limit, and for TIMESTRING p1 picks the parts of the date.
struct Row
{
    const char *kind;
    int p1;
    int p2;
    const char *value;
    bool valid;
};

void expectRows(std::initializer_list<Row> rows)
{
    for (const Row &row : rows) {
        // The row's value is passed as text typed at byte 0 of an empty field, so the whole value
        // under test is the row's own. EXPECT lets the remaining rows run after one fails.
        EXPECT_EQ(ValidateValue(QString::fromUtf8(row.value), QString(), 0, QString::fromUtf8(row.kind), row.p1,
                                row.p2),
                  row.valid)
            << row.kind << " p1=" << row.p1 << " p2=" << row.p2 << " value " << row.value;
    }
}

TEST(ValidateValue, Numbers)
{
    // A positive minimum does not refuse smaller values: 50 passes under 100, as an unfinished 500
    // would. A minimum of -1 does refuse -1.5, and unless the minimum is negative even a lone
    // minus sign fails. A "-" in place of the minimum leaves it open, and a maximum below the
    // minimum, as in "1 0", does not bind. Without bounds, p1 and p2 limit the digits: with 3 and
    // 2, "123.45" fits, "1234" and "1.234" do not. The last row also shows that blanks before the
    // kind are skipped, since an unknown kind would accept "+1".
    expectRows({
        {"NUMBER 100 900", 0, 0, "50", true},
        {"NUMBER 100 900", 0, 0, "900", true},
        {"NUMBER 100 900", 0, 0, "901", false},
        {"NUMBER 100 900", 0, 0, "-5", false},
        {"NUMBER 100 900", 0, 0, "-", false},
        {"NUMBER -1 1", 0, 0, "-1", true},
        {"NUMBER -1 1", 0, 0, "0.5", true},
        {"NUMBER -1 1", 0, 0, "1", true},
        {"NUMBER -1 1", 0, 0, "-1.5", false},
        {"NUMBER -1 1", 0, 0, "2", false},
        {"NUMBER 0", 0, 0, "-0", false},
        {"NUMBER 0", 0, 0, "12345", true},
        {"NUMBER - -5", 0, 0, "0", true},
        {"NUMBER - -5", 0, 0, "1", false},
        {"NUMBER - -5", 0, 0, "-7", true},
        {"NUMBER - +", 0, 0, "-7", true},
        {"NUMBER 1 0", 0, 0, "99999", true},
        {"NUMBER", 3, 2, "123.45", true},
        {"NUMBER", 3, 2, "007.5", true},
        {"NUMBER", 3, 2, "1234", false},
        {"NUMBER", 3, 2, "1.234", false},
        {"NUMBER", 0, 0, "12a", false},
        {"NUMBER", 0, 0, "1 2", false},
        {"  NUMBER", 0, 0, "+1", false},
    });
}

TEST(ValidateValue, Dates)
{
    // The decimal digits of p1 switch on year, month and day: 111 wants all three, 11 month and
    // day, 100 the year alone. With a year, 29 February depends on the leap year; without one,
    // "0229" passes. Unfinished text is judged as far as it goes, so a year starting with 1 fails
    // at its first digit.
    expectRows({
        {"TIMESTRING", 111, 0, "20240229", true},
        {"TIMESTRING", 111, 0, "20230229", false},
        {"TIMESTRING", 111, 0, "19891231", false},
        {"TIMESTRING", 111, 0, "20241301", false},
        {"TIMESTRING", 111, 0, "202412311", false},
        {"TIMESTRING", 11, 0, "0229", true},
        {"TIMESTRING", 11, 0, "0230", false},
        {"TIMESTRING", 110, 0, "202412", true},
        {"TIMESTRING", 110, 0, "202400", false},
        {"TIMESTRING", 100, 0, "1", false},
        {"TIMESTRING", 100, 0, "2", true},
    });
}

TEST(ValidateValue, Numberings)
{
    // The separator is "-" unless the kind names another. Here p1 limits the separators, with -1
    // for no limit, and p2 the length: "1-2-3" has five characters and fails at 4. Unlike in
    // CheckNumbering, a separator at the end passes, so "1-" can be typed on the way to "1-2".
    expectRows({
        {"CLASSNOSTRING", -1, 0, "1-2-3", true},
        {"CLASSNOSTRING", -1, 0, "01-2", true},
        {"CLASSNOSTRING", -1, 0, "1-", true},
        {"CLASSNOSTRING", -1, 0, "1-02", false},
        {"CLASSNOSTRING", -1, 0, "1--2", false},
        {"CLASSNOSTRING", -1, 0, "-1", false},
        {"CLASSNOSTRING", 1, 0, "1-2-3", false},
        {"CLASSNOSTRING", -1, 4, "1-2-3", false},
        {"CLASSNOSTRING .", -1, 0, "1.2", true},
        {"CLASSNOSTRING .", -1, 0, "1-2", false},
    });
}

TEST(ValidateValue, Strings)
{
    // The words after STRING list what is allowed, and NOT turns the list around. A bare STRING
    // therefore allows no character, a bare STRING NOT nearly all. Words that name no class, such
    // as "0123456789-", are taken as the characters themselves. A p1 above 0 limits the GBK bytes:
    // two Chinese characters need 4 and fail at 3.
    expectRows({
        {"STRING", 0, 0, "a", false},
        {"STRING NOT", 0, 0, "any |[]' 中文", true},
        {"MDBSTRING", 0, 0, "普通的中文", true},
        {"MDBSTRING", 0, 0, "a|b", false},
        {"MDBSTRING", 0, 0, "[x", false},
        {"MDBSTRING", 0, 0, "it's", false},
        {"MDBSTRING", 4, 0, "中文", true},
        {"MDBSTRING", 3, 0, "中文", false},
        // No control character but the blanks goes into a text field,
        // whatever its kind allows.
        {"STRING NOT", 0, 0, "a\x01", false},
        {"MDBSTRING", 0, 0, "a\x1b", false},
        {"STRING NOT", 0, 0, "a\x7f", false},
        {"STRING NOT", 0, 0, "a\tb", true},
        {"STRING CHAR_DIGIT", 0, 0, "Ab9", true},
        {"STRING CHAR_DIGIT", 0, 0, "中", false},
        {"STRING NOT |", 0, 0, "中", true},
        {"STRING NOT :*?\"<>|", 0, 0, "a:b", false},
        {"STRING DIGIT", 0, 0, "0123", true},
        {"STRING DIGIT", 0, 0, "1a", false},
        {"STRING CHAR", 0, 0, "aZ", true},
        {"STRING 0123456789-", 0, 0, "12-3", true},
        {"STRING 0123456789-", 0, 0, "12+3", false},
        {"STRING 0123456789\\", 0, 0, "1\\2", true},
        {"STRING UPPERCHAR", 0, 0, "AB", true},
        {"STRING LOWERCHAR", 0, 0, "aB", false},
        {"STRING SPACE", 0, 0, " \t", true},
        {"STRING ASCII", 0, 0, "~a", true},
        {"STRING ASCII", 0, 0, "é", false},
        {"STRING 中文", 0, 0, "文中", true},
        {"STRING NOT 中", 0, 0, "文中", false},
        {"", 0, 0, "anything", true},
        {"DATE", 0, 0, "anything", true},
    });
    // Even a bare STRING, which refuses every character in the first row above, accepts empty
    // text, so a field can always be cleared.
    EXPECT_TRUE(ValidateValue(QString(), QString(), 0, QStringLiteral("STRING"), 0, 0)) << "empty is valid";
}

TEST(ValidateValue, TypedTextInsertedIntoTheValue)
{
    // The value under test is "12" with "3" typed at byte 1: 132.
    EXPECT_TRUE(ValidateValue(QStringLiteral("3"), QStringLiteral("12"), 1, QStringLiteral("NUMBER 0 200"), 0, 0));
    // The limit applies to the combined 132; the typed 3 and the old 12 would each pass under 100
    // alone.
    EXPECT_FALSE(ValidateValue(QStringLiteral("3"), QStringLiteral("12"), 1, QStringLiteral("NUMBER 0 100"), 0, 0));
    // Lengths count the whole value in GBK bytes.
    EXPECT_FALSE(ValidateValue(QStringLiteral("a"), QStringLiteral("中"), 2, QStringLiteral("STRING NOT"), 2, 0));
}

TEST(ValidateValue, CharacterClasses)
{
    // The result has three values: 1 when all characters match, -1 when none does, 0 for a
    // mixture. Empty text counts as a full match.
    EXPECT_EQ(MatchCharClasses(QStringLiteral("DIGIT"), QStringLiteral("123")), 1);
    EXPECT_EQ(MatchCharClasses(QStringLiteral("DIGIT"), QStringLiteral("abc")), -1);
    EXPECT_EQ(MatchCharClasses(QStringLiteral("DIGIT"), QStringLiteral("1b")), 0);
    EXPECT_EQ(MatchCharClasses(QStringLiteral("DIGIT"), QString()), 1);
    EXPECT_TRUE(CheckCharClass(QStringLiteral("NOTHING"), U'中')) << "class words match by prefix";
    // "CHARS" starts with the class word CHAR and so means any letter; read as a plain list of
    // characters it would not contain "x".
    EXPECT_TRUE(CheckCharClass(QStringLiteral("CHARS"), U'x'));
    EXPECT_FALSE(CheckCharClass(QStringLiteral("CHARS"), U'1'));
    EXPECT_TRUE(CheckCharClass(QStringLiteral("xyz"), U'y'));
}

} // namespace
