// Opening report windows through their template, and the main frame's bars
// that report windows hide and the last one to close brings back.
#include "MessageRecorder.h"
#include "ScopedProgramFolder.h"
#include "ScriptedReportDoc.h"
#include "TestImage.h"

#include "report/model/CTqbbDocTemplate.h"
#include "report/model/ReportFrameBars.h"
#include "report/module/ApplicationReportAccount.h"
#include "report/module/CBbDataType.h"
#include "shell/frame/COutBox.h"
#include "shell/frame/CTqMainFrm.h"
#include "shell/frame/CTqTemplateBox.h"
#include "ui/MdiChildFrame.h"
#include "ui/View.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QPointer>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Opens reports through CTqbbDocTemplate and through the application's file opening, then checks
// what was opened, reported or listed as recent. The template gets one factory for documents and
// one for views, and the tests keep the pointers these hand out to inspect the result. This view
// counts its initial updates, which shows that a window was brought up once. An opened window is
// closed by deleting the view's parent widget. The last test needs no template and drives
// ReportFrameBars on a real main frame.
class CountingView : public View
{
public:
    using View::View;
    void onInitialUpdate() override { ++initialUpdates; }
    int initialUpdates = 0;
};

class CTqbbDocTemplateTest : public testing::Test
{
protected:
    ReportAccount account;
    CTqbbDocTemplate reports{account, [this] { return made = new ScriptedReportDoc; },
                             [this](Document *doc) { return view = new CountingView(doc); }};
    // A guarded pointer, because a failed open destroys the document and the test then has to see
    // null.
    QPointer<ScriptedReportDoc> made;
    CountingView *view = nullptr;
    MessageRecorder messages;
};

TEST_F(CTqbbDocTemplateTest, NewReportOpensWithTheGivenStorageAndTitle)
{
    CTqbbDoc *doc = reports.OpenReport(QString(), true, -1, QString(), false, true);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc, made.data());
    EXPECT_TRUE(doc->m_bInDatabase);
    EXPECT_EQ(doc->title(), QStringLiteral("新报表"));
    EXPECT_EQ(doc->Image().Variables().m_nModule, CTqbbDoc::kReportModule);
    // The -1 passed as the report number asks for a new report and also ends up in the variables
    // of its image.
    EXPECT_EQ(doc->Image().Variables().m_nReport, -1);
    EXPECT_EQ(view->initialUpdates, 1);
    delete view->parentWidget();
}

TEST_F(CTqbbDocTemplateTest, ReportThatCannotBeReadOrShownLeavesNothingOpen)
{
    EXPECT_FALSE(reports.OpenReport(QString(), true, 5, QString(), false, true)) << "the loader refuses";
    // No event loop runs here, so pending deferred deletions are carried out by hand before the
    // pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(made.isNull());
    EXPECT_EQ(messages.count(), 0);

    // Here the view factory yields null. Unlike the refused load above, this failure is reported
    // in a message.
    CTqbbDocTemplate viewless(account, [] { return new CTqbbDoc; }, [](Document *) { return nullptr; });
    EXPECT_FALSE(viewless.OpenReport(QString(), false, -1, QString(), false, true));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("建立空文档失败。")});
}

// Report files enter the recent-file list when they are opened or saved
// under their path, and an entry of the list opens through the report
// module as the open-report-files dialog would.
TEST(ReportRecentFiles, ReportFilesOpenFromTheRecentFileList)
{
    ScopedProgramFolder folder;
    MessageRecorder messages;
    QTemporaryDir dir;
    CTqApp app;
    EXPECT_EQ(app.OpenDocumentFile(dir.filePath(QStringLiteral("a.KRZ"))), false);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("打开文档失败。")}) << "no module takes it";
    (new CBbDataType)->Register();
    messages.clear();
    // The same file now fails with another message: the report module takes it, but no report
    // template has been added yet.
    EXPECT_EQ(app.OpenDocumentFile(dir.filePath(QStringLiteral("a.KRZ"))), false);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("没有安装报表处理模块！")});

    CountingView *view = nullptr;
    app.AddDocTemplate(new CTqbbDocTemplate(ApplicationReportAccount::Instance(),
                                            [] { return new ScriptedReportDoc; },
                                            [&view](Document *doc) { return view = new CountingView(doc); }));
    const QString report = dir.filePath(QStringLiteral("月报.KRZ"));
    ASSERT_TRUE(MakeImage(2, 3).SaveFile(report));
    messages.clear();
    ASSERT_TRUE(app.OpenDocumentFile(report));
    ASSERT_TRUE(view);
    auto *doc = static_cast<CTqbbDoc *>(view->document());
    // Opening by path gives a writable report kept in files; the three columns show that the file
    // was really read.
    EXPECT_FALSE(doc->m_bInDatabase);
    EXPECT_FALSE(doc->m_bReadOnly);
    EXPECT_EQ(doc->Image().nColNum, 3);
    EXPECT_EQ(app.RecentFiles().files(), QStringList{report});
    EXPECT_EQ(messages.count(), 0);
    delete view->parentWidget();

    const QString gone = dir.filePath(QStringLiteral("gone.KRD"));
    EXPECT_FALSE(app.OpenDocumentFile(gone));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("打开文档失败。\n文件：%1\n文件不存在。请检查文件夹和文件名是否正确。").arg(gone)})
        << "the reader says why";

    // A new report and a stored one are no files.
    ScriptedReportDoc other;
    other.SetPathName(QString(), true);
    other.m_bInDatabase = true;
    other.SetPathName(QString(), true);
    // The list still holds the one file opened above; neither the missing file nor the two calls
    // with an empty path added to it.
    EXPECT_EQ(app.RecentFiles().files(), QStringList{report});
}

TEST(ReportFrameBars, LastDocumentWindowBringsBackAllButTheInformationBox)
{
    CTqApp app;
    CTqMainFrm frame;
    ASSERT_TRUE(frame.LoadFrame(128));
    ReportFrameBars::HideForReport(&frame);
    QWidget *bars[] = {frame.TemplateBox(), frame.OutBox(), frame.statusBar(), frame.ToolBar()};
    for (QWidget *bar : bars)
        EXPECT_TRUE(bar->isHidden());

    CTqbbDoc first;
    CTqbbDoc second;
    MdiChildFrame *windows[2] = {new MdiChildFrame, new MdiChildFrame};
    windows[0]->setView(new View(&first));
    windows[1]->setView(new View(&second));
    for (MdiChildFrame *window : windows)
        frame.mdiArea()->addSubWindow(window);
    // The document passed in is the one that closes, so its own window does not count; the second
    // document's window keeps the bars hidden.
    EXPECT_FALSE(ReportFrameBars::RestoreAfterLast(&frame, &first));
    EXPECT_TRUE(frame.TemplateBox()->isHidden());

    delete windows[1];
    EXPECT_TRUE(ReportFrameBars::RestoreAfterLast(&frame, &first));
    EXPECT_FALSE(frame.TemplateBox()->isHidden());
    EXPECT_FALSE(frame.statusBar()->isHidden());
    EXPECT_FALSE(frame.ToolBar()->isHidden());
    EXPECT_TRUE(frame.OutBox()->isHidden());
    // The window has to go before the documents on the stack. Left to the frame, which is
    // destroyed after them, its view would outlive the document it shows.
    delete windows[0];
}

} // namespace
