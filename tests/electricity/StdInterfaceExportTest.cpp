// "系统" → "导出标准接口数据 ..." in the program's main window: the folder
// browser opens at the folder chosen last for the standard interface (the
// home folder at first), and the export ends with a line that names the
// folder and every file written.
#include "DialogDriver.h"
#include "GridImage.h"
#include "LastLogin.h"
#include "MenuChoice.h"
#include "MessageBoxPicture.h"
#include "MessageRecorder.h"
#include "ScopedModalRunner.h"
#include "ScopedProgramFolder.h"

#include "electricity/master/module/CDlReportApp.h"
#include "report/model/CTqbbDataStore.h"
#include "res/CommandIds.h"
#include "shell/frame/CTqMainFrm.h"
#include "toolkit/dialogs/CFolderBrowseDlg.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

class StdInterfaceExportDb : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PrepareLastLogin(source));
        runner.Answer<CTqDlg>(PressOkToEveryDialog);
        ASSERT_TRUE(app.InitInstance());
        frame = app.MainFrame();
        messages.clear();
    }
    void TearDown() override
    {
        frame->close();
        app.ExitInstance();
    }

    ScopedProgramFolder folder;
    TestDataSource source;
    MessageRecorder messages;
    ScopedModalRunner runner;
    QTemporaryDir exchange;
    CDlReportApp app;
    CTqMainFrm *frame = nullptr;
};

TEST_F(StdInterfaceExportDb, TheExportNamesTheFolderAndItsFilesAndTheBrowserOpensAtTheLastFolder)
{
    CTqbbData report = GridImage(2, 2);
    report.sNa = QStringLiteral("月报");
    ASSERT_TRUE(CTqbbDataStore(GetAppDatabase()).SaveToDb(report, 5, QString(), false));
    // A folder whose name holds what a message's placeholder looks like.
    const QString target = exchange.filePath(QStringLiteral("月报%2"));
    ASSERT_TRUE(QDir().mkpath(target));
    // The folder the tree shows and the one in the field, at each opening.
    QStringList opened;
    QString chosen = target;
    runner.Answer<CFolderBrowseDlg>([&](CFolderBrowseDlg &dialog) {
        auto *tree = FindControlAs<QTreeView>(&dialog, CFolderBrowseDlg::IdTree);
        auto *field = FindControlAs<QLineEdit>(&dialog, CFolderBrowseDlg::IdFolder);
        opened << qobject_cast<const QFileSystemModel *>(tree->model())->filePath(tree->currentIndex()) + u'|'
                      + field->text();
        if (chosen.isEmpty()) {
            SaveWindowPng(&dialog, QStringLiteral("StdInterfaceFolderOfTheLastExport"));
            return int(QDialog::Rejected);
        }
        field->setText(chosen);
        dialog.OnOK();
        return dialog.result();
    });

    ASSERT_TRUE(ChooseMenuItem(frame, Cmd::ExportStdInterface));
    const QString done = QStringLiteral("导出完毕：标准接口数据已写入文件夹\n%1\n共2个文件：\nFormat.int、报表5.txt")
                             .arg(target);
    EXPECT_EQ(messages.texts().join(u'\n').toStdString(), done.toStdString());
    for (const char *name : {"Format.int", "报表5.txt"})
        EXPECT_TRUE(QFileInfo(QDir(target).filePath(QString::fromUtf8(name))).isFile()) << name;
    const MessageBoxPicture box = ShowMessageBoxPicture(done, QStringLiteral("StdInterfaceExported"));
    EXPECT_EQ(box.cut, QStringList{});
    EXPECT_FALSE(box.wrapped);

    // Again: the browser opens at the folder of the export.
    messages.clear();
    chosen.clear();
    ASSERT_TRUE(ChooseMenuItem(frame, Cmd::ExportStdInterface));
    EXPECT_EQ(opened.join(u'\n').toStdString(),
              (QDir::homePath() + u'|' + QDir::homePath() + u'\n' + target + u'|' + target).toStdString());
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

} // namespace
