// The grids and edit dialogs of the form properties sheet on a working
// copy of a form: choosing columns as the document allows, adding, moving
// and deleting columns, the checks of the column, column-head and note
// dialogs with their messages, and copy and paste of blocks and notes
// between two forms.
#include "DialogDriver.h"
#include "MessageRecorder.h"
#include "PropertiesDoc.h"
#include "ScopedModalRunner.h"
#include "WindowTextFit.h"

#include "forms/properties/CColumnAttrDlg.h"
#include "forms/properties/CColumnAttrList.h"
#include "forms/properties/CColumnHeadDlg.h"
#include "forms/properties/CColumnHeadList.h"
#include "forms/properties/CHeadTailFieldDlg.h"
#include "forms/properties/CHeadTailFieldList.h"
#include "res/CommandIds.h"
#include "toolkit/dialogs/CSpinButton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The document's default form: three columns, one head row with a block
// per column, a system note and a plain one.
CFormStruct DefaultForm(PropertiesDoc &doc)
{
    CFormStruct form;
    // The form's basic values come first and the columns before the head blocks, because the
    // default head has one block over each column.
    doc.InitDefaultForm(form);
    doc.BuildDefaultColumns(form);
    doc.BuildDefaultColumnHeads(form);
    doc.BuildDefaultNotes(form);
    return form;
}

void Type(QWidget *dialog, int id, const QString &text)
{
    // The id must belong to a line edit of the dialog, as the result is used unchecked. setText()
    // does not emit editingFinished, so a test that needs what happens on leaving a field calls
    // that handler itself.
    FindControlAs<QLineEdit>(dialog, id)->setText(text);
}

QString NameOf(const CFormColumn &column)
{
    return CTqDoc::ColumnName(column);
}

// Answers the column dialog: `edit` sets its controls, then OK.
class AnsweredColumnDlg
{
public:
    // `edit` is copied into the answer because it runs later, when a command opens the dialog.
    // OnOK runs the dialog's own checks, so the result handed back is an acceptance only if the
    // typed values pass.
    explicit AnsweredColumnDlg(std::function<void(CColumnAttrDlg &)> edit)
    {
        m_runner.Answer<CColumnAttrDlg>([edit](CColumnAttrDlg &dialog) {
            edit(dialog);
            dialog.OnOK();
            return dialog.result();
        });
    }

private:
    // The answer is tied to this object's lifetime, so tests keep it in a named variable until the
    // command that opens the dialog has returned.
    ScopedModalRunner m_runner;
};

} // namespace

TEST(CColumnAttrList, ChecksFollowTheDocumentAndOnlyAddedColumnsGo)
{
    PropertiesDoc doc;
    CFormStruct form = DefaultForm(doc);
    CColumnAttrList grid(&doc, &form, nullptr);
    ASSERT_EQ(grid.GetItemCount(), 3);
    // The grid consults the document before it changes a check, so clearing this one has no effect
    // and the type stays 101.
    grid.SetCheck(0, false);
    EXPECT_TRUE(grid.GetCheck(0)) << "the document always shows the name";
    EXPECT_EQ(form.m_columns[0].nType, 101);
    // A chosen column stores 100 plus its field id and an unchosen one the bare id: the third
    // column goes from 103 to 3. The field can thus be chosen again later without losing its link.
    grid.SetCheck(2, false);
    EXPECT_EQ(form.m_columns[2].nType, 3) << "unchosen, the field id kept";

    grid.SelectOnly(1);
    EXPECT_FALSE(grid.IsCommandEnabled(Cmd::Delete)) << "a column of the document's fields";
    // The command is run although it is reported as disabled: the handler itself must refuse, too.
    grid.executeCommand(Cmd::Delete);
    EXPECT_EQ(form.m_columns.size(), 3);

    MessageRecorder messages;
    {
        // A new column numbered beyond the last ends up last.
        AnsweredColumnDlg answer([](CColumnAttrDlg &dialog) {
            Type(&dialog, CColumnAttrDlg::IdName, u8("单价"));
            Type(&dialog, CColumnAttrDlg::IdFormula, QStringLiteral("#c3/#c2"));
            // Three columns exist, so 4 is the place just after the last. The typed number
            // decides, not row 0, which is selected when the command runs.
            Type(&dialog, CColumnAttrDlg::IdNumber, QStringLiteral("4"));
        });
        grid.SelectOnly(0);
        grid.executeCommand(Cmd::New);
    }
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    ASSERT_EQ(form.m_columns.size(), 4);
    EXPECT_EQ(NameOf(form.m_columns[3]), u8("单价"));
    EXPECT_EQ(form.m_columns[3].nType, 100) << "chosen, no field";
    EXPECT_EQ(form.m_columns[3].nFact, 1010);
    // The selection moves to the column just added, which is what the Delete below acts on. Having
    // no document field, this column may go.
    EXPECT_EQ(grid.GetSelectedItem(), 3);
    EXPECT_TRUE(grid.IsCommandEnabled(Cmd::Delete));
    grid.executeCommand(Cmd::Delete);
    EXPECT_EQ(form.m_columns.size(), 3);
    EXPECT_EQ(grid.GetSelectedItem(), 2) << "the last row when the last one went";

    // The third column was unchecked near the start of this test; taking the defaults must check
    // it again and leave the number of columns at 3.
    grid.executeCommand(Cmd::TakeDefaults);
    EXPECT_TRUE(grid.GetCheck(2)) << "the defaults choose every column again";
    EXPECT_EQ(form.m_columns.size(), 3);
}

// A column moved to another place shifts the others by one.
TEST(CColumnAttrList, AColumnMovesToTheNumberTyped)
{
    PropertiesDoc doc;
    CFormStruct form = DefaultForm(doc);
    CColumnAttrList grid(&doc, &form, nullptr);
    // Numbers in the dialog count from 1 and rows from 0. The third column, 金额, is sent to number
    // 1, so it lands in row 0 and 户名 and 户数 each move down one. The answer is set up first, since
    // the command does not return before the dialog is closed.
    AnsweredColumnDlg answer([](CColumnAttrDlg &dialog) { Type(&dialog, CColumnAttrDlg::IdNumber, QStringLiteral("1")); });
    grid.SelectOnly(2);
    grid.executeCommand(Cmd::Modify);
    QStringList names;
    for (const CFormColumn &column : form.m_columns)
        names << NameOf(column);
    EXPECT_EQ(names, (QStringList{u8("金额"), u8("户名"), u8("户数")}));
    EXPECT_EQ(grid.GetSelectedItem(), 0);
}

TEST(CColumnAttrDlg, EachValueIsCheckedInTurnWithTheFocusOnItsField)
{
    PropertiesDoc doc;
    CFormStruct form = DefaultForm(doc);
    // `field` receives the faulty `text`, and `focus` is the control that must hold the focus
    // afterwards. A null text marks the formula case, whose long input is built in the loop.
    const struct
    {
        const char *what;
        int field;
        const char *text;
        const char *message;
        int focus;
    } cases[] = {
        {"a name of blanks", CColumnAttrDlg::IdName, "  ", "栏名不能为空，重输！", CColumnAttrDlg::IdName},
        {"a number beyond the columns", CColumnAttrDlg::IdNumber, "5", "栏顺序号超界！", CColumnAttrDlg::IdNumber},
        {"a display width of 61", CColumnAttrDlg::IdDisplay, "61", "显示宽度超界！", CColumnAttrDlg::IdDisplay},
        {"no edit width", CColumnAttrDlg::IdEdit, "0", "编辑宽度超界！", CColumnAttrDlg::IdEdit},
        {"five decimals at least", CColumnAttrDlg::IdLeast, "5", "至少保留小数位数不合适！", CColumnAttrDlg::IdLeast},
        {"at most below at least", CColumnAttrDlg::IdMost, "1", "最多保留小数位数不合适！", CColumnAttrDlg::IdMost},
        {"a formula too long", CColumnAttrDlg::IdFormula, nullptr, "公式长度超界！", CColumnAttrDlg::IdFormula},
    };
    for (const auto &c : cases) {
        // Recorder and dialog are new for each case, so a message or a value of one case cannot
        // pass into the next.
        MessageRecorder messages;
        CColumnAttrDlg dialog(0, nullptr);
        dialog.m_pDoc = &doc;
        dialog.m_pForm = &form;
        // Position, document, form and mode have to be set before InitDialog, which fills the
        // controls from them. In new mode the number may be one more than the columns, so 4 would
        // pass and 5 is the first that is refused.
        dialog.m_bNewMode = true;
        dialog.InitDialog();
        // Starts from values that pass, so that only the field of the case is wrong. At least 2
        // decimals are set so that the case with at most 1 contradicts them.
        Type(&dialog, CColumnAttrDlg::IdName, u8("单价"));
        Type(&dialog, CColumnAttrDlg::IdFormula, QStringLiteral("#c1"));
        Type(&dialog, CColumnAttrDlg::IdLeast, QStringLiteral("2"));
        if (c.text) {
            Type(&dialog, c.field, u8(c.text));
        } else {
            // A name of 25 characters goes with a formula of 170 digits plus "+#c2", 174
            // characters. The single message expected is the formula's, so the long name alone is
            // not refused.
            Type(&dialog, CColumnAttrDlg::IdName, QString(25, QChar(0x6570)));
            Type(&dialog, c.field, QString(170, u'1') + QStringLiteral("+#c2"));
        }
        dialog.OnOK();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << c.what;
        // The whole list is compared: the checks must stop at the first fault and not report a
        // second one.
        EXPECT_EQ(messages.texts(), QStringList{u8(c.message)}) << c.what;
        // focusWidget() gives the child that last received the focus within the dialog, even if
        // the window is not active.
        EXPECT_EQ(ControlId(dialog.focusWidget()), c.focus) << c.what;
        EXPECT_EQ(form.m_columns.size(), 3) << c.what;
    }
}

// A formula column keeps no horizontal total, a text column no total at
// all; leaving the at-least decimals raises the at-most ones.
TEST(CColumnAttrDlg, TheTotalFollowsTheKindAndTheValueType)
{
    PropertiesDoc doc;
    CFormStruct form = DefaultForm(doc);
    // Each run adds one column to the same form. No number is typed, so the new column goes to the
    // place the dialog was opened for, index 0, and is read back from there.
    const auto run = [&](bool text, int total) {
        CColumnAttrDlg dialog(0, nullptr);
        dialog.m_pDoc = &doc;
        dialog.m_pForm = &form;
        dialog.m_bNewMode = true;
        dialog.InitDialog();
        Type(&dialog, CColumnAttrDlg::IdName, u8("备注"));
        FindControlAs<QComboBox>(&dialog, CColumnAttrDlg::IdTotal)->setCurrentIndex(total);
        Type(&dialog, CColumnAttrDlg::IdLeast, QStringLiteral("3"));
        // Called by hand because setText() does not count as leaving the field. The handler lifts
        // the at-most decimals to the 3 typed as at-least.
        dialog.OnLeaveLeast();
        EXPECT_EQ(FindControlAs<QLineEdit>(&dialog, CColumnAttrDlg::IdMost)->text(), QStringLiteral("3"));
        if (text)
            dialog.OnText();
        // Switching to text disables the total control, so what was chosen there before must not
        // reach the column.
        EXPECT_EQ(FindControl(&dialog, CColumnAttrDlg::IdTotal)->isEnabled(), !text);
        dialog.OnOK();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        QString name, type, align, formula;
        int kind = 0, scale = 0, totalMode = 0;
        // Type and total are read from the stored descriptor, which shows what was kept and not
        // just what the dialog displayed.
        form.m_columns[0].ParseDescriptor(name, type, align, kind, formula, scale, totalMode);
        return std::pair{type, totalMode};
    };
    // The number column asks for total choice 2 and gets mode 1, without the horizontal part. The
    // text column asks for 1 and gets 0.
    EXPECT_EQ(run(false, 2), std::pair(QStringLiteral("NUMBER"), 1));
    EXPECT_EQ(run(true, 1), std::pair(QStringLiteral("MDBSTRING"), 0));
}

TEST(CColumnHeadDlg, ANewBlockTakesTheFirstFreeCellAndMayNotOverlap)
{
    PropertiesDoc doc;
    CFormStruct form = DefaultForm(doc);
    // A second head row is added while the three default blocks end at row 1, so the whole of row
    // 2 is free: cells 1 to 3.
    form.nTopNum = 2;
    for (CFormTopWord &block : form.m_topWords)
        block.nRow2 = 1;
    MessageRecorder messages;
    // The index one past the last block goes with new mode.
    CColumnHeadDlg dialog(&form, true, int(form.m_topWords.size()), nullptr);
    dialog.InitDialog();
    const auto value = [&](int id) { return FindControlAs<QLineEdit>(&dialog, id)->text(); };
    // Row 1 is fully covered, so the first free cell is column 1 of row 2, offered as the upper
    // left corner.
    EXPECT_EQ(QStringList({value(CColumnHeadDlg::IdCol1), value(CColumnHeadDlg::IdRow1)}),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    Type(&dialog, CColumnHeadDlg::IdName, u8("小计"));
    // Moving the upper left corner to row 1 puts the block onto the first default block. After the
    // refusal the same dialog stays in use and the values are corrected step by step.
    Type(&dialog, CColumnHeadDlg::IdRow1, QStringLiteral("1"));
    dialog.OnOK();
    EXPECT_EQ(messages.texts(), QStringList{u8("当前定义的单元块与已定义的重叠！")});
    Type(&dialog, CColumnHeadDlg::IdRow1, QStringLiteral("2"));
    // The form has three columns, so 4 is just outside and 3, typed next, is the last valid right
    // edge.
    Type(&dialog, CColumnHeadDlg::IdCol2, QStringLiteral("4"));
    dialog.OnOK();
    // value(1) is an empty string if there is no second message, so a missing one fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(messages.texts().value(1), u8("右下角栏坐标超界！"));
    Type(&dialog, CColumnHeadDlg::IdCol2, QStringLiteral("3"));
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.m_topWords.size(), 4);
    // The new block covers columns 1 to 3 of row 2. With the three blocks of row 1 all six cells
    // are taken, so no free cell is left for the next New.
    EXPECT_EQ(form.m_topWords.last().nCol2, 3);

    // The head is whole now: the grid says so and opens nothing.
    messages.clear();
    CColumnHeadList grid(&doc, &form, nullptr);
    grid.executeCommand(Cmd::New);
    EXPECT_EQ(messages.texts(), QStringList{u8("栏头单元块已被定义完毕！")});
    EXPECT_EQ(form.m_topWords.size(), 4);
}

// One head row disables the row fields; a block left as it was closes at
// once, before the overlap test that a block moved onto another meets.
TEST(CColumnHeadDlg, AnUnchangedBlockClosesAtOnce)
{
    PropertiesDoc doc;
    CFormStruct form = DefaultForm(doc);
    form.m_topWords[1].nCol1 = 1; // overlaps the first, as a pasted block may
    MessageRecorder messages;
    CColumnHeadDlg dialog(&form, false, 1, nullptr);
    dialog.InitDialog();
    // With a single head row there is no other row to choose, so both row fields are locked.
    EXPECT_FALSE(FindControl(&dialog, CColumnHeadDlg::IdRow1)->isEnabled());
    EXPECT_FALSE(FindControl(&dialog, CColumnHeadDlg::IdRow2)->isEnabled());
    // The overlap made above would be refused if it were tested. As nothing was changed, OK
    // accepts without a message, and a block pasted in this state can be looked at and closed.
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(messages.count(), 0);
}

TEST(CHeadTailFieldDlg, APlaceOrAPromptIsTakenOnce)
{
    PropertiesDoc doc;
    CFormStruct form = DefaultForm(doc);
    // Tries to add one note and returns the first message, or an empty string if the note was
    // taken. Each call uses a fresh dialog at the index after the last note.
    const auto newNote = [&](const char *prompt, const char *place) {
        MessageRecorder messages;
        CHeadTailFieldDlg dialog(&doc, &form, true, int(form.m_headNotes.size()), nullptr);
        dialog.InitDialog();
        // The edit length cannot be set for a plain note; the system note's test below does set
        // it.
        EXPECT_FALSE(FindControl(&dialog, CHeadTailFieldDlg::IdLength)->isEnabled());
        Type(&dialog, CHeadTailFieldDlg::IdPrompt, u8(prompt));
        Type(&dialog, CHeadTailFieldDlg::IdContent, u8("内容"));
        Type(&dialog, CHeadTailFieldDlg::IdPlace, QString::fromLatin1(place));
        FindControlAs<QRadioButton>(&dialog, CHeadTailFieldDlg::IdTail)->setChecked(true);
        dialog.OnOK();
        return messages.texts().value(0);
    };
    // The first three attempts fail for one reason each: place 60 is taken, the prompt 审核 is
    // taken, and 101 lies beyond the last place, 100. The fourth combines the free prompt with the
    // free place 70.
    EXPECT_EQ(newNote("复核", "60"), u8("该字域的位置已存在!"));
    EXPECT_EQ(newNote("审核", "70"), u8("该字域提示已存在!"));
    EXPECT_EQ(newNote("复核", "101"), u8("栏位置超界！"));
    EXPECT_EQ(newNote("复核", "70"), QString());
    // Two default notes plus the one accepted: the refused attempts left nothing behind.
    ASSERT_EQ(form.m_headNotes.size(), 3);
    EXPECT_EQ(form.m_headNotes[2].nColPecent, 70);
    EXPECT_TRUE(form.m_headNotes[2].bIsTail);

    // Editing the new note onto the place of another is not refused.
    CHeadTailFieldDlg dialog(&doc, &form, false, 2, nullptr);
    dialog.InitDialog();
    Type(&dialog, CHeadTailFieldDlg::IdPlace, QStringLiteral("60"));
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Two notes now share place 60, because the test for a taken place applies to new notes and
    // not to edited ones.
    EXPECT_EQ(form.m_headNotes[2].nColPecent, 60);
}

// A system note keeps its prompt and content and cannot be deleted; its
// edit length stays within the document's default note.
TEST(CHeadTailFieldDlg, ASystemNoteKeepsWhatTheDocumentDefines)
{
    PropertiesDoc doc;
    CFormStruct form = DefaultForm(doc);
    CHeadTailFieldList grid(&doc, &form, nullptr);
    grid.SelectOnly(0);
    EXPECT_FALSE(grid.IsCommandEnabled(Cmd::Delete));
    // Run although it is disabled, to show that the handler keeps the system note by itself and
    // does not rely on the menu state.
    grid.executeCommand(Cmd::Delete);
    EXPECT_EQ(form.m_headNotes.size(), 2);

    MessageRecorder messages;
    CHeadTailFieldDlg dialog(&doc, &form, false, 0, nullptr);
    dialog.InitDialog();
    EXPECT_FALSE(FindControl(&dialog, CHeadTailFieldDlg::IdPrompt)->isEnabled());
    EXPECT_FALSE(FindControl(&dialog, CHeadTailFieldDlg::IdContent)->isEnabled());
    // 11 is beyond what the document's default note allows, while 8, tried next in the same
    // dialog, fits.
    Type(&dialog, CHeadTailFieldDlg::IdLength, QStringLiteral("11"));
    dialog.OnOK();
    EXPECT_EQ(messages.texts(), QStringList{u8("编辑框长度不合适！")});
    Type(&dialog, CHeadTailFieldDlg::IdLength, QStringLiteral("8"));
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // For a system note the stored value carries the edit length as well: the 8 just typed stands
    // in the hundreds of 805.
    EXPECT_EQ(form.m_headNotes[0].nColPecent, 805);
    EXPECT_TRUE(form.m_headNotes[0].bIsSystem);
}

// Blocks and notes copied from one form's grids are appended to another's
// as they were; a text of the wrong shape changes nothing.
TEST(CColumnHeadList, BlocksAndNotesTravelThroughTheClipboard)
{
    PropertiesDoc doc;
    CFormStruct source = DefaultForm(doc);
    CFormStruct target = DefaultForm(doc);
    // The target is emptied so that its counts and indexes show the pasted items alone.
    target.m_topWords.clear();
    target.m_headNotes.clear();
    CColumnHeadList blocksFrom(&doc, &source, nullptr);
    CColumnHeadList blocksTo(&doc, &target, nullptr);
    // Rows 0 and 2 are copied with a gap between them. Pasted, they follow each other in the same
    // order, so the target's block 1 must equal the source's block 2.
    blocksFrom.SetItemSelected(0, true);
    blocksFrom.SetItemSelected(2, true);
    blocksFrom.executeCommand(Cmd::EditCopy);
    EXPECT_TRUE(blocksTo.IsCommandEnabled(Cmd::EditPaste));
    blocksTo.executeCommand(Cmd::EditPaste);
    ASSERT_EQ(target.m_topWords.size(), 2);
    EXPECT_TRUE(target.m_topWords[1].IsEqual(source.m_topWords[2]));
    // The pasted blocks are left selected.
    EXPECT_EQ(blocksTo.GetSelectedCount(), 2);

    CHeadTailFieldList notesFrom(&doc, &source, nullptr);
    CHeadTailFieldList notesTo(&doc, &target, nullptr);
    notesFrom.SelectOnly(0);
    // Copying the note replaces the blocks on the clipboard, so the paste that follows can only
    // bring the note.
    notesFrom.executeCommand(Cmd::EditCopy);
    notesTo.executeCommand(Cmd::EditPaste);
    ASSERT_EQ(target.m_headNotes.size(), 1);
    EXPECT_TRUE(target.m_headNotes[0].IsEqual(source.m_headNotes[0]));

    QList<CFormHeadNote> notes;
    EXPECT_FALSE(CHeadTailFieldList::ParseNotes(QStringLiteral("a\nb\n0\n"), notes));
    QList<CFormTopWord> blocks;
    // A block takes two lines, its text and its four coordinates. The second block here lacks its
    // coordinates, so the whole text is refused even though the first one is complete.
    EXPECT_FALSE(CColumnHeadList::ParseBlocks(QStringLiteral("a\n1,1,1,1\nb\n"), blocks));
    // A last piece without a line feed does not count as a line and is ignored. The size of 1 also
    // shows that nothing from the refused text before is left in the list.
    EXPECT_TRUE(CColumnHeadList::ParseBlocks(QStringLiteral("a\n1,1,2,1\ntail without feed"), blocks));
    EXPECT_EQ(blocks.size(), 1);
}

TEST(CColumnAttrDlg, TheDialogsShowTheirTextsWhole)
{
    PropertiesDoc doc;
    CFormStruct form = DefaultForm(doc);
    CColumnAttrDlg columns(1, nullptr);
    columns.m_pDoc = &doc;
    columns.m_pForm = &form;
    columns.InitDialog();
    // CutTexts is asked after InitDialog, when the controls hold their texts. An empty list means
    // that none of them is cut off; on failure the comparison prints the ones that are.
    EXPECT_EQ(CutTexts(&columns), QStringList());
    SaveWindowPng(&columns, QStringLiteral("FormColumnAttrDlg"));
    CColumnHeadDlg heads(&form, false, 0, nullptr);
    heads.InitDialog();
    EXPECT_EQ(CutTexts(&heads), QStringList());
    SaveWindowPng(&heads, QStringLiteral("FormColumnHeadDlg"));
    // Note 1 is the plain one, whose prompt and content can be edited.
    CHeadTailFieldDlg notes(&doc, &form, false, 1, nullptr);
    notes.InitDialog();
    EXPECT_EQ(CutTexts(&notes), QStringList());
    SaveWindowPng(&notes, QStringLiteral("FormHeadTailFieldDlg"));
}
