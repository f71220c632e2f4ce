// A year database with the system tables and the report tables, opened on
// a test data source; messages are recorded, never shown.
#pragma once

#include "MessageRecorder.h"
#include "TestDataSource.h"
#include "db/CDatabase.h"
#include "report/model/ReportTables.h"
#include "shell/frame/CTqApp.h"

#include <gtest/gtest.h>

class ReportTablesFixture : public testing::Test
{
protected:
    static inline const QString kYear = QStringLiteral("wxp00012024");

    void SetUp() override
    {
        ASSERT_TRUE(OpenWithTables(db, kYear));
        ASSERT_EQ(messages.count(), 0);
    }

    bool OpenWithTables(CDatabase &database, const QString &name)
    {
        source.connect(name);
        if (!database.Open(source.source(), name))
            return false;
        app.CreateSystemTables(&database);
        return ReportTables::Create(&database);
    }

    MessageRecorder messages;
    TestDataSource source;
    CDatabase db;
    CTqApp app;
};
