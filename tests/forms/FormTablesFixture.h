// The tests' year database, whose system tables hold the four form tables,
// with the page-settings tables beside them, on the engine under test.
// Every message box is recorded; a test that expects none checks it.
#pragma once

#include "MessageRecorder.h"
#include "TestDataSource.h"
#include "YearDatabaseFixture.h"
#include "db/CDatabase.h"
#include "db/SqlHelpers.h"
#include "forms/document/CFormStruct.h"
#include "toolkit/printing/CFormPageSet.h"

#include <gtest/gtest.h>

class FormTablesFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(YearDatabaseFixture::create(source));
        ASSERT_TRUE(db.Open(source.source(), QStringLiteral("wxp00012024")));
        CFormPageSet::CreatePageSetTable(&db);
        CFormPageSet::CreateFontTable(&db);
        ASSERT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    }

    void exec(const QString &sql) { ASSERT_EQ(ExecSql(&db, sql), 1) << sql.toStdString(); }
    // -1 for a count that failed, which no expected count equals.
    int count(const QString &table, const QString &where)
    {
        return ReadLong(&db, QStringLiteral("Select Count(*) From ") + table + QStringLiteral(" Where ") + where)
            .value_or(-1);
    }

    // A definition of kind `flag` and number `form` with two columns, one
    // head-word block and a head and a tail note.
    CFormStruct sample(int flag, int form)
    {
        CFormStruct s;
        s.SetKeys(&db, flag, form);
        s.sFna = QStringLiteral("it's %1 线路表");
        s.bPageSum = true;
        s.nOpen = 1;
        s.nTopNum = 2;
        CFormColumn a;
        a.Set(101, 1010, 0, 0, QStringLiteral("线路'名/MDBSTRING/LEFT/00/0/"));
        CFormColumn b;
        b.Set(100, 1208, 2, 4, QStringLiteral("电量/NUMBER/RIGHT/12/0/#c1*2"));
        s.m_columns = {a, b};
        CFormTopWord block;
        block.Set(1, 1, 2, 2, QStringLiteral("O'Neil"));
        s.m_topWords = {block};
        CFormHeadNote head;
        head.Set(false, 0, 2050, true, true, QStringLiteral("单位"), QString());
        CFormHeadNote tail;
        tail.Set(true, 1, 1000, false, false, QStringLiteral("制表"), QStringLiteral("制表人：%1"));
        s.m_headNotes = {head, tail};
        return s;
    }

    void store(CFormStruct &s) { ASSERT_TRUE(s.StoreDefinition()); }

    CFormStruct load(int flag, int form)
    {
        CFormStruct s;
        s.SetKeys(&db, flag, form);
        EXPECT_EQ(s.LoadListRow(), true);
        EXPECT_TRUE(s.LoadColumns());
        EXPECT_TRUE(s.LoadTopWords());
        EXPECT_TRUE(s.LoadHeadNotes());
        return s;
    }

    MessageRecorder messages;
    TestDataSource source;
    CDatabase db;
};
