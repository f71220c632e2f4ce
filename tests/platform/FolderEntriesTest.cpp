// The entries of a folder ending with a suffix: any case, filtered by kind,
// in QDir's order, as QDir's name filter "*suffix" gives them.
#include "store/FolderEntries.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(FolderEntries, MatchesTheNameFilterItReplaces)
{
    QTemporaryDir folder;
    for (const char *name : {"b.DB", "a.db", "c.db.txt", ".db", ".hidden.db", "x-replace", "db"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub.db")));
    const struct
    {
        QString suffix;
        QDir::Filters filters;
    } cases[] = {
        {QStringLiteral(".db"), QDir::Files},
        {QStringLiteral(".db"), QDir::Files | QDir::Hidden},
        {QStringLiteral(".db"), QDir::Dirs | QDir::NoDotAndDotDot},
        {QStringLiteral("-replace"), QDir::Files | QDir::Hidden},
    };
    for (const auto &c : cases) {
        const QStringList expected = QDir(folder.path()).entryList({u'*' + c.suffix}, c.filters);
        EXPECT_EQ(FolderEntries::endingWith(folder.path(), c.suffix, c.filters), expected) << c.suffix.toStdString();
    }
    EXPECT_EQ(FolderEntries::endingWith(folder.path(), QStringLiteral(".db"), QDir::Files),
              QStringList({QStringLiteral("a.db"), QStringLiteral("b.DB")}));
}

} // namespace
