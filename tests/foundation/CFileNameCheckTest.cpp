/*
 * Checks how a file name is judged, split into a root and a rest, compared with the disk and
 * turned into a message. The fixture makes a temporary folder the current one of the process and
 * puts a folder and an empty file in it, so relative names have something to meet. A
 * CFileNameCheck is built on a name, taken through a step such as CheckExists or CreateFolders,
 * and then asked for its status, which the object keeps between calls.
 */
#include "TestText.h"
#include "util/CFileNameCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FileNameCheck : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Has to be read before the change below, or TearDown could not go back.
        m_current = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
        ASSERT_TRUE(QDir().mkpath(QStringLiteral("Data/Reports")));
        QFile file(QStringLiteral("Data/list.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Runs before m_dir is destroyed, so the temporary folder is no longer the current one when it
    // is removed.
    void TearDown() override { QDir::setCurrent(m_current); }

    QTemporaryDir m_dir;
    QString m_current;
};

TEST_F(FileNameCheck, NamesAreSplitAndChecked)
{
    struct Case
    {
        QString name;
        int status;
        const char *root;
        const char *rest;
    } cases[] = {
        {m_dir.filePath(QStringLiteral("Data/Reports")), 1, "/", ""},
        {QStringLiteral("Data\\Reports"), 1, "./", "Data/Reports"},
        {QStringLiteral("."), 1, "./", ""},
        {QStringLiteral(".."), 1, "..", ""},
        {QStringLiteral("./a"), 1, "./", "a"},
        {QStringLiteral("..\\a"), 1, "../", "a"},
        {u8("报表:2024"), 1, "./", "报表:2024"},
        {QString(), 0, "", ""},
        {QStringLiteral("a?b"), -1, "", ""},
        {QStringLiteral("a\"b"), -1, "", ""},
        {QStringLiteral("..."), -1, "", ""},
        {QStringLiteral(".hidden"), -1, "", ""},
        {QStringLiteral("Q:\\x"), 4, "Q:/", "x"},
        {QStringLiteral("c:"), 4, "c:/", ""},
        {QStringLiteral("\\\\server"), 5, "//server", ""},
        {QStringLiteral("\\\\server\\share\\x\\y"), 4, "//server/share/", "x/y"},
        {QStringLiteral("\\\\\\x"), -1, "//", ""},
        {QStringLiteral("//a//b"), -1, "//", ""},
    };
    for (const Case &c : cases) {
        CFileNameCheck check(QStringLiteral("x"));
        // The stale texts show that Validate really writes both results, even where a part is
        // empty.
        QString root = QStringLiteral("stale");
        QString rest = QStringLiteral("stale");
        check.Validate(c.name, &root, &rest);
        EXPECT_EQ(check.status(), c.status) << c.name.toStdString();
        if (c.status == 1 || c.status == 4 || c.status == 5) {
            EXPECT_EQ(root, u8(c.root)) << c.name.toStdString();
            // The temporary path is not known when the table is written, so its rest is worked out
            // here as the name without its leading slash. For the other names compared, the table
            // holds the rest.
            const QString rest0 = c.name.startsWith(u'/') ? c.name.mid(1) : u8(c.rest);
            EXPECT_EQ(rest, rest0) << c.name.toStdString();
        }
        // The constructor alone has to reach the same status as a later Validate.
        EXPECT_EQ(CFileNameCheck(c.name).status(), c.status) << c.name.toStdString();
    }
}

TEST_F(FileNameCheck, ExistingFileIsReportedButAFolderIsNot)
{
    CFileNameCheck file(QStringLiteral("Data\\list.txt"));
    file.CheckExists();
    EXPECT_EQ(file.status(), 2);

    CFileNameCheck folder(m_dir.filePath(QStringLiteral("Data/Reports")));
    folder.CheckExists();
    EXPECT_EQ(folder.status(), 1);

    // A name already refused keeps -1; CheckExists does not overwrite it with a result from the
    // disk.
    CFileNameCheck bad(QStringLiteral("Data\\list.txt?"));
    bad.CheckExists();
    EXPECT_EQ(bad.status(), -1);
}

TEST_F(FileNameCheck, StatusTexts)
{
    struct Case
    {
        const char *name;
        int status;
        const char *text;
    } cases[] = {
        {"", 0, "文件名为空！"},
        {"Data/Reports", 1, "文件名正确！"},
        {"Q:\\x", 4, "文件名中含有无效驱动器名！"},
        {"\\\\server", 5, "文件名无驱动器名！"},
        {"a|b", -1, "文件名不能包含以下字母！\n\n\t/?*|<>\""},
    };
    for (const Case &c : cases) {
        QString text;
        EXPECT_EQ(CFileNameCheck(u8(c.name)).GetStatusText(&text), c.status) << c.name;
        EXPECT_EQ(text, u8(c.text)) << c.name;
    }
    // Status 2 needs a CheckExists call after construction, so it does not fit the table above.
    QString text;
    CFileNameCheck file(QStringLiteral("Data/list.txt"));
    file.CheckExists();
    EXPECT_EQ(file.GetStatusText(&text), 2);
    EXPECT_EQ(text, u8("文件名已存在！"));
}

TEST_F(FileNameCheck, CreateFoldersMakesEveryMissingLevel)
{
    CFileNameCheck absolute(m_dir.filePath(QStringLiteral("Data/B/C")));
    absolute.CreateFolders(m_dir.filePath(QStringLiteral("Data/B/C")));
    EXPECT_EQ(absolute.status(), 1);
    EXPECT_TRUE(QFileInfo(m_dir.filePath(QStringLiteral("Data/B/C"))).isDir());

    CFileNameCheck relative(QStringLiteral("sub\\dir"));
    relative.CreateFolders(QStringLiteral("sub\\dir\\"));
    EXPECT_EQ(relative.status(), 1);
    EXPECT_TRUE(QFileInfo(m_dir.filePath(QStringLiteral("sub/dir"))).isDir());

    // The parent list.txt is a file, so no folder can be made below it. The name itself is well
    // formed, hence -21 and not -1.
    CFileNameCheck blocked(QStringLiteral("Data/list.txt/x"));
    blocked.CreateFolders(QStringLiteral("Data/list.txt/x"));
    QString text;
    EXPECT_EQ(blocked.GetStatusText(&text), -21);
    EXPECT_EQ(text, u8("创建文件夹失败！"));

    CFileNameCheck drive(QStringLiteral("Q:\\x"));
    drive.CreateFolders(QStringLiteral("Q:\\x"));
    EXPECT_EQ(drive.status(), 4);
    // On systems where a colon is allowed in names, Q: could have been made as an ordinary folder.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("Q:")));

    // The object keeps list.txt while CreateFolders is given another name. The kept name is
    // checked against the disk first, without a call to CheckExists, and as it is an existing
    // file, nothing is made.
    CFileNameCheck existing(QStringLiteral("Data/list.txt"));
    existing.CreateFolders(QStringLiteral("made"));
    EXPECT_EQ(existing.status(), 2) << "the kept name is an existing file";
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("made")));
}

} // namespace
