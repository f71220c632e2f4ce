// The program of ReportFrameFixture with report 5 "月报" (signature
// "旧签") of 3 x 3 cells headed "标题", and its child table 1 "一月"
// holding 7 in the middle cell; cells typed in windows and read back from
// the year database.
#pragma once

#include "GridImage.h"
#include "ReportFrameFixture.h"

#include "db/CAppDatabase.h"
#include "report/model/CTqbbDataStore.h"
#include "report/model/ReportRows.h"

class MonthReportFixture : public ReportFrameFixture
{
protected:
    void SetUp() override
    {
        ReportFrameFixture::SetUp();
        CTqbbData image = GridImage(3, 3);
        image.sNa = QStringLiteral("月报");
        image.sCopyRight = QStringLiteral("旧签");
        image.m_cellTexts.Set(0, QStringLiteral("标题"));
        const CTqbbDataStore store(GetAppDatabase());
        ASSERT_TRUE(store.SaveToDb(image, 5, QString(), false));
        image.m_strTitle = QStringLiteral("一月");
        image.m_cellTexts.Set(4, QString(3, CTqbbData::kPartSeparator) + QStringLiteral("7"));
        ASSERT_TRUE(store.SaveToDb(image, 5, QStringLiteral("1"), false));
    }
    // `text` typed into cell `cell` (row by row, 3 to a row) of `doc` in
    // the edit state `state`.
    static void Type(CTqbbDoc *doc, int state, int cell, const QString &text)
    {
        doc->SetEditState(state);
        ASSERT_TRUE(doc->SetCellText(cell % 3, cell / 3, text));
    }
    // The part `part` of cell `cell` as stored in the table `sub` of
    // report `number`.
    static QString Stored(int part, int cell, const QString &sub = QString(), int number = 5)
    {
        CTqbbData read;
        EXPECT_TRUE(ReportRows(GetAppDatabase()).LoadFromDb(read, number, sub, false));
        return CTqbbDoc::GetPartVisibleText(read.m_cellTexts.value(cell), part);
    }
};
