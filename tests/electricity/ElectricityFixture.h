// What the electricity tests share: the product's application with its two
// modules, a year database of the test data source with the system tables
// and the electricity tables, operator "101" logged in, messages recorded;
// and a way to make a statement fail in the middle of a change.
#pragma once

#include "MessageRecorder.h"
#include "ScopedProgramFolder.h"
#include "TestDataSource.h"
#include "YearDatabaseFixture.h"
#include "db/BoundSql.h"
#include "db/SqlHelpers.h"
#include "electricity/billing/CDlDfJobs.h"
#include "electricity/billing/CDlSumExchange.h"
#include "electricity/billing/CUserInfoVersions.h"
#include "electricity/billing/DlFeeCalculation.h"
#include "electricity/master/module/CDlDataType.h"
#include "electricity/master/module/CDlReportApp.h"
#include "shell/frame/CTqApp.h"

#include <gtest/gtest.h>

class ElectricityApp : public CDlReportApp
{
public:
    // The identity and the modules, without the main frame.
    void Prepare()
    {
        SetProductIdentity();
        CreateModules();
    }
};

class ElectricityFixture : public testing::Test
{
protected:
    static inline const QString kYear = QStringLiteral("wxp00012024");

    // On the data source of the engine under test, or of `engine`.
    explicit ElectricityFixture(TestDataSource::Engine engine = TestDataSource::Engine::UnderTest) : source(engine) {}

    void SetUp() override
    {
        DlCustomerVersions::install(&versions);
        DlFeeJobs::install(&feeJobs);
        ASSERT_TRUE(YearDatabaseFixture::create(source, kYear, 2024));
        app.Prepare();
        app.m_dsnInfo.m_strUser = source.user();
        app.m_dsnInfo.m_strDatabase = kYear;
        ASSERT_TRUE(DataSourceListSaved());
        ASSERT_TRUE(app.m_accountDb.Open(&app.m_dsnInfo, kYear, QStringLiteral("101"), false));
        for (const auto &module : app.Modules())
            module->PrepareTables(db());
        ASSERT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
        app.m_accountDb.LoadRights();
    }

    CDatabase *db() const { return GetAppDatabase(); }
    CDlDataType *module() const { return GetDlDataType(); }
    void exec(const QString &sql) { ASSERT_TRUE(ExecSql(db(), sql)) << sql.toStdString(); }
    void exec(const BoundSql &statement)
    {
        ASSERT_TRUE(ExecSql(db(), statement.text, statement.params)) << statement.text.toStdString();
    }
    void execAll(const QStringList &statements)
    {
        for (const QString &sql : statements)
            exec(sql);
    }
    int count(const QString &sql) const { return ReadLong(db(), sql).value(); }
    QString text(const QString &sql) const { return ReadString(db(), sql).value(); }
    // The texts of a one-column select, joined by blanks.
    QString column(const QString &sql) const;
    // Gives the operator rights beyond those of the year database fixture.
    void grant(const QString &operatorCode, const QStringList &rights);
    // Opens another year database of the data source, made with the system
    // tables and every module's tables.
    void openOtherYear(CDatabase &other, const QString &name, int year);
    // Stores an integer system parameter and lets the module read it.
    void setParam(int index, int value);
    // The stamps of a fee calculation by the logged-in operator.
    DlFeeCalculation::Stamp feeStamp() { return {app.m_accountDb.GetOperatorCode(), app.m_accountDb.GetYear()}; }
    // The logged-in account set, as the summary upload works in it.
    CDlSumExchange::Account account();

    // From now on an insert into the table whose column has that value
    // fails, on either engine.
    void failInsertsOf(const QString &table, const QString &column, const QString &value);
    // The same for an update that would give the column that value.
    void failUpdatesTo(const QString &table, const QString &column, const QString &value);

    void TearDown() override
    {
        DlCustomerVersions::install(nullptr);
        DlFeeJobs::install(nullptr);
    }

    ScopedProgramFolder folder;
    CUserInfoVersions versions;
    CDlDfJobs feeJobs;
    MessageRecorder messages;
    TestDataSource source;
    ElectricityApp app;

private:
    bool DataSourceListSaved();
    void failWrites(const QString &event, const QString &table, const QString &column, const QString &value);
};
