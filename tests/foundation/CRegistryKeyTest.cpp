/*
 * Exercises the registry key class on keys below HKEY_CURRENT_USER, writing through one object and
 * reading through another so that values must have left the writer. The tests pin down the
 * enumeration order, what each read does to its outputs when it fails, and which key stays held
 * after a failed open. The fixture's program folder is built anew for each test, and the last test
 * points TQ_PROGRAM_FOLDER at a path that cannot become a folder.
 */
#include "ScopedProgramFolder.h"
#include "util/CRegistryKey.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class RegistryKey : public testing::Test
{
protected:

    ScopedProgramFolder m_dir;
};

TEST_F(RegistryKey, FindHistoryComesBackInTheOrderWritten)
{
    const QString history = QStringLiteral("Software\\ZuZuzav\\TqListCtrl\\Vorlan列表框");
    {
        CRegistryKey key;
        ASSERT_EQ(key.Create(HKEY_CURRENT_USER, history), RegistryResult::Success);
        // Twelve values tell written order from text order: sorted as text, 10, 11 and 12 would
        // stand between 1 and 2, and names[1] would be "10".
        for (int i = 1; i <= 12; ++i)
            ASSERT_EQ(key.SetString(QString::number(i), QStringLiteral("目标 %1").arg(i)), RegistryResult::Success);
    }

    CRegistryKey lists;
    ASSERT_EQ(lists.Open(HKEY_CURRENT_USER, QStringLiteral("Software\\ZuZuzav\\TqListCtrl")), RegistryResult::Success);
    QStringList data;
    QStringList names;
    ASSERT_EQ(lists.EnumValues(&data, &names, QStringLiteral("Vorlan列表框")), RegistryResult::Success);
    ASSERT_EQ(names.size(), 12);
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(names[i - 1], QString::number(i));
        EXPECT_EQ(data[i - 1], QStringLiteral("目标 %1").arg(i));
    }

    // Both lists start filled, because a missing subkey must empty them. QueryString differs: a
    // failed read leaves its output as it was.
    data = names = QStringList{QStringLiteral("stale")};
    EXPECT_EQ(lists.EnumValues(&data, &names, QStringLiteral("没有")), RegistryResult::NotFound);
    EXPECT_TRUE(data.isEmpty());
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(RegistryKey, TabLabelIsWrittenBelowSoftwareAndReadBack)
{
    const QString versionKey = QStringLiteral("ZuZuzav\\Wexdol\\5.0");
    CRegistryKey software;
    ASSERT_EQ(software.Open(HKEY_CURRENT_USER, QStringLiteral("Software")), RegistryResult::Success)
        << "Software exists in a new tree";
    CRegistryKey writer;
    // The new key's path is taken relative to the held key, so software must be open here. The
    // reader then uses the full path from the root.
    ASSERT_EQ(writer.Create(*software.Handle(), versionKey), RegistryResult::Success);
    ASSERT_EQ(writer.SetString(QStringLiteral("tablabel_3"), QStringLiteral("报表")), RegistryResult::Success);

    CRegistryKey reader;
    ASSERT_EQ(reader.Open(HKEY_CURRENT_USER, QStringLiteral("Software\\") + versionKey), RegistryResult::Success);
    QString label = QStringLiteral("默认");
    EXPECT_EQ(reader.QueryString(&label, QStringLiteral("tablabel_3")), RegistryResult::Success);
    EXPECT_EQ(label, QStringLiteral("报表"));
    EXPECT_EQ(reader.QueryString(&label, QStringLiteral("tablabel_14")), RegistryResult::NotFound);
    EXPECT_EQ(label, QStringLiteral("报表")) << "a failed read leaves the output";
}

TEST_F(RegistryKey, FailuresKeepTheKeyHeldAndClosedKeysRefuse)
{
    CRegistryKey key;
    EXPECT_EQ(key.Open(HKEY_CURRENT_USER, QStringLiteral("Software\\Missing")), RegistryResult::NotFound);
    EXPECT_FALSE(key.Handle());
    QString text;
    QStringList data;
    QStringList names;
    EXPECT_EQ(key.QueryString(&text, QStringLiteral("1")), RegistryResult::InvalidHandle);
    EXPECT_EQ(key.SetString(QStringLiteral("1"), QStringLiteral("a")), RegistryResult::InvalidHandle);
    EXPECT_EQ(key.EnumValues(&data, &names, QString()), RegistryResult::InvalidHandle);

    // A key has to be held first, so that the failed open after it has something to keep.
    ASSERT_EQ(key.Open(HKEY_CURRENT_USER, QStringLiteral("Software")), RegistryResult::Success);
    EXPECT_EQ(key.Open(HKEY_CURRENT_USER, QStringLiteral("Software\\Missing")), RegistryResult::NotFound);
    ASSERT_TRUE(key.Handle());
    EXPECT_EQ(key.Handle()->path, QStringLiteral("Software"));
    EXPECT_EQ(key.Close(), RegistryResult::Success);
    EXPECT_FALSE(key.Handle());

    // A program folder that cannot be made cannot take a key.
    QFile blocker(m_dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The parent of this path is a plain file, so no folder can be made there and Create reports
    // AccessDenied.
    qputenv("TQ_PROGRAM_FOLDER", m_dir.filePath(QStringLiteral("file/folder")).toUtf8());
    EXPECT_EQ(key.Create(HKEY_CURRENT_USER, QStringLiteral("Software\\x")), RegistryResult::AccessDenied);
}

} // namespace
