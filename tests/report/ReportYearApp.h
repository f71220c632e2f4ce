// The application logged into the tests' year database with the report
// tables, as report documents, windows and formulas reach it
// (GetAppDatabase); `extra` adds what a test needs beside.
#pragma once

#include "ScopedProgramFolder.h"
#include "TestDataSource.h"
#include "YearDatabaseFixture.h"

#include "db/CDatabase.h"
#include "report/model/ReportTables.h"
#include "shell/frame/CTqApp.h"
#include "store/DataSourceList.h"

#include <gtest/gtest.h>

#include <functional>

class ReportYearApp
{
public:
    void Start(const std::function<void(CDatabase &)> &extra = {})
    {
        ASSERT_TRUE(DataSourceList::save(QStringLiteral("MQIS"), source.source()));
        ASSERT_TRUE(YearDatabaseFixture::create(source, kYear));
        {
            CDatabase setup;
            ASSERT_TRUE(setup.Open(source.source(), kYear));
            ASSERT_TRUE(ReportTables::Create(&setup));
            if (extra)
                extra(setup);
        }
        ASSERT_TRUE(app.OpenLocalDatabase());
        app.m_dsnInfo.m_strUser = source.user();
        app.m_dsnInfo.m_strDatabase = kYear;
        ASSERT_TRUE(app.m_accountDb.Open(&app.m_dsnInfo, kYear, QStringLiteral("101"), false));
    }

    ScopedProgramFolder folder;
    TestDataSource source;
    CTqApp app;
};
