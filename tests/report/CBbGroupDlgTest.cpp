// The report-group dialogs: opening by group builds every path of the
// chosen values, first key slowest, or refuses an empty choice; the entry
// editor refuses a number in use; the format dialog shows the keys of the
// chosen format and refuses to delete a format in use.
#include "ReportTablesFixture.h"

#include "db/SqlHelpers.h"
#include "report/model/ReportGroupTables.h"
#include "report/module/CBbGroupDlg.h"
#include "report/module/CBbGroupEditDlg.h"
#include "report/module/CBbGroupFmtDlg.h"
#include "report/module/CBbGroupFmtList.h"
#include "report/module/CBbGroupKeyList.h"
#include "report/module/CBbGroupList.h"
#include "report/module/CBbGroupOpenDlg.h"
#include "ui/ControlIds.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

class GroupDialogsDb : public ReportTablesFixture
{
protected:
    void SetUp() override
    {
        ReportTablesFixture::SetUp();
        ASSERT_TRUE(ReportGroupTables::Create(&db));
        ASSERT_TRUE(ReportGroupTables::Seed(&db, 2024));
        // The seed gives the month format's year key the single value 2024. A second value, 2025,
        // lets two years be crossed with two months, so the order of the four paths shows which
        // key changes slowest.
        ASSERT_TRUE(ExecSql(&db, QStringLiteral("Insert Into FMT3(N1,N2,N3,Na) Values(2,1,2,'2025')")));
    }

    // arg(number) fills both places marked %1, so entry 1 gets the name 表1. The pattern goes in
    // last, so a percent sign and digit inside it are not taken for a place to fill. It is not
    // escaped for SQL and must hold no apostrophe.
    void AddEntry(int number, int format, const QString &pattern)
    {
        ASSERT_TRUE(ExecSql(&db, QStringLiteral("Insert Into SheetTab(N1,N2,Na,Pth) Values(%1,%2,'表%1','%3')")
                                     .arg(number)
                                     .arg(format)
                                     .arg(pattern)));
    }
};

TEST_F(GroupDialogsDb, OpeningByGroupYieldsEveryPathOfTheChosenValuesFirstKeySlowest)
{
    // SheetTab is still empty here, so DoModal has to return with its message instead of waiting
    // for a user. This part must stay ahead of the first AddEntry.
    CBbGroupOpenDlg none(&db);
    EXPECT_EQ(none.DoModal(), QDialog::Rejected);
    EXPECT_EQ(messages.texts(), QStringList{"未定义格式化报表组！"});
    messages.clear();

    AddEntry(1, 2, QStringLiteral("/报表/<1>/<2>.KRZ"));
    AddEntry(2, 1, QStringLiteral("/报表/<1>.KRZ"));
    CBbGroupOpenDlg dialog(&db);
    dialog.InitDialog();
    const QList<CBbGroupKeyList *> &lists = dialog.KeyLists();
    ASSERT_EQ(lists.size(), 2);
    EXPECT_EQ(lists[1]->GetItemCount(), 12);
    dialog.OnOK();
    EXPECT_EQ(messages.texts(), QStringList{"没有选择报表！"}) << "a key of the pattern without a value";
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    lists[0]->SelectItemsByText({QStringLiteral("2024"), QStringLiteral("2025")});
    lists[1]->SelectItemsByText({QStringLiteral("3"), QStringLiteral("4")});
    // Emits by hand the signal that a user's pick sends, for the entry that is already current.
    // Item 2 below is month 3, since items count from 0.
    dialog.Entries()->activated(0);
    ASSERT_EQ(dialog.KeyLists().size(), 2);
    EXPECT_TRUE(dialog.KeyLists()[1]->IsItemSelected(2)) << "the same entry keeps the choice";
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Paths(), QStringList({"/报表/2024/3.KRZ", "/报表/2024/4.KRZ", "/报表/2025/3.KRZ",
                                           "/报表/2025/4.KRZ"}));

    // setCurrentIndex alone does not send activated, so the explicit signal completes the pick.
    dialog.Entries()->setCurrentIndex(1);
    dialog.Entries()->activated(1);
    ASSERT_EQ(dialog.KeyLists().size(), 1) << "the year format has one key";
    EXPECT_EQ(dialog.KeyLists()[0]->GetSelectedCount(), 0);
}

TEST_F(GroupDialogsDb, KeyListsShareTheBandByTheirLongestValues)
{
    // With two lists 12 is taken off first, then the rest is split by the values: 528 * 82 / 150 =
    // 288 and 528 * 68 / 150 = 239, with the fractions dropped. A single list keeps the full 540.
    const QList<int> widths = CBbGroupOpenDlg::SharedWidths(540, {82, 68});
    EXPECT_EQ(widths, QList<int>({(540 - 12) * 82 / 150, (540 - 12) * 68 / 150}));
    EXPECT_EQ(CBbGroupOpenDlg::SharedWidths(540, {82}), QList<int>{540});
    EXPECT_TRUE(CBbGroupOpenDlg::SharedWidths(540, {}).isEmpty());
}

TEST_F(GroupDialogsDb, TheEntryEditorRefusesANumberInUseAndSelectsWhatItSaved)
{
    AddEntry(1, 2, QStringLiteral("/报表/<1>/<2>.KRZ"));
    AddEntry(4, 1, QStringLiteral("/报表/<1>.KRZ"));
    CBbGroupDlg groups(&db);
    groups.InitDialog();
    CBbGroupList *list = groups.List();
    ASSERT_EQ(list->GetItemCount(), 2);

    // Row 1 is the last row and holds number 4, so the editor proposes 5.
    CBbGroupEditDlg editor(list, true, 1);
    editor.InitDialog();
    auto *number = FindControlAs<QLineEdit>(&editor, CBbGroupEditDlg::IdNumber);
    EXPECT_EQ(number->text(), QStringLiteral("5")) << "after the last row";
    number->setText(QStringLiteral("1"));
    editor.OnOK();
    EXPECT_EQ(messages.texts(), QStringList{"报表序号重复！"});
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From SheetTab")), 2);
    number->setText(QStringLiteral("7"));
    editor.OnOK();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(editor.SavedNumber(), 7);
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select N2 From SheetTab Where N1=7")), 1);

    list->Fill();
    ASSERT_EQ(list->GetItemCount(), 3);
    list->SelectOnly(2);
    list->OnDelete();
    EXPECT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetSelectedItem(), 1) << "the new last row";
}

TEST_F(GroupDialogsDb, TheFormatDialogFollowsTheChosenFormatAndKeepsFormatsInUse)
{
    AddEntry(1, 2, QStringLiteral("/报表/<1>/<2>.KRZ"));
    CBbGroupFmtDlg dialog(&db);
    dialog.InitDialog();
    EXPECT_EQ(dialog.Keys()->GetItemCount(), 1) << "the first format's key";
    // A selection runs down the levels: the format fills the key list, and its first key fills the
    // value list. The two values are the seeded 2024 and the 2025 added in SetUp.
    dialog.Formats()->SelectOnly(1);
    ASSERT_EQ(dialog.Keys()->GetItemCount(), 2);
    EXPECT_EQ(dialog.Keys()->GetItemText(1, 1), QStringLiteral("月份"));
    EXPECT_EQ(dialog.Values()->GetItemCount(), 2) << "the values of the first key, 年度";
    dialog.Keys()->SelectOnly(1);
    EXPECT_EQ(dialog.Values()->GetItemCount(), 12);

    dialog.Formats()->OnDelete();
    EXPECT_EQ(messages.texts(), QStringList{"该报表组格式已被引用！"});
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From FMT2 Where N1=2")), 2);
    // Key row 1 is still selected from above. Its twelve values in FMT3 must go with it, although
    // the entry's pattern holds <2>.
    dialog.Keys()->OnDelete();
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From FMT3 Where N1=2 And N2=2")), 0)
        << "a key in a pattern may go";
}

} // namespace
