// The program with its report module as an operator meets it: started on
// the year database its last run logged into, every start-up dialog
// confirmed, then operator 102 holding the report rights (or another one a
// derived fixture names); the main frame with the template box's report
// tree, and report windows that open in it as the operator opens them
// (keys and menus go through the frame).
#pragma once

#include "DialogDriver.h"
#include "KeyPress.h"
#include "MenuChoice.h"
#include "MessageRecorder.h"
#include "ScopedModalRunner.h"
#include "ScopedProgramFolder.h"
#include "YearDatabaseFixture.h"

#include "report/model/CTqbbDoc.h"
#include "report/module/CBbDataType.h"
#include "report/module/CTqbbTree.h"
#include "report/view/CTqbbChildFrm.h"
#include "report/view/ReportWindows.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqMainFrm.h"
#include "shell/frame/CTqTemplateBox.h"
#include "store/ProgramFolder.h"
#include "ui/View.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

class ReportDeskApp : public CTqApp
{
public:
    void SetProductIdentity() override
    {
        m_nProductNumber = 16;
        m_strVersion = QStringLiteral("5.0");
        m_strDataCode = QStringLiteral("wxp");
        m_strInternalName = ProgramFolder::internalName();
        m_strProductName = QStringLiteral("测试报表");
    }
    // The report module as the program makes it, and `extra` modules a
    // test adds beside it.
    void CreateModules() override
    {
        (new CBbDataType(ReportWindows::MakeView, ReportWindows::MakeFrame))->Register();
        for (CTqDataType *module : std::as_const(extra))
            module->Register();
    }

    QList<CTqDataType *> extra;
};

class ReportDeskFixture : public testing::Test
{
protected:
    // The operator logged in after the start: 102 holds the report rights,
    // another operator none.
    explicit ReportDeskFixture(const QString &operatorCode = QStringLiteral("102")) : m_operator(operatorCode) {}

    void SetUp() override
    {
        QStringList rights;
        for (const char *right : {"0301", "0302", "0303", "0304"})
            rights << QStringLiteral("Insert Into PWR Values ('102', '%1')").arg(QLatin1String(right));
        ASSERT_TRUE(YearDatabaseFixture::prepareLastLogin(source, rights));
        runner.Answer<CTqDlg>(PressOkToEveryDialog);
        ASSERT_TRUE(app.InitInstance());
        frame = app.MainFrame();
        ASSERT_TRUE(app.m_accountDb.Open(&app.m_dsnInfo, kYear, m_operator, false));
        app.m_accountDb.LoadRights();
        frame->OnUpdateFrameTitle();
        for (const auto &module : app.Modules())
            module->RefreshModuleWindow();
        // The login's own messages (a first password) are not the reports'.
        messages.clear();
    }

    void TearDown() override
    {
        if (!frame)
            return;
        // A new report would ask to be saved: its window goes unasked.
        qDeleteAll(frame->mdiArea()->subWindowList());
        for (int round = 0; round < 2; ++round)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frame->close();
        app.ExitInstance();
    }

    // The report tree of the template box, shown with the focus.
    CTqbbTree *ReportTree() const
    {
        // The report module comes first.
        frame->TemplateBox()->SelectModule(0);
        CTqbbTree *tree = CBbDataType::Current()->Tree();
        if (tree)
            tree->setFocus();
        return tree;
    }

    // The report of the active window.
    CTqbbDoc *ActiveReport() const
    {
        QMdiSubWindow *window = frame->mdiArea()->activeSubWindow();
        auto *report = qobject_cast<CTqbbChildFrm *>(window);
        return report ? qobject_cast<CTqbbDoc *>(report->view()->document()) : nullptr;
    }

    bool ChooseMenuItem(int command) { return ::ChooseMenuItem(frame, command); }

    bool Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const bool pressed = PressKeyInWindow(frame, key, modifiers);
        QCoreApplication::processEvents();
        return pressed;
    }

    ScopedProgramFolder folder;
    TestDataSource source;
    MessageRecorder messages;
    ScopedModalRunner runner;
    ReportDeskApp app;
    CTqMainFrm *frame = nullptr;

private:
    QString m_operator;
};
