// The tests' year database with the page-settings tables, the administrator logged
// in, and a local parameter file, as a form document finds them when it is
// opened, on the engine under test; and a document of a line list whose default
// form has four columns (one hidden, one computed) and note cells on both
// sides, the notes in the order in which they load.
#pragma once

#include "MessageRecorder.h"
#include "ScopedProgramFolder.h"
#include "TestDataSource.h"
#include "YearDatabaseFixture.h"
#include "db/CDatabase.h"
#include "db/SqlHelpers.h"
#include "forms/document/CTqDoc.h"
#include "shell/frame/CTqApp.h"
#include "store/DataSourceList.h"
#include "toolkit/printing/CFormPageSet.h"

#include <gtest/gtest.h>

class LineListDoc : public CTqDoc
{
public:
    static constexpr int kKind = 240;

    LineListDoc()
    {
        m_nFormKind = kKind;
        m_entry.sName = QStringLiteral("线路表");
    }

    void LoadDocParams() override { ++paramLoads; }
    void InitDefaultForm(CFormStruct &form) override
    {
        ++defaultBuilds;
        form.sFna = QStringLiteral("线路表");
        form.nTopNum = 2;
        form.nOpen = 0;
    }
    void BuildDefaultColumns(CFormStruct &form) override
    {
        CFormColumn name, energy, hidden, computed;
        name.Set(1, 1010, 0, 0, QStringLiteral("线路名/STRING/LEFT/00/0/"));
        energy.Set(2, 1208, 0, 2, QStringLiteral("电量/NUMBER/RIGHT/12/-2/"));
        hidden.Set(3, 806, 0, 0, QStringLiteral("系数/NUMBER/RIGHT/10/0/#c1*2"));
        computed.Set(100, 1006, 0, 2, QStringLiteral("合计/NUMBER/RIGHT/22/0/@03+1"));
        form.m_columns = {name, energy, hidden, computed};
        CTqDoc::BuildDefaultColumns(form);
    }
    int IsDefaultColumn(const CFormStruct &, int column) override { return column == 2 ? 0 : 1; }
    void BuildDefaultNotes(CFormStruct &form) override
    {
        CFormHeadNote unit, label, maker, checker;
        unit.Set(false, 0, 2050, true, true, QStringLiteral("单位"), QString());
        label.Set(false, 0, 1010, true, false, QStringLiteral("说明"), QStringLiteral("单位：千瓦时"));
        checker.Set(true, 1, 860, false, true, QStringLiteral("审核"), QString());
        maker.Set(true, 1, 1050, false, true, QStringLiteral("制表"), QString());
        form.m_headNotes = {label, unit, maker, checker};
    }

    int paramLoads = 0;
    int defaultBuilds = 0;
};

class FormDocFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString name = QStringLiteral("wxp00012024");
        ASSERT_TRUE(DataSourceList::save(QStringLiteral("MQIS"), source.source()));
        ASSERT_TRUE(YearDatabaseFixture::create(source, name));
        {
            CDatabase setup;
            ASSERT_TRUE(setup.Open(source.source(), name));
            CFormPageSet::CreatePageSetTable(&setup);
            CFormPageSet::CreateFontTable(&setup);
        }
        ASSERT_TRUE(app.OpenLocalDatabase());
        app.m_dsnInfo.m_strUser = source.user();
        app.m_dsnInfo.m_strDatabase = name;
        ASSERT_TRUE(app.m_accountDb.Open(&app.m_dsnInfo, name, QStringLiteral("101"), false));
        ASSERT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    }

    CDatabase *db() { return GetAppDatabase(); }
    int count(const QString &table, const QString &where)
    {
        return ReadLong(db(), QStringLiteral("Select Count(*) From ") + table + QStringLiteral(" Where ") + where).value();
    }
    // A line list document attached and loaded as its template opens it.
    void open(LineListDoc &doc)
    {
        doc.m_pDatabase = db();
        doc.AttachForm();
        doc.LoadForm();
    }

    ScopedProgramFolder folder;
    TestDataSource source;
    MessageRecorder messages;
    CTqApp app;
};
