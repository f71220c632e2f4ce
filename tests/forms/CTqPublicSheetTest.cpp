// The form properties sheet on an open form, on both engines: its checks
// refuse with their messages and keep the sheet open, an accepted change
// reaches the open view and the stored form, a new number carries the page
// settings and is refused when taken, and a store that fails half-way
// leaves the stored form as it was.
#include "FormModuleFixture.h"
#include "PropertiesDoc.h"
#include "WindowTextFit.h"

#include "db/CTqDbRd.h"
#include "forms/document/CTqDocTemplate.h"
#include "forms/properties/CColumnAttrList.h"
#include "forms/properties/CTqPublicPage1.h"
#include "forms/properties/CTqPublicPage2.h"
#include "forms/properties/CTqPublicSheet.h"
#include "forms/view/CFormChildFrm.h"
#include "forms/view/CForthView.h"
#include "res/CommandIds.h"
#include "toolkit/dialogs/CSpinButton.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>

namespace {

class PublicSheetDb : public FormModuleFixture<PropertiesModule>
{
protected:
    CForthView *OpenList()
    {
        select({0});
        module->OpenDocument();
        auto *child = qobject_cast<CFormChildFrm *>(frame()->mdiArea()->subWindowList().value(0));
        return child ? dynamic_cast<CForthView *>(child->view()) : nullptr;
    }
    // Runs the document's properties command; `edit` sets the sheet's
    // controls, then OK is pressed. Whether the sheet closed with OK.
    bool RunSheet(const std::function<void(CTqPublicSheet &)> &edit)
    {
        bool accepted = false;
        ScopedModalRunner runner;
        runner.Answer<CTqPublicSheet>([&](CTqPublicSheet &sheet) {
            edit(sheet);
            sheet.OnOK();
            accepted = sheet.result() == QDialog::Accepted;
            return sheet.result();
        });
        EXPECT_TRUE(module->last->executeCommand(Cmd::DocProperties));
        return accepted;
    }
    static void Type(CTqPublicSheet &sheet, int id, const QString &text)
    {
        FindControlAs<QLineEdit>(&sheet, id)->setText(text);
    }
    QString StoredTitle(int form = 0)
    {
        CTqDbRd rd(0, 0, 1, GetAppDatabase());
        const QString sql = QStringLiteral("Select sFna From TqFormList Where nFlag=%1 And nForm=%2")
                                .arg(PropertiesDoc::kKind)
                                .arg(form);
        return rd.Open(sql) && !rd.IsEOF() ? rd.m_strValues[0] : QStringLiteral("<none>");
    }
    int StoredColumns(int form = 0)
    {
        return ReadLong(GetAppDatabase(), QStringLiteral("Select Count(*) From TqFormFormula Where nFlag=%1 And "
                                                           "nForm=%2 And nType>=100")
                                                .arg(PropertiesDoc::kKind)
                                                .arg(form)).value();
    }
};

TEST_F(PublicSheetDb, EachCheckRefusesWithItsMessageAndKeepsTheSheetOpen)
{
    ASSERT_TRUE(OpenList());
    const struct
    {
        const char *what;
        const char *title;
        const char *rows;
        int answer; // to a warning about the column heads
        const char *message;
    } cases[] = {
        {"a title of blanks", "   ", "1", IDYES, "标题名称不能为空，返回修改。"},
        {"no head rows", "用户", "0", IDYES, "栏头行数不合适，返回修改。"},
        {"more than ten", "用户", "11", IDYES, "栏头行数不合适，返回修改。"},
        {"no number", "用户", "x", IDYES, "栏头行数不合适，返回修改。"},
        {"heads not covering two rows, answered No", "用户", "2", IDNO, "警告：栏头单元块未定义完备！ 存盘吗？"},
    };
    for (const auto &c : cases) {
        messages.clear();
        messages.queueAnswer(c.answer);
        EXPECT_FALSE(RunSheet([&](CTqPublicSheet &sheet) {
            Type(sheet, CTqPublicPage1::IdTitle, u8(c.title));
            Type(sheet, CTqPublicPage1::IdTopNum, QString::fromLatin1(c.rows));
        })) << c.what;
        EXPECT_EQ(messages.texts(), QStringList{u8(c.message)}) << c.what;
    }
    EXPECT_EQ(StoredTitle(), u8("用户清单")) << "nothing was stored";
}

// The title's trailing blanks go, the third column is unchosen and the
// page totals are summed per page: the grid of the open view loses the
// column, the stored form and the template list follow.
TEST_F(PublicSheetDb, AnAcceptedChangeReachesTheOpenViewAndTheStoredForm)
{
    CForthView *view = OpenList();
    ASSERT_TRUE(view);
    ASSERT_EQ(view->ColumnCount(), 3);
    ASSERT_TRUE(RunSheet([&](CTqPublicSheet &sheet) {
        Type(sheet, CTqPublicPage1::IdTitle, u8("重点用户清单  "));
        FindControlAs<QCheckBox>(&sheet, CTqPublicPage1::IdPageSum)->setChecked(true);
        sheet.Tabs()->setCurrentIndex(1);
        CColumnAttrList *grid = sheet.Page2()->Grid();
        grid->SetCheck(0, false);
        EXPECT_TRUE(grid->GetCheck(0)) << "the document always shows the name";
        grid->SetCheck(2, false);
        // The heads cover three columns now and two after the change.
        sheet.Working().m_topWords.removeLast();
    })) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(StoredTitle(), u8("\t重点用户清单"));
    EXPECT_EQ(StoredColumns(), 2);
    PropertiesDoc *doc = module->last;
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->m_nShownCount, 2);
    EXPECT_EQ(view->ColumnCount(), 2);
    EXPECT_EQ(doc->Rows().value(0).value(1), QStringLiteral("3")) << "the rows were read again";
    EXPECT_TRUE(doc->m_form.bPageSum);
    EXPECT_EQ(list->GetItemText(0, 0), u8("用户清单")) << "a registered entry keeps its name";
    EXPECT_TRUE(list->IsItemSelected(0));
}

// A rewrite of the form replaces its page settings too: a font row of
// its own would go.
TEST_F(PublicSheetDb, NothingChangedWritesNothing)
{
    ASSERT_TRUE(OpenList());
    const QString marker = QStringLiteral(" From TQFONT Where nFlag=%1 And nOrd=99").arg(PropertiesDoc::kKind);
    ExecSql(GetAppDatabase(),
            QStringLiteral("Insert Into TQFONT(nFlag,sFieldMode,nOrd) Values(%1,'0',99)").arg(PropertiesDoc::kKind));
    ASSERT_EQ(ReadLong(GetAppDatabase(), QStringLiteral("Select Count(*)") + marker), 1);
    ASSERT_TRUE(RunSheet([](CTqPublicSheet &) {}));
    EXPECT_EQ(ReadLong(GetAppDatabase(), QStringLiteral("Select Count(*)") + marker), 1);
    ASSERT_TRUE(RunSheet([](CTqPublicSheet &sheet) {
        FindControlAs<QCheckBox>(&sheet, CTqPublicPage1::IdPageSum)->setChecked(true);
    }));
    EXPECT_EQ(ReadLong(GetAppDatabase(), QStringLiteral("Select Count(*)") + marker), 0) << "the page-sum flag alone";
}

// A stored variant may take a number no form and no entry of its kind has;
// its page settings go with it.
TEST_F(PublicSheetDb, ANewNumberIsRefusedWhenTakenAndCarriesThePageSettings)
{
    ASSERT_TRUE(OpenList());
    module->last->m_entry.nMode = FormTemplEntry::Stored;
    CDatabase *db = GetAppDatabase();
    CFormPageSet pages;
    pages.SetBuiltInDefaults();
    pages.PageRow = 33;
    pages.Save(db, PropertiesDoc::kKind, QStringLiteral("0"));

    messages.clear();
    EXPECT_FALSE(RunSheet([](CTqPublicSheet &sheet) {
        EXPECT_TRUE(FindControl(&sheet, CTqPublicPage1::IdNumber)->isEnabled());
        Type(sheet, CTqPublicPage1::IdNumber, QStringLiteral("7"));
    }));
    EXPECT_EQ(messages.texts(), QStringList{u8("文档模板的序号已被使用，返回修改！")}) << "a registered entry has 7";

    messages.clear();
    ASSERT_TRUE(RunSheet([](CTqPublicSheet &sheet) { Type(sheet, CTqPublicPage1::IdNumber, QStringLiteral("8")); }))
        << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(StoredTitle(0), QStringLiteral("<none>"));
    EXPECT_EQ(StoredTitle(8), u8("用户清单"));
    EXPECT_EQ(StoredColumns(8), 3);
    CFormPageSet moved;
    moved.Load(db, PropertiesDoc::kKind, QStringLiteral("8"));
    EXPECT_EQ(moved.PageRow, 33);
    EXPECT_EQ(module->last->m_entry.nForm, 8);
}

// The definition is replaced as a whole: a note too wide for its column is
// refused after the old rows were deleted in the same transaction, and the
// stored form stays as it was.
TEST_F(PublicSheetDb, AStoreThatFailsLeavesTheStoredFormAsItWas)
{
    ASSERT_TRUE(OpenList());
    messages.clear();
    EXPECT_FALSE(RunSheet([](CTqPublicSheet &sheet) {
        Type(sheet, CTqPublicPage1::IdTitle, u8("新标题"));
        sheet.Working().m_headNotes[1].sWords = QString(300, u'x');
    }));
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(StoredTitle(), u8("用户清单"));
    EXPECT_EQ(StoredColumns(), 3);
    EXPECT_EQ(ReadLong(GetAppDatabase(),
                         QStringLiteral("Select Count(*) From TqFormHeadNote Where nFlag=%1").arg(PropertiesDoc::kKind)),
              2);
    EXPECT_EQ(module->last->m_form.sFna, u8("用户清单"));
}

// The template list's properties command opens the sheet on an entry
// without a window; a new title reaches the stored form, and the entry
// stays selected.
TEST_F(PublicSheetDb, TheTemplateListOpensTheSheetWithoutAWindow)
{
    select({1});
    ScopedModalRunner runner;
    runner.Answer<CTqPublicSheet>([](CTqPublicSheet &sheet) {
        Type(sheet, CTqPublicPage1::IdTitle, u8("大用户"));
        sheet.OnOK();
        return sheet.result();
    });
    ASSERT_TRUE(list->executeCommand(Cmd::DocProperties));
    EXPECT_EQ(windows(), 0);
    EXPECT_EQ(StoredTitle(7), u8("大用户"));
    EXPECT_TRUE(list->IsItemSelected(1));
}

TEST_F(PublicSheetDb, TheSheetShowsItsPagesWhole)
{
    ASSERT_TRUE(OpenList());
    CTqPublicSheet sheet(module->last, u8("文档属性"), nullptr, 0);
    sheet.InitDialog();
    for (int page = 0; page < sheet.Tabs()->count(); ++page) {
        sheet.Tabs()->setCurrentIndex(page);
        EXPECT_EQ(CutTexts(&sheet), QStringList()) << page;
        SaveWindowPng(&sheet, QStringLiteral("FormPropertiesPage%1").arg(page + 1));
    }
}

} // namespace

// The column-head check: shapes, repeats and completeness, decided by the
// count of cells alone.
TEST(CTqPublicSheet, TheColumnHeadCheckWarnsOfBadShapesRepeatsAndGaps)
{
    const struct
    {
        const char *what;
        std::vector<std::array<int, 4>> blocks;
        int rows;
        const char *warning; // null: passes
    } cases[] = {
        {"one block per column over two rows", {{1, 1, 1, 2}, {2, 1, 2, 2}}, 2, nullptr},
        {"a block upside down", {{1, 2, 1, 1}, {2, 1, 2, 2}}, 2,
         "警告：栏头单元格定义存在不合适的矩形块\n左上角(1,2)，右下角(1,1)！！\n存盘吗？"},
        {"two blocks sharing a cell, the count matching", {{1, 1, 2, 1}, {2, 1, 2, 1}, {1, 2, 1, 2}}, 2,
         "警告：栏头单元格定义存在重复矩形块！！ 存盘吗？"},
        {"no blocks", {}, 1, "警告：栏头单元块未定义完备！ 存盘吗？"},
        {"a row missing", {{1, 1, 2, 1}}, 2, "警告：栏头单元块未定义完备！ 存盘吗？"},
    };
    for (const auto &c : cases) {
        CFormStruct form;
        form.nTopNum = c.rows;
        for (int id : {1, 2}) {
            CFormColumn column;
            column.Set(CFormColumn::kChosen + id, 1010, 0, 0, QStringLiteral("c/NUMBER"));
            form.m_columns.append(column);
        }
        for (const auto &b : c.blocks) {
            CFormTopWord block;
            block.Set(b[0], b[1], b[2], b[3], QStringLiteral("w"));
            form.m_topWords.append(block);
        }
        QString warning;
        EXPECT_EQ(CTqPublicSheet::CheckColumnHeads(form, warning), c.warning == nullptr) << c.what;
        if (c.warning) {
            EXPECT_EQ(warning, u8(c.warning)) << c.what;
        }
    }
}
