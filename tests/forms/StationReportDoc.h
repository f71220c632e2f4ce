// A monthly report of a supply office as a form document: a title, three
// levels of column heads, fixed columns (a line name and four figures), a
// computed price column, note cells and system notes in the page head and
// foot (a page number among them), and a few hundred rows of data.
#pragma once

#include "TestText.h"
#include "forms/document/CTqDoc.h"

class StationReportDoc : public CTqDoc
{
public:
    static constexpr int kKind = 242;
    static constexpr int kRows = 300;

    static QString LineName(int row) { return u8("线路%1").arg(row + 1, 3, 10, QLatin1Char('0')); }
    // Every word of the column heads, top level first.
    static QStringList HeadWords()
    {
        return {u8("项目"), u8("用电情况"), u8("电费情况"), u8("户数"), u8("电量"),
                u8("金额"), u8("单价"),     u8("本月"),     u8("上月")};
    }

    void InitDefaultForm(CFormStruct &form) override
    {
        form.sFna = u8("供电所电量电费月报表");
        form.nTopNum = 3;
    }
    void BuildDefaultColumns(CFormStruct &form) override
    {
        const struct
        {
            int id, width, decimals;
            const char *descriptor;
        } columns[] = {{1, 14, 0, "线路名称/MDBSTRING/LEFT/00/0/"}, {2, 8, 0, "户数/NUMBER/RIGHT/10/0/"},
                       {3, 12, 0, "本月电量/NUMBER/RIGHT/10/0/"},   {4, 12, 0, "上月电量/NUMBER/RIGHT/10/0/"},
                       {5, 12, 2, "电费/NUMBER/RIGHT/10/0/"},       {0, 8, 4, "单价/NUMBER/RIGHT/22/0/#c5/#c3"}};
        for (const auto &c : columns) {
            CFormColumn column;
            column.Set(CFormColumn::kChosen + c.id, c.width * 100 + c.width, 0, c.decimals, u8(c.descriptor));
            form.m_columns.append(column);
        }
    }
    void BuildDefaultNotes(CFormStruct &form) override
    {
        const struct
        {
            bool tail;
            int percent;
            bool cell;
            const char *name;
            const char *words;
        } notes[] = {{false, 1010, true, "单位", ""},       {false, 65, false, "当前时间", "#yy年#mm月"},
                     {true, 1010, true, "制表", ""},        {true, 40, false, "审核", "审核："},
                     {true, 80, false, "页码", ""}};
        for (const auto &n : notes) {
            CFormHeadNote note;
            note.Set(n.tail, 0, n.percent, true, n.cell, u8(n.name), u8(n.words));
            form.m_headNotes.append(note);
        }
    }
    // The three levels of heads over the six columns.
    void OnFormLoaded(CFormStruct &form) override
    {
        const struct
        {
            int col1, row1, col2, row2;
            const char *words;
        } blocks[] = {{1, 1, 1, 3, "项目"}, {2, 1, 4, 1, "用电情况"}, {5, 1, 6, 1, "电费情况"},
                      {2, 2, 2, 3, "户数"}, {3, 2, 4, 2, "电量"},     {5, 2, 5, 3, "金额"},
                      {6, 2, 6, 3, "单价"}, {3, 3, 3, 3, "本月"},     {4, 3, 4, 3, "上月"}};
        form.m_topWords.clear();
        for (const auto &b : blocks) {
            CFormTopWord block;
            block.Set(b.col1, b.row1, b.col2, b.row2, u8(b.words));
            form.m_topWords.append(block);
        }
    }
    void LoadData() override
    {
        for (int row = 0; row < kRows; ++row) {
            QStringList cells = {LineName(row), QString::number(10 + row % 7), QString::number(1000 + row * 3),
                                 QString::number(900 + row * 2), QString::number((1000 + row * 3) * 0.52, 'f', 2),
                                 QString()};
            QString flags;
            QStringList blank;
            MakeBlankRow(blank, flags);
            m_rows.append(cells);
            m_rowFlags.append(flags);
        }
        m_headNotes[0].texts[0] = u8("城东供电所");
        m_tailNotes[0].texts[0] = u8("张三");
    }
};
