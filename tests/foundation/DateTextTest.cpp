// Date texts YYYYMMDD and the length of months.
#include "util/DateText.h"

#include <gtest/gtest.h>

namespace {

// The codes follow the order year, month, day: -1 for fewer than eight characters, then -2, -3 and
// -4 for the first of the three that does not fit, so "abcd0101" stops at the year. Letters after
// the day are let through, but a ninth digit is not: "200002291" gives -4.
TEST(DateTextTest, CheckDateTextNamesTheFirstWrongPart)
{
    struct Case {
        const char *text;
        int expected;
    };
    const Case cases[] = {
        {"20000229", 0},     {"20240229", 0},     {"19000101", 0},      {"20000229xyz", 0},
        {"2000022", -1},     {"", -1},            {"18991231", -2},     {"abcd0101", -2},
        {"20001301", -3},    {"20000001", -3},    {"2000ab01", -3},     {"19000229", -4},
        {"20230229", -4},    {"20000431", -4},    {"20000100", -4},     {"200002291", -4},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckDateText(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(DateTextTest, DaysInMonthFollowsTheGregorianLeapRule)
{
    struct Case {
        int year, month, days;
    };
    // 1900 divides by 100 but not by 400 and has 28 days in February, 2000 has 29; months 0 and 13
    // give -1.
    const Case cases[] = {
        {2000, 2, 29}, {1900, 2, 28}, {2024, 2, 29}, {2023, 2, 28}, {2023, 1, 31},
        {2023, 4, 30}, {2023, 12, 31}, {2023, 0, -1}, {2023, 13, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

} // namespace
