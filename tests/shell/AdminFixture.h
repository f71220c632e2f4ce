// What the administration tests share: an application with two modules
// (numbers 14 and 3, in that order) that list rights, operator-code
// references and year-end items and record what they are asked to carry,
// and a fixture that logs the administrator into a year database without
// the login dialog.
#pragma once

#include "LoginFixture.h"
#include "YearDatabaseFixture.h"
#include "core/JobProgress.h"
#include "db/SqlHelpers.h"

#include <functional>

class AdminModule : public CTqDataType
{
public:
    struct Item
    {
        int code;
        QString name;
        QString tables;
    };

    AdminModule(int number, const QString &label, const QString &table)
        : m_strTable(table)
    {
        m_nModuleNumber = number;
        m_strTabLabel = label;
    }

    void RegisterTemplates() override { AddTemplate(nullptr); }
    // The module's own table, where its rows name operators.
    void PrepareTables(CDatabase *db) override
    {
        if (!ReadTableExists(db, m_strTable).value_or(false))
            ExecSql(db, QStringLiteral("Create Table %1 (OPNO varchar(3), NOTE varchar(20))").arg(m_strTable));
    }
    void GetModuleCommands(QStringList &codes, QStringList &names) override
    {
        codes += rights;
        names += rightNames;
    }
    void GetCodeReferences(const QString &kind, QStringList &tables, QStringList &columns) override
    {
        if (kind == QLatin1String("OPR")) {
            tables << m_strTable;
            columns << QStringLiteral("OPNO");
        }
    }
    void GetTransferItems(QList<int> &codes, QStringList &names, QStringList &tables) override
    {
        for (const Item &item : items) {
            codes << item.code;
            names << item.name;
            tables << item.tables;
        }
    }
    TransferOutcome TransferItem(int digit, int item, CDatabase *source, CDatabase *target,
                                 JobProgress &progress) override
    {
        carried << QStringLiteral("%1:%2").arg(digit).arg(item);
        return onTransfer ? onTransfer(source, target, progress) : TransferOutcome::Whole();
    }

    QStringList rights;
    QStringList rightNames;
    QList<Item> items;
    QStringList carried;
    // What became of every item the module is asked for.
    std::function<TransferOutcome(CDatabase *source, CDatabase *target, JobProgress &progress)> onTransfer;

private:
    QString m_strTable;
};

class AdminApp : public TestApp
{
public:
    void CreateModules() override
    {
        electricity = new AdminModule(14, QStringLiteral("电力"), QStringLiteral("DLLOG"));
        electricity->rights = {QStringLiteral("01"), QStringLiteral("02")};
        electricity->rightNames = {QStringLiteral("系统参数"), QStringLiteral("供电网络")};
        electricity->Register();
        report = new AdminModule(3, QStringLiteral("报表"), QStringLiteral("BBLOG"));
        report->rights = {QStringLiteral("01")};
        report->rightNames = {QStringLiteral("报表编辑")};
        report->Register();
    }

    AdminModule *electricity = nullptr;
    AdminModule *report = nullptr;
};

class AdminFixture : public LoginFixture
{
protected:
    using LoginFixture::LoginFixture;

    // The year database of the fixture with the modules' tables, the
    // administrator logged in.
    void openYear(const QString &name = QStringLiteral("wxp00012024"), int year = 2024)
    {
        ASSERT_TRUE(YearDatabaseFixture::create(source, name, year));
        app.Prepare();
        app.m_dsnInfo = settingsFor(name);
        ASSERT_TRUE(app.m_accountDb.Open(&app.m_dsnInfo, name, QStringLiteral("101"), false));
        CTqApp::UpgradeSystemTables(db());
        for (const auto &module : app.Modules())
            module->PrepareTables(db());
        app.m_accountDb.LoadRights();
    }

    CAppDatabase *db() { return GetAppDatabase(); }
    QString query(const QString &sql) { return ReadString(db(), sql).value(); }
    int count(const QString &sql) { return ReadLong(db(), sql).value(); }

    AdminApp app;
};
