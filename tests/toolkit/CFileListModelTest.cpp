// The lists of the file boxes: sizes in whole KB, rounded up, thousands
// grouped; a file of the box's kind typed by the box's name for it; every
// column, and each of the places beside the list, whole in view.
#include "WindowTextFit.h"
#include "toolkit/lists/CFileListModel.h"
#include "ui/QtTranslations.h"

#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QMainWindow>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

TEST(CFileListModel, SizesAreWholeKbRoundedUp)
{
    const struct
    {
        qint64 bytes;
        const char *shown;
    } cases[] = {{0, "0 KB"}, {1, "1 KB"}, {1024, "1 KB"}, {1025, "2 KB"}, {1234567, "1,206 KB"}};
    for (const auto &c : cases)
        EXPECT_EQ(CFileListModel::SizeText(c.bytes), QString::fromLatin1(c.shown)) << c.bytes;
}

// The box of the offices' summary files, on a folder of one such file (as
// the program names it) and a folder.
TEST(CFileListModel, TheBoxNamesTheKindOfItsFilesAndShowsEveryColumnWhole)
{
    QTemporaryDir dir;
    const QString name = QStringLiteral("××单位用电营业管理数据汇总文件.wxprpt");
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(QByteArray(5000, 'x')) == 5000);
    file.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("2025年")));

    QtTranslations::install();
    QFileDialog box;
    box.setOption(QFileDialog::DontUseNativeDialog);
    CFileListModel::Install(&box);
    box.setNameFilters({QStringLiteral("用电营业管理数据汇总文件(*.wxbrpt *.wxprpt)"), QStringLiteral("所有文件(*)")});
    box.setViewMode(QFileDialog::Detail);
    box.setDirectory(dir.path());
    box.show();
    auto *view = box.findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *places = box.findChild<QListView *>(QStringLiteral("sidebar"));
    auto *splitter = box.findChild<QSplitter *>(QStringLiteral("splitter"));
    ASSERT_TRUE(view && places && splitter);
    // As the box was left last time (the width of the places is kept).
    splitter->setSizes({50, 600});
    const QAbstractItemModel *list = view->model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->rowCount(view->rootIndex()) == 2; }));
    QCoreApplication::processEvents();

    QStringList types;
    for (int row = 0; row < 2; ++row) {
        const auto text = [&](int column) { return list->index(row, column, view->rootIndex()).data().toString(); };
        types << text(CFileListModel::NameColumn) + u'|' + text(CFileListModel::TypeColumn);
    }
    types.sort();
    ASSERT_EQ(types.size(), 2);
    EXPECT_EQ(types[1], name + QStringLiteral("|用电营业管理数据汇总文件"));
    EXPECT_TRUE(types[0].startsWith(QStringLiteral("2025年|"))) << types[0].toStdString();
    EXPECT_NE(types[0], QStringLiteral("2025年|用电营业管理数据汇总文件")) << "a folder keeps the desktop's type";

    QStringList cut = CutTexts(&box);
    for (int column = 0; column < 4; ++column)
        cut << CutColumnTexts(view, column);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    EXPECT_LE(view->header()->length(), view->viewport()->width()) << "a column out of sight";
    for (int row = 0; row < places->model()->rowCount(); ++row) {
        const QModelIndex place = places->model()->index(row, 0);
        EXPECT_LE(places->sizeHintForIndex(place).width(), places->viewport()->width())
            << place.data().toString().toStdString();
    }
    SaveWindowPng(&box, QStringLiteral("FileBoxOfAKind"));
}

// The list widens the box as its folder of long names is read: the box
// stays centred over the window it was opened from, whole on the screen,
// its title bar in sight.
TEST(CFileListModel, TheBoxStaysOverItsWindowAsItsListWidens)
{
    QTemporaryDir dir;
    for (int month = 1; month <= 12; ++month) {
        QFile file(dir.filePath(QStringLiteral("东城供电所2026年第%1月用电营业管理数据汇总上报文件（第二次更正）.wxbrpt").arg(month)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(QByteArray(month * 3000, 'x')) > 0);
    }
    QtTranslations::install();
    QMainWindow main;
    main.showMaximized();
    QFileDialog box(&main);
    box.setOption(QFileDialog::DontUseNativeDialog);
    CFileListModel::Install(&box);
    box.setNameFilter(QStringLiteral("用电营业管理数据汇总文件(*.wxbrpt)"));
    box.setViewMode(QFileDialog::Detail);
    box.setDirectory(dir.path());
    box.show();
    const int before = box.width();
    auto *view = box.findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 12; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.width() > before; })) << "the list did not widen the box";
    const QRect screen = box.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(box.frameGeometry()));
    EXPECT_LE((box.frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 2);
    SaveWindowPng(&box, QStringLiteral("FileBoxOverItsWindow"));
}

} // namespace
