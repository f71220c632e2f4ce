// The folder browse dialog's confirmation rules and folder tree, and the
// look-around file box whose Open button stays disabled.
#include "MessageRecorder.h"
#include "ScopedModalRunner.h"
#include "toolkit/dialogs/CCommonFileBox.h"
#include "toolkit/dialogs/CFolderBrowseDlg.h"
#include "ui/ControlIds.h"
#include "ui/QtTranslations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Drives the folder dialog and the look-around file box from code, with no user at the screen. For
// the folder dialog a test calls InitDialog itself, then sets the path through the edit or the
// tree, and Confirm presses OK; questions are answered from the recorder's queue, so an answer
// must be queued before OK. The file box is either handled inside its modal run by a
// ScopedModalRunner or shown directly and read through its model. Files and folders that the tests
// create live in a temporary folder of their own.
class FolderBrowseDlgTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QFile file(dir.filePath(QStringLiteral("data.bak")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Types the path into the edit and presses OK; true when the dialog
    // closed with OK.
    bool Confirm(CFolderBrowseDlg &dialog, const QString &path)
    {
        FindControlAs<QLineEdit>(&dialog, CFolderBrowseDlg::IdFolder)->setText(path);
        // Sets the result back first, so that Accepted afterwards can only come from this OnOK,
        // even if the dialog was confirmed before.
        dialog.setResult(QDialog::Rejected);
        dialog.OnOK();
        return dialog.result() == QDialog::Accepted;
    }

    QTemporaryDir dir;
    MessageRecorder messages;
};

TEST_F(FolderBrowseDlgTest, ConfirmationChecksThePath)
{
    // Two levels deep, with neither present, so a Yes has to create the parent as well.
    const QString missing = dir.filePath(QStringLiteral("备份/2024"));
    const struct
    {
        QString path;
        int answer; // to the question, 0 for none asked
        bool closes;
        const char *message; // shown with the stop icon; null for none
        bool created;
    } cases[] = {
        {QString(), 0, false, "没有指定文件夹名！", false},
        {dir.filePath(QStringLiteral("data.bak")), 0, false, "文件名已存在！", false},
        {dir.filePath(QStringLiteral("a?b")), 0, false, "文件名不能包含以下字母！\n\n\t/?*|<>\"", false},
        {dir.path(), 0, true, nullptr, false},
        {missing, IDNO, true, nullptr, false},
        {missing, IDYES, true, nullptr, true},
        {dir.filePath(QStringLiteral("data.bak/sub")), IDYES, false, "创建文件夹失败！", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        messages.clear();
        if (c.answer)
            messages.queueAnswer(c.answer);
        // Braces are needed here: with parentheses the line would declare a function instead of a
        // dialog.
        CFolderBrowseDlg dialog{QString()};
        dialog.InitDialog();
        EXPECT_EQ(Confirm(dialog, c.path), c.closes);
        if (c.closes) {
            EXPECT_EQ(dialog.Folder(), c.path);
        }

        // Built in the order of showing: the question, if one is asked, comes before the stop
        // message.
        QList<MessageRequest> expected;
        if (c.answer) {
            expected.append({QStringLiteral("文件夹“") + c.path + QStringLiteral("”不存在，要创建它吗？"), {},
                             MsgButtons::YesNo, MsgIcon::Question});
        }
        if (c.message)
            expected.append({QString::fromUtf8(c.message), {}, MsgButtons::Ok, MsgIcon::Stop});
        // Must be fatal, because the loop below indexes the recorded requests by the expected
        // count.
        ASSERT_EQ(messages.count(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(messages.requests()[i].text, expected[i].text);
            EXPECT_EQ(messages.requests()[i].buttons, expected[i].buttons);
            EXPECT_EQ(messages.requests()[i].icon, expected[i].icon);
        }
        // Checked in every case, so a folder created without a Yes is noticed as well.
        EXPECT_EQ(QFileInfo(missing).isDir(), c.created);
        // Removes what the Yes case created; otherwise the next case, which expects no such
        // folder, would fail.
        QDir(dir.filePath(QStringLiteral("备份"))).removeRecursively();
    }
}

TEST_F(FolderBrowseDlgTest, TheTreeFillsTheEditAndTheGivenFolderIsShown)
{
    CFolderBrowseDlg dialog(QStringLiteral("/no/such/folder"));
    dialog.InitDialog();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("文件夹浏览"));
    auto *edit = FindControlAs<QLineEdit>(&dialog, CFolderBrowseDlg::IdFolder);
    EXPECT_EQ(edit->text(), QStringLiteral("/no/such/folder")) << "the given path survives the tree's selection";

    // Choosing in the tree, unlike opening the dialog, replaces the text in the edit, and Folder
    // follows it. The folder exists, so the OK below needs no queued answer.
    ASSERT_TRUE(dialog.SelectFolder(dir.path()));
    EXPECT_EQ(edit->text(), dir.path());
    EXPECT_EQ(dialog.Folder(), dir.path());
    EXPECT_TRUE(Confirm(dialog, edit->text()));
}

// The tree opens at the folder given, or at the nearest folder above it
// that exists, the field keeping the path as given.
TEST_F(FolderBrowseDlgTest, TheTreeOpensAtTheGivenFolder)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("接口/2024")));
    const QString inside = dir.filePath(QStringLiteral("接口/2024"));
    const struct
    {
        QString given;
        QString shown;
    } cases[] = {
        {inside, inside},
        {dir.filePath(QStringLiteral("接口/新建/2025")), dir.filePath(QStringLiteral("接口"))},
        {QString(), QStringLiteral("/")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        CFolderBrowseDlg dialog(c.given);
        dialog.InitDialog();
        auto *tree = FindControlAs<QTreeView>(&dialog, CFolderBrowseDlg::IdTree);
        const auto *model = qobject_cast<const QFileSystemModel *>(tree->model());
        ASSERT_TRUE(model);
        EXPECT_EQ(model->filePath(tree->currentIndex()), c.shown);
        EXPECT_EQ(FindControlAs<QLineEdit>(&dialog, CFolderBrowseDlg::IdFolder)->text(), c.given);
    }
}

TEST(CCommonFileBox, OpenStaysDisabledWhateverIsSelected)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("a.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    bool ran = false;
    ScopedModalRunner runner;
    // The handler stands in for the user while DoModal runs, and what it returns is the dialog's
    // result code.
    runner.Answer<CCommonFileBox>([&](CCommonFileBox &box) {
        ran = true;
        box.show();
        QPushButton *open = box.OpenButton();
        // EXPECT with an early return, because ASSERT returns nothing and cannot be used in a
        // lambda that returns int.
        EXPECT_TRUE(open);
        if (!open)
            return int(QDialog::Rejected);
        EXPECT_FALSE(open->isEnabled());
        box.setDirectory(dir.path());
        box.selectFile(file.fileName());
        EXPECT_FALSE(open->isEnabled()) << "a selected file does not enable it";
        // Even enabling the button directly must not last, which covers code that switches it on
        // after a selection.
        open->setEnabled(true);
        EXPECT_FALSE(open->isEnabled());
        return int(QDialog::Rejected);
    });
    CCommonFileBox box;
    box.DoModal();
    // Without this the test would pass if the handler, and the checks in it, had never been
    // reached.
    EXPECT_TRUE(ran);
}

// The box speaks Chinese also where Qt writes the texts itself: each
// entry's size, type and date.
TEST(CCommonFileBox, SizesTypesAndDatesReadChinese)
{
    // Installed before the box is made, so that its texts are translated from the start.
    ASSERT_TRUE(QtTranslations::install()) << "Qt's translations are not on this machine";
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QFile file(dir.filePath(QStringLiteral("note.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("hello");
    file.close();

    CCommonFileBox box;
    box.setViewMode(QFileDialog::Detail);
    box.setDirectory(dir.path());
    box.resize(640, 300);
    box.show();
    auto *model = box.findChild<QFileSystemModel *>();
    ASSERT_NE(model, nullptr);
    const QModelIndex root = model->index(dir.path());
    // The file system model reads folders in the background, so the rows are only there after
    // events have run for a while.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(root) == 2; }));
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QStringList rows;
    for (int row = 0; row < model->rowCount(root); ++row) {
        QStringList cells;
        for (int column = 0; column < 4; ++column)
            cells << model->index(row, column, root).data().toString();
        rows << cells.join(QStringLiteral(" | "));
    }
    // Sorting frees the comparison from the order in which the view lists folders and files.
    rows.sort();
    // Formats the entry's real modification time with a fixed Chinese locale, so the expected text
    // depends neither on the clock nor on the machine's own locale.
    const auto date = [&](const QString &name) {
        return chinese.toString(QFileInfo(dir.filePath(name)).lastModified(), QLocale::ShortFormat);
    };
    // The size of a folder is an empty cell, hence the two bars with only blanks between them; the
    // file's 5 bytes are the word hello.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("folder |  | 文件夹 | ") + date(QStringLiteral("folder")),
                                 QStringLiteral("note.txt | 5 字节 | 纯文本文档 | ") + date(QStringLiteral("note.txt"))}));
    // Lets pending layout and painting finish before the picture is taken. The picture is for
    // looking at; whether it was saved is not checked.
    QCoreApplication::processEvents();
    box.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/CommonFileBoxChinese.png"));
}

} // namespace
