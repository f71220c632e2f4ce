// SQL maintenance's file box: the statement files listed as the office's
// workstations show files.
#include "WindowTextFit.h"
#include "shell/admin/CSqlFileBox.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QRegularExpression>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

// Their sizes in whole KB, and the time of their last change whole in a
// column wide enough for it.
TEST(SqlFileBox, ListsSizesInKbAndWholeDates)
{
    QTemporaryDir folder;
    const struct
    {
        const char *name;
        qsizetype bytes;
        const char *size;
    } files[] = {{"空.sql", 0, "0 KB"}, {"修正.sql", 1500, "2 KB"}};
    for (const auto &file : files) {
        QFile out(folder.filePath(QString::fromUtf8(file.name)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(QByteArray(file.bytes, 'x')) == file.bytes);
    }
    CSqlFileBox box(CSqlFileBox::Read, QString());
    box.setDirectory(folder.path());
    box.resize(720, 420);
    box.show();
    auto *view = box.findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    const QAbstractItemModel *list = view->model();
    QElapsedTimer waited;
    waited.start();
    while (list->rowCount(view->rootIndex()) < 2 && waited.elapsed() < 10000)
        QTest::qWait(20);
    ASSERT_EQ(list->rowCount(view->rootIndex()), 2);
    const QRegularExpression wholeTime(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}$"));
    // The margin an item view leaves on either side of a text.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    for (int row = 0; row < 2; ++row) {
        const auto text = [&](int column) { return list->index(row, column, view->rootIndex()).data().toString(); };
        const auto file = std::find_if(std::begin(files), std::end(files),
                                       [&](const auto &f) { return text(0) == QString::fromUtf8(f.name); });
        ASSERT_NE(file, std::end(files)) << text(0).toStdString();
        EXPECT_EQ(text(1), QString::fromUtf8(file->size));
        EXPECT_TRUE(wholeTime.match(text(3)).hasMatch()) << text(3).toStdString();
        EXPECT_GE(view->header()->sectionSize(3), view->fontMetrics().horizontalAdvance(text(3)) + 2 * margin)
            << "the date is not cut";
    }
    SaveWindowPng(&box, QStringLiteral("SqlFileBox-list"));
    box.hide();
}

} // namespace
