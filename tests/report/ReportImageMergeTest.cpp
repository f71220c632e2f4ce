// Laying a window's changes over another save of the report: what only the
// other save changed stays, what both changed is this window's and named,
// and the other save's cells and rows follow the rows this window
// inserted or deleted.
#include "GridImage.h"
#include "TestImage.h"

#include "report/model/CTqbbDoc.h"
#include "report/model/ReportCursor.h"
#include "report/model/ReportImageMerge.h"
#include "report/view/ReportRowsColumns.h"

#include <gtest/gtest.h>

namespace {

using Change = CTqbbDoc::RowColChange;

// A 3 x 3 report whose cells name themselves ("A1" ... "C3").
CTqbbData NamedCells()
{
    CTqbbData image = GridImage(3, 3);
    for (int i = 0; i < 9; ++i)
        image.m_cellTexts.Set(i, CTqbbData::CellName(i % 3, i / 3));
    return image;
}

QString Parent(const CTqbbData &image, int column, int row)
{
    return CTqbbDoc::GetPartVisibleText(image.CellText(row, column), 0);
}

QString Child(const CTqbbData &image, int column, int row)
{
    return CTqbbDoc::GetPartVisibleText(image.CellText(row, column), CTqbbDoc::EditChildText);
}

void Put(CTqbbData &image, int column, int row, const QString &text, int part = 0)
{
    image.m_cellTexts.Edit(image.CellIndex(row, column),
                           [&](QString &cell) { CTqbbDoc::PutCellPart(cell, text, part); });
}

TEST(ReportImageMerge, CellsOfTheOtherSaveStayAndThoseBothChangedAreNamed)
{
    const CTqbbData base = NamedCells();
    CTqbbData theirs = base;
    Put(theirs, 1, 0, QStringLiteral("他的B1"));
    Put(theirs, 0, 0, QStringLiteral("他的A1"));
    Put(theirs, 2, 2, QStringLiteral("同"));
    CTqbbData mine = base;
    Put(mine, 2, 0, QStringLiteral("我的C1"));
    Put(mine, 0, 0, QStringLiteral("我的A1"));
    Put(mine, 2, 2, QStringLiteral("同"));
    mine.m_nCurCol = 2;

    const ReportImageMerge merged(base, mine, theirs, ReportImageMerge::SameTable);
    const CTqbbData &result = merged.Result();
    EXPECT_EQ(Parent(result, 1, 0), QStringLiteral("他的B1"));
    EXPECT_EQ(Parent(result, 2, 0), QStringLiteral("我的C1"));
    EXPECT_EQ(Parent(result, 0, 0), QStringLiteral("我的A1")) << "this window's change wins";
    EXPECT_EQ(Parent(result, 2, 2), QStringLiteral("同"));
    EXPECT_EQ(merged.Overwritten(), QStringList(QStringLiteral("单元格 A1：现为“他的A1”，本窗口为“我的A1”")))
        << "the same change overwrites nothing";
    EXPECT_EQ(result.m_nCurCol, 2) << "this window's cursor";

    // Many cells are counted after the first five.
    CTqbbData all = base;
    CTqbbData others = base;
    for (int i = 0; i < 9; ++i) {
        all.m_cellTexts.Set(i, QStringLiteral("我"));
        others.m_cellTexts.Set(i, QStringLiteral("他"));
    }
    QStringList named;
    for (const char *cell : {"A1", "B1", "C1", "A2", "B2"})
        named.append(QStringLiteral("单元格 %1：现为“他”，本窗口为“我”").arg(QLatin1String(cell)));
    EXPECT_EQ(ReportImageMerge(base, all, others, ReportImageMerge::SameTable).Overwritten(),
              named + QStringList(QStringLiteral("等9个单元格")));

    // Keeping the other save's where both changed: its A1, this window's C1.
    const ReportImageMerge kept(base, mine, theirs, ReportImageMerge::SameTable, {}, CTqbbDoc::BothChanged::TheirsWin);
    EXPECT_EQ(Parent(kept.Result(), 0, 0), QStringLiteral("他的A1"));
    EXPECT_EQ(Parent(kept.Result(), 2, 0), QStringLiteral("我的C1"));
    EXPECT_TRUE(kept.Overwritten().isEmpty());
}

// The name, signature, passwords, title and reporting number are each a
// field of their own: the other save's stays where this window left it,
// and one both changed is named with both values (a password never).
TEST(ReportImageMerge, EachFieldIsMergedOnItsOwn)
{
    CTqbbData base = NamedCells();
    base.sNa = QStringLiteral("月报");
    base.m_strTitle = QStringLiteral("一月");
    base.srptNo = QStringLiteral("C1");
    CTqbbData theirs = base;
    theirs.sCopyRight = QStringLiteral("新签");
    theirs.srptNo = QStringLiteral("C51");
    theirs.m_strTitle = QStringLiteral("一月改");
    theirs.sWritePsd = QStringLiteral("他的");
    CTqbbData mine = base;
    mine.sNa = QStringLiteral("月报甲");
    mine.sWritePsd = QStringLiteral("我的");

    const ReportImageMerge child(base, mine, theirs, ReportImageMerge::SameChildTable);
    EXPECT_EQ(child.Result().sNa, QStringLiteral("月报甲"));
    EXPECT_EQ(child.Result().sCopyRight, QStringLiteral("新签"));
    EXPECT_EQ(child.Result().srptNo, QStringLiteral("C51"));
    EXPECT_EQ(child.Result().m_strTitle, QStringLiteral("一月改"));
    EXPECT_EQ(child.Overwritten(), QStringList(QStringLiteral("报表口令")));
    // Another table's title and reporting number are none of this one's.
    const CTqbbData other = ReportImageMerge(base, mine, theirs, ReportImageMerge::OtherTable).Result();
    EXPECT_EQ(other.srptNo, QStringLiteral("C1"));
    EXPECT_EQ(other.m_strTitle, QStringLiteral("一月"));
    EXPECT_EQ(other.sCopyRight, QStringLiteral("新签"));

    mine.srptNo = QStringLiteral("C9");
    EXPECT_EQ(ReportImageMerge(base, mine, theirs, ReportImageMerge::SameChildTable).Overwritten(),
              QStringList({QStringLiteral("报表口令"), QStringLiteral("上报表号：现为“C51”，本窗口为“C9”")}));
}

// This window inserted a row at the top and deleted the last column; the
// other save changed cells, heights and backgrounds of the report as it
// was read.
TEST(ReportImageMerge, TheOtherSaveFollowsTheRowsAndColumnsThisWindowMoved)
{
    const CTqbbData base = NamedCells();
    CTqbbData theirs = base;
    Put(theirs, 1, 1, QStringLiteral("他的B2"));
    Put(theirs, 2, 0, QStringLiteral("他的C1"));
    theirs.m_rowHeights[1] = 111;
    theirs.m_backColors[base.CellIndex(2, 0)] = 0x00FF00;
    CTqbbData mine = base;
    ASSERT_TRUE(ReportRowsColumns::InsertRows(mine, 0, 1));
    ReportCursor cursor;
    ASSERT_TRUE(ReportRowsColumns::DeleteRowsColumns(mine, cursor, 2, 0, 1, 0));
    Put(mine, 0, 0, QStringLiteral("新行"));
    const QList<Change> changes{{0, 0, 0, 1}, {2, 0, -1, 0}};

    const ReportImageMerge merged(base, mine, theirs, ReportImageMerge::SameTable, changes);
    const CTqbbData &result = merged.Result();
    ASSERT_EQ(result.nRowNum, 4);
    ASSERT_EQ(result.nColNum, 2);
    ASSERT_TRUE(result.HasSoundLayout());
    EXPECT_EQ(Parent(result, 0, 0), QStringLiteral("新行"));
    EXPECT_EQ(Parent(result, 1, 2), QStringLiteral("他的B2")) << "one row further down";
    EXPECT_EQ(Parent(result, 0, 3), QStringLiteral("A3"));
    EXPECT_EQ(result.m_rowHeights[2], 111);
    EXPECT_EQ(result.m_rowHeights[0], mine.m_rowHeights[0]) << "the new row's own";
    EXPECT_EQ(result.m_backColors[result.CellIndex(3, 0)], 0x00FF00);
    EXPECT_EQ(merged.Overwritten(), QStringList(QStringLiteral("本窗口删除的行、栏中的单元格 C1")))
        << merged.Overwritten().join(u'|').toStdString();
}

TEST(ReportImageMerge, ChildValuesAreMergedOnlyWithASaveOfTheSameTable)
{
    CTqbbData base = NamedCells();
    Put(base, 1, 1, QString());
    Put(base, 2, 1, QString());
    CTqbbData theirs = base;
    Put(theirs, 1, 1, QStringLiteral("7"), CTqbbDoc::EditChildText);
    CTqbbData mine = base;
    Put(mine, 2, 1, QStringLiteral("8"), CTqbbDoc::EditChildText);

    const CTqbbData same = ReportImageMerge(base, mine, theirs, ReportImageMerge::SameTable).Result();
    EXPECT_EQ(Child(same, 1, 1), QStringLiteral("7"));
    EXPECT_EQ(Child(same, 2, 1), QStringLiteral("8"));
    // Another table's values are none of this one's.
    const CTqbbData other = ReportImageMerge(base, mine, theirs, ReportImageMerge::OtherTable).Result();
    EXPECT_EQ(Child(other, 1, 1), QString());
    EXPECT_EQ(Child(other, 2, 1), QStringLiteral("8"));

    // A heading the other save gave a cell keeps this table's value out of
    // it; the other table's value never comes in.
    Put(theirs, 2, 1, QStringLiteral("合计"));
    const CTqbbData headed = ReportImageMerge(base, base, theirs, ReportImageMerge::OtherTable).Result();
    EXPECT_EQ(Parent(headed, 2, 1), QStringLiteral("合计"));
    EXPECT_EQ(Child(headed, 1, 1), QString());
}

TEST(ReportImageMerge, FormatsAndSizesAreMergedElementByElement)
{
    const CTqbbData base = MakeImage(2, 3);
    CTqbbData theirs = base;
    theirs.m_colWidths[0] = 999;
    theirs.m_backColors[0] = 0x0000FF;
    theirs.m_lineStyles[5] = {3, 3};
    CTqbbData mine = base;
    mine.m_colWidths[2] = 888;
    mine.m_backColors[1] = 0x00FF00;
    mine.m_lineStyles[5] = {0, 0};

    const ReportImageMerge merged(base, mine, theirs, ReportImageMerge::SameTable);
    const CTqbbData &result = merged.Result();
    EXPECT_EQ(result.m_colWidths, (QList<qint32>{999, 201, 888}));
    EXPECT_EQ(result.m_backColors[0], 0x0000FF);
    EXPECT_EQ(result.m_backColors[1], 0x00FF00);
    EXPECT_EQ(result.m_lineStyles[5], CTqbbData::Pair(0, 0));
    EXPECT_EQ(merged.Overwritten(), QStringList(QStringLiteral("格式")));
}

} // namespace
