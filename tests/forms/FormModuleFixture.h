// The program started on the engine under test with one form module
// registered and the administrator logged into the year database: the main
// frame built, the module's template list filled. A fixture derives with
// its module class and may put rows into the year database before the
// login (SeedYear).
#pragma once

#include "DialogDriver.h"
#include "MessageRecorder.h"
#include "ScopedProgramFolder.h"
#include "TestDataSource.h"
#include "YearDatabaseFixture.h"

#include "db/CDatabase.h"
#include "db/ConnectionSettings.h"
#include "db/SqlHelpers.h"
#include "forms/templates/CFormDataType.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqMainFrm.h"
#include "store/DataSourceList.h"
#include "store/LocalParameterFile.h"
#include "toolkit/lists/CTqListCtrl.h"
#include "toolkit/printing/CFormPageSet.h"

#include <QCoreApplication>
#include <QMdiArea>

#include <gtest/gtest.h>

template <class Module>
class FormModuleApp : public CTqApp
{
public:
    void SetProductIdentity() override
    {
        m_nProductNumber = 16;
        m_strDataCode = QStringLiteral("wxp");
    }
    // The module is not kept here; SetUp finds it again as the first of app.Modules().
    void CreateModules() override { (new Module)->Register(); }
};

template <class Module>
class FormModuleFixture : public testing::Test
{
protected:
    // Rows the year database holds before the login.
    virtual void SeedYear(CDatabase &db) {}

    // The order counts: the data source, the year database and the local file have to be in place
    // before InitInstance logs in with them.
    void SetUp() override
    {
        ASSERT_TRUE(DataSourceList::save(QStringLiteral("MQIS"), source.source()));
        ASSERT_TRUE(YearDatabaseFixture::create(source));
        {
            // The block ends this connection before the program opens its own.
            CDatabase setup;
            ASSERT_TRUE(setup.Open(source.source(), kYear));
            CFormPageSet::CreatePageSetTable(&setup);
            CFormPageSet::CreateFontTable(&setup);
            ExecSql(&setup, QStringLiteral("Insert Into SysCsTab Values (9133, 1, '1', '5')"));
            SeedYear(setup);
        }
        ASSERT_TRUE(LocalParameterFile::ensure(LocalParameterFile::path(), nullptr));
        {
            CDaoDatabase local;
            ASSERT_TRUE(local.Open(LocalParameterFile::path()));
            CDsnInfo dsn;
            dsn.m_strUser = source.user();
            dsn.m_strDatabase = kYear;
            // The stored user, database and "101" prepare the login, so that pressing OK is
            // enough.
            ASSERT_TRUE(SaveConnectionSettings(dsn, QStringLiteral("101"), &local));
        }
        messages.clear();
        {
            // Dialogs are answered this way during startup only; a test that opens one later has
            // to supply its own answer.
            ScopedDialogAnswer login(PressOkToEveryDialog);
            ASSERT_TRUE(app.InitInstance()) << messages.texts().join(u'\n').toStdString();
        }
        // The cast needs no check, as CreateModules registers a single object and it is a Module.
        module = static_cast<Module *>(app.Modules().front().get());
        list = qobject_cast<CTqListCtrl *>(module->m_pModuleWindow);
        ASSERT_TRUE(list);
        messages.clear();
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even after a failed SetUp, so the main frame may not exist.
        if (app.MainFrame()) {
            app.MainFrame()->mdiArea()->closeAllSubWindows();
            // No event loop runs between tests, so windows waiting for deleteLater are deleted
            // here, while the application and its databases still exist.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    void select(std::initializer_list<int> rows)
    {
        // Clearing the old selection first makes the given rows the whole selection; an empty list
        // selects nothing.
        for (int i = 0; i < list->GetItemCount(); ++i)
            list->SetItemSelected(i, false);
        for (int row : rows)
            list->SetItemSelected(row, true);
    }
    CTqMainFrm *frame() { return app.MainFrame(); }
    int windows() { return int(frame()->mdiArea()->subWindowList().size()); }

    // Destruction runs upwards from the last member, so the application goes before the recorder,
    // the data source and the folder it uses.
    ScopedProgramFolder folder;
    TestDataSource source;
    MessageRecorder messages;
    FormModuleApp<Module> app;
    Module *module = nullptr;
    CTqListCtrl *list = nullptr;
};
