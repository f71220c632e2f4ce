// Card books: the move of a card book with its customers from another
// account set (all rows or none, in both databases, whatever fails or
// whenever the server goes), the list dialog with its edit dialog, and the
// paste that moves card books cut in another account set's list after
// checking that the two account sets fit.
#include "DatabaseOutage.h"
#include "DialogDriver.h"
#include "ElectricityFixture.h"
#include "KeyPress.h"

#include "ScopedModalRunner.h"
#include "WindowTextFit.h"
#include "db/CDatabase.h"
#include "db/CTqDbRd.h"
#include "electricity/master/cardbooks/CCardBookEditDlg.h"
#include "electricity/master/cardbooks/CCardBookList.h"
#include "electricity/master/cardbooks/CCardBookListDlg.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "toolkit/lists/ControlClipboardText.h"
#include "ui/ControlIds.h"

#include <QComboBox>

#include <array>

namespace {

// Runs the card book move, the edit dialog and the list dialog against two open databases: db() is
// the account set that receives card books, and other is the one that gives them up. SetUp puts
// known rows in both, and bothSets() turns the moved tables into one text, so a test can compare
// the state before and after an action. move() calls the job directly, while cut() fills the
// clipboard for PasteCardBooks without needing a second dialog. The parameterised test at the end
// repeats the move with the server lost at successive points and uses refillSets() to return to
// the starting rows.
const QString kOtherSet = QStringLiteral("wxp00022024");

// What a move touches, one select per table.
const char *const kMovedRows[] = {
    "Select KNO||NA From KBook Order By 1",
    "Select HO||'/'||KO From UserInfo Order By 1",
    "Select HO||'/'||KO From DLDF Order By 1",
    "Select HO||'/'||KO From DLDFPer Order By 1",
    "Select BKO From CBBook Order By 1",
    "Select HO From TXInfo Order By 1",
    "Select JO||'/'||HO From YSBook Order By 1",
    "Select HO From BJDL Order By 1",
    "Select HO From UserPsd Order By 1",
    "Select JO From UserRest Order By 1",
};

// The tables a move writes, in both account sets.
const char *const kMovedTables[] = {"KBook", "UserInfo", "DLDF", "DLDFPer", "CBBook",
                                    "TXInfo", "YSBook", "BJDL", "UserPsd", "UserRest"};

// The other account set's card books 12001 (customers 000101 and 000102,
// settled by 000101) and 12002 (000103) with their customers' rows.
const char *const kOtherSetRows[] = {
    "Insert Into KBook(KNO,NA) Values('12001','一本')",
    "Insert Into KBook(KNO,NA) Values('12002','二本')",
    "Insert Into UserInfo(BCl,HO,KO,JO,WO,UO,BNUM0,BNUM1,BH000,LLQH,DFJS,TSBank,BState) "
    "Values(0,'000101','1200101','000101','010101','01',1,0,'01','0','0','','1')",
    "Insert Into UserInfo(BCl,HO,KO,JO,WO,UO,BNUM0,BNUM1,BH000,LLQH,DFJS,TSBank,BState) "
    "Values(0,'000102','1200102','000101','010101','01',1,0,'01','0','0','','1')",
    "Insert Into UserInfo(BCl,HO,KO,JO,WO,UO,BNUM0,BNUM1,BH000,LLQH,DFJS,TSBank,BState) "
    "Values(0,'000103','1200201','000103','010101','01',1,0,'01','0','0','','1')",
    "Insert Into DLDF(HO,KO,JO,MT) Values('000101','1200101','000101','202401')",
    "Insert Into DLDF(HO,KO,JO,MT) Values('000103','1200201','000103','202401')",
    "Insert Into DLDFPer(HO,KO,JO,MT,DJCL) Values('000101','1200101','000101','202401','01')",
    "Insert Into CBBook(MT,BKO) Values('01','12001')",
    "Insert Into TXInfo(BCl,HO) Values(0,'000102')",
    "Insert Into YSBook(JO,T,FPO,HO,MT) Values('000101','1','F1','000102','202401')",
    "Insert Into YSBook(JO,T,FPO,HO,MT) Values('000101','0101','','','')",
    "Insert Into YSBook(JO,T,FPO,HO,MT) Values('000103','0101','','','')",
    "Insert Into BJDL(MT,HO) Values('202401','000101')",
    "Insert Into UserPsd(HO,Psd) Values('000101','x')",
    "Insert Into UserRest(JO,DfRest) Values('000101',5)",
    "Insert Into UserRest(JO,DfRest) Values('000103',6)",
};

// Fixture with two account sets open at once. The inherited constructors let a derived fixture
// choose another engine, as CardBookCutDb does with a server of its own. Tests rely on the exact
// rows from SetUp, because the expected texts list every row of the moved tables.
class CardBookDb : public ElectricityFixture
{
protected:
    using ElectricityFixture::ElectricityFixture;

    void SetUp() override
    {
        // The base fixture comes first, as the other account set and the rows below build on what
        // it opens.
        ElectricityFixture::SetUp();
        openOtherYear(other, kOtherSet, 2024);
        // Card book codes begin with their office, so 12001 and 12002 need office 12 in the other
        // account set.
        ASSERT_TRUE(ExecSql(&other, QStringLiteral("Insert Into Depart(KNO,NA) Values('12','二所')")));
        // This account set: office 11 and the codes the customers use.
        execAll({QStringLiteral("Insert Into Depart(KNO,NA) Values('11','一所')"),
                 QStringLiteral("Insert Into Elnet(T,KNO,NA) Values('202401','010101','变压器')"),
                 QStringLiteral("Insert Into UserClass(KNO,NA) Values('01','工业')"),
                 QStringLiteral("Insert Into Dnb(KNO,NA) Values('01','单相')")});
        // Comes last because the card books and customers refer to the offices and codes entered
        // above. refillSets() can then repeat this step alone, since a move leaves those code
        // tables out.
        fillSets();
    }

    // The card books of both account sets as the test begins.
    void fillSets()
    {
        // The Chinese names in the statements are UTF-8 literals, so they are converted with
        // fromUtf8 and not as Latin-1.
        for (const char *sql : kOtherSetRows)
            ASSERT_TRUE(ExecSql(&other, QString::fromUtf8(sql))) << sql;
        // A customer who was here before the move and must survive it. The code 1100901 lies under
        // card book 11009, which has no KBook row, so KBook starts empty in this account set.
        exec(QStringLiteral("Insert Into UserInfo(BCl,HO,KO,JO) Values(0,'000001','1100901','000001')"));
    }

    // Both account sets' card books as they were before a move.
    void refillSets()
    {
        // Empties each moved table on both sides, since after a move the rows are split between
        // them. A table missing from kMovedTables would keep its old rows, and fillSets() would
        // then add them a second time.
        for (const char *table : kMovedTables) {
            const QString sql = QStringLiteral("Delete From %1").arg(QLatin1String(table));
            exec(sql);
            ASSERT_TRUE(ExecSql(&other, sql));
        }
        fillSets();
    }

    // Gives the moved tables as one text: rows are joined by a space and tables by a bar, in the
    // order of kMovedRows. An empty table leaves nothing between its bars, so the position still
    // tells which table is meant. The selects sort their single column, which makes two texts
    // comparable whatever order the rows were stored in.
    static QString rowsOf(CDatabase *database)
    {
        QStringList all;
        for (const char *sql : kMovedRows) {
            // A new reader for each select, on the database passed in, so the same code serves
            // both account sets.
            CTqDbRd rd(0, 0, 1, database);
            QStringList texts;
            for (rd.Open(QString::fromUtf8(sql)); rd.IsOpen() && !rd.IsEOF(); rd.MoveNext())
                texts << rd.m_strValues[0];
            all << texts.join(u' ');
        }
        return all.join(u'|');
    }

    // Both account sets' rows.
    QString bothSets() { return rowsOf(db()) + QStringLiteral(" || ") + rowsOf(&other); }

    // Moves a card book of the other account set into office 11 here. Messages are cleared first,
    // so that what a test reads afterwards comes from this move alone.
    bool move(const QString &code)
    {
        messages.clear();
        return DlFeeJobs::current()->MoveCardBook(db(), code, QStringLiteral("11"), kOtherSet);
    }

    // Leaves on the clipboard what a cut in a card book list would, under the list's own format.
    // The identity names the account set the codes come from; tests pass other values to have the
    // paste refused or ignored.
    void cut(const QStringList &codes, const QString &identity = kOtherSet)
    {
        ControlClipboardText text{true, identity, codes};
        ASSERT_TRUE(text.Put(ControlClipboardText::Format(CCardBookList::kClipboardFormat), nullptr));
    }

    // Codes of the selected rows in list order, read from column 0.
    QStringList selected(CCardBookListDlg &dialog) const
    {
        QStringList codes;
        for (int i = 0; i < dialog.List()->GetItemCount(); ++i) {
            if (dialog.List()->IsItemSelected(i))
                codes << dialog.List()->GetItemText(i, 0);
        }
        return codes;
    }

    // Connection to the other account set, opened in SetUp. Statements for it go through ExecSql
    // with this object, as the fixture's exec() works on this account set.
    CDatabase other;
};

// The office part of the code changes and the rest stays: 12001 becomes 11001, and customer code
// 1200101 becomes 1100101. The customer numbers 000101 and 000102 are kept.
TEST_F(CardBookDb, ACardBookMovesWithEveryRowOfItsCustomers)
{
    EXPECT_TRUE(move(QStringLiteral("12001")));
    EXPECT_EQ(messages.texts(), QStringList());
    // The customer 000001 is still in the second part beside the two who moved. In the YSBook
    // part, "000101/" is the row with no customer number, which moves by its settlement number
    // alone.
    EXPECT_EQ(rowsOf(db()), QStringLiteral("11001一本|000001/1100901 000101/1100101 000102/1100102|000101/1100101|"
                                           "000101/1100101|11001|000102|000101/ 000101/000102|000101|000101|000101"));
    // Card book 12002 and customer 000103 stay behind untouched. The empty parts are tables whose
    // rows all belonged to 12001, such as CBBook and TXInfo.
    EXPECT_EQ(rowsOf(&other), QStringLiteral("12002二本|000103/1200201|000103/1200201||||000103/|||000103"));
}

// Each case spoils one precondition, tries the move and then repairs it, so the next case starts
// from the same rows. In the first case customer 000102 is settled by 000103, who belongs to card
// book 12002. In the second, 11001 is already taken, which is the code 12001 would get.
TEST_F(CardBookDb, ARefusedOrFailedMoveLeavesBothAccountSetsAsTheyWere)
{
    const struct
    {
        const char *what;
        QStringList here;
        QStringList there;
        // Run in the other account set if the case has statements there, otherwise in this one. A
        // case can therefore change only one of the two sets.
        QStringList undo;
        const char *message;
    } cases[] = {
        {"a customer settled outside the card book",
         {},
         {"Update UserInfo Set JO='000103' Where HO='000102'"},
         {"Update UserInfo Set JO='000101' Where HO='000102'"},
         "被移动的用户(卡本号1200102)的结算号不在此卡本内！"},
        {"a card book of that code here", {"Insert Into KBook(KNO,NA) Values('11001','本地')"}, {},
         {"Delete From KBook"}, "卡本号重复，插入卡本失败！"},
        {"a meter model unknown here", {"Delete From Dnb"}, {}, {"Insert Into Dnb(KNO,NA) Values('01','单相')"},
         "被移动的用户的电能表型号<01>在此间没有登记！"},
        {"a network node unknown here", {"Update Elnet Set KNO='010102'"}, {}, {"Update Elnet Set KNO='010101'"},
         "被移动的用户的网络节点<010101>在此间没有登记！"},
    };
    for (const auto &c : cases) {
        execAll(c.here);
        for (const QString &sql : c.there)
            ASSERT_TRUE(ExecSql(&other, sql));
        // Taken after the case's own changes, so that the comparison shows only what the move did.
        const QString before = bothSets();
        EXPECT_FALSE(move(QStringLiteral("12001"))) << c.what;
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)}) << c.what;
        EXPECT_EQ(bothSets(), before) << c.what;
        for (const QString &sql : c.undo)
            ASSERT_TRUE(ExecSql(c.there.isEmpty() ? db() : &other, sql));
    }

    // A statement that fails half-way, after the customers moved.
    const QString before = bothSets();
    // Customer 000102 has a YSBook row in card book 12001, so the copy of that table fails after
    // earlier tables were written. This stands at the end of the test because the failure is not
    // lifted again here.
    failInsertsOf(QStringLiteral("YSBook"), QStringLiteral("HO"), QStringLiteral("000102"));
    EXPECT_FALSE(move(QStringLiteral("12001")));
    EXPECT_EQ(messages.texts().last(), QStringLiteral("插入“预收电费账表”失败！"));
    EXPECT_EQ(bothSets(), before);
}

// Drives the list through its keys, with a runner answering the edit dialog that Ctrl+N opens. The
// steps depend on each other: the card book added first is the one that is then refused deletion
// and finally deleted.
TEST_F(CardBookDb, TheListShowsOneOfficeAtATimeAndAddsChangesAndDeletes)
{
    exec(QStringLiteral("Insert Into Depart(KNO,NA) Values('13','三所')"));
    exec(QStringLiteral("Insert Into KBook(KNO,NA) Values('13001','三所一本')"));
    ScopedModalRunner runner;
    int runs = 0;
    runner.Answer<CCardBookEditDlg>([&runs](CCardBookEditDlg &edit) {
        // The edit opens again after each successful add, so the second one is cancelled to end
        // the series.
        if (++runs > 1)
            return int(QDialog::Rejected);
        EXPECT_EQ(edit.windowTitle(), QStringLiteral("增加卡本"));
        // Office 11 has no card book yet, so the number offered is 001. Neither 13001 of the other
        // office nor the customer code 1100901 raises it.
        EXPECT_EQ(FindControlAs<CCheckEdit>(&edit, CCardBookEditDlg::IdNumber)->text(), QStringLiteral("001"));
        EXPECT_TRUE(CutTexts(&edit).isEmpty()) << CutTexts(&edit).join(u'\n').toStdString();
        SaveWindowPng(&edit, QStringLiteral("CardBookEditDlg"));
        // The number is padded to three digits behind the office, so 7 is saved as 11007.
        FindControlAs<CCheckEdit>(&edit, CCardBookEditDlg::IdNumber)->setText(QStringLiteral("7"));
        FindControlAs<CCheckEdit>(&edit, CCardBookEditDlg::IdName)->setText(QStringLiteral("七本"));
        edit.OnOK();
        return edit.result();
    });

    // Right 0054 opens the new, modify and delete commands; without it the keys below would do
    // nothing.
    grant(QStringLiteral("101"), {QStringLiteral("0054")});
    CCardBookListDlg dialog(Idd::CardBookList, CCardBookListDlg::Maintain);
    // Must be set before InitDialog, which takes the office to show and the row to select from
    // this record: 13001 gives office 13.
    dialog.Record().KNO = QStringLiteral("13001");
    dialog.InitDialog();
    EXPECT_EQ(dialog.CurrentOffice(), QStringLiteral("13"));
    EXPECT_EQ(selected(dialog), QStringList{QStringLiteral("13001")});
    // Switches to the first office, 11, which is why the add below yields a code beginning with
    // 11.
    dialog.Offices()->setCurrentIndex(0);
    dialog.FillList();
    // The list's keys, as in every code-table dialog: Ctrl+N new, Delete;
    // the list has them as the dialog opens.
    const auto press = [&dialog](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        PressKey(dialog.List()->CurrentView(), key, QString(), modifiers);
    };
    dialog.show();
    // Sent to the window and not to the list, so it also proves that the list has the focus when
    // the dialog opens. The helper above sends its key straight to the list's view.
    ASSERT_TRUE(PressKeyInWindow(&dialog, Qt::Key_N, Qt::ControlModifier));
    EXPECT_EQ(runs, 2) << "the edit opens again after an add";
    EXPECT_EQ(selected(dialog), QStringList{QStringLiteral("11007")});
    EXPECT_EQ(text(QStringLiteral("Select NA From KBook Where KNO='11007'")), QStringLiteral("七本"));
    EXPECT_TRUE(CutTexts(&dialog).isEmpty()) << CutTexts(&dialog).join(u'\n').toStdString();
    SaveWindowPng(&dialog, QStringLiteral("CardBookListDlg"));

    // The customer code 1100701 begins with 11007, which is enough for the card book to count as
    // in use.
    exec(QStringLiteral("Insert Into UserInfo(BCl,HO,KO,JO) Values(0,'000002','1100701','000002')"));
    press(Qt::Key_Delete);
    EXPECT_EQ(messages.texts().last(), QStringLiteral("该卡本已被引用，不能删除！"));
    exec(QStringLiteral("Delete From UserInfo Where HO='000002'"));
    press(Qt::Key_Delete);
    EXPECT_EQ(dialog.List()->GetItemCount(), 0);
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From KBook Where KNO='11007'")), 0);
}

// Runs the edit dialog without showing it, calling OnOK directly. The cases share their rows, and
// the accepted change comes last because it renames 11001, the card book the change cases open.
TEST_F(CardBookDb, TheEditChecksNumberNameAndCodeBeforeItCloses)
{
    execAll({QStringLiteral("Insert Into KBook(KNO,NA) Values('11001','一本')"),
             QStringLiteral("Insert Into KBook(KNO,NA) Values('11002','二本')")});
    const struct
    {
        const char *what;
        bool add;
        const char *number;
        const char *name;
        // Null means that the dialog accepts the input and closes without a message.
        const char *message;
    } cases[] = {
        {"a zero number", true, "0", "本", "代码不合适，请重输！"},
        {"no name", true, "5", " ", "名称不能为空，请重输！"},
        {"a code there already", true, "2", "本", "代码不合适，操作数据库失败！"},
        {"a change onto another card book", false, "2", "本", "代码不合适，操作数据库失败！"},
        {"a change of number and name", false, "9", "九本", nullptr},
    };
    for (const auto &c : cases) {
        CCardBookEditDlg edit(c.add, c.add ? QString() : QStringLiteral("11001"));
        // The edit shows only the number within an office, so the office is given before
        // InitDialog: 11001 appears as 001.
        edit.SetOffice(QStringLiteral("11"));
        edit.InitDialog();
        if (!c.add) {
            EXPECT_EQ(edit.windowTitle(), QStringLiteral("修改卡本")) << c.what;
            EXPECT_EQ(FindControlAs<CCheckEdit>(&edit, CCardBookEditDlg::IdNumber)->text(), QStringLiteral("001"));
        }
        FindControlAs<CCheckEdit>(&edit, CCardBookEditDlg::IdNumber)->setText(QString::fromUtf8(c.number));
        FindControlAs<CCheckEdit>(&edit, CCardBookEditDlg::IdName)->setText(QString::fromUtf8(c.name));
        messages.clear();
        edit.OnOK();
        EXPECT_EQ(messages.texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList()) << c.what;
        // A QDialog that was never accepted reports Rejected, so this value shows that OnOK left
        // the dialog open after its message.
        EXPECT_EQ(edit.result(), c.message ? int(QDialog::Rejected) : int(QDialog::Accepted)) << c.what;
    }
    // Only the last case may have written anything: 11001 is now 11009 with its new name, and
    // 11002 is as it was.
    EXPECT_EQ(column(QStringLiteral("Select KNO||NA From KBook Order By KNO")), QStringLiteral("11002二本 11009九本"));
}

// One table of rights and selection sizes against the expected commands. Open depends on the
// dialog's mode: picking one needs exactly one row, picking the first is allowed with any number
// tried here, and maintaining needs right 0054 and a single row. Right 0065 brings new, cut and
// paste, but neither modify nor delete.
TEST_F(CardBookDb, ListCommandsFollowTheRightsTheModeAndTheSelection)
{
    execAll({QStringLiteral("Insert Into KBook(KNO,NA) Values('11001','一本')"),
             QStringLiteral("Insert Into KBook(KNO,NA) Values('11002','二本')")});
    CCardBookListDlg maintain(Idd::CardBookList, CCardBookListDlg::Maintain);
    CCardBookListDlg pickOne(Idd::CardBookList, CCardBookListDlg::PickOne);
    CCardBookListDlg pickFirst(Idd::CardBookList, CCardBookListDlg::PickFirst);
    const struct
    {
        QStringList rights;
        int selected;
        // new, open (maintain, pick one, pick first), modify, delete, copy, cut, paste
        std::array<bool, 9> allowed;
    } cases[] = {
        {{}, 1, {false, false, true, true, false, false, false, false, false}},
        {{}, 2, {false, false, false, true, false, false, false, false, false}},
        {{"0054"}, 1, {true, true, true, true, true, true, false, false, false}},
        {{"0054"}, 2, {true, false, false, true, false, false, false, false, false}},
        {{"0065"}, 0, {true, false, false, true, false, false, false, true, true}},
    };
    for (const auto &c : cases) {
        grant(QStringLiteral("101"), c.rights);
        // Filled in the same order as the expected array: one entry for new, three for open and
        // five for the remaining commands, which makes nine. A command added to one side needs its
        // place in the other.
        std::array<bool, 9> allowed;
        int n = 0;
        for (CCardBookListDlg *dialog : {&maintain, &pickOne, &pickFirst}) {
            dialog->InitDialog();
            // Selects the first rows up to the wanted number and clears the rest, so no selection
            // is carried over from the previous case.
            for (int item = 0; item < 2; ++item)
                dialog->List()->SetItemSelected(item, item < c.selected);
        }
        CCardBookList *list = maintain.List();
        allowed[n++] = list->CanDoCommand(Cmd::New);
        for (CCardBookListDlg *dialog : {&maintain, &pickOne, &pickFirst})
            allowed[n++] = dialog->List()->CanDoCommand(Cmd::Open);
        // Only the maintaining list is asked for these; the pickers differ here in the open
        // command alone.
        for (int id : {Cmd::Modify, Cmd::Delete, Cmd::EditCopy, Cmd::EditCut, Cmd::EditPaste})
            allowed[n++] = list->CanDoCommand(id);
        EXPECT_EQ(allowed, c.allowed) << c.rights.join(u',').toStdString() << " " << c.selected;
    }
}

// The picker hands its choice back through Record(), which is filled with the whole card book and
// not just the code. With no office entered, the list dialog has nothing to show and ends by
// itself.
TEST_F(CardBookDb, APickerTakesTheChosenCardBookAndNoOfficeEndsTheDialog)
{
    exec(QStringLiteral("Insert Into KBook(KNO,NA) Values('11002','二本')"));
    CCardBookListDlg picker(Idd::CardBookList, CCardBookListDlg::PickOne);
    picker.InitDialog();
    picker.List()->SelectItemsByText({QStringLiteral("11002")});
    picker.OnOK();
    EXPECT_EQ(picker.result(), int(QDialog::Accepted));
    EXPECT_EQ(picker.Record().NA, QStringLiteral("二本"));

    exec(QStringLiteral("Delete From Depart"));
    messages.clear();
    CCardBookListDlg empty(Idd::CardBookList, CCardBookListDlg::Maintain);
    // No modal runner is set up in this test, so a dialog that stayed open would hold it up here.
    EXPECT_EQ(empty.DoModal(), int(QDialog::Rejected));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("尚未录入营业机构表！")});
}

// Goes through the refusals first and then the real moves, all with one list dialog on office 11.
// The refusals leave both account sets unchanged, so the later pastes still find 12001 and 12002
// in the other set.
TEST_F(CardBookDb, APasteMovesCardBooksCutInAnotherAccountSetOnceTheyFit)
{
    CCardBookListDlg dialog(Idd::CardBookList, CCardBookListDlg::Maintain);
    dialog.InitDialog();
    const struct
    {
        const char *what;
        QStringList codes;
        QString identity;
        QStringList here;
        // Length of the card book number in this account set. The value 3 agrees with the other
        // set, and 4 makes the parameter check fail.
        int bookLength;
        const char *message;
        // Done in the other account set for the case, and undone after.
        QStringList there = {};
        QStringList thereAfter = {};
    } refused[] = {
        {"the same account set", {"12001"}, kYear, {}, 3, "不能在同账套下执行此操作！"},
        {"overlapping customer numbers", {"12001"}, kOtherSet,
         {"Insert Into UserInfo(BCl,HO,KO,JO) Values(0,'000500','1100901','000500')"}, 3, "移入后户号所在片段重叠！"},
        {"no customers there", {"12001"}, kOtherSet, {}, 3, "无用户可移动！",
         {"Create Table KeptUsers As Select * From UserInfo", "Delete From UserInfo"},
         {"Insert Into UserInfo Select * From KeptUsers", "Drop Table KeptUsers"}},
        {"another parameter", {"12001"}, kOtherSet, {"Delete From UserInfo Where HO='000500'"}, 4,
         "源账套和目标账套的“卡本号的账本号码长(位)”不一致！"},
    };
    // A failed ASSERT returns from this lambda only, so the test itself goes on after reporting
    // the statement.
    const auto execThere = [this](const QStringList &statements) {
        for (const QString &sql : statements)
            ASSERT_TRUE(ExecSql(&other, sql)) << sql.toStdString();
    };
    for (const auto &c : refused) {
        // These changes are not undone after the case. Customer 000500 makes the numbers here run
        // from 000001 to 000500, around the incoming 000101 and 000102; it stays through the third
        // case, and the fourth deletes it.
        execAll(c.here);
        execThere(c.there);
        setParam(DlSystemParams::AccountBookLength, c.bookLength);
        cut(c.codes, c.identity);
        const QString before = bothSets();
        messages.clear();
        dialog.PasteCardBooks();
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)}) << c.what;
        EXPECT_EQ(bothSets(), before) << c.what;
        messages.clear();
        // The first paste uses up the clipboard even when it is refused, so a second one finds
        // nothing and says nothing.
        dialog.PasteCardBooks();
        EXPECT_EQ(messages.count(), 0) << c.what << ": the cut is pasted once";
        execThere(c.thereAfter);
    }
    // The last case left the length at 4, which would refuse every paste below.
    setParam(DlSystemParams::AccountBookLength, 3);
    // A source the data source does not list is never opened.
    for (const QString &identity : {QStringLiteral("wxp00099999"), QStringLiteral("master")}) {
        cut({QStringLiteral("12001")}, identity);
        dialog.PasteCardBooks();
        EXPECT_EQ(messages.count(), 0) << identity.toStdString();
    }

    // The second card book is one of this office's: the first moves, the
    // third does not.
    exec(QStringLiteral("Insert Into KBook(KNO,NA) Values('11003','本地')"));
    // The codes are pasted in order, and the first refusal ends the paste. 12001 has already
    // become 11001 and stays moved: all or nothing holds for one card book, not for the whole cut.
    cut({QStringLiteral("12001"), QStringLiteral("11003"), QStringLiteral("12002")});
    messages.clear();
    dialog.PasteCardBooks();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("不能在同一个营业机构下移动卡本！")});
    EXPECT_EQ(column(QStringLiteral("Select KNO From KBook Order By KNO")), QStringLiteral("11001 11003"));

    // 12002 is still in the other account set after the broken-off paste, so it can be cut again
    // and moves as 11002.
    cut({QStringLiteral("12002")});
    messages.clear();
    dialog.PasteCardBooks();
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(column(QStringLiteral("Select KNO From KBook Order By KNO")), QStringLiteral("11001 11002 11003"));
    // The list is filled again after a paste and selects the card book under its new code.
    EXPECT_EQ(selected(dialog), QStringList{QStringLiteral("11002")});
}

// On a server of its own, which the test stops.
class CardBookCutDb : public CardBookDb, public testing::WithParamInterface<DatabaseOutage::Kind>
{
protected:
    // A separate server, so that stopping it does not disturb tests that share one.
    CardBookCutDb() : CardBookDb(TestDataSource::Engine::OwnServer) {}
};

// The server goes at each statement of a card book's move in turn and at
// its commit: the loss alone is told, both account sets stay as they were,
// and the next action moves the card book.
TEST_P(CardBookCutDb, AServerLostAtAnyStatementLeavesBothAccountSetsAsTheyWere)
{
    if (!TestDataSource::usesPostgres())
        GTEST_SKIP() << "an embedded database has no server to lose";
    const QString before = bothSets();
    // The callback makes one attempt. It returns true after a loss, to have the next point tried,
    // and false once the move got through without one.
    const int cuts = CutAtEveryStatement(GetParam(), [&](const Cut &cut) {
        bool moved = false;
        const bool started =
            RunCut(cut, source, db()->engine(), kYear, [&] { moved = move(QStringLiteral("12001")); });
        // The outage never came, as the move was over before the chosen point was reached. The
        // move must then have succeeded without a message.
        if (!started) {
            EXPECT_TRUE(moved);
            EXPECT_EQ(messages.texts(), QStringList())
                << messages.texts().join(u'|').toStdString();
            // Shows that the snapshot does notice a move; otherwise the equal texts after a loss
            // would prove nothing. The rows are then put back, so that further attempts start from
            // the same state.
            EXPECT_NE(bothSets(), before);
            refillSets();
            EXPECT_EQ(bothSets(), before);
            return false;
        }
        EXPECT_FALSE(moved);
        EXPECT_EQ(messages.texts(), QStringList{DatabaseOutage::Notice()})
            << messages.texts().join(u'|').toStdString();
        // The notice is checked before the action ends, and the rows are read only afterwards,
        // when the databases are asked again.
        EndOfAction();
        EXPECT_EQ(bothSets(), before);
        return true;
    });
    // A lower bound, so a move with more statements still passes, while a series that ends too
    // early fails.
    EXPECT_GE(cuts, 13) << "the locks, the card book, eight copies, the deletes, the commit";
    // Writes the number of cuts into the test report, where a change in the length of the move can
    // be seen.
    RecordProperty("cuts", cuts);
}

// Runs the whole series once for each kind of outage, with the kind in the test's name.
INSTANTIATE_TEST_SUITE_P(EveryKind, CardBookCutDb, testing::ValuesIn(DatabaseOutage::Kinds()), OutageKindName);

} // namespace
