// The special print settings: the items the application offers, the
// paper size of an item, its field list with add, modify, delete and
// restore defaults, the field dialog's checks, and the coordinate chart.
#include "DatabaseOutage.h"
#include "DialogDriver.h"
#include "FailedRead.h"
#include "MessageRecorder.h"
#include "PrintTestSupport.h"
#include "ScopedProgramFolder.h"
#include "ScopedToolkitHost.h"
#include "TestDataSource.h"
#include "YearDatabaseFixture.h"
#include "db/CCsRecord.h"
#include "db/CDatabase.h"
#include "db/SqlHelpers.h"
#include "res/CommandIds.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "toolkit/printing/CPrintFieldDlg.h"
#include "toolkit/printing/CPrintFieldListCtrl.h"
#include "toolkit/printing/CSpecialPrintDlg.h"
#include "ui/ControlIds.h"
#include "ui/MenuBuilder.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the special print settings dialog against a scratch year database and checks both what
// its controls show and what ends up in SysCsTab. The fixture opens the database and installs a
// host callback that plays the printing module. Each test then opens the dialog, runs commands on
// its field list and reads the outcome from the list, the recorded messages or the table. Answers
// for the modal field dialogs and message boxes must be in place before the command that raises
// them, because the command returns only after they have been answered.
constexpr int kNotice = 12;
constexpr int kReceipt = 1301;

class SpecialPrintDb : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs against a database
        // that did not open.
        ASSERT_TRUE(YearDatabaseFixture::create(source));
        ASSERT_TRUE(db.Open(source.source(), QStringLiteral("wxp00012024")));
        // Two items; asked for an item, the module writes its two own fields.
        host.printItems = [this](int, int item, QList<int> &numbers, QStringList &names, CDatabase *on) {
            // Requests for the item list and for default fields are both counted, so tests compare
            // with a value taken after opening instead of an absolute number.
            ++asked;
            // A negative item asks which items exist; numbers and names then pair up by index. Any
            // other value is the item whose default fields are to be written.
            if (item < 0) {
                numbers = {kNotice, kReceipt};
                names = {QStringLiteral("电费通知单"), QStringLiteral("收据")};
                return;
            }
            CCsRecord store(on);
            // The group is emptied first, so the two inserts replace the item's fields and do not
            // add to them.
            store.DeleteGroup(item);
            for (int number : {5, 6}) {
                CCsRecord row;
                // The first two values are the position: field 5 is written as "100 500 16 400 0 0
                // 宋体" and the list later shows it as (100,500).
                row.Set(item, number, QStringLiteral("字域%1").arg(number),
                        QStringLiteral("100 %1 16 400 0 0 宋体").arg(number * 100));
                store.Insert(row);
            }
        };
    }

    std::unique_ptr<CSpecialPrintDlg> Open()
    {
        // InitDialog is called directly and no modal loop is entered, so the test keeps control
        // while the dialog is open. The caller owns the result.
        auto dlg = std::make_unique<CSpecialPrintDlg>(&db);
        dlg->InitDialog();
        return dlg;
    }
    static QComboBox *Paper(CSpecialPrintDlg &dlg) { return FindControlAs<QComboBox>(&dlg, CSpecialPrintDlg::IdPaper); }
    static QStringList Numbers(const CPrintFieldListCtrl *list)
    {
        // Texts are gathered in row order, so comparing the result checks the sorting as well as
        // the content.
        QStringList numbers;
        for (int i = 0; i < list->GetItemCount(); ++i)
            numbers << list->GetItemText(i, 0);
        return numbers;
    }
    // Answers every field dialog: `edit` sets its controls, then OK.
    void AnswerFieldDialogs(std::function<void(CPrintFieldDlg &)> edit)
    {
        // A later call replaces the earlier answer, which lets one test script several edits in
        // turn. When OnOK refuses the input, result() is not an accepted one, so the calling
        // command sees the dialog as not confirmed. Whatever edit captures by reference must
        // outlive the command.
        runner.Answer<CPrintFieldDlg>([this, edit](CPrintFieldDlg &field) {
            ++fieldDialogs;
            captions << field.windowTitle();
            edit(field);
            field.OnOK();
            return field.result();
        });
    }
    static void Set(CPrintFieldDlg &dlg, int id, const QString &text)
    {
        FindControlAs<CCheckEdit>(&dlg, id)->setText(text);
    }

    // Members are destroyed in reverse order: the runner and the host go first, while the database
    // and the counters that their callbacks use still exist.
    ScopedProgramFolder folder;
    MessageRecorder messages;
    TestDataSource source;
    CDatabase db;
    int asked = 0;
    int fieldDialogs = 0;
    QStringList captions;
    ScopedToolkitHost host;
    ScopedModalRunner runner;
};

TEST_F(SpecialPrintDb, ListsTheItemsAndFillsTheFirstWithItsDefaultFields)
{
    auto dlg = Open();
    auto *items = FindControlAs<QComboBox>(dlg.get(), CSpecialPrintDlg::IdItems);
    ASSERT_EQ(items->count(), 2);
    // The number is padded to four characters and followed by a space, so 12 gets three blanks
    // before its name and 1301 gets one.
    EXPECT_EQ(items->itemText(0), QStringLiteral("12   电费通知单"));
    EXPECT_EQ(items->itemText(1), QStringLiteral("1301 收据"));
    CPrintFieldListCtrl *list = dlg->FieldList();
    EXPECT_EQ(list->m_nItem, kNotice);
    EXPECT_EQ(Numbers(list), (QStringList{"5", "6"}));
    EXPECT_EQ(list->GetItemText(0, 2), QStringLiteral("(100,500)"));
    EXPECT_EQ(list->GetItemText(0, 5), QStringLiteral("否"));
    EXPECT_EQ(list->GetItemText(0, 6), QStringLiteral("无"));
    // Sides are in tenths of a millimetre: 2100 x 2970 is 210 x 297 mm, hence the A4 suffix.
    EXPECT_EQ(Paper(*dlg)->currentText(), QStringLiteral("2100 x 2970 A4纸"));
    EXPECT_FALSE(Paper(*dlg)->isEnabled());
    EXPECT_EQ(FindControlAs<QPushButton>(dlg.get(), CSpecialPrintDlg::IdPaperButton)->text(), QStringLiteral("纸张"));

    items->setCurrentIndex(1);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is raised by hand.
    emit items->activated(1);
    EXPECT_EQ(list->m_nItem, kReceipt);
    EXPECT_EQ(Numbers(list), (QStringList{"5", "6"}));

    QMenu *menu = list->GetContextMenu();
    ASSERT_NE(menu, nullptr);
    QList<int> commands;
    for (QAction *action : menu->actions())
        commands << MenuBuilder::commandOf(action);
    EXPECT_TRUE(commands.contains(Cmd::CoordinateChart));
    EXPECT_TRUE(commands.contains(Cmd::RestoreDefaults));
    EXPECT_FALSE(commands.contains(Cmd::EditCut));
    EXPECT_FALSE(commands.contains(Cmd::EditPaste));
}

TEST_F(SpecialPrintDb, WithoutItemsNothingCanBeDone)
{
    // Cleared before Open, because the item list is requested while the dialog initialises.
    host.printItems = nullptr;
    auto dlg = Open();
    EXPECT_EQ(dlg->FieldList()->m_nItem, -1);
    for (int command : {Cmd::New, Cmd::Modify, Cmd::Delete, Cmd::CoordinateChart, Cmd::RestoreDefaults})
        EXPECT_FALSE(dlg->FieldList()->IsCommandEnabled(command)) << command;
    // The handler is called directly, so it has to refuse by itself even if the button could not
    // be clicked.
    dlg->OnPaperButton();
    EXPECT_FALSE(dlg->IsEditingPaper());
}

TEST_F(SpecialPrintDb, APaperSizeIsTypedCheckedSavedAndShown)
{
    auto dlg = Open();
    auto *button = FindControlAs<QPushButton>(dlg.get(), CSpecialPrintDlg::IdPaperButton);
    // Each row has either a message or a shown text. The last row proves that the separator is
    // free: a leading blank and "by" still give 1000 and 1200. The rows share one dialog, so each
    // starts from the state the previous one left.
    const struct
    {
        const char *typed;
        const char *message;
        const char *shown;
    } cases[] = {
        {"x 2970", "未录入有效的纸张宽度！", nullptr},
        {"2100 x 400", "纸张太小！", nullptr},
        {"2970x4200", nullptr, "2970 x 4200 A3纸"},
        {" 1000 by 1200", nullptr, "1000 x 1200 自定义"},
    };
    for (const auto &c : cases) {
        messages.clear();
        // A refused size leaves the box in editing mode. Clicking again at that point would
        // confirm the old text instead of starting an edit.
        if (!dlg->IsEditingPaper())
            button->click();
        EXPECT_EQ(button->text(), QStringLiteral("确认"));
        EXPECT_TRUE(Paper(*dlg)->isEnabled());
        Paper(*dlg)->setEditText(QString::fromUtf8(c.typed));
        // The same button starts the edit and confirms it; its caption tells which comes next.
        button->click();
        if (c.message) {
            EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)}) << c.typed;
            EXPECT_TRUE(dlg->IsEditingPaper());
        } else {
            EXPECT_EQ(messages.count(), 0) << c.typed;
            EXPECT_FALSE(dlg->IsEditingPaper());
            EXPECT_EQ(Paper(*dlg)->currentText(), QString::fromUtf8(c.shown));
        }
    }
    // The paper size is kept in the fields' table under number 0, as width and height. Only the
    // last accepted size remains; 2970 x 4200 has been overwritten.
    EXPECT_EQ(ReadString(&db, QStringLiteral("Select CsVal From SysCsTab Where Cs=12 And CsN=0")),
              QStringLiteral("1000 1200"));
    button->click();
    // This text is never confirmed, so cancelling must bring back the saved size.
    Paper(*dlg)->setEditText(QStringLiteral("1500 x 1500"));
    FindControlAs<QPushButton>(dlg.get(), CSpecialPrintDlg::IdPaperCancel)->click();
    EXPECT_EQ(Paper(*dlg)->currentText(), QStringLiteral("1000 x 1200 自定义")) << "the suffix once";
    // The dialog itself is never shown, so isVisible would be false for every control; isVisibleTo
    // asks only whether the button was hidden inside the dialog.
    EXPECT_FALSE(FindControl(dlg.get(), CSpecialPrintDlg::IdPaperCancel)->isVisibleTo(dlg.get()));

    // A second dialog has nothing but the database to take the size from.
    auto again = Open();
    EXPECT_EQ(Paper(*again)->currentText(), QStringLiteral("1000 x 1200 自定义"));
}

TEST_F(SpecialPrintDb, AddsUserFieldsFromTheNextFreeNumber)
{
    auto dlg = Open();
    // One add command opens a new dialog after each accepted field and stops at the first one not
    // accepted, so the rounds are told apart by counting.
    int round = 0;
    AnswerFieldDialogs([&](CPrintFieldDlg &field) {
        ++round;
        if (round == 1) {
            // The module's fields 5 and 6 do not count towards the next number; user fields start
            // at 1000.
            EXPECT_EQ(FindControlAs<CCheckEdit>(&field, CPrintFieldDlg::IdNumber)->text(), QStringLiteral("1000"));
            Set(field, CPrintFieldDlg::IdName, QStringLiteral("备注"));
            Set(field, CPrintFieldDlg::IdPrintWidth, QStringLiteral("20"));
            FindControlAs<QComboBox>(&field, CPrintFieldDlg::IdFace)->setCurrentIndex(1);
        } else {
            // Refused: the dialog stays open and the adding ends.
            EXPECT_EQ(FindControlAs<CCheckEdit>(&field, CPrintFieldDlg::IdNumber)->text(), QStringLiteral("1001"));
            Set(field, CPrintFieldDlg::IdNumber, QStringLiteral("999"));
        }
    });
    messages.clear();
    dlg->FieldList()->executeCommand(Cmd::New);
    EXPECT_EQ(captions.value(0), QStringLiteral("增加打印字域"));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("用户自定义字域的序号应不小于1000！")});
    EXPECT_EQ(Numbers(dlg->FieldList()), (QStringList{"5", "6", "1000"}));
    CPrintField added;
    // Loaded from the database, so the check does not rely on what the list displays.
    ASSERT_TRUE(added.Load(kNotice, 1000, &db));
    EXPECT_EQ(added.m_strName, QStringLiteral("备注"));
    EXPECT_EQ(added.m_nPrintWidth, 20);
    EXPECT_EQ(added.m_strFace, QStringLiteral("黑体"));
}

TEST_F(SpecialPrintDb, AModulesFieldMovesButKeepsItsNumberAndCannotBeDeleted)
{
    auto dlg = Open();
    CPrintFieldListCtrl *list = dlg->FieldList();
    list->SelectItemByText(QStringLiteral("5"), false);
    // Field 5 lies below 1000 and so belongs to the module, which rules out deleting it.
    EXPECT_FALSE(list->IsCommandEnabled(Cmd::Delete));
    AnswerFieldDialogs([](CPrintFieldDlg &field) {
        EXPECT_EQ(field.windowTitle(), QStringLiteral("修改打印字域属性"));
        EXPECT_TRUE(FindControlAs<CCheckEdit>(&field, CPrintFieldDlg::IdNumber)->isReadOnly());
        EXPECT_TRUE(FindControlAs<CCheckEdit>(&field, CPrintFieldDlg::IdName)->isReadOnly());
        Set(field, CPrintFieldDlg::IdX, QStringLiteral("350"));
    });
    dlg->OnOK(); // Enter modifies the selected field
    // Unlike adding, modifying opens one dialog and does not repeat.
    EXPECT_EQ(fieldDialogs, 1);
    EXPECT_EQ(list->GetItemText(0, 2), QStringLiteral("(350,500)"));
    // Still one row for number 5: the move updated the record and did not insert a second.
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From SysCsTab Where Cs=12 And CsN=5")), 1);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(SpecialPrintDb, RenumbersAndDeletesUserFields)
{
    // Saved before the dialog opens, so the item already has fields when it is first filled.
    for (int number : {1001, 1003}) {
        CPrintField field;
        field.m_nNumber = number;
        field.m_strName = QStringLiteral("用户%1").arg(number);
        field.Save(kNotice, &db);
    }
    auto dlg = Open();
    CPrintFieldListCtrl *list = dlg->FieldList();
    list->SelectItemByText(QStringLiteral("1001"), false);
    // 1003 is taken by the other user field, so the change is refused and 1001 keeps its number.
    AnswerFieldDialogs([](CPrintFieldDlg &field) { Set(field, CPrintFieldDlg::IdNumber, QStringLiteral("1003")); });
    list->executeCommand(Cmd::Modify);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("字域序号重复！")});
    AnswerFieldDialogs([](CPrintFieldDlg &field) { Set(field, CPrintFieldDlg::IdNumber, QStringLiteral("1002")); });
    list->executeCommand(Cmd::Modify);
    EXPECT_EQ(Numbers(list), (QStringList{"1002", "1003"})) << "an item with fields gets no defaults";
    // The selection follows the record to its new number.
    EXPECT_EQ(list->GetItemText(list->GetSelectedItem(), 0), QStringLiteral("1002"));

    // Row 0 is 1002, still selected from the edit. It is deselected so that the delete reaches
    // 1003 alone.
    list->SetItemSelected(0, false);
    list->SelectItemByText(QStringLiteral("1003"), false);
    ASSERT_TRUE(list->IsCommandEnabled(Cmd::Delete));
    list->executeCommand(Cmd::Delete);
    EXPECT_EQ(Numbers(list), QStringList{"1002"});
    EXPECT_EQ(list->GetItemText(list->GetSelectedItem(), 0), QStringLiteral("1002")) << "the last row";

    // Deleted behind the list's back: the row is still displayed and selected, but its record is
    // gone.
    CCsRecord(&db).Delete(kNotice, 1002);
    AnswerFieldDialogs([](CPrintFieldDlg &) { ADD_FAILURE() << "no dialog for a field that is gone"; });
    list->executeCommand(Cmd::Modify);
    EXPECT_EQ(messages.texts().last(), QStringLiteral("该字域不存在！"));
}

// Fields that could not be read are not taken for an item without fields:
// the module's defaults do not replace the operator's own.
TEST_F(SpecialPrintDb, FieldsThatCouldNotBeReadKeepTheirRows)
{
    CPrintField own;
    own.m_nNumber = 1001;
    own.m_strName = QStringLiteral("用户");
    own.Save(kNotice, &db);
    auto dlg = Open();
    // Taken after opening, which already calls the callback for the item list.
    const int before = asked;
    messages.clear();
    bool failed = false;
    {
        // Reads of SysCsTab fail only while this object lives, so Failed() is asked inside the
        // block and the later count can read the table again.
        const FailedRead read(source, db.engine(), kYear, QStringLiteral("SysCsTab"));
        dlg->FieldList()->FillFields();
        failed = read.Failed();
    }
    EndOfAction();
    // Without a read that really failed, the checks below would pass without proving anything.
    ASSERT_TRUE(failed);
    EXPECT_EQ(asked, before) << "no defaults asked for";
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From SysCsTab Where Cs=? And CsN=1001"), {kNotice}), 1);
    EXPECT_EQ(messages.count(), 1) << messages.texts().join(u'|').toStdString();
}

TEST_F(SpecialPrintDb, RestoringDefaultsAsksFirst)
{
    auto dlg = Open();
    const int before = asked;
    // Only the first question is answered with No; the second falls back to the recorder's default
    // answer, which lets the restore go ahead.
    messages.queueAnswer(IDNO);
    dlg->FieldList()->executeCommand(Cmd::RestoreDefaults);
    EXPECT_EQ(asked, before);
    dlg->FieldList()->executeCommand(Cmd::RestoreDefaults);
    EXPECT_EQ(asked, before + 1);
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("真的要恢复默认值值？"), QStringLiteral("真的要恢复默认值值？")}));
}

TEST_F(SpecialPrintDb, TheCoordinateChartPrintsItsScales)
{
    if (!HasPopplerTools())
        GTEST_SKIP() << "pdftotext is not installed";
    ScopedPdfOutput pdf;
    auto dlg = Open();
    dlg->FieldList()->executeCommand(Cmd::CoordinateChart);
    EXPECT_EQ(pdf.dialogs, 0) << "printed directly";
    const QString text = PdfText(pdf.file());
    // The expected labels run from 200 to 2400 in steps of 200, twelve in all.
    for (int number = 200; number <= 2400; number += 200)
        EXPECT_TRUE(text.contains(QString::number(number))) << number;
    SavePagePng(pdf.file(), QStringLiteral("coordinate-chart"));
    EXPECT_EQ(messages.count(), 0);
}

} // namespace
