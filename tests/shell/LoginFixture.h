// What the login and account-set tests share: an application with the
// data code "wxp" and one module that counts what the login asks of it, a
// program folder whose default data source "MQIS" is the data source under
// test, and a modal hook that answers the dialogs by their ids.
#pragma once

#include "MessageRecorder.h"
#include "DialogDriver.h"
#include "ScopedProgramFolder.h"
#include "TestDataSource.h"
#include "db/CAppDatabase.h"
#include "db/CDsnInfo.h"
#include "db/SqlHelpers.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqDataType.h"
#include "store/DataSourceList.h"
#include "store/ProgramFolder.h"
#include "toolkit/dialogs/CTqDlg.h"
#include "ui/ControlIds.h"

#include <QHash>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

class CountingModule : public CTqDataType
{
public:
    CountingModule() { m_nModuleNumber = 14; }

    void RegisterTemplates() override { AddTemplate(nullptr); }
    void PrepareTables(CDatabase *db) override
    {
        prepared.append(db->GetDatabaseName());
        for (const QString &sql : std::as_const(prepareStatements))
            ExecSql(db, sql);
    }
    void LoadWindowState() override { ++loaded; }
    void RefreshModuleWindow() override { ++refreshed; }
    bool CanChangeSetting(int item, const QString &newText, const QString &) override
    {
        return newText != refusedText;
    }
    void OnSettingChanged(int item, const QString &newText, const QString &oldText) override
    {
        changes.append(QStringLiteral("%1:%2>%3").arg(item).arg(oldText, newText));
    }

    QStringList prepared;
    // Run on each database the module prepares (to make later steps fail).
    QStringList prepareStatements;
    int loaded = 0;
    int refreshed = 0;
    QString refusedText;
    QStringList changes;
};

class TestApp : public CTqApp
{
public:
    void SetProductIdentity() override
    {
        m_nProductNumber = 16;
        m_strVersion = QStringLiteral("5.0");
        m_strDataCode = QStringLiteral("wxp");
        m_strInternalName = ProgramFolder::internalName();
        m_strProductName = QStringLiteral("测试软件");
    }
    void CreateModules() override
    {
        module = new CountingModule;
        module->Register();
    }
    void TerminateAtOnce(int exitCode) override { terminated = exitCode; }

    // The identity and the module, without the main frame.
    void Prepare()
    {
        SetProductIdentity();
        CreateModules();
    }

    CountingModule *module = nullptr;
    int terminated = -1;
};

// Answers CTqDlg::DoModal() by dialog id; a dialog without a script is
// cancelled.
class DialogScripts
{
public:
    using Script = std::function<int(CTqDlg &)>;

    DialogScripts()
    {
        m_runner.Answer<CTqDlg>([this](CTqDlg &dialog) {
            ++runs[dialog.DialogId()];
            const auto it = scripts.constFind(dialog.DialogId());
            return it == scripts.constEnd() ? int(QDialog::Rejected) : (*it)(dialog);
        });
    }

    QHash<int, Script> scripts;
    QHash<int, int> runs;

private:
    ScopedModalRunner m_runner;
};

// Presses OK and gives the dialog's answer.
inline int PressOk(CTqDlg &dialog)
{
    dialog.OnOK();
    return dialog.result();
}

class LoginFixture : public testing::Test
{
protected:
    // On the data source of the engine under test, or of `engine`.
    explicit LoginFixture(TestDataSource::Engine engine = TestDataSource::Engine::UnderTest) : source(engine) {}

    void SetUp() override
    {
        ASSERT_TRUE(DataSourceList::save(QStringLiteral("MQIS"), source.source()));
        dsn.m_strUser = source.user();
    }

    // Settings for a year database of the data source.
    CDsnInfo settingsFor(const QString &database) const
    {
        CDsnInfo settings = dsn;
        settings.m_strDatabase = database;
        return settings;
    }

    // A statement on a database of the data source, outside the program.
    void exec(const QString &database, const QString &sql, const QVariantList &params = {})
    {
        auto db = source.connect(database);
        ASSERT_TRUE(db && db->exec(sql, params)) << sql.toStdString() << ": " << (db ? db->lastError().toStdString() : "");
    }

    QString scalar(const QString &database, const QString &sql)
    {
        auto db = source.connect(database);
        auto rows = db ? db->query(sql) : nullptr;
        if (!rows || !rows->next())
            return QStringLiteral("<none>");
        return rows->isNull(0) ? QStringLiteral("<null>") : rows->text(0);
    }

    ScopedProgramFolder folder;
    TestDataSource source;
    MessageRecorder messages;
    CDsnInfo dsn;
};

// Types a text into an edit field of a dialog.
inline void SetText(CTqDlg &dialog, int id, const QString &text)
{
    FindControlAs<QLineEdit>(&dialog, id)->setText(text);
}

