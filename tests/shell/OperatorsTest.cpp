// Operators and rights: the operators dialog with its two lists, adding,
// modifying and deleting operators, granting and revoking rights, and the
// operator's own password.
#include "AdminFixture.h"
#include "YearDatabaseFixture.h"
#include "db/OperatorPassword.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "shell/admin/COperatorEditDlg.h"
#include "shell/admin/COperatorList.h"
#include "shell/admin/COperatorPasswordDlg.h"
#include "shell/admin/COperatorRightsDlg.h"
#include "shell/admin/CRightsList.h"
#include "ui/ControlIds.h"
#include "ui/MenuBuilder.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>

namespace {


// The rows of a list as "code name", or the rights with their boxes.
QStringList operatorRows(const COperatorList *list)
{
    // Code, name and order of the rows all land in one list, so a single comparison in a test
    // covers all three.
    QStringList rows;
    for (int row = 0; row < list->GetItemCount(); ++row)
        rows << list->GetItemText(row, 0) + u' ' + list->GetItemText(row, 1);
    return rows;
}

QStringList rightRows(const CRightsList *list)
{
    // The box state is put in front of the name, so a wrong tick fails the same comparison as a
    // wrong or misplaced right.
    QStringList rows;
    for (int row = 0; row < list->GetItemCount(); ++row)
        rows << (list->GetCheck(row) ? QStringLiteral("[x]") : QStringLiteral("[ ]")) + list->GetItemText(row, 0);
    return rows;
}

// What a click on a row's box does.
void ClickBox(CRightsList *list, int row)
{
    // The change goes through the model's check state role, the way an item view's delegate
    // reports a click, so the list can still refuse it. The result of setData is not looked at
    // here; a test sees a refusal by reading the rows again.
    QAbstractItemModel *model = list->CurrentView()->model();
    const QModelIndex index = model->index(row, 0);
    // setData takes the new state, not a toggle, so the present one has to be read first.
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

QString Caption(const CTqDlg &dialog)
{
    return FindControlAs<QLabel>(&dialog, COperatorRightsDlg::IdCaption)->text();
}

QString Text(CTqDlg &dialog, int id)
{
    return FindControlAs<QLineEdit>(&dialog, id)->text();
}

// The year database is opened before each test body, so the tests can use db() and run statements
// on kYear straight away. The base SetUp has to come first, as openYear builds on the fixture.
class OperatorsDb : public AdminFixture
{
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        openYear();
    }

    // Counts rows and does not just say yes or no: a right stored twice gives 2, and 0 proves that
    // no copy is left.
    int rights(const QString &op, const QString &right)
    {
        return count(QStringLiteral("Select Count(*) From PWR Where OPNO='%1' And PWR='%2'").arg(op, right));
    }
};

// The administrator's single right stands on all tabs, whatever the tab's own rights are, and
// can't be unticked. Row 0 is selected as soon as the dialog opens, without any SelectRow.
TEST_F(OperatorsDb, TheAdministratorIsListedFirstAndKeepsHisOneRightOnEveryTab)
{
    COperatorRightsDlg dialog(db());
    dialog.InitDialog();
    COperatorList *operators = dialog.Operators();
    EXPECT_EQ(operatorRows(operators),
              (QStringList{QStringLiteral("101 管理员"), QStringLiteral("102 张三"), QStringLiteral("103 李四")}));
    EXPECT_TRUE(operators->IsItemSelected(0));
    // The administrator's caption has a space and no quotation marks; the other operators get the
    // form “102张三”.
    EXPECT_EQ(Caption(dialog), QStringLiteral("101 管理员的操作权限："));
    ASSERT_EQ(dialog.Tabs()->count(), 3);
    EXPECT_EQ(dialog.Tabs()->tabText(1), QStringLiteral("电力"));
    EXPECT_EQ(dialog.Tabs()->tabText(2), QStringLiteral("报表"));
    for (int tab : {0, 1, 2}) {
        dialog.Tabs()->setCurrentIndex(tab);
        EXPECT_EQ(rightRows(dialog.Rights()), QStringList{QStringLiteral("[x]系统管理")}) << tab;
    }
    // The refusal is checked twice, in the box that stays ticked and in the PWR row that stays
    // stored. It is silent too, as the empty message list at the end shows.
    ClickBox(dialog.Rights(), 0);
    EXPECT_EQ(rightRows(dialog.Rights()), QStringList{QStringLiteral("[x]系统管理")}) << "the change is refused";
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From PWR Where OPNO='101'")), 1);
    EXPECT_FALSE(operators->IsCommandEnabled(Cmd::Delete));
    EXPECT_TRUE(operators->IsCommandEnabled(Cmd::Modify));
    EXPECT_TRUE(operators->IsCommandEnabled(Cmd::New));
    operators->SelectRow(1);
    EXPECT_TRUE(operators->IsCommandEnabled(Cmd::Delete));
    EXPECT_TRUE(messages.texts().isEmpty());
}

// A click on a box writes to PWR at once, with no OK needed. The rows of PWR are therefore read
// directly after each click.
TEST_F(OperatorsDb, AnOperatorsRightsAreShownByTabAndChangedAtOnce)
{
    // 102 already holds 0003, so this makes a second row of the same right. Unticking the box
    // later must take both rows away, or the right would still be in force.
    exec(kYear, QStringLiteral("Insert Into PWR Values ('102', '0003')"));
    COperatorRightsDlg dialog(db());
    dialog.InitDialog();
    CRightsList *list = dialog.Rights();
    dialog.Operators()->SelectRow(1);
    EXPECT_EQ(Caption(dialog), QStringLiteral("“102张三”的操作权限："));
    EXPECT_EQ(rightRows(list), (QStringList{QStringLiteral("[ ]数据备份"), QStringLiteral("[x]数据关系检测"),
                                            QStringLiteral("[ ]数据关系主题操纵"), QStringLiteral("[ ]特殊打印设置"),
                                            QStringLiteral("[ ]SQL语言数据维护")}));
    // The same list object is refilled when the tab changes, so row numbers mean different rights
    // from here on: row 1 is 0003 on the first tab and 1402 on the second.
    dialog.Tabs()->setCurrentIndex(2);
    EXPECT_EQ(rightRows(list), QStringList{QStringLiteral("[ ]报表编辑")});
    dialog.Tabs()->setCurrentIndex(1);
    EXPECT_EQ(rightRows(list), (QStringList{QStringLiteral("[ ]系统参数"), QStringLiteral("[ ]供电网络")}));

    // Two clicks on the same box grant and revoke again, so 1402 goes from 0 rows to 1 and back to
    // 0.
    ClickBox(list, 1);
    EXPECT_EQ(rights(QStringLiteral("102"), QStringLiteral("1402")), 1);
    ClickBox(list, 1);
    EXPECT_EQ(rights(QStringLiteral("102"), QStringLiteral("1402")), 0);

    dialog.Tabs()->setCurrentIndex(0);
    ClickBox(list, 1);
    EXPECT_EQ(rights(QStringLiteral("102"), QStringLiteral("0003")), 0) << "a right granted twice goes at once";
    // 102 also holds 0001, which none of the tabs lists. A revoke has to delete by right; clearing
    // all of the operator's rows and writing back the ticked ones would lose it.
    EXPECT_EQ(rights(QStringLiteral("102"), QStringLiteral("0001")), 1) << "not shown, not touched";

    // Clicking boxes does not select rows, so the command is still disabled here. It needs a
    // selection, which the next two lines make.
    EXPECT_FALSE(list->IsCommandEnabled(Cmd::GrantRevoke));
    list->SetItemSelected(0, true);
    list->SetItemSelected(1, true);
    ASSERT_TRUE(list->IsCommandEnabled(Cmd::GrantRevoke));
    // Both selected rows are unticked at this point, 0003 because of the click above, so one
    // command grants 0006 and 0003 together.
    list->executeCommand(Cmd::GrantRevoke);
    EXPECT_EQ(rights(QStringLiteral("102"), QStringLiteral("0006")), 1);
    EXPECT_EQ(rights(QStringLiteral("102"), QStringLiteral("0003")), 1);
    EXPECT_EQ(rightRows(list).mid(0, 2), (QStringList{QStringLiteral("[x]数据备份"), QStringLiteral("[x]数据关系检测")}));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(OperatorsDb, TheListMenusKeepOnlyTheirCommands)
{
    COperatorRightsDlg dialog(db());
    dialog.InitDialog();
    // Commands are compared by id and in order, so an entry that is moved fails the test as well
    // as one that is missing.
    QList<int> rightsMenu;
    for (const QAction *action : dialog.Rights()->GetContextMenu()->actions().mid(0, 3))
        rightsMenu << MenuBuilder::commandOf(action);
    EXPECT_EQ(rightsMenu, (QList<int>{Cmd::GrantRevoke, Cmd::EditSelectAll, Cmd::InvertSelection}));
    EXPECT_EQ(dialog.Rights()->GetContextMenu()->actions().first()->text(), QStringLiteral("收授操作权"));
    QList<int> operatorsMenu;
    for (const QAction *action : dialog.Operators()->GetContextMenu()->actions())
        operatorsMenu << MenuBuilder::commandOf(action);
    EXPECT_EQ(operatorsMenu.mid(0, 4), (QList<int>{Cmd::New, Cmd::Open, Cmd::Modify, Cmd::Delete}));
    // Looks through the whole menu, not just the first four entries, so a clipboard command
    // further down is found too.
    for (int removed : {int(Cmd::EditCut), int(Cmd::EditCopy), int(Cmd::EditPaste)})
        EXPECT_FALSE(operatorsMenu.contains(removed)) << removed;
}

TEST_F(OperatorsDb, AddingProposesTheNextCodeAndOpensAgainUntilCancelled)
{
    // Leaves a gap in the codes: 101, 102, 105. The proposal must be the highest code plus one,
    // 106; counting the rows or filling the gap would give 104 or 103.
    exec(kYear, QStringLiteral("Update OPR Set OPNO='105' Where OPNO='103'"));
    COperatorRightsDlg dialog(db());
    dialog.InitDialog();
    QStringList shown;
    DialogScripts dialogs;
    // Runs each time the edit dialog opens, and its return value serves as the dialog's result.
    // The size of shown tells the first opening from the second.
    dialogs.scripts[Idd::OperatorEdit] = [&](CTqDlg &edit) {
        shown << Text(edit, COperatorEditDlg::IdCode) + u' ' + Text(edit, COperatorEditDlg::IdName);
        EXPECT_EQ(edit.windowTitle(), QStringLiteral("增加操作员..."));
        // Without this way out the adding would go on, since each accepted dialog opens the next.
        // The cast keeps both returns of the lambda an int, which its deduced return type
        // requires.
        if (shown.size() > 1)
            return int(QDialog::Rejected);
        SetText(edit, COperatorEditDlg::IdName, QStringLiteral("王五"));
        return PressOk(edit);
    };
    dialog.Operators()->executeCommand(Cmd::New);
    // The proposed name is that of the selected operator: first 管理员 in row 0, then 王五, who is
    // selected once added. The code moves on from 106 to 107.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("106 管理员"), QStringLiteral("107 王五")}));
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From OPR Where OPNO='106' And NA='王五' And PSD=''")), 1);
    EXPECT_EQ(operatorRows(dialog.Operators()).last(), QStringLiteral("106 王五"));
    EXPECT_TRUE(dialog.Operators()->IsItemSelected(3));
    EXPECT_EQ(Caption(dialog), QStringLiteral("“106王五”的操作权限："));
}

TEST_F(OperatorsDb, TheEditDialogChecksCodeAndNameBeforeItWrites)
{
    const QString small = QStringLiteral("代码应不小于101，请重输！");
    const QString noName = QStringLiteral("姓名不能为空，请重输！");
    const QString taken = QStringLiteral("该代码已存在，请重输！");
    // Each row breaks one rule at most. As plain text "99" and "5" sort after "101", so an
    // unpadded text comparison would let them through. Code 104 is free, which leaves the name as
    // the only reason to refuse, and a name of blanks counts as empty. Changing 103 to 102 is a
    // clash, but 103 keeping its own code is not, so the last row has no message and must close.
    const struct
    {
        bool add;
        const char *code;
        const char *name;
        QString message;
    } cases[] = {
        {true, "099", "王五", small}, {true, "99", "王五", small},   {true, "5", "王五", small},
        {true, "104", "", noName},    {true, "104", "   ", noName}, {true, "102", "王五", taken},
        {false, "102", "李四", taken}, {false, "103", "李四", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.add ? " add" : " modify"));
        messages.clear();
        COperatorEditDlg edit(db(), QStringLiteral("103"), QStringLiteral("李四"), c.add);
        edit.InitDialog();
        SetText(edit, COperatorEditDlg::IdCode, QString::fromUtf8(c.code));
        SetText(edit, COperatorEditDlg::IdName, QString::fromUtf8(c.name));
        const bool closed = PressOk(edit) == QDialog::Accepted;
        EXPECT_EQ(closed, c.message.isEmpty());
        if (!c.message.isEmpty()) {
            // An ASSERT, because the next lines index the first request and the test must stop if
            // there is none.
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.requests()[0].text, c.message);
            EXPECT_EQ(messages.requests()[0].icon, MsgIcon::Stop);
        }
        EXPECT_EQ(count(QStringLiteral("Select Count(*) From OPR")), 3) << "nothing written";
    }
    COperatorEditDlg edit(db(), QStringLiteral("103"), QStringLiteral("李四"), false);
    SetText(edit, COperatorEditDlg::IdName, QStringLiteral("李'四"));
    EXPECT_EQ(Text(edit, COperatorEditDlg::IdName), QStringLiteral("李四")) << "a quote cannot be typed";
}

// The operator's code is stored in OPR, PWR, DLLOG and BBLOG, and a change from 102 to 108 must
// reach all four. A row left behind would belong to nobody.
TEST_F(OperatorsDb, ANewCodeCarriesTheRightsAndEveryModuleReference)
{
    exec(kYear, QStringLiteral("Insert Into DLLOG Values ('102', 'a')"));
    exec(kYear, QStringLiteral("Insert Into BBLOG Values ('102', 'b')"));
    COperatorRightsDlg dialog(db());
    dialog.InitDialog();
    dialog.Operators()->SelectRow(1);
    DialogScripts dialogs;
    dialogs.scripts[Idd::OperatorEdit] = [&](CTqDlg &edit) {
        EXPECT_EQ(edit.windowTitle(), QStringLiteral("修改操作员..."));
        SetText(edit, COperatorEditDlg::IdCode, QStringLiteral("108"));
        SetText(edit, COperatorEditDlg::IdName, QStringLiteral("张三丰"));
        return PressOk(edit);
    };
    // OK on the rights dialog acts as the modify command for the selected operator and opens the
    // edit dialog, so the script has to be in place before this call.
    dialog.OnOK();
    EXPECT_NE(dialog.result(), int(QDialog::Accepted)) << "OK modifies and keeps the dialog";
    EXPECT_EQ(query(QStringLiteral("Select NA From OPR Where OPNO='108'")), QStringLiteral("张三丰"));
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From OPR Where OPNO='102'")), 0);
    // Both rights that 102 held have moved with him; the next line shows they were not merely
    // copied.
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From PWR Where OPNO='108'")), 2);
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From PWR Where OPNO='102'")), 0);
    EXPECT_EQ(query(QStringLiteral("Select OPNO From DLLOG")), QStringLiteral("108"));
    EXPECT_EQ(query(QStringLiteral("Select OPNO From BBLOG")), QStringLiteral("108"));
    EXPECT_EQ(operatorRows(dialog.Operators()),
              (QStringList{QStringLiteral("101 管理员"), QStringLiteral("103 李四"), QStringLiteral("108 张三丰")}));
    // The list is in code order, so 108 moves from row 1 to row 2. The selection and the rights
    // list follow the operator, not the old row.
    EXPECT_TRUE(dialog.Operators()->IsItemSelected(2));
    EXPECT_EQ(dialog.Rights()->Operator(), QStringLiteral("108"));
}

TEST_F(OperatorsDb, TheAdministratorKeepsHisCodeAndHisNameIsCutToTheColumn)
{
    COperatorRightsDlg dialog(db());
    dialog.InitDialog();
    DialogScripts dialogs;
    dialogs.scripts[Idd::OperatorEdit] = [&](CTqDlg &edit) {
        EXPECT_FALSE(FindControl(&edit, COperatorEditDlg::IdCode)->isEnabled());
        SetText(edit, COperatorEditDlg::IdName, QStringLiteral("系统管理员甲"));
        return PressOk(edit);
    };
    // Open leads to the same edit dialog as Modify. No row is chosen first, as the administrator
    // is selected on opening.
    dialog.Operators()->executeCommand(Cmd::Open);
    // Six characters are typed and the first four are kept. The name held in m_accountDb must be
    // the cut one too, or it would differ from the table.
    EXPECT_EQ(query(QStringLiteral("Select NA From OPR Where OPNO='101'")), QStringLiteral("系统管理"));
    EXPECT_EQ(app.m_accountDb.GetOperatorName(), QStringLiteral("系统管理"));
    EXPECT_EQ(operatorRows(dialog.Operators()).first(), QStringLiteral("101 系统管理"));
}

TEST_F(OperatorsDb, DeletingIsRefusedWhileAModuleNamesTheOperator)
{
    exec(kYear, QStringLiteral("Insert Into BBLOG Values ('102', 'b')"));
    // Gives 103 a right but no module record: rights alone don't block a delete and are removed
    // along with the operator.
    exec(kYear, QStringLiteral("Insert Into PWR Values ('103', '0006')"));
    COperatorRightsDlg dialog(db());
    dialog.InitDialog();
    COperatorList *operators = dialog.Operators();
    operators->SelectRow(1);
    operators->executeCommand(Cmd::Delete);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("该操作员已有操作记录，不能删除！")});
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From OPR Where OPNO='102'")), 1);

    operators->SelectRow(2);
    operators->executeCommand(Cmd::Delete);
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From OPR Where OPNO='103'")), 0);
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From PWR Where OPNO='103'")), 0);
    EXPECT_EQ(operatorRows(operators), (QStringList{QStringLiteral("101 管理员"), QStringLiteral("102 张三")}));
    EXPECT_TRUE(operators->IsItemSelected(1)) << "the last row when the list got shorter";

    operators->SelectRow(0);
    // Calls the handler directly, past the disabled menu command, so the handler itself must spare
    // the administrator. It does so without a message: the count stays at the one from 102.
    operators->OnDelete();
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From OPR Where OPNO='101'")), 1);
    EXPECT_EQ(messages.count(), 1);
}

// Each half removes a table that the operation needs and then checks that the other tables are as
// before.
TEST_F(OperatorsDb, AChangeOfCodeOrADeleteThatFailsHalfWayIsUndone)
{
    exec(kYear, QStringLiteral("Insert Into DLLOG Values ('102', 'a')"));
    COperatorRightsDlg dialog(db());
    dialog.InitDialog();
    dialog.Operators()->SelectRow(2);
    // Dropped only after the dialog has filled its lists and 103 is selected, so the failure falls
    // in the delete itself.
    exec(kYear, QStringLiteral("Drop Table PWR"));
    dialog.Operators()->executeCommand(Cmd::Delete);
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From OPR Where OPNO='103'")), 1) << "his rights could not go";
    EXPECT_EQ(operatorRows(dialog.Operators()).size(), 3);

    exec(kYear, QStringLiteral("Create Table PWR (OPNO varchar(3), PWR varchar(4))"));
    exec(kYear, QStringLiteral("Insert Into PWR Values ('102', '0003')"));
    // With OPR out of the way the change of code can't be completed, while PWR and DLLOG could
    // still be written. Both must go on saying 102, whichever statements ran before the error.
    exec(kYear, QStringLiteral("Alter Table OPR Rename To OPR2"));
    COperatorEditDlg edit(db(), QStringLiteral("102"), QStringLiteral("张三"), false);
    edit.InitDialog();
    SetText(edit, COperatorEditDlg::IdCode, QStringLiteral("108"));
    PressOk(edit);
    EXPECT_FALSE(messages.texts().isEmpty()) << "the statement error was shown";
    EXPECT_EQ(query(QStringLiteral("Select OPNO From PWR")), QStringLiteral("102"));
    EXPECT_EQ(query(QStringLiteral("Select OPNO From DLLOG")), QStringLiteral("102"));
}

class PasswordDb : public OperatorsDb
{
protected:
    // Runs the dialog's stages: the old password, then the new one twice.
    int change(const QString &old, const QString &typed, const QString &again)
    {
        COperatorPasswordDlg dialog(db(), QStringLiteral("101"));
        dialog.InitDialog();
        SetText(dialog, COperatorPasswordDlg::IdFirst, old);
        PressOk(dialog);
        // A refused old password leaves the dialog at stage 0. The -1 differs from both Accepted
        // and Rejected, so a caller can tell this from a failure with the new password.
        if (dialog.Stage() != 1)
            return -1;
        SetText(dialog, COperatorPasswordDlg::IdFirst, typed);
        SetText(dialog, COperatorPasswordDlg::IdSecond, again);
        return PressOk(dialog);
    }

    // Reads the column itself, not the copy in m_accountDb, so the tests can compare the two. A
    // cleared password comes back as the text <null>, not as an empty string.
    QString stored() { return scalar(kYear, QStringLiteral("Select PSD From OPR Where OPNO='101'")); }
};

TEST_F(PasswordDb, TheOldPasswordIsCheckedThenTheNewOneTypedTwiceIsKeptAsAHash)
{
    COperatorPasswordDlg dialog(db(), QStringLiteral("101"));
    dialog.InitDialog();
    QWidget *second = FindControl(&dialog, COperatorPasswordDlg::IdSecond);
    auto *label = FindControlAs<QLabel>(&dialog, COperatorPasswordDlg::IdFirstLabel);
    // isHidden gives the field's own state; isVisible would also depend on the dialog being on
    // screen.
    EXPECT_TRUE(second->isHidden());
    EXPECT_FALSE(second->isEnabled());
    EXPECT_EQ(label->text(), QStringLiteral("输入老口令："));

    SetText(dialog, COperatorPasswordDlg::IdFirst, QStringLiteral("x"));
    EXPECT_NE(PressOk(dialog), int(QDialog::Accepted));
    EXPECT_EQ(dialog.Stage(), 0);
    // The operator starts without a password, so the empty text is the right old one. OK then only
    // moves to stage 1 and does not yet accept the dialog.
    SetText(dialog, COperatorPasswordDlg::IdFirst, QString());
    EXPECT_NE(PressOk(dialog), int(QDialog::Accepted));
    EXPECT_EQ(dialog.Stage(), 1);
    EXPECT_FALSE(second->isHidden());
    EXPECT_TRUE(second->isEnabled());
    EXPECT_EQ(label->text(), QStringLiteral("输入口令："));

    // The whole text is refused because of the capital and the quote; the field stays empty and
    // does not keep the permitted "b1".
    SetText(dialog, COperatorPasswordDlg::IdFirst, QStringLiteral("Ab'1"));
    EXPECT_EQ(Text(dialog, COperatorPasswordDlg::IdFirst), QString()) << "only digits and small letters";
    SetText(dialog, COperatorPasswordDlg::IdFirst, QStringLiteral("abc12"));
    SetText(dialog, COperatorPasswordDlg::IdSecond, QStringLiteral("abc1"));
    EXPECT_NE(PressOk(dialog), int(QDialog::Accepted));
    // Only the second field is typed again: after a mismatch the dialog stays at this stage and
    // the first still holds "abc12".
    SetText(dialog, COperatorPasswordDlg::IdSecond, QStringLiteral("abc12"));
    EXPECT_EQ(PressOk(dialog), int(QDialog::Accepted));

    EXPECT_EQ(messages.texts(),
              (QStringList{QStringLiteral("老口令校验不能通过！"), QStringLiteral("两次输入不一致！请重新确认。"),
                           QStringLiteral("您的口令设置成功，请牢记之！")}));
    EXPECT_EQ(messages.requests().last().caption, MessageBoxService::defaultCaption()) << "the program's caption";
    EXPECT_EQ(messages.requests().last().icon, MsgIcon::Information);
    EXPECT_TRUE(OperatorPassword::IsHash(stored())) << stored().toStdString();
    // The stored text is a hash, so the password is checked with Verify and not by comparing
    // strings.
    EXPECT_TRUE(OperatorPassword::Verify(QStringLiteral("abc12"), stored()));
    EXPECT_EQ(app.m_accountDb.GetOperatorPassword(), stored());
}

TEST_F(PasswordDb, TheSamePasswordWritesNothingAndAnEmptyOneClearsIt)
{
    ASSERT_EQ(change(QString(), QStringLiteral("abc12"), QStringLiteral("abc12")), int(QDialog::Accepted));
    const QString hash = stored();
    // Drops the message of the first change, so that the empty list below speaks for the second
    // one alone.
    messages.clear();
    // Accepted, yet nothing is stored and no success message appears, because the new password
    // equals the old.
    EXPECT_EQ(change(QStringLiteral("abc12"), QStringLiteral("abc12"), QStringLiteral("abc12")),
              int(QDialog::Accepted));
    EXPECT_EQ(stored(), hash);
    EXPECT_TRUE(messages.texts().isEmpty());

    // The old password must still be given to clear it. Two empty fields agree with each other, so
    // they pass as a new password and remove the stored one.
    EXPECT_EQ(change(QStringLiteral("abc12"), QString(), QString()), int(QDialog::Accepted));
    EXPECT_EQ(stored(), QStringLiteral("<null>"));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("您的口令已被取消!")});
    // The copy in m_accountDb has to follow the table here as well, so an empty password passes at
    // once.
    EXPECT_TRUE(app.m_accountDb.CheckPassword(QString()));
}

} // namespace
