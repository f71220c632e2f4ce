// The supply-network dialog and its node edit dialog driven through their
// controls: the levels with their columns, adding node after node with
// the neighbour's values, the node checks, modifying and deleting, cut,
// copy and paste within a period, across periods and from another year
// database, the clipboard text, the period directory, the rights, and
// choosing a node as a picker. Pictures of the levels and the edit dialog
// are saved beside the test binary.
#include "ElectricityFixture.h"

#include "DialogDriver.h"
#include "WindowTextFit.h"
#include "db/CAppDatabase.h"
#include "electricity/master/network/CNetNodeEditDlg.h"
#include "electricity/master/network/CPowerNetworkDlg.h"
#include "electricity/master/network/CTablePeriodDlg.h"
#include "electricity/master/network/CTablePeriodList.h"
#include "res/CommandIds.h"
#include "toolkit/desktop/ClipboardText.h"
#include "toolkit/lists/CHierList.h"
#include "toolkit/lists/ControlClipboardText.h"
#include "ui/MenuBuilder.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <functional>
#include <memory>

namespace {

// The node edit dialog's fields by control id, as typed or as shown.
struct NodeFields
{
    // The code's last two digits at this level, as in the 02 of 010102; a single digit may be
    // typed and is padded by the dialog.
    QString segment;
    QString name;
    // An entry reads as code, blank, name, as in "02 S11"; typing has to match the whole text.
    QString model; // the model list's text
    QString made;
};

// Also works for a line's dialog, where the controls from 1015 on are hidden but still exist, so
// one handler can read every kind of node.
NodeFields ReadNodeFields(CNetNodeEditDlg &edit)
{
    return {FindControlAs<QLineEdit>(&edit, 1012)->text(), FindControlAs<QLineEdit>(&edit, 1013)->text(),
            FindControlAs<QComboBox>(&edit, 1017)->currentText(), FindControlAs<QLineEdit>(&edit, 1015)->text()};
}

// Selects the row of the code alone, as a click does.
void SelectOnlyRow(CTqListCtrl *list, const QString &code)
{
    // The list holds several selected rows at once, so the old selection is dropped first;
    // otherwise a following delete, cut or copy would take those rows too.
    for (int row = 0; row < list->GetItemCount(); ++row)
        list->SetItemSelected(row, false);
    list->SelectItemByText(code, false);
}

void TypeNodeFields(CNetNodeEditDlg &edit, const NodeFields &fields)
{
    FindControlAs<QLineEdit>(&edit, 1012)->setText(fields.segment);
    FindControlAs<QLineEdit>(&edit, 1013)->setText(fields.name);
    auto *model = FindControlAs<QComboBox>(&edit, 1017);
    // A text that is not in the list gives index -1, which leaves the box without a choice. The
    // case of a missing model and the edits of lines, typed with an empty model, rely on this.
    model->setCurrentIndex(model->findText(fields.model));
    FindControlAs<QLineEdit>(&edit, 1015)->setText(fields.made);
}

// Operator 101 keeps the network. Period 202401 (older) holds 01 and
// 0101; the latest, 202406:
//   01 城北变 ─ 0101 北一线 ─ 010101 (customer 000001), 010102
//            └ 0102 北二线
//   02 城南变 ─ 0202 南二线
// Transformer models 01 "S9" and 02 "S11".
class PowerNetworkDlgDb : public ElectricityFixture
{
protected:
    void SetUp() override
    {
        ElectricityFixture::SetUp();
        // The clipboard outlives a single test, so nodes cut or copied by an earlier one could
        // otherwise still be pasted here.
        QGuiApplication::clipboard()->clear();
        // Right 0051 is what enables the changing commands; the test of the rights takes it away
        // again by deleting its row from PWR.
        grant(QStringLiteral("101"), {QStringLiteral("0051")});
        execAll({"Insert Into DirSheet Values('0','202401','101')", "Insert Into DirSheet Values('0','202406','101')",
                 "Insert Into Byq(KNO,NA) Values('01','S9')", "Insert Into Byq(KNO,NA) Values('02','S11')",
                 "Insert Into KBook(KNO,NA) Values('11001','卡本')",
                 "Insert Into UserInfo(BCl,HO,KO,WO,T0,T1,BState) Values(0,'000001','11001','010101','202406','','1')"});
        // The older period gets a smaller network, so the codes on show already tell which period
        // the dialog has loaded.
        for (const char *code : {"01", "0101"})
            addNode(db(), "202401", code);
        for (const char *code : {"01", "0101", "010101", "010102", "0102", "02", "0202"})
            addNode(db(), "202406", code);
        // Tests compare the complete list of messages, so whatever was reported during the setup
        // must not count.
        messages.clear();
    }

    // Takes the database as a parameter because the paste from another year fills a second one.
    // The length of the code decides the kind of node: six digits make a transformer with model
    // 01, 315 of capacity, a maker and a date, while shorter codes leave these empty or zero.
    static void addNode(CDatabase *database, const char *period, const char *code)
    {
        const QString kno = QLatin1String(code);
        const bool transformer = kno.size() == 6;
        // Each arg() call fills the lowest numbers still open: first %1 to %3 together, then %4 as
        // a number, then %5 and %6. Every %2 is replaced at once, so 0101 gets the name 节点0101 and
        // the address 地址0101.
        ExecSql(database, QStringLiteral("Insert Into Elnet(T,KNO,NA,ADR,SPE,RONL,SCC,T0) "
                                         "Values('%1','%2','节点%2','地址%2','%3',%4,'%5','%6')")
                              .arg(QLatin1String(period), kno, transformer ? QStringLiteral("01") : QString())
                              .arg(transformer ? 315 : 0)
                              .arg(transformer ? QStringLiteral("某厂") : QString(),
                                   transformer ? QStringLiteral("20200101") : QString()));
    }

    // The dialog is initialised but not run modally, so a test can call its handlers directly and
    // look at it between the steps. An empty start code opens the substations; a known code opens
    // the level that suits the mode.
    std::unique_ptr<CPowerNetworkDlg> open(int mode = CPowerNetworkDlg::Maintain, const QString &start = QString())
    {
        auto dialog = std::make_unique<CPowerNetworkDlg>(db(), mode, start);
        dialog->InitDialog();
        return dialog;
    }

    // The first column of the level on show, in list order, joined by blanks, so one comparison
    // covers content, number and order of the rows.
    static QString codes(CPowerNetworkDlg &dialog)
    {
        QStringList texts;
        for (int row = 0; row < dialog.List()->GetItemCount(); ++row)
            texts << dialog.List()->GetItemText(row, 0);
        return texts.join(u' ');
    }
    static QString selection(CPowerNetworkDlg &dialog)
    {
        QStringList keys;
        dialog.List()->GetSelectedKeys(keys);
        return keys.join(u' ');
    }
    // Read from the current view's model on each call, since the columns change with the level.
    static QString header(CPowerNetworkDlg &dialog)
    {
        QStringList titles;
        QAbstractItemModel *model = dialog.List()->CurrentView()->model();
        for (int column = 0; column < dialog.List()->GetColumnCount(); ++column)
            titles << model->headerData(column, Qt::Horizontal).toString();
        return titles.join(u' ');
    }
    static QString label(QWidget &dialog, int id) { return FindControlAs<QLabel>(&dialog, id)->text(); }
    static QPushButton *button(CPowerNetworkDlg &dialog, int id) { return FindControlAs<QPushButton>(&dialog, id); }
    static void select(CPowerNetworkDlg &dialog, const char *code)
    {
        SelectOnlyRow(dialog.List(), QLatin1String(code));
    }

    // Reads the table and not the list, so it also shows nodes of levels that are not open.
    // Ordering by code puts a parent right before its subtree: 01, 0101, 010101, 0102.
    QString network(const char *period = "202406") const
    {
        return column(QStringLiteral("Select KNO From Elnet Where T='%1' Order By KNO").arg(QLatin1String(period)));
    }
    // Needs no condition because the setup stores a single customer. It starts at 010101 and tells
    // whether a moved node took its reference along.
    QString customerNode() const { return text(QStringLiteral("Select WO From UserInfo")); }

    // Answers each node edit dialog with the next fields (what it showed
    // goes to `shown`); with none left it is cancelled.
    void answerEdits(QList<NodeFields> typed)
    {
        // The handler keeps its own copy of the list and is mutable, so each dialog uses up one
        // entry and the next dialog gets the following one.
        runner.Answer<CNetNodeEditDlg>([this, typed](CNetNodeEditDlg &edit) mutable {
            // Read before anything is typed, so `shown` holds what the dialog proposed and not
            // what the test entered.
            shown << ReadNodeFields(edit);
            captions << edit.windowTitle();
            SaveWindowPng(&edit, QStringLiteral("CNetNodeEditDlg-") + edit.windowTitle());
            // Adding opens the dialog again after each stored node, so a cancel has to end the
            // series. `shown` therefore gets one entry more than was typed: two typed nodes give
            // three.
            if (typed.isEmpty())
                return int(QDialog::Rejected);
            TypeNodeFields(edit, typed.takeFirst());
            // OK runs the dialog's own checks, and the result handed back is the one they led to,
            // so a refused entry is not reported as accepted.
            edit.OnOK();
            return edit.result();
        });
    }

    ScopedModalRunner runner;
    QList<NodeFields> shown;
    QStringList captions;
};

TEST_F(PowerNetworkDlgDb, WalksTheLevelsWithTheirColumnsAndCancelGoesBackUp)
{
    auto dialog = open();
    // Counts the rejected signal, which separates a cancel that only goes up a level from one that
    // closes the dialog.
    int closed = 0;
    QObject::connect(dialog.get(), &QDialog::rejected, [&closed] { ++closed; });
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("供电网络"));
    EXPECT_EQ(label(*dialog, 1010), QStringLiteral("2024年06月"));
    EXPECT_TRUE(CutTexts(dialog.get()).isEmpty()) << CutTexts(dialog.get()).join(u'\n').toStdString();

    const struct
    {
        const char *codes;
        const char *header;
        const char *parent;
        const char *cancel;
        const char *picture;
    } levels[] = {
        {"01 02", "代码 名称 地址", "", "&X.关闭", "substations"},
        {"0101 0102", "代码 名称 终点地址", "01  节点01", "&X.后退", "lines"},
        {"010101 010102", "代码 名称 地址 容量 规格型号 生产厂家 生产日期", "0101  节点0101", "&X.后退",
         "transformers"},
    };
    // Each entry is checked before the button goes down, so it describes the level being left. The
    // last press finds no level below the transformers and changes nothing, which is why the
    // transformers are still on show after the loop.
    for (const auto &level : levels) {
        EXPECT_EQ(codes(*dialog), QLatin1String(level.codes));
        EXPECT_EQ(header(*dialog), QString::fromUtf8(level.header));
        EXPECT_EQ(label(*dialog, 1005), QString::fromUtf8(level.parent));
        EXPECT_EQ(button(*dialog, DlgId::Cancel)->text(), QString::fromUtf8(level.cancel));
        SaveWindowPng(dialog.get(), QStringLiteral("CPowerNetworkDlg-") + QLatin1String(level.picture));
        button(*dialog, 1009)->click();
    }
    // Columns 3 and 4 are capacity and model: 315 and 01 join to "31501". The model appears as its
    // code, not as "S9".
    EXPECT_EQ(dialog->List()->GetItemText(0, 3) + dialog->List()->GetItemText(0, 4), QStringLiteral("31501"));

    // Cancel goes up with the old parent selected, and closes at the top.
    dialog->OnCancel();
    EXPECT_EQ(codes(*dialog) + u'/' + selection(*dialog), QStringLiteral("0101 0102/0101"));
    dialog->OnCancel();
    EXPECT_EQ(codes(*dialog) + u'/' + selection(*dialog), QStringLiteral("01 02/01"));
    EXPECT_EQ(closed, 0);
    dialog->OnCancel();
    EXPECT_EQ(closed, 1);
}

TEST_F(PowerNetworkDlgDb, AddingBelowALineProposesTheNextCodeWithTheLastNodesValues)
{
    // Starting at a transformer opens its line's level with that node selected, and the selected
    // node is the neighbour whose values are proposed.
    auto dialog = open(CPowerNetworkDlg::Maintain, QStringLiteral("010102"));
    ASSERT_EQ(selection(*dialog), QStringLiteral("010102"));
    answerEdits({{"3", "三号变", "02 S11", "20230505"}, {"04", "四号变", "02 S11", "20230606"}});
    button(*dialog, 1006)->click();
    // Two dialogs were filled in and the third was cancelled.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(captions[0], QStringLiteral("增加变压器"));
    // The first proposal continues the stored 010102: segment 02 gives 03, with that node's name,
    // model and date. The later ones continue the node just added, so the second offers 04 with
    // the values typed for 010103.
    const QString offered[] = {"03/节点010102/01 S9/20200101", "04/三号变/02 S11/20230505",
                               "05/四号变/02 S11/20230606"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(QStringList({shown[i].segment, shown[i].name, shown[i].model, shown[i].made}).join(u'/'),
                  offered[i]);
    EXPECT_EQ(codes(*dialog) + u'/' + selection(*dialog), QStringLiteral("010101 010102 010103 010104/010104"));
    // Name, model 02, capacity 315, maker and date run together. Capacity and maker were not typed
    // by the test, so they show that the neighbour's values are stored even where nobody touches
    // them.
    EXPECT_EQ(text(QStringLiteral("Select NA||SPE||RONL||SCC||T0 From Elnet Where T='202406' And KNO='010103'")),
              QStringLiteral("三号变02315某厂20230505"));
}

TEST_F(PowerNetworkDlgDb, TheNodeEditDialogRefusesWhatCannotBeStored)
{
    // Each case below spoils one field of this entry, so the expected message can only come from
    // that field's check.
    const NodeFields good{"03", "新变", "01 S9", "20240101"};
    const struct
    {
        NodeFields typed;
        // The two dates fail for different reasons: 20241301 has a thirteenth month, while
        // 18991231 is a real day in a year that is not accepted. Segment 02 is well formed but
        // already taken by 010102.
        const char *message;
    } cases[] = {
        {{"00", good.name, good.model, good.made}, "代码不合适!"},
        {{"", good.name, good.model, good.made}, "代码不合适!"},
        {{good.segment, " ", good.model, good.made}, "名称不能为空，请重输!"},
        {{good.segment, good.name, "", good.made}, "未选择变压器型号!"},
        {{good.segment, good.name, "09 不存在", good.made}, "变压器型号不存在!"},
        {{good.segment, good.name, good.model, "20241301"}, "变压器生产时间不合适!"},
        {{good.segment, good.name, good.model, "18991231"}, "变压器生产时间不合适!"},
        {{"02", good.name, good.model, good.made}, "产生重码，不能插入！"},
    };
    auto network = open();
    // The local dialog hides the fixture method of the same name, hence `this->`. If the dialog
    // were not editable, `before` would stay empty and the comparison after the loop would fail.
    const QString before = network->IsEditable() ? this->network() : QString();
    for (const auto &c : cases) {
        messages.clear();
        CNetNodeEditDlg edit(db(), QStringLiteral("202406"), QStringLiteral("0101"), QStringLiteral("010101"), true,
                             network.get());
        edit.InitDialog();
        // This model is in the box but has no row in Byq. Without it the text could not be chosen,
        // and the case would end at the check for a missing choice.
        FindControlAs<QComboBox>(&edit, 1017)->addItem(QStringLiteral("09 不存在"));
        TypeNodeFields(edit, c.typed);
        edit.OnOK();
        EXPECT_NE(edit.result(), QDialog::Accepted) << c.message;
        // Comparing the joined texts also requires that a refused entry gives exactly one message.
        EXPECT_EQ(messages.texts().join(u'\n'), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(this->network(), before);

    // A line's dialog shows no transformer fields; its segment is padded.
    CNetNodeEditDlg line(db(), QStringLiteral("202406"), QStringLiteral("02"), QString(), true, network.get());
    line.InitDialog();
    EXPECT_EQ(line.windowTitle(), QStringLiteral("增加线路"));
    EXPECT_EQ(label(line, 1010), QStringLiteral("终点地址："));
    for (int id : {1015, 1016, 1017, 1018})
        EXPECT_FALSE(FindControl(&line, id)->isVisibleTo(&line)) << id;
    // With no neighbour given, the proposal follows the highest line stored below 02: 0202 leads
    // to 03, and the free 01 is not offered.
    EXPECT_EQ(FindControlAs<QLineEdit>(&line, 1012)->text(), QStringLiteral("03"));
    SaveWindowPng(&line, QStringLiteral("CNetNodeEditDlg-line"));
    FindControlAs<QLineEdit>(&line, 1012)->setText(QStringLiteral("1"));
    FindControlAs<QLineEdit>(&line, 1013)->setText(QStringLiteral("南一线"));
    line.OnOK();
    EXPECT_EQ(line.result(), QDialog::Accepted);
    // The parent's code followed by the padded segment: 02 and "1" make 0201.
    EXPECT_EQ(line.Code(), QStringLiteral("0201"));
}

TEST_F(PowerNetworkDlgDb, ModifyingAndDeletingFollowTheNodeRules)
{
    auto dialog = open(CPowerNetworkDlg::Maintain, QStringLiteral("0101"));
    // Model and date stay empty because a line has neither.
    answerEdits({{"5", "北五线", "", ""}});
    button(*dialog, 1007)->click();
    EXPECT_EQ(captions, QStringList{QStringLiteral("修改线路")});
    // The renamed line keeps its selection although it now sorts behind 0102.
    EXPECT_EQ(codes(*dialog) + u'/' + selection(*dialog), QStringLiteral("0102 0105/0105"));
    // A new code for the line reaches its transformers as well: 010101 becomes 010501, and the
    // customer's reference follows, so nothing points to the old code.
    EXPECT_EQ(network(), QStringLiteral("01 0102 0105 010501 010502 02 0202"));
    EXPECT_EQ(customerNode(), QStringLiteral("010501"));

    // An unreferenced line goes with the question; the referenced
    // transformer with a sibling stays.
    select(*dialog, "0102");
    button(*dialog, 1008)->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("真的要删除吗？")});
    EXPECT_EQ(codes(*dialog) + u'/' + selection(*dialog), QStringLiteral("0105/0105"));
    messages.clear();
    button(*dialog, 1009)->click();
    select(*dialog, "010501");
    button(*dialog, 1008)->click();
    // The question comes first and the references are looked at after it, so both texts appear in
    // this order.
    EXPECT_EQ(messages.texts(), (QStringList{"真的要删除吗？", "“010501”已被引用，不能删除！"}));
    EXPECT_EQ(network(), QStringLiteral("01 0105 010501 010502 02 0202"));
}

TEST_F(PowerNetworkDlgDb, ACutPastedInItsPeriodMovesTheNodeWithWhatRefersToIt)
{
    auto dialog = open(CPowerNetworkDlg::Maintain, QStringLiteral("0101"));
    dialog->List()->executeCommand(Cmd::EditCut);
    QString clipboard;
    ASSERT_TRUE(PasteTextFromClipboard(clipboard, ControlClipboardText::Format(536), nullptr));
    // First the word for a cut with the year database, then one line per code, and the period
    // last. The forged texts in a later test build on this layout.
    EXPECT_EQ(clipboard, QStringLiteral("剪切%1\n0101\n202406\n").arg(kYear));

    dialog->OnCancel();
    select(*dialog, "02");
    button(*dialog, 1009)->click();
    dialog->List()->executeCommand(Cmd::EditPaste);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    // The line keeps its own segment under the new parent: 01 is free below 02, so 0101 arrives as
    // 0201 and is selected.
    EXPECT_EQ(codes(*dialog) + u'/' + selection(*dialog), QStringLiteral("0201 0202/0201"));
    EXPECT_EQ(network(), QStringLiteral("01 0102 02 0201 020101 020102 0202"));
    EXPECT_EQ(customerNode(), QStringLiteral("020101"));
    EXPECT_FALSE(ControlClipboardText::IsAvailable(ControlClipboardText::Format(536))) << "a cut is pasted once";
}

TEST_F(PowerNetworkDlgDb, ACopyKeepsItsLevelAndACutFromAnotherPeriodIsACopy)
{
    auto dialog = open(CPowerNetworkDlg::Maintain, QStringLiteral("0101"));
    dialog->List()->executeCommand(Cmd::EditCopy);
    // Into the transformers of a line: the line cannot go there.
    button(*dialog, 1009)->click();
    dialog->List()->executeCommand(Cmd::EditPaste);
    // The copied code has four digits and this level holds six, so the table stays as it was. The
    // clipboard keeps the copy, and the next paste uses it without copying again.
    EXPECT_EQ(network(), QStringLiteral("01 0101 010101 010102 0102 02 0202"));

    // Into the lines of the other substation: the line with its
    // transformers; the source and its customer stay.
    dialog->OnCancel();
    // Two steps up, from the transformers over the lines to the substations.
    dialog->OnCancel();
    select(*dialog, "02");
    button(*dialog, 1009)->click();
    dialog->List()->executeCommand(Cmd::EditPaste);
    EXPECT_EQ(network(), QStringLiteral("01 0101 010101 010102 0102 02 0201 020101 020102 0202"));
    EXPECT_EQ(customerNode(), QStringLiteral("010101"));

    // A cut of the older period pasted into the latest copies it.
    addNode(db(), "202406", "03");
    // The first value marks a cut, the second names the year database, and the list holds the
    // codes followed by the period.
    ControlClipboardText cut{true, kYear, {"0101", "202401"}};
    ASSERT_TRUE(cut.Put(ControlClipboardText::Format(536), dialog.get()));
    // Going up loads the substations again, which brings in the 03 that was added behind the
    // dialog's back.
    dialog->OnCancel();
    select(*dialog, "03");
    button(*dialog, 1009)->click();
    dialog->List()->executeCommand(Cmd::EditPaste);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(codes(*dialog), QStringLiteral("0301"));
    // In its own period a cut removes the source; here the older period must keep its nodes.
    EXPECT_EQ(network("202401"), QStringLiteral("01 0101"));
}

TEST_F(PowerNetworkDlgDb, PastedCodesAndRowsOfAnotherYearAreCheckedFirst)
{
    auto dialog = open();
    // In turn: a code that is not made of digits, one of odd length, a period without a month, a
    // period with month 13, and a code with no period line at all.
    const QStringList forged[] = {{"01';Delete From Elnet;--", "202406"}, {"011", "202406"}, {"01", "2024"},
                                  {"01", "202413"}, {"01"}};
    for (const QStringList &lines : forged) {
        messages.clear();
        const ControlClipboardText forgedText{false, kYear, lines};
        ASSERT_TRUE(forgedText.Put(ControlClipboardText::Format(536), dialog.get()));
        dialog->List()->executeCommand(Cmd::EditPaste);
        // A text too short to hold both a code and a period is passed over silently; the others
        // are refused with one message each.
        EXPECT_EQ(messages.count(), lines.size() < 2 ? 0 : 1) << lines.join(u'|').toStdString();
    }
    EXPECT_EQ(network(), QStringLiteral("01 0101 010101 010102 0102 02 0202"));

    // A source the data source does not list as a year database is not read.
    for (const char *name : {"master", "wxp00011999", "wxp00012024;x"}) {
        messages.clear();
        const ControlClipboardText named{false, QLatin1String(name), {"01", "202406"}};
        ASSERT_TRUE(named.Put(ControlClipboardText::Format(536), dialog.get()));
        dialog->List()->executeCommand(Cmd::EditPaste);
        EXPECT_EQ(messages.count(), 0) << name;
    }
    EXPECT_EQ(network(), QStringLiteral("01 0101 010101 010102 0102 02 0202"));

    // Rows of another year database: a subtree with a name that may not
    // stand is refused whole; the rest arrives.
    const QString other = QStringLiteral("wxp00012023");
    ASSERT_TRUE(YearDatabaseFixture::create(source, other, 2023));
    CAppDatabase year;
    ASSERT_TRUE(app.OpenDatabaseByName(other, &year));
    // The new database needs its electricity tables prepared before nodes can be inserted.
    module()->PrepareTables(&year);
    addNode(&year, "202312", "03");
    addNode(&year, "202312", "0301");
    addNode(&year, "202312", "04");
    // The doubled quote is SQL's way of writing one, so the stored name is 坏'名.
    ExecSql(&year, QStringLiteral("Update Elnet Set NA='坏''名' Where KNO='0301'"));
    messages.clear();
    const ControlClipboardText copied{false, other, {"03", "04", "202312"}};
    ASSERT_TRUE(copied.Put(ControlClipboardText::Format(536), dialog.get()));
    dialog->List()->executeCommand(Cmd::EditPaste);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("名称 ：“坏'名”不合适！")});
    // 03 has an acceptable name itself but is missing too, because its child 0301 was refused; 04
    // is a subtree of its own and arrives.
    EXPECT_EQ(network(), QStringLiteral("01 0101 010101 010102 0102 02 0202 04"));
    EXPECT_EQ(codes(*dialog) + u'/' + selection(*dialog), QStringLiteral("01 02 04/04"));
}

TEST_F(PowerNetworkDlgDb, OnlyTheLatestPeriodChangesAndOnlyWithTheRight)
{
    const int changes[] = {Cmd::New, Cmd::Modify, Cmd::Delete, Cmd::EditCut};
    auto latest = open();
    for (int id : changes)
        EXPECT_TRUE(latest->List()->IsCommandEnabled(id)) << id;

    // The period directory, from the list's menu, shows the older period.
    QStringList menu;
    for (QAction *action : latest->List()->GetContextMenu()->actions())
        menu << action->text();
    // The two entries must be neighbours: the position of the directory plus one is that of the
    // add command.
    EXPECT_EQ(menu.indexOf(QStringLiteral("网络表目录...")) + 1, menu.indexOf(QStringLiteral("新增(&N)...\tCtrl+N")))
        << menu.join(u'|').toStdString();
    // Has to be in place before the command below opens the directory, which waits for an answer.
    runner.Answer<CTablePeriodDlg>([](CTablePeriodDlg &directory) {
        SelectOnlyRow(directory.List(), QStringLiteral("202401"));
        directory.OnOK();
        return directory.result();
    });
    select(*latest, "01");
    // Goes down to the lines first, so the check after the change of period shows that the dialog
    // returns to the substations.
    latest->List()->executeCommand(Cmd::Forward);
    latest->List()->executeCommand(Cmd::NetworkPeriods);
    EXPECT_EQ(latest->Period().T, QStringLiteral("202401"));
    EXPECT_EQ(label(*latest, 1010), QStringLiteral("2024年01月"));
    EXPECT_EQ(codes(*latest) + u'/' + selection(*latest), QStringLiteral("01/01"));
    for (int id : changes)
        EXPECT_FALSE(latest->List()->IsCommandEnabled(id)) << id;
    EXPECT_TRUE(latest->List()->IsCommandEnabled(Cmd::EditCopy));
    for (int id : {1006, 1007, 1008})
        EXPECT_FALSE(button(*latest, id)->isEnabled()) << id;

    exec(QStringLiteral("Delete From PWR Where PWR='0051'"));
    // The rights are held in memory, so deleting the row takes effect only after they are loaded
    // again.
    app.m_accountDb.LoadRights();
    // A new dialog opens at the latest period, so the missing right is the only reason left for
    // the disabled commands; looking at the network still works.
    auto reader = open();
    EXPECT_EQ(codes(*reader), QStringLiteral("01 02"));
    EXPECT_FALSE(reader->List()->IsCommandEnabled(Cmd::New));
    EXPECT_FALSE(button(*reader, 1006)->isEnabled());
}

TEST_F(PowerNetworkDlgDb, APickerOpensAtTheStartCodeAndReturnsTheChoice)
{
    auto any = open(CPowerNetworkDlg::PickAny, QStringLiteral("010102"));
    EXPECT_EQ(codes(*any) + u'/' + selection(*any), QStringLiteral("010101 010102/010102"));
    any->OnOK();
    EXPECT_EQ(any->result(), QDialog::Accepted);
    EXPECT_EQ(any->ChosenCode() + u'/' + any->Period().T, QStringLiteral("010102/202406"));

    // Choosing a node without children: a line opens at its transformers.
    auto lowest = open(CPowerNetworkDlg::PickLowest, QStringLiteral("0101"));
    EXPECT_EQ(codes(*lowest), QStringLiteral("010101 010102"));
    lowest->OnCancel();
    // 0102 has no transformers, so it counts as a lowest node and can be chosen although it is a
    // line.
    select(*lowest, "0102");
    lowest->OnOK();
    EXPECT_EQ(lowest->result(), QDialog::Accepted);
    EXPECT_EQ(lowest->ChosenCode(), QStringLiteral("0102"));

    // A start code that is not in the network falls back to the substations with the first row
    // selected.
    auto unknown = open(CPowerNetworkDlg::PickAny, QStringLiteral("0909"));
    EXPECT_EQ(codes(*unknown) + u'/' + selection(*unknown), QStringLiteral("01 02/01"));
}

} // namespace
