// The tests' year database with the report tables, opened on a test data
// source; messages are recorded, never shown.
#pragma once

#include "MessageRecorder.h"
#include "TestDataSource.h"
#include "YearDatabaseFixture.h"
#include "db/CDatabase.h"
#include "report/model/ReportTables.h"

#include <gtest/gtest.h>

class ReportTablesFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenWithTables(db, kYear));
        ASSERT_EQ(messages.count(), 0);
    }

    bool OpenWithTables(CDatabase &database, const QString &name)
    {
        return YearDatabaseFixture::create(source, name, name.right(4).toInt())
            && database.Open(source.source(), name) && ReportTables::Create(&database);
    }

    MessageRecorder messages;
    TestDataSource source;
    CDatabase db;
};
