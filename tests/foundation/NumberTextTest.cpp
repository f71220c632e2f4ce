// Formatting, rounding and reading of numbers.
#include "util/NumberText.h"

#include <climits>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Width 0 means no padding and no limit. A value that rounds to zero gives blanks over the width,
// or an empty text without one, and so does NaN.
TEST(NumberTextTest, FormatNumberShowsNumbersAsTheProgramPrintsThem)
{
    struct Case {
        double value;
        int width, minimum, maximum;
        const char *expected;
    };
    // For 1234.5 the text with separator takes 7 characters: width 8 adds one blank, width 6 drops
    // the separator, and width 5 cannot hold even "1234.5" and is filled with asterisks.
    const Case cases[] = {
        {-1234567.891, 0, 0, 2, "-1,234,567.89"},
        {1234.5, 8, 0, 2, " 1,234.5"},
        {1234.5, 6, 0, 2, "1234.5"}, // no room for the separator
        {1234.5, 5, 0, 2, "*****"},
        {-1234.5, 7, 0, 2, "-1234.5"}, // width = digits + sign
        {-1234.5, 6, 0, 2, "******"},
        {-1234.5, 8, 0, 2, "-1,234.5"},
        {-1234.5, 10, 0, 2, "  -1,234.5"},
        {-5, 3, 0, 0, " -5"},
        {2, 0, 2, 4, "2.00"},
        {3, 0, 0, 2, "3"},
        {999.996, 0, 0, 2, "1,000"}, // rounding adds an integer digit
        {0.004, 4, 0, 2, "    "},
        {0.004, 0, 0, 2, ""},
        {-0.001, 0, 0, 2, ""},
        {-0.001, 3, 0, 2, "   "},
        {1234.5, -8, 0, 2, " 1,234.5"}, // a negative width counts as its size
        {1234567.125, 0, 0, 6, "1,234,567.125"},
        {123456, 0, 0, 6, "123,456"},
        {100, 0, 0, 6, "100"},
        {2.675, 0, 0, 2, "2.68"},
        {0.5, 0, 0, 0, "1"},
        {-0.5, 0, 0, 0, "-1"},
        {0.25, 0, 0, 6, "0.25"},
        {1.5, 0, 3, 1, "1.500"}, // the minimum wins over a smaller maximum
        {1.0, 0, -1, 2, "1"},
        {12.3, 0, 1, 4, "12.3"},
        {std::numeric_limits<double>::quiet_NaN(), 3, 0, 2, "   "},
        {std::numeric_limits<double>::infinity(), 0, 0, 2, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.width, c.minimum, c.maximum).toStdString(), c.expected)
            << c.value << " width " << c.width << " decimals " << c.minimum << "-" << c.maximum;
}

// Zero is blank here too: width 2 gives two blanks, not "0".
TEST(NumberTextTest, FormatIntIsFormatNumberOfTheInteger)
{
    EXPECT_EQ(FormatInt(-1234567, 0, 2, 2).toStdString(), "-1,234,567.00");
    EXPECT_EQ(FormatInt(0, 2, 0, 0).toStdString(), "  ");
}

TEST(NumberTextTest, RoundToRoundsHalfAwayFromZero)
{
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    const Case cases[] = {
        {2.675, 2, 2.68}, // stored as 2.67499...: the bias lifts it
        {-2.675, 2, -2.68},
        {1.005, 2, 1.01},
        {2.5, 0, 3},
        {-2.5, 0, -3},
        {123.456, 1, 123.5},
        {0.0, 2, 0.0},
        {1.2345, -1, 1.2345}, // negative decimals: unchanged
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(RoundTo(c.value, c.decimals), c.expected) << c.value << " at " << c.decimals;
}

// Stored amounts must not move by a bit: RoundTo gives exactly the number
// that printing the biased value with the program's "%.*f" and reading it
// back gives, exact ties (away from zero) and long numbers included.
TEST(NumberTextTest, RoundToEqualsThePrintedAndReadNumber)
{
    // The bias points away from zero, so it lifts -2.675 to -2.68 just as it lifts 2.675 to 2.68.
    // -0.0 passes value >= 0 and takes the positive bias.
    const auto printedAndRead = [](double value, int decimals) {
        const double biased = value >= 0 ? value + 1e-10 : value - 1e-10;
        return QString::asprintf("%.*f", decimals, biased).toDouble();
    };
    std::vector<double> values = {0.125, -0.375, 4503599627370495.5, -4503599627370494.5, 370933814.4453125,
                                  -0.0000001, 1e22, 1e300, -1e300, 5e-324, 0.0, -0.0, 123456789.0049999, 0.1 + 0.2};
    // Steps of 0.0005 put every odd i on a tie at three decimals. The second term pushes the
    // values away from zero by a growing amount, which exceeds the bias of 1e-10 once i is beyond
    // 1000 either way.
    for (int i = -5000; i <= 5000; ++i)
        values.push_back(i * 0.0005 + i * 1e-13);
    // Sweeps the magnitudes; towards the upper end the bias is smaller than the spacing of doubles
    // and no longer changes the value.
    for (double value = 1e-7; value < 1e17; value *= 1.37)
        values.push_back(value / 3);
    for (double value : values) {
        for (int decimals : {0, 1, 2, 3, 6, 15, 40}) {
            const double rounded = RoundTo(value, decimals);
            const double expected = printedAndRead(value, decimals);
            // Compares the bytes, because == would take 0.0 and -0.0 for equal and let a changed
            // sign pass.
            ASSERT_EQ(std::memcmp(&rounded, &expected, sizeof rounded), 0)
                << value << " at " << decimals << ": " << rounded << " against " << expected;
        }
    }
}

TEST(NumberTextTest, IsNumericTextAcceptsOnlySignDigitsAndOnePoint)
{
    struct Case {
        const char *text;
        int maxInt, maxDecimals;
        bool expected;
    };
    // The limits count digits after the outer zeros are dropped: "00123.4500" has 3 and 2, while
    // "1234" has one too many for 3. Texts without a digit, such as "", "-" and ".", are accepted,
    // so a true result does not promise that there is a number to read.
    const Case cases[] = {
        {"00123.4500", 3, 2, true}, // leading and trailing zeros do not count
        {"1234", 3, -1, false},
        {"123", 3, 0, true},
        {"0.125", 0, 2, false},
        {"0.125", 0, 3, true},
        {"-0.5", -1, -1, true},
        {"1-2", -1, -1, false},
        {"--1", -1, -1, false},
        {"", -1, -1, true},
        {"-", -1, -1, true},
        {".", -1, -1, true},
        {"0.", -1, -1, true},
        {" 1", -1, -1, false},
        {"+1", -1, -1, false},
        {"1.2.3", -1, -1, false},
        {"1e5", -1, -1, false},
        {"1,000", -1, -1, false},
        {"１２", -1, -1, false}, // full-width digits are not digits
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsNumericText(QString::fromUtf8(c.text), c.maxInt, c.maxDecimals), c.expected)
            << c.text << " limits " << c.maxInt << "/" << c.maxDecimals;
}

TEST(NumberTextTest, StrToNumbersReadOnlyNumericTexts)
{
    struct Case {
        const char *text;
        int asInt;
        double asDouble;
    };
    // A text that is not numeric as a whole gives 0, not its leading number: "12abc" reads as 0.
    // Decimals are cut off for the integers, so 12.9 gives 12.
    const Case cases[] = {
        {"12.9", 12, 12.9},
        {"-42", -42, -42},
        {"007", 7, 7},
        {".5", 0, 0.5},
        {"5.", 5, 5},
        {"-", 0, 0},
        {"", 0, 0},
        {" 12", 0, 0},
        {"+12", 0, 0},
        {"1e5", 0, 0},
        {"12abc", 0, 0},
        {"99999999999", INT_MAX, 99999999999.0}, // clamped, not wrapped
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(StrToInt(text), c.asInt) << c.text;
        EXPECT_EQ(StrToLong(text), c.asInt) << c.text;
        EXPECT_DOUBLE_EQ(StrToDouble(text), c.asDouble) << c.text;
    }
    // The one-pass reading agrees with the check and the reading, also on
    // the texts that the check alone accepts and a long one.
    const char *const more[] = {"-.5", ".", "-.", "0.", "1.2.3", "1-2", "--1", "١٢",
                                "123456789012345678901234567890123456789012345678901234567890123456789.25"};
    QStringList texts;
    for (const Case &c : cases)
        texts.append(QString::fromUtf8(c.text));
    for (const char *text : more)
        texts.append(QString::fromUtf8(text));
    for (const QString &text : texts) {
        // Starts at -1 so that a refused text such as "+12" passes only if ReadNumericText itself
        // sets the value to 0, as StrToDouble returns.
        double value = -1;
        EXPECT_EQ(ReadNumericText(text, value), IsNumericText(text, 0, 0)) << text.toStdString();
        EXPECT_EQ(value, StrToDouble(text)) << text.toStdString();
    }
}

TEST(NumberTextTest, ReadLeadingIntReadsLikeScanfDecimal)
{
    struct Case {
        const char *text;
        int value;
        bool ok;
    };
    // Blanks are skipped before the sign but not after it, so "- 5" fails. Reading stops at the
    // first character that is no digit, and a number below the range of int is clamped to INT_MIN.
    const Case cases[] = {
        {" \t-12abc", -12, true},
        {"+7", 7, true},
        {"0012", 12, true},
        {"-2147483648", INT_MIN, true},
        {"-99999999999", INT_MIN, true},
        {"abc", 0, false},
        {"-", 0, false},
        {"- 5", 0, false},
        {"", 0, false},
    };
    for (const Case &c : cases) {
        // Set to the opposite of what is expected, so that a call which never writes ok fails the
        // test.
        bool ok = !c.ok;
        EXPECT_EQ(ReadLeadingInt(QString::fromUtf8(c.text), &ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

TEST(NumberTextTest, IntToZeroPadPadsAndReportsWhatItLost)
{
    struct Case {
        int value, width;
        bool keepZero;
        const char *expected;
        bool result;
    };
    // False means the text does not stand for the whole value: 12345 at width 3 keeps only the
    // last digits "345", and -5 loses its sign. Zero gives an empty text and false unless keepZero
    // is set. The magnitude of INT_MIN, 2147483648, does not fit an int, so negating it as an int
    // would overflow.
    const Case cases[] = {
        {7, 3, false, "007", true},
        {12345, 3, false, "345", false},
        {-5, 3, false, "005", false},
        {0, 3, false, "", false},
        {0, 3, true, "000", true},
        {123, 3, false, "123", true},
        {5, 0, true, "", false},
        {INT_MIN, 10, false, "2147483648", false},
    };
    for (const Case &c : cases) {
        // The old content must go even when the result is false, as for zero without keepZero.
        QString out = QStringLiteral("old");
        EXPECT_EQ(IntToZeroPad(c.value, out, c.width, c.keepZero), c.result) << c.value << " width " << c.width;
        EXPECT_EQ(out.toStdString(), c.expected) << c.value << " width " << c.width;
    }
}

TEST(NumberTextTest, TextToZeroPadPadsTheLeadingInteger)
{
    struct Case {
        const char *text;
        int width;
        bool keepZero;
        const char *expected;
        bool result;
    };
    // "ab" has no leading integer and counts as 0, so keepZero decides between an empty text with
    // false and "000" with true. The text is input and output at once, so the caller's original is
    // gone after the call.
    const Case cases[] = {
        {"12ab", 4, false, "0012", true},
        {"-5", 3, false, "005", false},
        {"ab", 3, false, "", false},
        {"ab", 3, true, "000", true},
    };
    for (const Case &c : cases) {
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(TextToZeroPad(text, c.width, c.keepZero), c.result) << c.text;
        EXPECT_EQ(text.toStdString(), c.expected) << c.text;
    }
}

// The limit lies between 1e-7, which still counts as zero, and 2e-7, and is the same on both
// sides.
TEST(NumberTextTest, SignOfTreatsTinyValuesAsZero)
{
    EXPECT_EQ(SignOf(1e-7), 0);
    EXPECT_EQ(SignOf(-1e-7), 0);
    EXPECT_EQ(SignOf(2e-7), 1);
    EXPECT_EQ(SignOf(-2e-7), -1);
}

// The true magnitude, 2147483648, is one more than INT_MAX, so the result is the nearest int
// instead.
TEST(NumberTextTest, AbsIntOfTheLowestIntDoesNotOverflow)
{
    EXPECT_EQ(AbsInt(INT_MIN), INT_MAX);
    EXPECT_EQ(AbsInt(-3), 3);
}

} // namespace
