// The variable table dialogs driven through their control ids: the edit
// dialog's checks, adding, modifying and deleting through the buttons, copy
// and paste between two tables, taking the defaults, the list's command
// states, and a set that refers to itself refused at OK.
#include "MessageRecorder.h"
#include "ScopedModalRunner.h"
#include "WindowTextFit.h"
#include "report/module/CBbDataType.h"
#include "report/module/CVarEditDlg.h"
#include "report/module/CVarListCtrl.h"
#include "report/module/CVarTableDlg.h"
#include "res/CommandIds.h"
#include "shell/frame/CTqApp.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "ui/ControlIds.h"
#include "ui/MenuBuilder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// One set of entries for the edit dialog. The typeButton field holds the control id of a radio
// button and not the type value that the variable stores.
struct VarEntry
{
    QString name;
    QString formula;
    int typeButton;
    QString note;
};

// Fills the edit dialog through its controls and presses its OK button.
int EnterVariable(CVarEditDlg &dialog, const VarEntry &entry)
{
    // Goes through the control ids and a click on the OK button, so the dialog's own checks run as
    // they do for a user.
    FindControlAs<CCheckEdit>(&dialog, CVarEditDlg::IdName)->setText(entry.name);
    FindControlAs<QPlainTextEdit>(&dialog, CVarEditDlg::IdFormula)->setPlainText(entry.formula);
    FindControlAs<QRadioButton>(&dialog, entry.typeButton)->click();
    FindControlAs<QLineEdit>(&dialog, CVarEditDlg::IdNote)->setText(entry.note);
    FindControlAs<QPushButton>(&dialog, CVarEditDlg::IdOk)->click();
    // The dialog is not closed when OK is refused. Its result then keeps the initial value of
    // QDialog, which is Rejected, so callers can treat a refusal like a cancel.
    return dialog.result();
}

// What the edit dialog shows: name, formula, the checked type and note.
QStringList VarShown(const CVarEditDlg &dialog)
{
    QString type;
    // Adds up the labels of all checked buttons and does not stop at the first. If two were
    // checked at once, the joined text would fail the comparison.
    for (int id : {int(CVarEditDlg::IdText), int(CVarEditDlg::IdNumber), int(CVarEditDlg::IdAny)}) {
        if (FindControlAs<QRadioButton>(&dialog, id)->isChecked())
            type += FindControlAs<QRadioButton>(&dialog, id)->text();
    }
    return {dialog.windowTitle(), FindControlAs<CCheckEdit>(&dialog, CVarEditDlg::IdName)->text(),
            FindControlAs<QPlainTextEdit>(&dialog, CVarEditDlg::IdFormula)->toPlainText(), type,
            FindControlAs<QLineEdit>(&dialog, CVarEditDlg::IdNote)->text()};
}

// Takes name and formula in turn, so the list must have an even number of entries: the loop steps
// by two and ends only on meeting the end exactly. Every variable is a number with the same note.
CReportVarSet VarSetOf(std::initializer_list<const char *> namesAndFormulas)
{
    CReportVarSet set;
    // Module and report number have to survive the dialogs, and the module's defaults depend on
    // them, so they are set to values that differ from those of an empty set.
    set.m_nModule = 3;
    set.m_nReport = 7;
    for (auto it = namesAndFormulas.begin(); it != namesAndFormulas.end(); it += 2)
        set.Add(CReportVar(QString::fromUtf8(it[0]), QString::fromUtf8(it[1]), CReportVar::TypeNumber,
                           QStringLiteral("说明")));
    return set;
}

QString VarNames(const CReportVarSet &set)
{
    QStringList names;
    for (int i = 0; i < set.GetSize(); ++i)
        names.append(set.GetAt(i).m_strName);
    return names.join(u' ');
}

// Row numbers count from 0, so "1" is the second row. An empty string means that nothing is
// selected.
QString VarSelectedRows(const CTqListCtrl &list)
{
    QStringList rows;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        if (list.IsItemSelected(row))
            rows.append(QString::number(row));
    }
    return rows.join(u' ');
}

// The two carriage returns inside the sentence belong to the text, which is compared exactly.
const QString kNameRule = QStringLiteral("变量名必须是以“#”开始且由“数字、字母”构\r\r成的非空字符串！“#”必须在第一位。");

} // namespace

TEST(CVarEditDlg, NamesTypesAndFormulasAreCheckedAtOk)
{
    MessageRecorder messages;
    // #b already uses #a. A formula for #a that names #b therefore closes a circle, which one of
    // the cases below needs.
    const CReportVarSet set = VarSetOf({"#a", "1", "#b", "#a*2"});
    // One hundred pairs and a final digit make 201 characters, one more than the formula limit of
    // 200 bytes.
    const QString longFormula = QStringLiteral("1+").repeated(100) + u'1';
    // The previous name is empty for a new variable. Otherwise it names the one being modified,
    // which may keep its own name but not take that of another. The note of 32 Chinese characters
    // counts as 64 bytes and so passes the limit of 60, and #abcdefghij has 11 characters with its
    // leading sign, one too many.
    const struct
    {
        const char *previous;
        VarEntry entry;
        QString refusal; // empty: accepted
    } cases[] = {
        {"", {QStringLiteral("#c1"), QStringLiteral("#a+#b"), CVarEditDlg::IdNumber, {}}, {}},
        {"", {QStringLiteral("#"), {}, CVarEditDlg::IdAny, {}}, kNameRule},
        {"", {QStringLiteral("c"), {}, CVarEditDlg::IdAny, {}}, kNameRule},
        {"", {QStringLiteral("#c#d"), {}, CVarEditDlg::IdAny, {}}, kNameRule},
        {"", {QString(), {}, CVarEditDlg::IdAny, {}}, kNameRule},
        {"", {QStringLiteral("#a"), {}, CVarEditDlg::IdAny, {}}, QStringLiteral("变量名“#a”已被使用！")},
        {"#a", {QStringLiteral("#a"), QStringLiteral("2"), CVarEditDlg::IdText, {}}, {}},
        {"#a", {QStringLiteral("#b"), QStringLiteral("2"), CVarEditDlg::IdAny, {}},
         QStringLiteral("变量名“#b”已被使用！")},
        {"", {QStringLiteral("#abcdefghij"), {}, CVarEditDlg::IdAny, {}}, QStringLiteral("变量名最多10个字符！")},
        {"", {QStringLiteral("#f"), longFormula, CVarEditDlg::IdAny, {}},
         QStringLiteral("公式最多200个字节（一个汉字占两个字节）！")},
        {"", {QStringLiteral("#n"), {}, CVarEditDlg::IdAny, QStringLiteral("说明").repeated(16)},
         QStringLiteral("说明最多60个字节（一个汉字占两个字节）！")},
        // #a would reach itself through #b; a quoted or commented name is no use of it.
        {"#a", {QStringLiteral("#a"), QStringLiteral("#b+1"), CVarEditDlg::IdAny, {}},
         QStringLiteral("变量“#a”的公式直接或间接地引用了它自己！")},
        {"#a", {QStringLiteral("#a"), QStringLiteral("\"#b\"+1 // #b\n/* #a */"), CVarEditDlg::IdAny, {}}, {}},
        {"", {QStringLiteral("#s"), QStringLiteral("#s"), CVarEditDlg::IdAny, {}},
         QStringLiteral("变量“#s”的公式直接或间接地引用了它自己！")},
    };
    for (const auto &c : cases) {
        // One recorder serves all cases, so it is emptied first. Otherwise the message of the case
        // before would be counted here.
        messages.clear();
        CVarEditDlg dialog(QStringLiteral("修改变量"), QString::fromUtf8(c.previous), set);
        dialog.InitDialog();
        const int result = EnterVariable(dialog, c.entry);
        const std::string what = c.entry.name.toStdString() + " from " + c.previous;
        EXPECT_EQ(result, c.refusal.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected)) << what;
        // Compares the whole list, so an accepted entry must show nothing and a refused one
        // exactly one message, even if it breaks more than one rule.
        EXPECT_EQ(messages.texts(), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal}) << what;
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(messages.requests().value(0).icon, MsgIcon::Stop);
        }
    }

    CVarEditDlg dialog(QStringLiteral("新增变量"), QString(), set);
    dialog.InitDialog();
    // The formula spans two lines and contains quotes, to show that the dialog hands back the text
    // as it was entered.
    ASSERT_EQ(EnterVariable(dialog, {QStringLiteral("#t"), QStringLiteral("\"甲\"\n+\"乙\""), CVarEditDlg::IdText,
                                     QStringLiteral("两行")}),
              int(QDialog::Accepted));
    EXPECT_TRUE(dialog.Variable().IsEqual(
        CReportVar(QStringLiteral("#t"), QStringLiteral("\"甲\"\n+\"乙\""), CReportVar::TypeText, QStringLiteral("两行"))));
    // CutTexts is expected to find nothing, so a control made too narrow for its text fails here.
    EXPECT_EQ(CutTexts(&dialog), QStringList());
    SaveWindowPng(&dialog, QStringLiteral("CVarEditDlg"));
}

// The runner answers the edit dialogs that the table dialog opens, and the recorder answers the
// message boxes, so no test waits for a user.
class CVarTableDlgTest : public testing::Test
{
protected:
    MessageRecorder messages;
    ScopedModalRunner runner;
    const CReportVarSet five = VarSetOf({"#a", "1", "#b", "2", "#c", "3", "#d", "4", "#e", "5"});
};

TEST_F(CVarTableDlgTest, TheButtonsAddModifyAndDeleteVariables)
{
    CVarTableDlg dialog(five);
    dialog.InitDialog();
    CVarListCtrl *list = dialog.List();
    auto button = [&](int id) { return FindControlAs<QPushButton>(&dialog, id); };
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("变量的增加、修改及删除"));
    ASSERT_EQ(list->GetItemCount(), 5);
    EXPECT_EQ(list->GetItemText(1, 2), QStringLiteral("数值"));
    EXPECT_FALSE(button(CVarTableDlg::IdModify)->isEnabled());
    EXPECT_FALSE(button(CVarTableDlg::IdDelete)->isEnabled());

    // Add with nothing selected proposes "#", no formula and "自动".
    QStringList shown;
    // Has to be set up before the click: the edit dialog runs modally inside it, and click returns
    // only when that dialog is closed. The lambda also copies what the dialog showed, as it is
    // gone afterwards.
    runner.Answer<CVarEditDlg>([&](CVarEditDlg &edit) {
        shown = VarShown(edit);
        return EnterVariable(edit, {QStringLiteral("#f"), QStringLiteral("#a*2"), CVarEditDlg::IdText, QStringLiteral("新")});
    });
    button(CVarTableDlg::IdAdd)->click();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("新增变量"), QStringLiteral("#"), QString(), QStringLiteral("自动"), QString()}));
    EXPECT_EQ(VarNames(list->Variables()), QStringLiteral("#a #b #c #d #e #f"));
    EXPECT_EQ(list->GetItemText(5, 2), QStringLiteral("字符"));
    // Row 5 is the new sixth row. Selecting it is also what enables the modify button.
    EXPECT_EQ(VarSelectedRows(*list), QStringLiteral("5"));
    EXPECT_TRUE(button(CVarTableDlg::IdModify)->isEnabled());

    // Add from a selected variable starts from it, under the name "#".
    list->SelectOnly(1);
    // Cancelling after reading the controls shows the proposal without adding it, so the table
    // must still have six variables.
    runner.Answer<CVarEditDlg>([&](CVarEditDlg &edit) {
        shown = VarShown(edit);
        edit.OnCancel();
        return edit.result();
    });
    button(CVarTableDlg::IdAdd)->click();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("新增变量"), QStringLiteral("#"), QStringLiteral("2"), QStringLiteral("数值"),
                                  QStringLiteral("说明")}));
    EXPECT_EQ(list->Variables().GetSize(), 6) << "cancelled";

    // Modify keeps the position.
    list->SelectOnly(0);
    runner.Answer<CVarEditDlg>([&](CVarEditDlg &edit) {
        shown = VarShown(edit);
        return EnterVariable(edit, {QStringLiteral("#a"), QStringLiteral("10"), CVarEditDlg::IdAny, {}});
    });
    button(CVarTableDlg::IdModify)->click();
    EXPECT_EQ(shown.mid(0, 2), (QStringList{QStringLiteral("修改变量"), QStringLiteral("#a")}));
    // All fields are compared, so the new formula, type and empty note must all have arrived,
    // still in row 0.
    EXPECT_TRUE(list->Variables().GetAt(0).IsEqual(CReportVar(QStringLiteral("#a"), QStringLiteral("10"), 100, {})));
    EXPECT_EQ(VarSelectedRows(*list), QStringLiteral("0"));

    // Rows 2 and 4 go; the new row 2 is selected.
    list->SelectOnly(1);
    // Adds row 3 to the selection next to row 1. Two selected rows can be deleted together but not
    // modified, since the edit dialog takes one variable.
    list->SetItemSelected(3, true);
    EXPECT_FALSE(button(CVarTableDlg::IdModify)->isEnabled());
    EXPECT_TRUE(button(CVarTableDlg::IdDelete)->isEnabled());
    button(CVarTableDlg::IdDelete)->click();
    // From a to f, rows 1 and 3 were #b and #d. Row 1 is now #c, the first variable after the
    // first deleted one.
    EXPECT_EQ(VarNames(list->Variables()), QStringLiteral("#a #c #e #f"));
    EXPECT_EQ(VarSelectedRows(*list), QStringLiteral("1"));
    // Deleting the last row selects the row that is now last.
    list->SelectOnly(3);
    button(CVarTableDlg::IdDelete)->click();
    EXPECT_EQ(VarSelectedRows(*list), QStringLiteral("2"));
    // Deleting asks no question here, unlike in the report tree. The change can still be dropped
    // by cancelling the dialog.
    EXPECT_TRUE(messages.texts().isEmpty());

    EXPECT_EQ(CutTexts(&dialog), QStringList());
    SaveWindowPng(&dialog, QStringLiteral("CVarTableDlg"));
    // The list works on its own set. The dialog's set is replaced only in OnOK, so a caller that
    // reads it earlier gets the old variables.
    EXPECT_EQ(VarNames(dialog.Variables()), VarNames(five)) << "nothing before OK";
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(VarNames(dialog.Variables()), QStringLiteral("#a #c #e"));
    EXPECT_EQ(dialog.Variables().m_nReport, 7);
}

TEST_F(CVarTableDlgTest, CancelLeavesTheCallersSet)
{
    CVarTableDlg dialog(five);
    dialog.InitDialog();
    dialog.List()->SelectOnly(0);
    // Makes a change first, since a cancel with nothing changed would prove nothing.
    dialog.List()->OnDelete();
    dialog.OnCancel();
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
    EXPECT_TRUE(dialog.Variables().IsEqual(five));
}

TEST_F(CVarTableDlgTest, VariablesAreCopiedAndPastedWhole)
{
    CReportVarSet first = VarSetOf({"#a", "1", "#b", "2", "#c", "3"});
    // The formula has quotes, a backslash, a comment sign and a line break, the characters most
    // likely to suffer when variables are written to the clipboard and read back.
    first.SetAt(2, CReportVar(QStringLiteral("#c"), QStringLiteral("\"5\\1\" // 路径\n+1"), CReportVar::TypeAny,
                              QStringLiteral("两行")));
    CVarTableDlg from(first);
    from.InitDialog();
    from.List()->SelectOnly(0);
    from.List()->SetItemSelected(2, true);
    from.List()->executeCommand(Cmd::EditCopy);

    CVarTableDlg into(VarSetOf({"#x", "9"}));
    into.InitDialog();
    EXPECT_TRUE(into.List()->IsCommandEnabled(Cmd::EditPaste));
    into.List()->executeCommand(Cmd::EditPaste);
    // The pasted variables go to the end in the order they had in the source, skipping #b, which
    // was not selected. Of the two only the last is left selected.
    EXPECT_EQ(VarNames(into.List()->Variables()), QStringLiteral("#x #a #c"));
    EXPECT_TRUE(into.List()->Variables().GetAt(2).IsEqual(first.GetAt(2))) << "a formula of two lines comes back whole";
    EXPECT_EQ(VarSelectedRows(*into.List()), QStringLiteral("2"));
    EXPECT_TRUE(messages.texts().isEmpty());

    // Pasted back: asked once per variable, the table keeps its size.
    CReportVarSet changed = first;
    // Only #a differs from what is on the clipboard. That way the Yes to the first question can be
    // seen in the result.
    changed.SetAt(0, CReportVar(QStringLiteral("#a"), QStringLiteral("100"), CReportVar::TypeAny, {}));
    CVarTableDlg back(changed);
    back.InitDialog();
    // Answers are used in the order they were queued: Yes for #a, No for #c. The question about #c
    // comes although both variables are equal, because only the name counts.
    messages.queueAnswer(IDYES);
    messages.queueAnswer(IDNO);
    back.List()->OnPaste();
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("变量“#a”已存在，覆盖它吗？"), QStringLiteral("变量“#c”已存在，覆盖它吗？")}));
    EXPECT_EQ(messages.requests().value(0).caption, QStringLiteral("黄牌警告："));
    EXPECT_EQ(messages.requests().value(0).icon, MsgIcon::Warning);
    // No is the default answer, so pressing Enter by habit does not overwrite a variable.
    EXPECT_EQ(messages.requests().value(0).defaultAnswer, int(IDNO));
    EXPECT_TRUE(back.List()->Variables().GetAt(0).IsEqual(first.GetAt(0))) << "Yes replaced it";
    EXPECT_EQ(back.List()->Variables().GetSize(), 3);

    // Nothing else on the clipboard is taken for variables.
    QApplication::clipboard()->setText(QStringLiteral("#z\n1\n4\n\n"));
    EXPECT_FALSE(into.List()->IsCommandEnabled(Cmd::EditPaste));
}

TEST_F(CVarTableDlgTest, TheDefaultsReplaceTheVariablesAfterAQuestion)
{
    // The defaults of the report module need an application and a registered report data type, so
    // both are set up before the first dialog.
    CTqApp app;
    (new CBbDataType)->Register();
    CReportVarSet empty;
    empty.m_nModule = 3;
    empty.m_nReport = 7;
    CVarTableDlg report(empty);
    report.InitDialog();
    report.List()->executeCommand(Cmd::LoadDefaultVariables);
    EXPECT_TRUE(messages.texts().isEmpty()) << "an empty table is not asked";
    EXPECT_EQ(report.List()->GetItemCount(), 25);
    // Name and formula of row 19 are joined into one string: "#v" followed by
    // "char(horz())+vert()".
    EXPECT_EQ(report.List()->GetItemText(19, 0) + report.List()->GetItemText(19, 1), QStringLiteral("#vchar(horz())+vert()"));
    report.show();
    // Lets the shown window handle its pending events, so that the columns have their real widths
    // before the notes are measured.
    QCoreApplication::processEvents();
    const QStringList cutNotes = CutColumnTexts(report.List()->CurrentView(), CVarListCtrl::NoteColumn);
    EXPECT_TRUE(cutNotes.isEmpty()) << cutNotes.join(u'\n').toStdString();
    SaveWindowPng(&report, QStringLiteral("CVarTableDlg-defaults"));

    CVarTableDlg system(VarSetOf({"#q", "1"}));
    system.InitDialog();
    // No keeps the table. The second call has no answer queued and still replaces #q, so the
    // recorder's own answer to this question is to go on.
    messages.queueAnswer(IDNO);
    system.List()->OnLoadDefaults();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("取默认值时将先清除当前变量表，继续吗？")});
    EXPECT_EQ(VarNames(system.List()->Variables()), QStringLiteral("#q"));
    system.List()->OnLoadDefaults();
    EXPECT_EQ(system.List()->Variables().GetSize(), 25) << "the report module's defaults, #q gone";
    EXPECT_EQ(system.List()->Variables().m_nReport, 7);

    // Braces are needed: with round brackets the line would declare a function and not a dialog.
    // The set is a plain empty one without module 3, and it gets three other defaults.
    CVarTableDlg systemSet{CReportVarSet()};
    systemSet.InitDialog();
    systemSet.List()->OnLoadDefaults();
    EXPECT_EQ(VarNames(systemSet.List()->Variables()), QStringLiteral("#z #y #y1"));
}

TEST_F(CVarTableDlgTest, TheMenuOffersTheDefaultsInPlaceOfCut)
{
    CVarTableDlg dialog(five);
    dialog.InitDialog();
    CVarListCtrl *list = dialog.List();
    QList<int> commands;
    // Separators are entered as 0, so the place right after the defaults command can be checked by
    // its number.
    for (const QAction *action : list->GetContextMenu()->actions())
        commands.append(action->isSeparator() ? 0 : MenuBuilder::commandOf(action));
    EXPECT_FALSE(commands.contains(Cmd::EditCut));
    const qsizetype defaults = commands.indexOf(Cmd::LoadDefaultVariables);
    ASSERT_GE(defaults, 0);
    EXPECT_EQ(commands.value(defaults + 1), 0) << "followed by a separator";

    // Whatever an earlier test copied would enable the paste command and change the sixth digit of
    // each expected string.
    QApplication::clipboard()->clear();
    const struct
    {
        const char *selected;
        // One digit per command in the order named here. A single row enables open, modify, delete
        // and copy, while two rows leave only delete and copy. Taking the defaults is possible in
        // every case.
        const char *states; // open, modify, delete, copy, cut, paste, defaults
    } cases[] = {{"", "0000001"}, {"1", "1111001"}, {"13", "0011001"}};
    for (const auto &c : cases) {
        // Row -1 does not exist, so this call clears the selection before the rows of the case are
        // added.
        list->SelectOnly(-1);
        // Each character is one row number, so "13" means rows 1 and 3, and only rows 0 to 9 can
        // be written this way.
        for (const char *row = c.selected; *row; ++row)
            list->SetItemSelected(*row - '0', true);
        QString states;
        for (int id : {Cmd::Open, Cmd::Modify, Cmd::Delete, Cmd::EditCopy, Cmd::EditCut, Cmd::EditPaste,
                       Cmd::LoadDefaultVariables})
            states += list->IsCommandEnabled(id) ? u'1' : u'0';
        EXPECT_EQ(states.toStdString(), c.states) << "selected " << c.selected;
    }
}

TEST_F(CVarTableDlgTest, OkRefusesASetThatLeadsBackToAVariable)
{
    // Neither formula names its own variable. The circle appears only by following #p to #q and
    // back, so it takes a check of the whole set to find it.
    CVarTableDlg from(VarSetOf({"#p", "#q+#q", "#q", "#p*2"}));
    from.InitDialog();
    from.List()->executeCommand(Cmd::EditSelectAll);
    from.List()->executeCommand(Cmd::EditCopy);

    CVarTableDlg dialog(VarSetOf({"#a", "1"}));
    dialog.InitDialog();
    // Pasting does not look for circles, and so the faulty pair gets into the table. OK is the
    // place where the set as a whole is checked.
    dialog.List()->OnPaste();
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
    // One message for the whole circle, although #q is just as much part of it and #p uses #q
    // twice.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("变量“#p”的公式直接或间接地引用了它自己！")});
    // The table now holds #a, #p and #q, and the refused OK selects row 1, which is #p, so the
    // user sees where to start.
    EXPECT_EQ(VarSelectedRows(*dialog.List()), QStringLiteral("1"));
    // The caller's set stays as it was passed in, because the refusal comes before the list is
    // taken over.
    EXPECT_EQ(VarNames(dialog.Variables()), QStringLiteral("#a"));
}
