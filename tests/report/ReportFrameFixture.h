// The program started on the engine under test with the report module
// alone: operator 103 (no rights, so every report command is his) logged
// into the year database with the report tables, the main frame built
// with its report tree. Report windows open as the tree opens them, and
// the operator's commands go through the frame's menu bar and keys.
#pragma once

#include "DialogDriver.h"
#include "MessageRecorder.h"
#include "ScopedProgramFolder.h"
#include "TestDataSource.h"
#include "WindowTextFit.h"
#include "YearDatabaseFixture.h"

#include "db/CDatabase.h"
#include "db/ConnectionSettings.h"
#include "db/SqlHelpers.h"
#include "report/model/CTqbbDoc.h"
#include "report/model/CTqbbDocTemplate.h"
#include "report/model/ReportTables.h"
#include "report/module/CBbDataType.h"
#include "report/view/CTqbbChildFrm.h"
#include "report/view/ReportWindows.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqMainFrm.h"
#include "store/DataSourceList.h"
#include "store/LocalParameterFile.h"
#include "ui/MenuBuilder.h"
#include "ui/View.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

class ReportModuleApp : public CTqApp
{
public:
    void SetProductIdentity() override
    {
        m_nProductNumber = 16;
        m_strDataCode = QStringLiteral("wxp");
    }
    void CreateModules() override { (new CBbDataType(ReportWindows::MakeView, ReportWindows::MakeFrame))->Register(); }
};

class ReportFrameFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(DataSourceList::save(QStringLiteral("MQIS"), source.source()));
        ASSERT_TRUE(YearDatabaseFixture::create(source));
        {
            CDatabase setup;
            ASSERT_TRUE(setup.Open(source.source(), kYear));
            ASSERT_TRUE(ReportTables::Create(&setup));
            ASSERT_TRUE(ExecSql(&setup, QStringLiteral("Insert Into SysCsTab Values (9133, 1, '1', '5')")));
        }
        ASSERT_TRUE(LocalParameterFile::ensure(LocalParameterFile::path(), nullptr));
        {
            CDaoDatabase local;
            ASSERT_TRUE(local.Open(LocalParameterFile::path()));
            CDsnInfo dsn;
            dsn.m_strUser = source.user();
            dsn.m_strDatabase = kYear;
            ASSERT_TRUE(SaveConnectionSettings(dsn, QStringLiteral("103"), &local));
        }
        {
            ScopedDialogAnswer login(PressOkToEveryDialog);
            ASSERT_TRUE(app.InitInstance()) << messages.texts().join(u'\n').toStdString();
        }
        frame = app.MainFrame();
        ASSERT_TRUE(frame);
        messages.clear();
    }
    void TearDown() override
    {
        // Windows still open close without saving.
        for (int i = 0; i < 8; ++i)
            messages.queueAnswer(IDNO);
        frame->mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A report table of the year database in a window of its own, as the
    // report tree opens it.
    CTqbbDoc *Open(int number, const QString &subNumber = QString())
    {
        return CBbDataType::OpenReport(QString(), true, number, subNumber, false);
    }
    QMdiSubWindow *WindowOf(const CTqbbDoc *doc) const
    {
        for (QMdiSubWindow *window : frame->mdiArea()->subWindowList()) {
            const auto *view = window->findChild<View *>();
            if (view && view->document() == doc)
                return window;
        }
        return nullptr;
    }
    // The window of `doc` in front, as a click on it brings it.
    void Activate(const CTqbbDoc *doc) const
    {
        frame->mdiArea()->setActiveSubWindow(WindowOf(doc));
        QCoreApplication::processEvents();
    }
    // Chooses the item of `command` in the menu bar as the operator does:
    // its popup shows first; false when it is greyed or not there.
    bool Choose(int command) const
    {
        for (QAction *top : frame->menuBar()->actions()) {
            QMenu *menu = top->menu();
            if (!menu || !top->isVisible())
                continue;
            emit menu->aboutToShow();
            for (QAction *item : menu->actions()) {
                if (MenuBuilder::commandOf(item) != command)
                    continue;
                if (!item->isEnabled())
                    return false;
                item->trigger();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return true;
            }
        }
        return false;
    }
    int Windows() const { return int(frame->mdiArea()->subWindowList().size()); }

    ScopedProgramFolder folder;
    TestDataSource source;
    MessageRecorder messages;
    ReportModuleApp app;
    CTqMainFrm *frame = nullptr;
};
