/*
 * Checks the tree of settings, which keeps texts by name under keys parted by backslashes and
 * stores them in an ini file. A SettingsTree made without a path uses settings.ini in the
 * fixture's folder, so trees made one after another in a test share that file, and a second one
 * shows what the first really stored. Failed writes are seen twice, in the returned false and in
 * the texts the message recorder collects. The lock beside the file is tested with a forked child
 * that is killed inside IniFile::update.
 */
#include "MessageRecorder.h"
#include "ScopedProgramFolder.h"
#include "store/IniFile.h"
#include "store/SettingsTree.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class SettingsTreeTest : public testing::Test
{
protected:

    // GoogleTest makes a new fixture for each test, so no test sees the settings of another.
    ScopedProgramFolder m_dir;
};

TEST_F(SettingsTreeTest, NamesAndDataComeBackExactly)
{
    // Names and data that an ini file could confuse with its own marks: separators, percent codes,
    // quotes, line breaks, leading spaces. A text such as %2F must come back as these three
    // characters, not decoded to a slash.
    struct Case
    {
        const char *key;
        const char *name;
        const char *data;
    } cases[] = {
        {"Software\\ZuZuzav\\TqListCtrl\\Vorlan列表框", "1", "供电 网络"},
        {"Software\\ZuZuzav\\TqListCtrl\\a/b c/d", "2", "a/b"},
        {"Software\\ZuZuzav\\TqListCtrl\\50%2F%", "名 称\\x/y", "%2F"},
        {"Software\\ZuZuzav\\Wexdol\\5.0", "tablabel_14", "数据汇总"},
        {"General", "#values", "@Invalid()"},
        {"Software\\#values", "", ""},
        {"Software\\x", " lead", "a, \"b\"\n\tc\\ , "},
        {"Software\\x", "emoji", "😀,"},
    };
    SettingsTree writer;
    for (const Case &c : cases)
        ASSERT_TRUE(writer.setValue(QString::fromUtf8(c.key), QString::fromUtf8(c.name), QString::fromUtf8(c.data)))
            << c.key;

    // A copy is read afresh from disk.
    const QString copy = m_dir.filePath(QStringLiteral("copy.ini"));
    // The writer is still alive here, so each setValue must have brought its value to the disk
    // before it returned.
    ASSERT_TRUE(QFile::copy(m_dir.filePath(QStringLiteral("settings.ini")), copy));
    const SettingsTree reader(copy);
    for (const Case &c : cases) {
        const auto data = reader.value(QString::fromUtf8(c.key), QString::fromUtf8(c.name));
        // Empty data is a value too: only has_value tells it from a name that was never written.
        ASSERT_TRUE(data.has_value()) << c.key << " " << c.name;
        EXPECT_EQ(*data, QString::fromUtf8(c.data)) << c.key << " " << c.name;
    }
    EXPECT_EQ(reader.valueNames(QStringLiteral("Software\\x")), QStringList({QStringLiteral(" lead"), QStringLiteral("emoji")}));
    EXPECT_FALSE(reader.value(QStringLiteral("Software\\ZuZuzav\\TqListCtrl\\a"), QStringLiteral("2")))
        << "a slash in a name is no key separator";
    EXPECT_FALSE(reader.value(QStringLiteral("Software\\x"), QStringLiteral("Emoji"))) << "letter case counts";
}

TEST_F(SettingsTreeTest, ValuesEnumerateInTheOrderFirstWritten)
{
    SettingsTree tree;
    const QString key = QStringLiteral("Software\\ZuZuzav\\TqListCtrl\\查找");
    for (int i = 1; i <= 12; ++i)
        ASSERT_TRUE(tree.setValue(key, QString::number(i), QStringLiteral("t%1").arg(i)));
    // Writing a name again changes its data but not its place, so 2 stays second. Sorting would
    // show as well: as texts, 10 would come before 2, and 0, written last, would come first.
    ASSERT_TRUE(tree.setValue(key, QStringLiteral("2"), QStringLiteral("again")));
    ASSERT_TRUE(tree.setValue(key, QStringLiteral("0"), QStringLiteral("last")));

    QStringList expected;
    for (int i = 1; i <= 12; ++i)
        expected << QString::number(i);
    expected << QStringLiteral("0");
    EXPECT_EQ(SettingsTree().valueNames(key), expected);
    EXPECT_EQ(tree.value(key, QStringLiteral("2")), QStringLiteral("again"));
}

TEST_F(SettingsTreeTest, KeysExistOnceCreatedWithTheKeysAboveThem)
{
    SettingsTree tree;
    // The empty path is the root; it and Software exist before anything is written.
    EXPECT_TRUE(tree.keyExists(QString()));
    EXPECT_TRUE(tree.keyExists(QStringLiteral("Software")));
    EXPECT_FALSE(tree.keyExists(QStringLiteral("Software\\ZuZuzav")));
    EXPECT_TRUE(tree.valueNames(QStringLiteral("Software\\ZuZuzav")).isEmpty());

    ASSERT_TRUE(tree.createKey(QStringLiteral("Software\\ZuZuzav\\Wexdol\\5.0")));
    // Backslashes at the ends and doubled ones between names are passed over.
    EXPECT_TRUE(tree.keyExists(QStringLiteral("\\Software\\\\ZuZuzav\\Wexdol\\5.0\\")));
    EXPECT_TRUE(tree.keyExists(QStringLiteral("Software\\ZuZuzav")));
    // A key matches by whole names: 5 is only the beginning of 5.0.
    EXPECT_FALSE(tree.keyExists(QStringLiteral("Software\\ZuZuzav\\Wexdol\\5")));
    EXPECT_TRUE(tree.valueNames(QStringLiteral("Software\\ZuZuzav\\Wexdol\\5.0")).isEmpty());
    // A key without values is stored too, so creating it is enough to make the file.
    EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("settings.ini"))));
}

// A write that fails is told, once for all the writes of one job.
TEST_F(SettingsTreeTest, UnwritableFileFailsTheWrite)
{
    MessageRecorder messages;
    // A plain file stands where the path needs a folder, so the settings file cannot be made
    // whatever rights the user has.
    QFile blocker(m_dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsTree tree(m_dir.filePath(QStringLiteral("file/settings.ini")));
    EXPECT_FALSE(tree.setValue(QStringLiteral("Software\\x"), QStringLiteral("1"), QStringLiteral("a")));
    EXPECT_FALSE(tree.createKey(QStringLiteral("Software\\x")));
    // Two writes failed, yet one message is expected.
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("设置未能保存到文件“%1”！").arg(m_dir.filePath(QStringLiteral("file/settings.ini")))});
    messages.clear();

    // A program folder that cannot be made: nothing lands in the current folder.
    qputenv("TQ_PROGRAM_FOLDER", m_dir.filePath(QStringLiteral("file/folder")).toUtf8());
    const QDir work(m_dir.filePath(QStringLiteral("work")));
    ASSERT_TRUE(work.mkpath(QStringLiteral(".")));
    const QString current = QDir::currentPath();
    // A settings file opened by a bare name would land in the current folder, so an empty one is
    // made current for this write and looked into afterwards.
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    EXPECT_FALSE(SettingsTree().setValue(QStringLiteral("Software\\x"), QStringLiteral("1"), QStringLiteral("a")));
    QDir::setCurrent(current);
    EXPECT_TRUE(work.isEmpty());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("设置未能保存，程序文件夹无法建立！")});
}

// A writer that died holding the settings' lock keeps no other writer
// waiting: neither the empty lock file of one killed while it wrote the
// lock file (the lock of earlier versions), nor a process killed while it
// held the lock.
TEST_F(SettingsTreeTest, ADeadWritersLockIsFreeAtOnce)
{
    MessageRecorder messages;
    SettingsTree tree;
    const QString key = QStringLiteral("Software\\ZuZuzav\\TqListCtrl\\查找");
    const QString lock = tree.filePath() + QStringLiteral(".lock");
    ASSERT_TRUE(tree.setValue(key, QStringLiteral("1"), QStringLiteral("电费")));
    EXPECT_FALSE(QFile::exists(lock)) << "the holder removes its lock file as it lets go";

    // The empty lock file names no holder, and the next write must still get through.
    QFile empty(lock);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_TRUE(tree.setValue(key, QStringLiteral("2"), QStringLiteral("电量")));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The signal strikes inside the callback, while update holds the lock. SIGKILL cannot be
        // caught, so nothing in the child can remove the lock file. If the callback were never
        // run, the child would exit normally and the WIFSIGNALED check would fail.
        IniFile::update(tree.filePath(), [](IniFile &) {
            ::raise(SIGKILL);
            return false;
        });
        ::_exit(0);
    }
    int status = 0;
    // Waiting also reaps the child; until then its process id would still be in use.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "killed while it held the lock";
    // Without the file left behind, the write below would meet no lock and prove nothing.
    ASSERT_TRUE(QFile::exists(lock));
    EXPECT_TRUE(tree.setValue(key, QStringLiteral("3"), QStringLiteral("户数")));

    // All three writes are there, so getting past a dead writer's lock cost none of the earlier
    // values.
    EXPECT_EQ(tree.valueNames(key), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'\n').toStdString();
}

} // namespace
