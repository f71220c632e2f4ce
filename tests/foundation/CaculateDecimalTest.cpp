// The evaluator's number texts and the numbers they read back as, against
// the texts the program has always written: FormatNumber and "%lf" through
// QString::asprintf, read back with "%lf" input rules. Random numbers of
// every magnitude, whole numbers, and numbers lying exactly half way
// between two texts (which the standard conversion would round to even).
#include "eval/CaculateDecimal.h"
#include "eval/LeadingNumber.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>

namespace {

QString formatted(double x, int minDecimals, int maxDecimals)
{
    return ReplaceAll(FormatNumber(x, 0, minDecimals, maxDecimals), QStringLiteral(","), QString());
}

// Numbers from a splitmix64 sequence: random bits of every magnitude,
// decimals of a few digits, whole numbers and ties of `decimals` places.
class Numbers
{
public:
    double next(int decimals)
    {
        const quint64 bits = random();
        switch (bits % 5) {
        case 0: {
            // Any finite double from 1e-12 to 1e18, either sign.
            const double magnitude = std::ldexp(1.0 + double(random() >> 12) / double(quint64(1) << 52),
                                                int(random() % 100) - 40);
            return bits & 8 ? -magnitude : magnitude;
        }
        case 1: return double(qint64(random() % 2000000001) - 1000000000) / std::pow(10.0, double(random() % 9));
        case 2: return double(qint64(random() % 20000001) - 10000000);
        case 3: {
            // An odd multiple of 2^-(decimals + 1) above a whole part.
            const double whole = double(random() % (quint64(1) << (random() % 40)));
            const double tie = std::ldexp(double(2 * (random() % 64) + 1), -(decimals + 1));
            return bits & 8 ? -(whole + tie) : whole + tie;
        }
        default: return std::ldexp(double(random() >> 11), int(random() % 60));
        }
    }

private:
    quint64 random()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    quint64 m_state = 20241214;
};

std::string exactly(double x)
{
    char text[40];
    std::snprintf(text, sizeof text, "%a", x);
    return text;
}

bool sameDouble(double a, double b)
{
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

TEST(CaculateDecimal, NumberTextsAndTheirNumbersAreThoseOfFormatNumber)
{
    Numbers numbers;
    for (int i = 0; i < 60000; ++i) {
        const double x = numbers.next(6);
        const QString expected = formatted(x, 0, 6);
        ASSERT_EQ(CaculateDecimal::numberText(x), expected) << exactly(x);
        ASSERT_TRUE(sameDouble(CaculateDecimal::numberValue(x), ReadLeadingDouble(expected)))
            << exactly(x);
    }
}

TEST(CaculateDecimal, FixedTextsAndTheirNumbersAreThoseOfPrintf)
{
    Numbers numbers;
    for (int i = 0; i < 60000; ++i) {
        const double x = i == 0 ? -0.0 : numbers.next(6);
        const QString expected = QString::asprintf("%lf", x);
        ASSERT_EQ(CaculateDecimal::fixedText(x), expected) << exactly(x);
        ASSERT_TRUE(sameDouble(CaculateDecimal::fixedValue(x), ReadLeadingDouble(expected))) << exactly(x);
        const int decimals = i % 12;
        const double y = numbers.next(decimals);
        ASSERT_EQ(CaculateDecimal::fixedText(y, decimals), QString::asprintf("%.*lf", decimals, y)) << exactly(y);
    }
}

TEST(CaculateDecimal, RoundedTextsFollowFormatNumberToAHundredDecimals)
{
    Numbers numbers;
    for (int i = 0; i < 30000; ++i) {
        const int maximum = i % 101;
        const int minimum = (i / 101) % 4 == 0 ? maximum : i % 7;
        const double x = numbers.next(maximum);
        const QString expected = formatted(x, minimum, maximum);
        double value = 0.0;
        ASSERT_EQ(CaculateDecimal::roundedText(x, minimum, maximum, value), expected)
            << exactly(x) << " " << minimum << " " << maximum;
        ASSERT_TRUE(sameDouble(value, ReadLeadingDouble(expected))) << exactly(x);
        ASSERT_TRUE(sameDouble(CaculateDecimal::roundedValue(x, minimum, maximum), value)) << exactly(x);
    }
    for (const double huge : {1e300, -1.7976931348623157e308, 123456789012345678901234567890.0}) {
        double value = 0.0;
        EXPECT_EQ(CaculateDecimal::roundedText(huge, 2, 2, value), formatted(huge, 2, 2));
    }
}

// What CaculateDecimal::writeQuick writes, as a QString; null where it
// does not serve.
QString quick(double x, int decimals, int kept, bool fixed)
{
    QString text;
    const auto room = [&text](qsizetype length) {
        text.resize(length);
        return reinterpret_cast<char16_t *>(text.data());
    };
    return CaculateDecimal::writeQuick(x, decimals, kept, fixed, room) ? text : QString();
}

QString chars(int length, const char *buffer)
{
    return QString::fromLatin1(buffer, length);
}

// Written straight into a text, every number writes what the byte
// functions write, where the quick way serves: nearly always for numbers
// below 2^32.
TEST(CaculateDecimal, TextsWrittenStraightAreThoseOfTheByteFunctions)
{
    Numbers numbers;
    char buffer[CaculateDecimal::kLongest];
    int served = 0;
    for (int i = 0; i < 60000; ++i) {
        const int maximum = i % 7;
        const int minimum = (i / 7) % 3 == 0 ? maximum : i % (maximum + 1);
        const double x = i == 0 ? -0.0 : numbers.next(maximum);
        const QString cases[][2] = {
            {quick(x, 6, 0, false), chars(CaculateDecimal::numberChars(x, buffer), buffer)},
            {quick(x, 6, 6, true), chars(CaculateDecimal::fixedChars(x, buffer), buffer)},
            {quick(x, maximum, minimum, false),
             chars(CaculateDecimal::roundedChars(x, minimum, maximum, buffer), buffer)},
            {quick(std::trunc(x), 0, 0, true), chars(CaculateDecimal::wholeChars(qint64(x), buffer), buffer)},
        };
        for (const QString(&pair)[2] : cases) {
            if (pair[0].isNull())
                continue;
            ++served;
            ASSERT_EQ(pair[0], pair[1]) << exactly(x) << " " << minimum << " " << maximum;
        }
    }
    EXPECT_GT(served, 100000);
    EXPECT_EQ(quick(-1e-9, 6, 6, true), QStringLiteral("-0.000000"));
    EXPECT_EQ(quick(0.0, 0, 0, true), QStringLiteral("0"));
    EXPECT_EQ(quick(1e-9, 6, 0, false), QString(""));
    EXPECT_TRUE(quick(5e9, 6, 0, false).isNull());
}

} // namespace
