// A report file reached from outside the template box opens for whom the
// report tree lets open report files, and for no one else: the program
// started as the administrator, who holds no report right, refuses the
// file on every way to it (the recent-file list of the File menu, File >
// Open and New, a file dropped onto the frame) and opens no window; the
// operator 102 opens the same entry of the list as a report to edit. The
// template box draws the documents an operator may not open greyed, and
// opening one says why.
#include "DialogDriver.h"
#include "GridImage.h"
#include "LastLogin.h"
#include "MessageBoxPicture.h"
#include "MessageRecorder.h"
#include "ScopedModalRunner.h"
#include "ScopedProgramFolder.h"
#include "TestText.h"

#include "db/SqlHelpers.h"
#include "electricity/master/module/CDlReportApp.h"
#include "forms/templates/CTqTemplateList.h"
#include "report/module/CBbDataType.h"
#include "report/module/CTqbbTree.h"
#include "res/CommandIds.h"
#include "shell/frame/CTqMainFrm.h"
#include "shell/frame/CTqTemplateBox.h"
#include "ui/MdiChildFrame.h"
#include "ui/MenuBuilder.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPalette>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class DocumentRightsDb : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PrepareLastLogin(source, {QStringLiteral("Insert Into OPR Values ('102', '张三', NULL)")}));
        runner.Answer<CTqDlg>(PressOkToEveryDialog);
        report = files.filePath(QStringLiteral("月报.KRZ"));
        CTqbbData image = GridImage(3, 3);
        image.m_cellTexts.Set(0, QStringLiteral("月报"));
        ASSERT_TRUE(image.SaveFile(report));
        ASSERT_TRUE(app.InitInstance());
        frame = app.MainFrame();
        // Opened or saved at this workstation before, by another operator.
        app.AddToRecentFileList(report);
        messages.clear();
    }
    void TearDown() override
    {
        if (!frame)
            return;
        frame->mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frame->close();
        app.ExitInstance();
    }

    // Chooses the first entry of the recent-file list in the File menu, as
    // the operator clicks it.
    void ChooseFirstRecentFile()
    {
        QMenu *file = frame->menuBar()->actions().first()->menu();
        ASSERT_TRUE(file);
        file->popup(QPoint(0, 0));
        QAction *entry = nullptr;
        for (QAction *action : file->actions()) {
            if (MenuBuilder::commandOf(action) == Cmd::FileMruFile1 && action->toolTip() == report)
                entry = action;
        }
        file->hide();
        ASSERT_TRUE(entry) << "the File menu lists the report";
        entry->trigger();
        QCoreApplication::processEvents();
    }
    void DropOntoFrame()
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(report)});
        for (QWidget *target : {static_cast<QWidget *>(frame), frame->mdiArea()->viewport()}) {
            const QPoint at = target->rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &enter);
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &drop);
        }
        QCoreApplication::processEvents();
    }
    qsizetype Windows() const { return frame->mdiArea()->subWindowList().size(); }

    ScopedProgramFolder folder;
    TestDataSource source;
    MessageRecorder messages;
    ScopedModalRunner runner;
    QTemporaryDir files;
    QString report;
    CDlReportApp app;
    CTqMainFrm *frame = nullptr;
};

TEST_F(DocumentRightsDb, TheAdministratorOpensNoReportFileAnyWay)
{
    ASSERT_EQ(app.m_accountDb.GetOperatorCode(), QStringLiteral("101"));
    ChooseFirstRecentFile();
    EXPECT_EQ(Windows(), 0);
    EXPECT_EQ(messages.texts(), QStringList{u8("操作员“101”无权打开文件“") + report + u8("”！")});
    EXPECT_EQ(app.RecentFiles().files(), QStringList{report}) << "the entry stays for those who may open it";

    // The report tab with its tree selected: File > Open and New, and a
    // file dropped onto the frame.
    frame->TemplateBox()->Tabs()->setCurrentIndex(1);
    CTqbbTree *tree = CBbDataType::Current()->Tree();
    tree->setCurrentItem(tree->topLevelItem(0));
    messages.clear();
    for (int command : {Cmd::FileOpen, Cmd::FileNew}) {
        EXPECT_TRUE(frame->runCommand(command));
        EXPECT_EQ(Windows(), 0) << command;
    }
    DropOntoFrame();
    EXPECT_EQ(Windows(), 0) << "dropped";
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    frame->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/AdministratorRefusedReportFile.png"));

    // The operator 102, whom the tree lets open report files, opens it
    // from the same entry, to edit.
    ASSERT_TRUE(app.m_accountDb.Open(&app.m_dsnInfo, kYear, QStringLiteral("102"), false));
    app.m_accountDb.LoadRights();
    frame->OnUpdateFrameTitle();
    ChooseFirstRecentFile();
    ASSERT_EQ(Windows(), 1) << messages.texts().join(u'\n').toStdString();
    EXPECT_TRUE(frame->queryCommand(Cmd::FileSave).enabled);
    frame->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/OperatorOpensRecentReportFile.png"));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// The documents of "数据汇总" for the administrator, who holds no module
// right: each drawn greyed (its text, its icon), and a double click on
// "供电网络表" opens nothing and says which right he lacks, who holds it
// and who grants it. For 103, who holds the right, it is drawn as usual.
TEST_F(DocumentRightsDb, TheTemplateBoxGreysWhatTheOperatorMayNotOpenAndSaysWhy)
{
    ASSERT_TRUE(ExecSql(GetAppDatabase(), QStringLiteral("Delete From PWR Where PWR='1401'")));
    ASSERT_TRUE(ExecSql(GetAppDatabase(), QStringLiteral("Insert Into PWR (OPNO,PWR) Values ('103','1401')")));
    frame->TemplateBox()->SelectModule(0);
    auto *list = frame->TemplateBox()->findChild<CTqTemplateList *>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetItemText(0, 0), u8("供电网络表"));
    QAbstractItemView *view = list->CurrentView();
    const auto isGreyed = [view](int row) {
        return view->model()->index(row, 0).data(Qt::ForegroundRole)
               == QVariant(QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text));
    };
    for (int row = 0; row < list->GetItemCount(); ++row)
        EXPECT_TRUE(isGreyed(row)) << list->GetItemText(row, 0).toStdString();
    const QImage icon = view->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(32).toImage();
    EXPECT_FALSE(icon.isNull());
    QCoreApplication::processEvents();
    SaveWindowPng(frame->TemplateBox(), QStringLiteral("TemplateBoxGreyedForTheAdministrator"));

    const QPoint at = view->visualRect(view->model()->index(0, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(Windows(), 0);
    const QString why = u8("操作员“101 管理员”没有“1401 供电网络表查询”权限，不能打开“供电网络表”。\n"
                           "系统管理员本人不持有模块的权限：请在“系统”→“操作员及操作权限 ...”中\n"
                           "把此权限授予一位操作员，由他登录（“文件”→“操作环境注册 ...”）后打开。\n"
                           "有此权限的操作员：103 李四。");
    EXPECT_EQ(messages.texts().join(u'\n').toStdString(), why.toStdString());
    const MessageBoxPicture box = ShowMessageBoxPicture(why, QStringLiteral("TemplateBoxMissingRight"));
    EXPECT_EQ(box.cut, QStringList{});
    EXPECT_FALSE(box.wrapped);

    // 103 holds the right: the network table is drawn as usual.
    ASSERT_TRUE(app.m_accountDb.Open(&app.m_dsnInfo, kYear, QStringLiteral("103"), false));
    app.m_accountDb.LoadRights();
    list->RefillList();
    EXPECT_FALSE(isGreyed(0));
    EXPECT_NE(view->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(32).toImage(), icon)
        << "the icon in its own colours";
}

} // namespace
