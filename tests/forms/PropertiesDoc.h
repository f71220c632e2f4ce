// A small list as a form document, and a module that offers it, for the properties sheet and the text
// export: a name column the document always shows, a count and an amount
// it leaves to the operator, one head-row, a note cell for the unit and a
// plain note, and three rows of data (Chinese names, an empty number).
#pragma once

#include "TestText.h"
#include "forms/document/CTqDoc.h"
#include "forms/document/CTqDocTemplate.h"
#include "forms/templates/CFormDataType.h"

#include <QPointer>

class PropertiesDoc : public CTqDoc
{
public:
    static constexpr int kKind = 245;

    void InitDefaultForm(CFormStruct &form) override
    {
        form.sFna = u8("用户清单");
        form.nTopNum = 1;
    }
    void BuildDefaultColumns(CFormStruct &form) override
    {
        const struct
        {
            int id, width, decimals;
            const char *descriptor;
        } columns[] = {{1, 12, 0, "户名/MDBSTRING/LEFT/00/0/"},
                       {2, 8, 0, "户数/NUMBER/RIGHT/10/0/"},
                       {3, 10, 2, "金额/NUMBER/RIGHT/10/0/"}};
        for (const auto &c : columns) {
            CFormColumn column;
            column.Set(CFormColumn::kChosen + c.id, c.width * 100 + c.width, 0, c.decimals, u8(c.descriptor));
            form.m_columns.append(column);
        }
    }
    // The name is always shown; the figures are the operator's choice.
    int IsDefaultColumn(const CFormStruct &form, int column) override
    {
        return form.m_columns.value(column).nType % CFormColumn::kChosen == 1 ? 1 : 2;
    }
    void BuildDefaultNotes(CFormStruct &form) override
    {
        CFormHeadNote unit;
        unit.Set(false, 0, 1005, true, true, u8("单位"), QString());
        CFormHeadNote checker;
        checker.Set(true, 0, 60, true, false, u8("审核"), u8("审核："));
        form.m_headNotes << unit << checker;
    }
    void LoadData() override
    {
        const char *names[] = {"城东张三", "李四", "王五"};
        const char *counts[] = {"3", "", "12"};
        const char *amounts[] = {"10.50", "7", ""};
        for (int row = 0; row < s_nRows; ++row) {
            QStringList cells;
            QString flags;
            MakeBlankRow(cells, flags);
            const QString texts[] = {u8(names[row]), QString::fromLatin1(counts[row]),
                                     QString::fromLatin1(amounts[row])};
            for (int id = 1; id <= 3; ++id) {
                const int shown = GetChosenColumnOrdinal(id);
                if (shown >= 0)
                    cells[shown] = texts[id - 1];
            }
            m_rows.append(cells);
            m_rowFlags.append(flags);
        }
    }

    // How many of the three rows the list loads (0 for an empty list).
    static inline int s_nRows = 3;
};

// The module of the list: the list as form 0 and a second entry, form 7.
constexpr int kPropertiesModule = 13;

class PropertiesModule : public CFormDataType
{
public:
    void RegisterTemplates() override
    {
        m_nModuleNumber = kPropertiesModule;
        m_nMenuId = 322;
        m_strTabLabel = QStringLiteral("用户");
        auto *form = new CTqDocTemplate(
            this, 322, [this]() -> CTqDoc * { return last = new PropertiesDoc; }, {}, {}, PropertiesDoc::kKind, 0);
        form->m_nModuleNumber = kPropertiesModule;
        form->AddEntry(0, u8("用户清单"), QString(), false, QStringLiteral("0001"), IconId::Report, 0);
        form->AddEntry(7, u8("大用户清单"), QString(), false, QStringLiteral("0001"), IconId::Report, 0);
        AddTemplate(form);
    }

    QPointer<PropertiesDoc> last;
};

