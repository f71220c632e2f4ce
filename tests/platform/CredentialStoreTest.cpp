#include "ScopedProgramFolder.h"
#include "store/CredentialStore.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class CredentialStoreTest : public testing::Test
{
protected:

    static int modeOf(const QString &path)
    {
        struct stat st = {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return -1;
        return int(st.st_mode & 07777);
    }

    ScopedProgramFolder m_dir;
};

TEST_F(CredentialStoreTest, KeepsSecretsInAnOwnerOnlyFile)
{
    EXPECT_FALSE(CredentialStore::read(QStringLiteral("MQIS")));
    ASSERT_TRUE(CredentialStore::write(QStringLiteral("MQIS"), QStringLiteral("pa\"ss 密码\n")));
    ASSERT_TRUE(CredentialStore::write(QStringLiteral("服务器"), QString()));

    const QString file = m_dir.filePath(QStringLiteral("credentials"));
    EXPECT_EQ(CredentialStore::filePath(), file);
    EXPECT_EQ(modeOf(file), 0600);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("credentials")})
        << "no temporary or lock file is left beside it";

    EXPECT_EQ(CredentialStore::read(QStringLiteral("MQIS")), QStringLiteral("pa\"ss 密码\n"));
    EXPECT_EQ(CredentialStore::read(QStringLiteral("服务器")), QString());
    EXPECT_FALSE(CredentialStore::read(QStringLiteral("mqis")));

    ASSERT_TRUE(CredentialStore::write(QStringLiteral("MQIS"), QStringLiteral("new")));
    EXPECT_EQ(CredentialStore::read(QStringLiteral("MQIS")), QStringLiteral("new"));
    ASSERT_TRUE(CredentialStore::remove(QStringLiteral("MQIS")));
    EXPECT_FALSE(CredentialStore::read(QStringLiteral("MQIS")));
    EXPECT_EQ(CredentialStore::read(QStringLiteral("服务器")), QString());
    EXPECT_TRUE(CredentialStore::remove(QStringLiteral("absent")));
}

TEST_F(CredentialStoreTest, WriteMendsAWidenedMode)
{
    ASSERT_TRUE(CredentialStore::write(QStringLiteral("a"), QStringLiteral("1")));
    ASSERT_EQ(::chmod(QFile::encodeName(CredentialStore::filePath()).constData(), 0644), 0);
    ASSERT_TRUE(CredentialStore::write(QStringLiteral("b"), QStringLiteral("2")));
    EXPECT_EQ(modeOf(CredentialStore::filePath()), 0600);
    EXPECT_EQ(CredentialStore::read(QStringLiteral("a")), QStringLiteral("1"));
}

TEST_F(CredentialStoreTest, DamagedFileReadsEmptyAndIsReplaced)
{
    QFile file(CredentialStore::filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"a\": \"1\", trunc");
    file.close();
    EXPECT_FALSE(CredentialStore::read(QStringLiteral("a")));
    ASSERT_TRUE(CredentialStore::write(QStringLiteral("b"), QStringLiteral("2")));
    EXPECT_EQ(CredentialStore::read(QStringLiteral("b")), QStringLiteral("2"));
}

TEST_F(CredentialStoreTest, SecretsGoNowhereElse)
{
    const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QFile::link(elsewhere, m_dir.filePath(QStringLiteral("credentials"))));
    EXPECT_FALSE(CredentialStore::write(QStringLiteral("a"), QStringLiteral("secret")));
    EXPECT_FALSE(QFile::exists(elsewhere)) << "not through a link";

    // A program folder that cannot be made: nothing lands in the current folder.
    QFile blocker(m_dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("TQ_PROGRAM_FOLDER", m_dir.filePath(QStringLiteral("file/folder")).toUtf8());
    const QDir work(m_dir.filePath(QStringLiteral("work")));
    ASSERT_TRUE(work.mkpath(QStringLiteral(".")));
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    EXPECT_FALSE(CredentialStore::write(QStringLiteral("a"), QStringLiteral("secret")));
    EXPECT_FALSE(CredentialStore::read(QStringLiteral("a")));
    QDir::setCurrent(current);
    EXPECT_TRUE(work.isEmpty());
}

} // namespace
