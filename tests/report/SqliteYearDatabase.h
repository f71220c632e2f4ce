// A year database with the system and report tables on an embedded data
// source of its own, whatever engine the tests run on: data written there
// and read on the engine under test (or the reverse) cross engines when
// the tests run on PostgreSQL.
#pragma once

#include "db/CDatabase.h"
#include "db/SystemTables.h"
#include "report/model/ReportTables.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

class SqliteYearDatabase
{
public:
    explicit SqliteYearDatabase(const QString &name)
    {
        source = {SqlEngineKind::SqliteFolder, m_folder.path(), {}, {}};
        CDatabase master;
        EXPECT_TRUE(master.Open(source, QStringLiteral("master")) && master.engine()->createDatabase(name));
        EXPECT_TRUE(db.Open(source, name) && SystemTables::Create(&db) && ReportTables::Create(&db));
    }

private:
    // Goes last, after the connection to the database in it.
    QTemporaryDir m_folder;

public:
    SqlDataSource source;
    CDatabase db;
};
