/*
 * Writes, reads and removes named secrets through CredentialStore and looks at what this leaves on
 * disk, which is one file, credentials, in the program folder. Later tests put the store in
 * trouble: a widened mode, a full disk, two processes at once, damaged or oversized content, and a
 * pipe or a link in the file's place. They check the result of the call and also what became of
 * older secrets, of the damaged bytes and of places where nothing should be written.
 */
#include "DiskFaults.h"
#include "FileMode.h"
#include "MessageRecorder.h"
#include "OddFiles.h"
#include "ScopedProgramFolder.h"
#include "store/CredentialStore.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class CredentialStoreTest : public testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so the store begins without a file and no
    // secret carries over from one test to the next.
    ScopedProgramFolder m_dir;
};

TEST_F(CredentialStoreTest, KeepsSecretsInAnOwnerOnlyFile)
{
    EXPECT_FALSE(CredentialStore::read(QStringLiteral("MQIS")));
    // The quote, the space, the Chinese characters and the line break must all survive the way to
    // the file and back. The empty secret on the next line must later read as a value, unlike a
    // name that was not stored.
    ASSERT_TRUE(CredentialStore::write(QStringLiteral("MQIS"), QStringLiteral("pa\"ss 密码\n")));
    ASSERT_TRUE(CredentialStore::write(QStringLiteral("服务器"), QString()));

    const QString file = m_dir.filePath(QStringLiteral("credentials"));
    EXPECT_EQ(CredentialStore::filePath(), file);
    EXPECT_EQ(FileMode(file), 0600);
    // Hidden is asked for so that a leftover whose name begins with a dot is listed too.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("credentials")})
        << "no temporary or lock file is left beside it";

    EXPECT_EQ(CredentialStore::read(QStringLiteral("MQIS")), QStringLiteral("pa\"ss 密码\n"));
    EXPECT_EQ(CredentialStore::read(QStringLiteral("服务器")), QString());
    // Names differ by case: "mqis" does not find the secret of "MQIS".
    EXPECT_FALSE(CredentialStore::read(QStringLiteral("mqis")));

    ASSERT_TRUE(CredentialStore::write(QStringLiteral("MQIS"), QStringLiteral("new")));
    EXPECT_EQ(CredentialStore::read(QStringLiteral("MQIS")), QStringLiteral("new"));
    ASSERT_TRUE(CredentialStore::remove(QStringLiteral("MQIS")));
    EXPECT_FALSE(CredentialStore::read(QStringLiteral("MQIS")));
    EXPECT_EQ(CredentialStore::read(QStringLiteral("服务器")), QString());
    // Removing a name that is not there counts as success.
    EXPECT_TRUE(CredentialStore::remove(QStringLiteral("absent")));
}

TEST_F(CredentialStoreTest, WriteMendsAWidenedMode)
{
    ASSERT_TRUE(CredentialStore::write(QStringLiteral("a"), QStringLiteral("1")));
    // 0644 lets group and others read. The next write is for another name, yet it must bring back
    // 0600 and keep the entry "a".
    ASSERT_EQ(::chmod(QFile::encodeName(CredentialStore::filePath()).constData(), 0644), 0);
    ASSERT_TRUE(CredentialStore::write(QStringLiteral("b"), QStringLiteral("2")));
    EXPECT_EQ(FileMode(CredentialStore::filePath()), 0600);
    EXPECT_EQ(CredentialStore::read(QStringLiteral("a")), QStringLiteral("1"));
}

TEST_F(CredentialStoreTest, AFullDiskKeepsTheSecretsThereWere)
{
    ASSERT_TRUE(CredentialStore::write(QStringLiteral("a"), QStringLiteral("1")));
    {
        // Plays the full disk until the block ends. A write that emptied the old file before the
        // new content was complete would lose "a" here.
        FileSizeLimit full(5);
        EXPECT_FALSE(CredentialStore::write(QStringLiteral("b"), QStringLiteral("2")));
    }
    EXPECT_EQ(CredentialStore::read(QStringLiteral("a")), QStringLiteral("1"));
    EXPECT_FALSE(CredentialStore::read(QStringLiteral("b")));
}

// Two processes keeping secrets at once keep every secret of both, and
// leave no lock file behind.
TEST_F(CredentialStoreTest, TwoProcessesWritingAtOnceKeepEverySecret)
{
    constexpr int kEach = 40;
    // Process 1 and i = 7 give "数据源1-7". The two processes share no name, so neither may replace
    // an entry of the other.
    const auto key = [](int process, int i) { return QStringLiteral("数据源%1-%2").arg(process).arg(i); };
    pid_t children[2] = {};
    for (int process = 0; process < 2; ++process) {
        children[process] = ::fork();
        ASSERT_GE(children[process], 0);
        // The child must leave by _exit(): returning would carry it on through the test, and the
        // fixture's destructor would then run in both processes on the same folder.
        if (children[process] == 0) {
            bool written = true;
            // The call stands left of &&, so all 40 writes are made even after one has failed, and
            // a single failure still gives exit code 1.
            for (int i = 0; i < kEach; ++i)
                written = CredentialStore::write(key(process, i), QString::number(i)) && written;
            ::_exit(written ? 0 : 1);
        }
    }
    // Both children must have ended before the entries are counted, or some might still be on
    // their way.
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every write said it was kept";
    }
    int kept = 0;
    // If one process put back a state read before the other's latest write, that entry would be
    // gone although both writes reported success. It would show as a count below 2 * 40 = 80.
    for (int process = 0; process < 2; ++process) {
        for (int i = 0; i < kEach; ++i)
            kept += CredentialStore::read(key(process, i)) == QString::number(i) ? 1 : 0;
    }
    EXPECT_EQ(kept, 2 * kEach);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("credentials")});
}

TEST_F(CredentialStoreTest, DamagedFileIsKeptAsideAndReported)
{
    MessageRecorder messages;
    const QString path = CredentialStore::filePath();
    // The first content is JSON cut short, the second is whole JSON but an array instead of an
    // object. Both rounds use one folder, so the second finds credentials.damaged taken and its
    // file goes to credentials.damaged1.
    const struct
    {
        QByteArray bytes;
        const char *aside;
    } damaged[] = {{"{\"a\": \"1\", trunc", "credentials.damaged"}, {"[\"a\"]", "credentials.damaged1"}};
    for (const auto &d : damaged) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(d.bytes);
        file.close();
        // The recorder lives through both rounds; clearing it lets each round expect exactly one
        // message.
        messages.clear();
        EXPECT_FALSE(CredentialStore::read(QStringLiteral("a")));
        const QString aside = m_dir.filePath(QLatin1String(d.aside));
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.texts()[0].contains(aside)) << messages.texts()[0].toStdString();
        QFile kept(aside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << "the damaged file is kept, not overwritten";
        EXPECT_EQ(kept.readAll(), d.bytes);

        ASSERT_TRUE(CredentialStore::write(QStringLiteral("b"), QStringLiteral("2")));
        EXPECT_EQ(CredentialStore::read(QStringLiteral("b")), QStringLiteral("2"));
        EXPECT_EQ(messages.count(), 1) << "the new file is sound";
    }
}

TEST_F(CredentialStoreTest, AFileTooLargeIsDamagedAndAPipeIsRefused)
{
    MessageRecorder messages;
    // 1024 * 1024 + 1 is 1048577, one byte more than 1 MiB.
    ASSERT_FALSE(OddFiles::sparse(m_dir.path(), QStringLiteral("credentials"), 1024 * 1024 + 1, "{}").isEmpty());
    EXPECT_FALSE(CredentialStore::read(QStringLiteral("a")));
    EXPECT_EQ(messages.count(), 1);
    EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("credentials.damaged"))));

    // The name is free for the pipe because the read above moved the large file aside.
    ASSERT_FALSE(OddFiles::fifo(m_dir.path(), QStringLiteral("credentials")).isEmpty());
    EXPECT_FALSE(CredentialStore::read(QStringLiteral("a"))) << "without waiting for a writer";
    EXPECT_FALSE(CredentialStore::write(QStringLiteral("a"), QStringLiteral("1")));
}

TEST_F(CredentialStoreTest, ReadingRefusesALinkInPlaceOfTheFile)
{
    const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
    QFile planted(elsewhere);
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    // The target holds a well-formed entry for MQIS, so a read that followed the link would return
    // "planted" and the test would notice.
    planted.write("{\"MQIS\": \"planted\"}");
    planted.close();
    ASSERT_TRUE(QFile::link(elsewhere, CredentialStore::filePath()));
    EXPECT_FALSE(CredentialStore::read(QStringLiteral("MQIS")));
    EXPECT_FALSE(CredentialStore::remove(QStringLiteral("MQIS")));
}

TEST_F(CredentialStoreTest, SecretsGoNowhereElse)
{
    const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
    // The link points to a name that does not exist yet; a write going through it would create
    // that file.
    ASSERT_TRUE(QFile::link(elsewhere, m_dir.filePath(QStringLiteral("credentials"))));
    EXPECT_FALSE(CredentialStore::write(QStringLiteral("a"), QStringLiteral("secret")));
    EXPECT_FALSE(QFile::exists(elsewhere)) << "not through a link";

    // A program folder that cannot be made: nothing lands in the current folder.
    QFile blocker(m_dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // "file" is a regular file, so no folder can be made below it.
    qputenv("TQ_PROGRAM_FOLDER", m_dir.filePath(QStringLiteral("file/folder")).toUtf8());
    const QDir work(m_dir.filePath(QStringLiteral("work")));
    ASSERT_TRUE(work.mkpath(QStringLiteral(".")));
    // The current folder belongs to the whole process, so it is remembered here and put back
    // before the test ends.
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    EXPECT_FALSE(CredentialStore::write(QStringLiteral("a"), QStringLiteral("secret")));
    EXPECT_FALSE(CredentialStore::read(QStringLiteral("a")));
    QDir::setCurrent(current);
    EXPECT_TRUE(work.isEmpty());
}

} // namespace
