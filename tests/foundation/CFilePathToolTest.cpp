/*
 * Tests the path, search and text helpers of CFilePathTool. Tables of inputs and expected results
 * drive the pure text functions, while the ReportFiles fixture builds small folder trees for the
 * functions that search the disk. There a KRZ file is a report and KRD files are its data:
 * FindReportFile goes from the data up to the report, FindDataFiles from the report down to the
 * data. FindFileBelow and CutTextToWidth use arguments for both input and result, so these are
 * filled anew before each call.
 */
#include "TestText.h"
#include "util/CFilePathTool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(CFilePathTool, PathPartsReadBothSeparatorsAndKeepTheCallers)
{
    // The extension comes back in upper case, and a dot counts only in the last part, so A.B\C has
    // none. A separator at the end leaves the title empty, and the directory then drops the last
    // named folder as well: /a/b/ gives /a.
    struct Case
    {
        const char *path;
        const char *extension;
        const char *title;
        const char *directory;
    } cases[] = {
        {"C:\\A.B\\C", "", "C", "C:\\A.B"},
        {"c:/x/report.krz", "KRZ", "report", "c:/x"},
        {"/home/u/月报/1.Krd", "KRD", "1", "/home/u/月报"},
        {"C:\\A\\", "", "", "C:"},
        {"/a/b/", "", "", "/a"},
        {"file.txt", "TXT", "file", ""},
        {"/a", "", "a", ""},
        {"DB\\12\\3", "", "3", "DB\\12"},
        {"a/b\\c.d.e", "E", "c.d", "a/b"},
        {"a\\\\b", "", "b", ""},
        {"a.", "", "a", ""},
        {"", "", "", ""},
    };
    for (const Case &c : cases) {
        const QString path = u8(c.path);
        EXPECT_EQ(CFilePathTool::GetExtension(path), u8(c.extension)) << c.path;
        EXPECT_EQ(CFilePathTool::GetTitle(path), u8(c.title)) << c.path;
        EXPECT_EQ(CFilePathTool::GetDirectory(path), u8(c.directory)) << c.path;
    }
}

class ReportFiles : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    void touch(const QString &relative) const
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path(relative)).path()));
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir m_dir;
};

TEST_F(ReportFiles, ReportFileIsFoundWalkingUpTheFolders)
{
    const QString data = path(u8("R/月报/1.KRD"));
    EXPECT_EQ(CFilePathTool::FindReportFile(data), QString());

    // The report files are made from the farthest to the nearest, and each new one has to win over
    // those before it. For R/月报/1.KRD the search tries 1.KRZ beside it, then 月报.KRZ, then R.KRZ,
    // in any case of letters. The data file itself need not exist.
    touch(QStringLiteral("R.KRZ"));
    EXPECT_EQ(CFilePathTool::FindReportFile(data), path(QStringLiteral("R.KRZ")));
    touch(u8("R/月报.krz"));
    EXPECT_EQ(CFilePathTool::FindReportFile(data), path(u8("R/月报.krz")));
    touch(u8("R/月报/1.KRZ"));
    EXPECT_EQ(CFilePathTool::FindReportFile(QString(data).replace(u'/', u'\\')), path(u8("R/月报/1.KRZ")))
        << "backslashes separate folders too";

    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("S/x.KRZ"))));
    EXPECT_EQ(CFilePathTool::FindReportFile(path(QStringLiteral("S/x/2.KRD"))), QString()) << "a folder is no report file";
}

TEST_F(ReportFiles, DataFilesBesideOrBelowTheReport)
{
    const QString report = path(QStringLiteral("Q/X.KRZ"));
    touch(QStringLiteral("Q/X.KRZ"));
    touch(QStringLiteral("Q/X/notes.txt"));
    EXPECT_FALSE(CFilePathTool::FindDataFiles(report));

    touch(QStringLiteral("Q/X/a/b/7.krd"));
    EXPECT_TRUE(CFilePathTool::FindDataFiles(report));
    // Removed so that the next success can come from X.KRD beside the report alone.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Q/X/a/b/7.krd"))));
    touch(QStringLiteral("Q/X.KRD"));
    EXPECT_TRUE(CFilePathTool::FindDataFiles(report));
}

TEST_F(ReportFiles, FileBelowIsFoundFilesFirstThenDepthFirst)
{
    touch(QStringLiteral("F/b/z.KRD"));
    touch(QStringLiteral("F/a/x/y.KRD"));
    touch(QStringLiteral("F/a/w.KRD"));
    touch(QStringLiteral("F/top.krd"));
    // The link leads back to the top folder; a search that followed it again and again would not
    // end.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("F")), path(QStringLiteral("F/a/x/loop"))));

    QString folder = path(QStringLiteral("F")).replace(u'/', u'\\') + u'\\';
    ASSERT_TRUE(CFilePathTool::FindFileBelow(QStringLiteral("*.KRD"), &folder));
    EXPECT_EQ(folder, path(QStringLiteral("F/top.krd")));

    // Without top.krd the search enters a before b, and inside a it takes w.KRD before going down
    // to x/y.KRD.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("F/top.krd"))));
    folder = path(QStringLiteral("F/"));
    ASSERT_TRUE(CFilePathTool::FindFileBelow(QStringLiteral("*.KRD"), &folder));
    EXPECT_EQ(folder, path(QStringLiteral("F/a/w.KRD")));

    // When nothing is found, the argument still holds the start folder and not a partial path.
    folder = path(QStringLiteral("F"));
    EXPECT_FALSE(CFilePathTool::FindFileBelow(QStringLiteral("*.KRZ"), &folder)) << "the link back is searched once";
    EXPECT_EQ(folder, path(QStringLiteral("F")));

    for (const char *pattern : {"* .KRD", "#.KRD", "%.KRD", "a;b", "a/*.KRD", "a\\*.KRD"}) {
        folder = path(QStringLiteral("F"));
        EXPECT_FALSE(CFilePathTool::FindFileBelow(u8(pattern), &folder)) << pattern;
    }
    folder.clear();
    EXPECT_FALSE(CFilePathTool::FindFileBelow(QStringLiteral("*.KRD"), &folder));
}

// "^" stands for ESC and "~" for FS in these texts.
QString coded(const char *text)
{
    // Written directly as a hex escape, ESC followed by A or B would take that letter as a further
    // hex digit.
    return u8(text).replace(u'^', QChar(27)).replace(u'~', QChar(28));
}

// Width counts a Chinese character as 2, and the result counts consumed characters, codes
// included. In the second case ESC, P, ab and FS are 5, 中文 makes 7, ESC G 9 and x 10, with a
// visible width of 5. O without a closing FS loses just its ESC. A character that begins within
// the width is kept whole, so ab中 takes 4 where 3 were asked for.
TEST(CFilePathTool, CutTextToWidthSkipsCodesAndNeverSplitsACharacter)
{
    struct Case
    {
        const char *text;
        int width;
        const char *visible;
        int widthTaken;
        int consumed;
    } cases[] = {
        {"^A^B", 10, "", 0, 4},
        {"^Pab~中文^Gx", 99, "中文x", 5, 10},
        {"^A^Oface~abc", 0, "", 0, 9},
        {"^A^Oface~abc", -1, "", 0, 9},
        {"ab^", 5, "ab", 2, 3},
        {"^Oab", 9, "Oab", 3, 4},
        {"^Zab", 9, "Zab", 3, 4},
        {"^中ab", 9, "ab", 2, 4},
        {"ab^Acd", 2, "ab", 2, 2},
        {"ab^Acd", 3, "abc", 3, 5},
        {"ab中文", 3, "ab中", 4, 3},
        {"a中", 2, "a中", 3, 2},
        {"^O宋体~x", 1, "x", 1, 6},
        {"", 5, "", 0, 0},
    };
    for (const Case &c : cases) {
        QString text = coded(c.text);
        int width = c.width;
        EXPECT_EQ(CFilePathTool::CutTextToWidth(text, width), c.consumed) << c.text << " " << c.width;
        EXPECT_EQ(text, u8(c.visible)) << c.text << " " << c.width;
        EXPECT_EQ(width, c.widthTaken) << c.text << " " << c.width;
    }
}

// Rows are counted by line feeds, so a last line without one adds no row, though its columns still
// count: a, line feed, b, tab, c, tab, d is 1 row of 3 columns. Text with neither tab nor line
// feed is one cell.
TEST(CFilePathTool, TextGridSize)
{
    struct Case
    {
        const char *text;
        int rows;
        int columns;
    } cases[] = {
        {"a\tb\nc\td\n", 2, 2}, {"abc", 1, 1},     {"", 1, 1},         {"a\tb", 0, 2},
        {"a\t", 0, 1},          {"a\nb\tc\td", 1, 3}, {"a\t\n", 1, 2}, {"\n\n", 2, 1},
    };
    for (const Case &c : cases) {
        int rows = -1;
        int columns = -1;
        CFilePathTool::GetTextGridSize(u8(c.text), &rows, &columns);
        EXPECT_EQ(rows, c.rows) << c.text;
        EXPECT_EQ(columns, c.columns) << c.text;
    }
}

TEST(CFilePathTool, TextGridCell)
{
    // Lines are split at the line feed alone, so the carriage return stays in the cell before it.
    // Two tabs in a row enclose an empty cell, and a position outside the grid, even a negative
    // one, reads as empty too.
    const QString text = u8("a\t名称\r\nc\t\td\n");
    struct Case
    {
        int row;
        int column;
        const char *cell;
    } cases[] = {
        {0, 0, "a"}, {0, 1, "名称\r"}, {1, 0, "c"}, {1, 1, ""}, {1, 2, "d"}, {2, 0, ""}, {0, 5, ""}, {-1, 0, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CFilePathTool::GetTextGridCell(text, c.row, c.column), u8(c.cell)) << c.row << "," << c.column;
}

} // namespace
