// The code tables' list and edit dialogs driven through their controls:
// adding row after row, the code padded and checked, modifying with the
// references following, deleting with the selection moving to a
// neighbour, the commands governed by the table's right, choosing a row
// as a picker, and the settings menu opening each list.
#include "ElectricityFixture.h"

#include "DatabaseOutage.h"
#include "DialogDriver.h"
#include "WindowTextFit.h"
#include "electricity/master/codes/CBranchCoDlg.h"
#include "electricity/master/codes/CCodeTableEditDlg.h"
#include "electricity/master/codes/CCodeTableList.h"
#include "electricity/master/codes/CDepartDlg.h"
#include "electricity/master/codes/CPriceClassDlg.h"
#include "electricity/master/codes/CUserClassDlg.h"
#include "electricity/master/network/CPowerNetworkDlg.h"
#include "res/CommandIds.h"
#include "ui/MenuBuilder.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLineEdit>
#include <QMenu>

#include <functional>
#include <memory>

namespace {

// What an edit dialog showed when it opened, or what is typed into it.
struct EditStep
{
    // The address stays empty for the tables whose edit dialog has only a code and a name.
    QString code;
    QString name;
    QString address;
};

// Branch company 1; offices 11 and 12; industries 01 and 02 (a customer
// in 01); tariff categories 01, 02 and 03 (a tariff of 01).
class CodeTableDlgDb : public ElectricityFixture
{
protected:
    // The engine is a parameter so that the outage tests can reuse these rows and helpers on their
    // own server.
    explicit CodeTableDlgDb(TestDataSource::Engine engine = TestDataSource::Engine::UnderTest)
        : ElectricityFixture(engine)
    {
    }

    // The references matter as much as the rows: the customer in industry 01 shows whether a
    // changed code is followed, and the tariff of category 01 blocks that category's deletion.
    void SetUp() override
    {
        ElectricityFixture::SetUp();
        execAll({"Insert Into Dlco(KNO,NA) Values('1','一分公司')",
                 "Insert Into Depart(KNO,NA,ADR) Values('11','城区所','解放路1号')",
                 "Insert Into Depart(KNO,NA,ADR) Values('12','郊区所','建设路2号')",
                 "Insert Into UserClass(KNO,NA) Values('01','工业')",
                 "Insert Into UserClass(KNO,NA) Values('02','商业')",
                 "Insert Into UserInfo(BCl,HO,KO,UO) Values(0,'000001','11001','01')",
                 "Insert Into ElPriceCl(KNO,NA) Values('01','居民')",
                 "Insert Into ElPriceCl(KNO,NA) Values('02','非居民')",
                 "Insert Into ElPriceCl(KNO,NA) Values('03','大工业')",
                 "Insert Into ElPrice(T,KNO,CL,PRI) Values('202401','01','0','0.5')",
                 "Insert Into KBook(KNO,NA) Values('11001','卡本')"});
        // Tests compare the whole list of messages, so it has to be empty when they start.
        messages.clear();
    }

    // Answers each edit dialog with the next of `typed` (what it showed
    // goes to `shown`); with none left it is cancelled.
    void answerEdits(QList<EditStep> typed)
    {
        // The handler keeps its own copy of `typed` and takes one step off it per dialog, which is
        // why the lambda is mutable. One call therefore serves a whole chain of dialogs, such as
        // the one that adding runs through.
        runner.Answer<CCodeTableEditDlg>([this, typed](CCodeTableEditDlg &edit) mutable {
            // Dialog 956 has three fields and numbers them differently: 1059 is its address, but
            // the code in the two-field dialog. The layout must be known before a control is
            // looked up, or a code would end up in the address.
            const bool three = edit.DialogId() == 956;
            QLineEdit *code = FindControlAs<QLineEdit>(&edit, three ? 1057 : 1059);
            QLineEdit *name = FindControlAs<QLineEdit>(&edit, three ? 1058 : 1060);
            QLineEdit *address = three ? FindControlAs<QLineEdit>(&edit, 1059) : nullptr;
            // Recorded before anything is typed, so `shown` holds what the program proposed and
            // not the test's own input.
            shown << EditStep{code->text(), name->text(), address ? address->text() : QString()};
            captions << edit.windowTitle();
            SaveWindowPng(&edit, QStringLiteral("CCodeTableEditDlg-%1").arg(edit.DialogId()));
            // Adding opens the dialog again after each saved row, so cancelling is what ends the
            // chain. The cancelled dialog is still counted in `shown`.
            if (typed.isEmpty())
                return int(QDialog::Rejected);
            const EditStep step = typed.takeFirst();
            code->setText(step.code);
            name->setText(step.name);
            if (address)
                address->setText(step.address);
            // Runs the dialog's own checks and saving. Its result is passed on as it is, so a
            // refused input is not reported as accepted.
            edit.OnOK();
            return edit.result();
        });
    }

    // InitDialog is called directly and no modal loop is entered, so the test goes on with the
    // dialog open and drives it itself. With `picker` set the dialog chooses a row instead of
    // maintaining the table.
    template<class Dialog>
    std::unique_ptr<Dialog> open(bool picker = false)
    {
        auto dialog = std::make_unique<Dialog>(picker);
        dialog->InitDialog();
        return dialog;
    }

    // Reads the list control and not the table, so it shows whether the list followed a change:
    // cells are joined by a slash, rows by a blank, as in "01/工业 02/商业".
    static QString rows(CCodeTableDlg &dialog)
    {
        QStringList texts;
        CCodeTableList *list = dialog.List();
        for (int row = 0; row < list->GetItemCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < list->GetColumnCount(); ++column)
                cells << list->GetItemText(row, column);
            texts << cells.join(u'/');
        }
        return texts.join(u' ');
    }
    static QString selected(CCodeTableDlg &dialog) { return dialog.List()->SelectedCode(); }
    // A key pressed in the list, as the clerk runs its commands: Ctrl+N
    // new, Delete.
    static void press(CCodeTableDlg &dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The key goes to the view inside the list, so the shortcut handling is tested along with
        // the command.
        PressKey(dialog.List()->CurrentView(), key, QString(), modifiers);
    }

    // Answers the dialogs the program opens modally, which would otherwise wait for a user.
    ScopedModalRunner runner;
    // Grows over the whole test, across several answerEdits() calls; a test that counts afresh
    // clears it first.
    QList<EditStep> shown;
    QStringList captions;
};

// The proposed code is one above the highest in the table, whatever is selected: with 11 selected
// and 12 the highest, it is 13. Name and address come from the selected row, and after a save from
// the row just added.
TEST_F(CodeTableDlgDb, AddingRunsTheEditDialogAgainForTheNextRow)
{
    grant(QStringLiteral("101"), {QStringLiteral("0052")});
    auto offices = open<CDepartDlg>();
    SaveWindowPng(offices.get(), QStringLiteral("CDepartDlg"));
    EXPECT_EQ(offices->windowTitle(), QStringLiteral("营业机构表"));
    EXPECT_EQ(rows(*offices), QStringLiteral("11/城区所/解放路1号 12/郊区所/建设路2号"));

    // The selected office's name and address come with the next code.
    offices->List()->SelectItemByText(QStringLiteral("11"), false);
    answerEdits({{"13", "北区所", "北大街3号"}, {"14", "南区所", "南大街4号"}});
    press(*offices, Qt::Key_N, Qt::ControlModifier);
    // Two dialogs saved a row and the third, offering 15, was cancelled, so 15 must not appear in
    // the table below.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(captions[0], QStringLiteral("增加营业机构"));
    EXPECT_EQ(shown[0].code + shown[0].name + shown[0].address, QStringLiteral("13城区所解放路1号"));
    EXPECT_EQ(shown[1].code + shown[1].name + shown[1].address, QStringLiteral("14北区所北大街3号"));
    EXPECT_EQ(shown[2].code + shown[2].name + shown[2].address, QStringLiteral("15南区所南大街4号"));
    EXPECT_EQ(column(QStringLiteral("Select KNO||NA||ADR From Depart Order By KNO")),
              QStringLiteral("11城区所解放路1号 12郊区所建设路2号 13北区所北大街3号 14南区所南大街4号"));
    // The selection follows the rows added and rests on the last one saved.
    EXPECT_EQ(selected(*offices), QStringLiteral("14"));

    // Without a selection the first new row starts without a name.
    grant(QStringLiteral("101"), {QStringLiteral("0053")});
    auto industries = open<CUserClassDlg>();
    // Drops the three office dialogs, so that the index below means the industry's dialog.
    shown.clear();
    // With nothing to type the first dialog is cancelled at once; only its proposal is of interest
    // here.
    answerEdits({});
    press(*industries, Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].code + u'/' + shown[0].name, QStringLiteral("03/"));
}

// A short code is filled with zeros in front up to the table's code length, so 7 is stored as 07.
// A refusal must leave the dialog unaccepted and the table untouched, so that the clerk can
// correct the input.
TEST_F(CodeTableDlgDb, TheEditDialogPadsTheCodeAndStaysOpenOnARefusal)
{
    grant(QStringLiteral("101"), {QStringLiteral("0053")});
    const struct
    {
        // Code 01 is well formed but already taken. It passes the checks on the input and fails
        // only when the row is written, hence the message about the database.
        const char *code;
        const char *name;
        const char *message; // empty: saved
        const char *stored;
    } cases[] = {
        {"7", "农业", "", "07农业"},
        {"00", "农业", "代码不合适，请重输！", ""},
        {"", "农业", "代码不合适，请重输！", ""},
        {"08", "  ", "名称不能为空，请重输！", ""},
        {"01", "农业", "代码不合适，操作数据库失败！", ""},
    };
    for (const auto &c : cases) {
        // Removes what an earlier case saved, so that the query at the end finds only this case's
        // row.
        exec(QStringLiteral("Delete From UserClass Where KNO Not In ('01','02')"));
        messages.clear();
        // Built without its list, so the checks are tried on the edit dialog alone, with the
        // family taken from an industry list.
        CCodeTableEditDlg edit(open<CUserClassDlg>()->Family(), std::make_unique<CodeTableAccessOf<CUserClass>>(),
                               true, QString());
        edit.InitDialog();
        FindControlAs<QLineEdit>(&edit, 1059)->setText(QString::fromUtf8(c.code));
        FindControlAs<QLineEdit>(&edit, 1060)->setText(QString::fromUtf8(c.name));
        // Called without a modal loop, so a dialog that stays open simply has a result other than
        // Accepted.
        edit.OnOK();
        const bool saved = *c.message == 0;
        EXPECT_EQ(edit.result() == QDialog::Accepted, saved) << c.code;
        EXPECT_EQ(messages.texts().join(u'\n'), QString::fromUtf8(c.message)) << c.code;
        EXPECT_EQ(text(QStringLiteral("Select KNO||NA From UserClass Where KNO Not In ('01','02')")),
                  QString::fromUtf8(c.stored))
            << c.code;
    }
}

// Covers both ways: a new name under the same code leaves the customer's UO at 01, while a new
// code 05 has to be written to the customer too, or it would point to an industry that no longer
// exists.
TEST_F(CodeTableDlgDb, ModifyingTakesTheReferencesAlongUnlessOnlyTheNameChanged)
{
    grant(QStringLiteral("101"), {QStringLiteral("0053")});
    auto industries = open<CUserClassDlg>();
    industries->List()->SelectItemByText(QStringLiteral("01"), false);
    answerEdits({{"01", "重工业", ""}});
    industries->List()->executeCommand(Cmd::Modify);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(captions[0], QStringLiteral("修改用电行业"));
    EXPECT_EQ(shown[0].code + shown[0].name, QStringLiteral("01工业"));
    EXPECT_EQ(rows(*industries), QStringLiteral("01/重工业 02/商业"));
    EXPECT_EQ(text(QStringLiteral("Select UO From UserInfo")), QStringLiteral("01"));

    // Maintenance OK modifies too, and keeps the list open.
    answerEdits({{"05", "重工业", ""}});
    // The same button chooses a row in a picker. In maintenance it runs the modify command, so the
    // dialog must not be accepted and close.
    industries->OnOK();
    EXPECT_NE(industries->result(), QDialog::Accepted);
    // The list is in code order, so the row moves behind 02 when its code becomes 05, and the
    // selection has to be found again by the new code.
    EXPECT_EQ(rows(*industries), QStringLiteral("02/商业 05/重工业"));
    EXPECT_EQ(selected(*industries), QStringLiteral("05"));
    EXPECT_EQ(text(QStringLiteral("Select UO From UserInfo")), QStringLiteral("05"));
}

// The row before the deleted one is selected, and the next one only if the first row went:
// deleting 03 or 02 selects 02 or 01, deleting 01 selects 02.
TEST_F(CodeTableDlgDb, DeletingMovesTheSelectionToANeighbourOrRefuses)
{
    grant(QStringLiteral("101"), {QStringLiteral("0056")});
    // The tariff refers to category 01 and would have its deletion refused, so it goes before the
    // plain cases.
    exec(QStringLiteral("Delete From ElPrice"));
    const struct
    {
        const char *deleted;
        const char *left;
        const char *selected;
    } cases[] = {{"03", "01 02", "02"}, {"02", "01 03", "01"}, {"01", "02 03", "02"}};
    const char *const all[] = {"01", "02", "03"};
    for (const auto &c : cases) {
        // Each case starts from the same three rows, since the one before has deleted one of them.
        exec(QStringLiteral("Delete From ElPriceCl"));
        for (const char *code : all)
            exec(QStringLiteral("Insert Into ElPriceCl(KNO,NA) Values('%1','类')").arg(QLatin1String(code)));
        auto categories = open<CPriceClassDlg>();
        categories->List()->SelectItemByText(QString::fromUtf8(c.deleted), false);
        press(*categories, Qt::Key_Delete);
        // Checked in the table as well as in the list's selection, as the list could move on
        // without the row being deleted.
        EXPECT_EQ(column(QStringLiteral("Select KNO From ElPriceCl Order By KNO")), QString::fromUtf8(c.left))
            << c.deleted;
        EXPECT_EQ(selected(*categories), QString::fromUtf8(c.selected)) << c.deleted;
    }
    EXPECT_EQ(messages.count(), 0) << "deleting asks nothing";

    // The last row goes: nothing is left to select.
    exec(QStringLiteral("Delete From ElPriceCl Where KNO<>'02'"));
    // A new dialog is opened because the rows were changed by SQL, outside the list shown before.
    auto last = open<CPriceClassDlg>();
    last->List()->SelectItemByText(QStringLiteral("02"), false);
    press(*last, Qt::Key_Delete);
    EXPECT_EQ(last->List()->GetItemCount(), 0);
    EXPECT_EQ(last->List()->GetSelectedCount(), 0);

    // A referenced category stays, with the table's refusal.
    exec(QStringLiteral("Insert Into ElPriceCl(KNO,NA) Values('01','居民')"));
    // Puts back a reference to 01, this time to see the refusal; the row must then remain in the
    // list too.
    exec(QStringLiteral("Insert Into ElPrice(T,KNO,CL,PRI) Values('202401','01','0','0.5')"));
    auto referenced = open<CPriceClassDlg>();
    referenced->List()->SelectItemByText(QStringLiteral("01"), false);
    press(*referenced, Qt::Key_Delete);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("该电价类别已被引用，不能删除！")});
    EXPECT_EQ(rows(*referenced), QStringLiteral("01/居民"));
}

// Without the right a picker can still open a row, because there opening means choosing, but
// nothing can be changed. With the right, new, open, modify and delete are enabled in both modes.
// Copy and cut stay disabled in all four cases.
TEST_F(CodeTableDlgDb, TheTablesRightGovernsTheCommandsAndAPickerOpensWithASelection)
{
    const int commands[] = {Cmd::New, Cmd::Open, Cmd::Modify, Cmd::Delete, Cmd::EditCopy, Cmd::EditCut};
    const struct
    {
        bool right;
        bool picker;
        const char *enabled; // per command above
    } cases[] = {{false, false, "000000"}, {false, true, "010000"}, {true, false, "111100"}, {true, true, "111100"}};
    for (const auto &c : cases) {
        // Takes back what a previous case granted, so that a case without the right really lacks
        // it.
        exec(QStringLiteral("Delete From PWR Where PWR='0061'"));
        if (c.right)
            grant(QStringLiteral("101"), {QStringLiteral("0061")});
        else
            app.m_accountDb.LoadRights();
        // Deleting the PWR row does not touch rights already loaded, so they are read again.
        auto branches = open<CBranchCoDlg>(c.picker);
        // Commands that act on a row need one selected; with it in place, a disabled command can
        // only be due to the right or the mode.
        branches->List()->SelectItemByText(QStringLiteral("1"), false);
        QString enabled;
        for (int id : commands)
            enabled += branches->List()->IsCommandEnabled(id) ? u'1' : u'0';
        EXPECT_EQ(enabled, QLatin1String(c.enabled)) << c.right << c.picker;
    }
    // The right is still held from the last case, so the new command is expected in the menu,
    // while the clipboard commands and select all are left out altogether.
    auto branches = open<CBranchCoDlg>();
    QStringList menu;
    for (QAction *action : branches->List()->GetContextMenu()->actions())
        menu << QString::number(MenuBuilder::commandOf(action));
    for (int id : {Cmd::EditCut, Cmd::EditCopy, Cmd::EditPaste, Cmd::EditSelectAll})
        EXPECT_FALSE(menu.contains(QString::number(id))) << id;
    EXPECT_TRUE(menu.contains(QString::number(Cmd::New)));
}

// OK accepts only with a selected row that can still be read from the table, so the caller finds a
// full record and not just a code from the list.
TEST_F(CodeTableDlgDb, APickerChoosesTheOneSelectedRow)
{
    auto offices = open<CDepartDlg>(true);
    offices->OnOK();
    EXPECT_NE(offices->result(), QDialog::Accepted) << "nothing selected";

    offices->List()->SelectItemByText(QStringLiteral("12"), false);
    // Deleted behind the dialog's back: the list still shows office 12, and only reading the row
    // at OK can find that it is gone.
    exec(QStringLiteral("Delete From Depart Where KNO='12'"));
    offices->OnOK();
    EXPECT_NE(offices->result(), QDialog::Accepted) << "the row is gone";

    offices->List()->SelectItemByText(QStringLiteral("11"), false);
    // Return in the list runs the open command, which in a picker does the same as OK.
    PressKey(offices->List()->CurrentView(), Qt::Key_Return);
    EXPECT_EQ(offices->result(), QDialog::Accepted);
    EXPECT_EQ(offices->Record().KNO + offices->Record().NA + offices->Record().ADR,
              QStringLiteral("11城区所解放路1号"));
    EXPECT_TRUE(shown.isEmpty()) << "opening chose instead of modifying";
}

// The menu opens the lists for maintenance, each under its own right. Rejecting each dialog lets
// executeCommand return, so the commands can follow one another.
TEST_F(CodeTableDlgDb, TheSettingsMenuOpensEachListForItsRightOnly)
{
    grant(QStringLiteral("101"), {"0051", "0052", "0053", "0056", "0061"});
    QStringList opened;
    // Registered for the common base class, because the power network dialog is not a code table
    // dialog. The cast gives null for it and the picker check is then passed over.
    runner.Answer<CTqDlg>([&opened](CTqDlg &dialog) {
        opened << dialog.windowTitle();
        const auto *table = qobject_cast<CCodeTableDlg *>(&dialog);
        EXPECT_TRUE(!table || !table->List()->IsPicker());
        return int(QDialog::Rejected);
    });
    for (int id : {Cmd::PowerNetwork, Cmd::BranchCompanies, Cmd::Departments, Cmd::UserClasses, Cmd::PriceClasses})
        EXPECT_TRUE(app.executeCommand(id)) << id;
    EXPECT_EQ(opened, (QStringList{"供电网络", "分公司", "营业机构表", "用电行业表", "电价类别表"}));

    // 0053 is the right of the industry table. The other rights stay, so the command is held back
    // by its own right and not by having none.
    exec(QStringLiteral("Delete From PWR Where PWR='0053'"));
    app.m_accountDb.LoadRights();
    opened.clear();
    app.executeCommand(Cmd::UserClasses);
    EXPECT_TRUE(opened.isEmpty());
}

// On a server of its own, which the test stops.
class CodeTableCutDb : public CodeTableDlgDb, public testing::WithParamInterface<DatabaseOutage::Kind>
{
protected:
    // The outage stops the server itself, so it must not be one that other tests use.
    CodeTableCutDb() : CodeTableDlgDb(TestDataSource::Engine::OwnServer) {}

    // The branch companies, the codes below them and the customer's card
    // book.
    QString codes() const
    {
        // One string for everything a branch's code reaches. At the start it is "1一分公司|11
        // 12|11001|11001".
        return column(QStringLiteral("Select KNO||NA From Dlco")) + u'|'
               + column(QStringLiteral("Select KNO From Depart Order By KNO")) + u'|'
               + column(QStringLiteral("Select KNO From KBook")) + u'|' + column(QStringLiteral("Select KO From UserInfo"));
    }
};

// The server goes at each statement of a change in the edit dialog in
// turn and at its commit, of the name alone and of the code with the
// offices, card books and customers below it: the loss alone is told (not
// that the write or the code failed), the rows stay as they were, and the
// next action changes them.
TEST_P(CodeTableCutDb, AServerLostAtAnyStatementOfAChangeTellsTheLossAlone)
{
    if (!TestDataSource::usesPostgres())
        GTEST_SKIP() << "an embedded database has no server to lose";
    // Granted once, before the first cut, as the dialogs opened in each pass need it for the
    // modify command.
    grant(QStringLiteral("101"), {QStringLiteral("0061")});
    const QString before = codes();
    const struct
    {
        // `after` is the result of codes() once the change has gone through. With branch 1
        // renumbered to 3, only the first digit of the codes below it changes: office 11 becomes
        // 31 and book 11001 becomes 31001.
        const char *what;
        EditStep typed;
        const char *after;
    } changes[] = {
        {"the name", {"1", "东分公司", ""}, "1东分公司|11 12|11001|11001"},
        {"the code", {"3", "一分公司", ""}, "3一分公司|31 32|31001|31001"},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.what);
        const int cuts = CutAtEveryStatement(GetParam(), [&](const Cut &cut) {
            // Opened outside RunCut, so the cuts fall on the change and not on the statements that
            // load the list. A new dialog per pass also keeps an earlier loss from leaving its
            // mark on the list.
            auto branches = open<CBranchCoDlg>();
            branches->List()->SelectItemByText(QStringLiteral("1"), false);
            answerEdits({c.typed});
            messages.clear();
            const bool started = RunCut(cut, source, db()->engine(), kYear,
                                        [&] { press(*branches, Qt::Key_M, Qt::ControlModifier); });
            // Ends the action in both outcomes before the tables are read, so that the reads are
            // not part of the one that met the loss.
            EndOfAction();
            if (!started) {
                // A change that goes through says nothing, so any message here would be a failure
                // reported by mistake.
                EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
                EXPECT_EQ(codes(), QString::fromUtf8(c.after));
                // Undoes the change through the record class. The record holds the old code and
                // name, and Update gets the code the row has now, 1 or 3, to find it. For 3 this
                // also takes the offices, book and customer back to 1, which leaves the rows ready
                // for the next change.
                CDlco back;
                back.KNO = QStringLiteral("1");
                back.NA = QStringLiteral("一分公司");
                EXPECT_TRUE(back.Update(c.typed.code));
                EXPECT_EQ(codes(), before);
                return false;
            }
            // One message only: a second one about the failed write or an unsuitable code would
            // blame the clerk's input for the lost server.
            EXPECT_EQ(messages.texts(), QStringList{DatabaseOutage::Notice()})
                << messages.texts().join(u'|').toStdString();
            EXPECT_EQ(codes(), before);
            return true;
        });
        // The name alone needs just these two. The code change also writes the rows below the
        // branch, but both share this lower bound.
        EXPECT_GE(cuts, 2) << "the row's update and the commit";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, CodeTableCutDb, testing::ValuesIn(DatabaseOutage::Kinds()), OutageKindName);

} // namespace
