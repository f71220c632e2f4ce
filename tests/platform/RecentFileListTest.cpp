// The recent-file list: the newest four files in the settings tree, and
// their entries in a menu.
#include "ScopedProgramFolder.h"
#include "store/SettingsTree.h"
#include "ui/RecentFileList.h"

#include <QAction>
#include <QDir>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

const QString kRecentKey = QStringLiteral("Software\\Test\\Recent File List");

QStringList MenuTexts(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

TEST(RecentFileList, KeepsTheNewestFilesInTheSettingsTree)
{
    ScopedProgramFolder folder;
    RecentFileList list(kRecentKey, 4);
    for (const char *name : {"a", "b", "c", "d", "e"})
        list.add(QStringLiteral("/r/%1.KRZ").arg(QLatin1String(name)));
    EXPECT_EQ(list.files(), (QStringList{"/r/e.KRZ", "/r/d.KRZ", "/r/c.KRZ", "/r/b.KRZ"}));
    // Cleaned, the path is /r/c.KRZ, which the list already has, so it moves up instead of taking
    // a second place.
    list.add(QStringLiteral("/r/x/../c.KRZ"));
    EXPECT_EQ(list.files(), (QStringList{"/r/c.KRZ", "/r/e.KRZ", "/r/d.KRZ", "/r/b.KRZ"})) << "moved to the top";

    RecentFileList again(kRecentKey, 4);
    again.load();
    EXPECT_EQ(again.files(), list.files());
    // Positions count from zero: 1 drops e, and 7, past the end, changes nothing.
    list.remove(1);
    list.remove(7);
    again.load();
    EXPECT_EQ(again.files(), (QStringList{"/r/c.KRZ", "/r/d.KRZ", "/r/b.KRZ"}));
    // An optional without a value would not equal an empty text, so the freed fourth place must
    // stay in the tree as an empty entry.
    EXPECT_EQ(SettingsTree().value(kRecentKey, QStringLiteral("File4")), QString());

    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    list.add(QStringLiteral("月报.KRD"));
    QDir::setCurrent(current);
    // The current folder is already set back, so the full path must have been made when the file
    // was added.
    EXPECT_EQ(list.files().first(), QDir(folder.path()).absoluteFilePath(QStringLiteral("月报.KRD")));
}

TEST(RecentFileList, TheMenuShowsNumberedShortEntriesAboveTheGivenItem)
{
    ScopedProgramFolder folder;
    RecentFileList list(kRecentKey, 4);
    QMenu menu;
    menu.addAction(QStringLiteral("打开"));
    QAction *exit = menu.addAction(QStringLiteral("退出"));
    QList<int> chosen;
    const auto run = [&chosen](int command) { chosen << command; };
    list.updateMenu(&menu, exit, 57616, run);
    EXPECT_EQ(MenuTexts(menu), (QStringList{"打开", "退出"})) << "nothing for an empty list";

    list.add(QStringLiteral("/home/someone/reports/2024/monthly/very/月报表.KRZ"));
    list.add(QStringLiteral("/r/a&b.KRZ"));
    list.updateMenu(&menu, exit, 57616, run);
    // A second update must replace the entries of the first, not add to them.
    list.updateMenu(&menu, exit, 57616, run);
    // The ampersand of a file name is doubled, or the menu would take it for a shortcut mark; the
    // long path gives up folders in its middle and keeps its file name.
    EXPECT_EQ(MenuTexts(menu), (QStringList{"打开", "&1 /r/a&&b.KRZ", "&2 /home/.../monthly/very/月报表.KRZ", "-",
                                            "退出"}));
    // Action 2 is the second file, after 打开 and the first file, so its command is 57616 + 1.
    menu.actions()[2]->trigger();
    EXPECT_EQ(chosen, QList<int>{57617});

    list.remove(0);
    list.updateMenu(&menu, exit, 57616, run);
    EXPECT_EQ(menu.actions().size(), 4);
}

} // namespace
