/*
 * Checks how report paths are split into database, number and sub-number, and how a partial path
 * is completed from the path of the report it stands in. Both tests run tables of cases through
 * u8, so Chinese names can be written directly. Slashes of either kind are accepted and come out
 * as backslashes.
 */
#include "TestText.h"
#include "util/ReportPath.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportPath, MakeRelativePathSplitsDatabaseNumberAndSubNumber)
{
    struct Case
    {
        const char *path;
        int result;
        const char *database;
        int number;
        const char *sub;
    } cases[] = {
        {"DB\\12\\3\\4", 1, "DB", 12, "3\\4"},
        {"db/12/3/4", 1, "DB", 12, "3\\4"},
        {"12\\3", 1, "", 12, "3"},
        {"DB\\12", 1, "DB", 12, ""},
        {"X\\12\\A", 1, "X\\12\\A", 0, ""},
        {"数据\\005", 1, "数据", 5, ""},
        {"DB\\1.2\\3", 1, "DB\\1.2", 3, ""},
        {"DB\\99999999999\\3", 1, "DB", 0, "3"},
        {"", 1, "", 0, ""},
        {"a/b.krd", 3, "-", -1, "-"},
        {"A\\B.Krz", 2, "-", -1, "-"},
        {"a.txt", -2, "-", -1, "-"},
    };
    for (const Case &c : cases) {
        // The outputs start with marks no split gives, so the cases with results 3, 2 and -2 prove
        // that a file name leaves all three untouched. A number too large for an int, as
        // 99999999999, still splits but gives 0.
        QString database = QStringLiteral("-");
        QString sub = QStringLiteral("-");
        int number = -1;
        EXPECT_EQ(MakeRelativePath(u8(c.path), &database, &number, &sub), c.result) << c.path;
        EXPECT_EQ(database, u8(c.database)) << c.path;
        EXPECT_EQ(number, c.number) << c.path;
        EXPECT_EQ(sub, u8(c.sub)) << c.path;
    }
}

TEST(ReportPath, MakeAbsolutePathResolvesAgainstTheBase)
{
    // Parts missing at the front are taken from the base: 7\8 against DB\12\3\4 keeps DB\12. A
    // path with a database of its own ignores the base, and a base that is a file lends nothing.
    struct Case
    {
        const char *path;
        const char *base;
        const char *result;
    } cases[] = {
        {"5", "DB\\12\\3\\4", "DB\\12\\3\\5"},
        {"7\\8", "DB\\12\\3\\4", "DB\\12\\7\\8"},
        {"9/7/8", "db/12/3/4", "DB\\9\\7\\8"},
        {"1\\2\\3\\4", "DB\\12\\3\\4", "DB\\1\\2\\3\\4"},
        {"5", "DB\\12", "DB\\12\\5"},
        {"db\\5", "DB\\12\\3\\4", "DB\\5\\"},
        {"other/12/3", "DB\\12\\3\\4", "OTHER\\12\\3"},
        {"a/b.krd", "DB\\12\\3\\4", "a\\b.krd"},
        {"5", "x/r.KRZ", "5"},
        {"a/b", "r.krz", "a\\b"},
    };
    for (const Case &c : cases) {
        QString path = u8(c.path);
        MakeAbsolutePath(&path, u8(c.base));
        EXPECT_EQ(path, u8(c.result)) << c.path << " against " << c.base;
    }
}

} // namespace
