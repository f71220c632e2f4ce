// Editing a form grid through its view: typing with the checks of a cell's
// value kind (GBK byte limits, whole characters), deleting characters,
// blocks and rows, the clipboard, undo and redo on the document's stack, a
// row appended at the end, and the calculator.
#include "DialogDriver.h"
#include "FormGridFixture.h"
#include "res/CommandIds.h"
#include "toolkit/dialogs/CCalculatorDlg.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QMenu>

namespace {

const QString kBody = QStringLiteral("TEXT");

class CTqFormViewEdit : public FormGridFixture
{
protected:
    // Writes through the document and leaves the view unmodified: the typing test relies on that
    // when it expects no modification after a prepared text and a refused key. Byte limits are not
    // applied here, so a text can be longer than typing would allow.
    void SetCellText(int row, int col, const QString &text)
    {
        QStringList texts = doc->Rows()[row];
        texts[col] = text;
        doc->SetRowTexts(row, texts);
    }
    bool Run(int command) { return view->executeCommand(command); }
    bool Enabled(int command)
    {
        CommandState state(command);
        view->updateCommand(state);
        return state.enabled;
    }
};

TEST_F(CTqFormViewEdit, TypingTakesWhatTheCellsValueKindAllows)
{
    // The remark in column 3 holds 4 GBK bytes: 中文 fills it and 字 is dropped whole. After abc one
    // byte is left, too little for the two of 中. The caret counts characters, so it stands at 2
    // behind 中文.
    const struct
    {
        const char *what;
        bool writable;
        int col;
        QString before;
        int caret;
        QString typed;
        QString after;
        int caretAfter;
    } cases[] = {
        {"digits into a number", true, 1, "", 0, "12", "12", 2},
        {"the ideographic full stop is a point in a number", true, 2, "", 0, u8("1。5"), "1.5", 3},
        {"letters into a number", true, 1, "", 0, "ab", "", 0},
        {"inserted at the caret", true, 0, u8("名称"), 1, "x", u8("名x称"), 2},
        {"Chinese up to the 4 bytes of the remark, never half a character", true, 3, "", 0, u8("中文字"),
         u8("中文"), 2},
        {"one byte left takes no Chinese character", true, 3, "abc", 3, u8("中"), "abc", 3},
        {"a read-only form takes nothing", false, 1, "", 0, "12", "", 0},
        {"control characters are dropped", true, 0, "", 0, QStringLiteral("a\x01"), "a", 1},
    };
    for (const auto &c : cases) {
        Open(6, c.writable);
        SetCellText(0, c.col, c.before);
        view->SetCurrentCell(0, c.col, c.caret, kBody, 0, 0, true);
        Type(c.typed);
        EXPECT_EQ(Text(0, c.col), c.after) << c.what;
        EXPECT_EQ(view->Caret(), c.caretAfter) << c.what;
        // Input that was refused or dropped must not mark the form as modified.
        EXPECT_EQ(view->IsModified(), c.after != c.before) << c.what;
        // Each case opens a form of its own, so the old one is torn down by hand. The framework
        // calls TearDown once more after the test, so it has to bear being repeated.
        TearDown();
    }
}

TEST_F(CTqFormViewEdit, TheCaretShowsInEditModeAndALongTextScrollsToIt)
{
    Open(3, true, {{"名称", "MDBSTRING", "LEFT", 4, 0}, {"说明", "MDBSTRING", "LEFT", 60, 0}});
    Go(0, 0);
    EXPECT_TRUE(view->IsCaretShown());
    // The focus events are sent directly, which keeps the test independent of whether the window
    // system gives the window its focus.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(view.get(), &out);
    EXPECT_FALSE(view->IsCaretShown()) << "without the focus";
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(view.get(), &in);
    EXPECT_TRUE(view->IsCaretShown());

    view->resize(300, 480);
    SetCellText(1, 0, u8("很长的一段说明文字"));
    // The caret stands behind the last of the nine characters. The cell is too narrow for them, so
    // the start of the text has to scroll out of sight.
    view->SetCurrentCell(1, 0, 9, kBody, 0, 0, true);
    EXPECT_GT(view->FirstVisibleChar(), 0) << "the text scrolls so that the caret shows";
    Key(Qt::Key_Home);
    EXPECT_EQ(view->FirstVisibleChar(), 0);
    TearDown();
    Open(3, false);
    Go(0, 0);
    EXPECT_FALSE(view->IsCaretShown()) << "no caret in a read-only form";
}

TEST_F(CTqFormViewEdit, AnInputMethodCommitsWholeCharacters)
{
    Open(6, true);
    Go(1, 3);
    QInputMethodEvent commit;
    commit.setCommitString(u8("电费"));
    QApplication::sendEvent(view.get(), &commit);
    EXPECT_EQ(Text(1, 3), u8("电费"));
    // The two characters take 4 bytes and fill the remark, but the caret moves by 2, since it
    // counts characters.
    EXPECT_EQ(view->Caret(), 2);
}

TEST_F(CTqFormViewEdit, BackspaceAndDeleteTakeWholeCharacters)
{
    // A character outside the basic plane is stored as two QChar units, and the caret counts
    // units. Behind a and such a character it stands at 3, and Backspace must remove both units
    // and go to 1; removing one would leave half a surrogate pair.
    const struct
    {
        const char *what;
        QString before;
        int caret;
        int key;
        QString after;
        int caretAfter;
    } cases[] = {
        {"Backspace behind a Chinese character", u8("名称0"), 2, Qt::Key_Backspace, u8("名0"), 1},
        {"Backspace behind a character outside the basic plane", QStringLiteral("a") + QString::fromUcs4(U"\U00020000"),
         3, Qt::Key_Backspace, "a", 1},
        {"Delete before one", QString::fromUcs4(U"\U00020000") + QStringLiteral("b"), 0, Qt::Key_Delete, "b", 0},
        {"Backspace at the start", "ab", 0, Qt::Key_Backspace, "ab", 0},
        {"Delete at the end", "ab", 2, Qt::Key_Delete, "ab", 2},
    };
    for (const auto &c : cases) {
        Open(3, true);
        SetCellText(0, 0, c.before);
        view->SetCurrentCell(0, 0, c.caret, kBody, 0, 0, true);
        Key(c.key);
        EXPECT_EQ(Text(0, 0), c.after) << c.what;
        EXPECT_EQ(view->Caret(), c.caretAfter) << c.what;
        TearDown();
    }
}

TEST_F(CTqFormViewEdit, TypingOverSelectedCharactersReplacesThem)
{
    Open(3, true);
    Go(1, 0);
    // Two steps to the right select 名称 in 名称1, so the typed X leaves X1.
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_TRUE(view->HasTextSelection());
    Type("X");
    EXPECT_EQ(Text(1, 0), "X1");
    Select(0, 0, 1, 1);
    Type("Y");
    EXPECT_EQ(Text(0, 0), u8("名称0")) << "a block takes no typing";
}

TEST_F(CTqFormViewEdit, CopyGivesTheBlockByRowsAndPasteAtColumnZeroInsertsRows)
{
    // The form has two columns, so the copied block of two columns is as wide as the body. That
    // width, together with column 0, makes the paste below insert rows instead of filling cells.
    Open(3, true, {{"名称", "MDBSTRING", "LEFT", 10, 0}, {"数量", "NUMBER", "RIGHT", 8, 0}});
    SetCellText(0, 1, "5");
    SetCellText(1, 1, "6");
    Select(0, 0, 1, 1);
    ASSERT_TRUE(Enabled(Cmd::EditCopy));
    ASSERT_TRUE(Run(Cmd::EditCopy));
    EXPECT_EQ(Clipboard(), u8("名称0\t5\n名称1\t6\n"));

    Go(2, 0);
    ASSERT_TRUE(Run(Cmd::EditPaste));
    EXPECT_EQ(view->RowCount(), 5);
    EXPECT_EQ(doc->Rows().size(), 5);
    const QStringList firsts = {Text(0, 0), Text(1, 0), Text(2, 0), Text(3, 0), Text(4, 0)};
    EXPECT_EQ(firsts, (QStringList{u8("名称0"), u8("名称1"), u8("名称0"), u8("名称1"), u8("名称2")}))
        << "two rows before the current one";
    EXPECT_EQ(Text(3, 1), "6");
    // The current cell stays on its old row, 名称2, which moved from row 2 to row 4.
    EXPECT_EQ(Current(), (Cell{4, 0, kBody}));
    doc->undoStack()->undo();
    EXPECT_EQ(doc->Rows().size(), 3) << "the paste is one step";
}

TEST_F(CTqFormViewEdit, PasteFillsCellsThatTakeTheirValues)
{
    const struct
    {
        const char *what;
        QString clip;
        Cell at;
        // A line feed makes the clipboard text a block. The text 8, tab, 9 has none, so it is no
        // block, and with the tab in it, it is no single value either: both cells stay empty.
        QList<std::pair<Cell, QString>> expect;
    } cases[] = {
        {"one value at the caret", "7", {2, 1, kBody}, {{{2, 1, kBody}, "7"}}},
        {"a block of cells from the current one; a value the cell refuses is left", "3\t4\n5\tx\n", {1, 1, kBody},
         {{{1, 1, kBody}, "3"}, {{1, 2, kBody}, "4"}, {{2, 1, kBody}, "5"}, {{2, 2, kBody}, ""}}},
        {"tabs without a line feed paste nothing", "8\t9", {2, 1, kBody}, {{{2, 1, kBody}, ""}, {{2, 2, kBody}, ""}}},
        {"a block at column 0 narrower than the body fills cells", u8("甲\t1\n"), {0, 0, kBody},
         {{{0, 0, kBody}, u8("甲")}, {{0, 1, kBody}, "1"}}},
    };
    for (const auto &c : cases) {
        Open(4, true);
        ASSERT_TRUE(CopyTextToClipboard(c.clip, CF_TEXT, nullptr));
        Go(c.at.row, c.at.col);
        ASSERT_TRUE(Enabled(Cmd::EditPaste)) << c.what;
        Run(Cmd::EditPaste);
        for (const auto &[cell, text] : c.expect)
            EXPECT_EQ(Text(cell.row, cell.col), text) << c.what << " at " << cell.row << "," << cell.col;
        // These pastes fill existing cells, so no row may be added, not even for the block at
        // column 0, which has two columns in a form of four.
        EXPECT_EQ(view->RowCount(), 4) << c.what;
        TearDown();
    }
}

TEST_F(CTqFormViewEdit, DeleteClearsBlocksAndDropsWholeRows)
{
    Open(5, true);
    // Columns 1 to 3 leave out column 0, so Delete empties the cells and keeps the rows. The next
    // selection covers columns 0 to 3, and the same command then removes the rows.
    Select(1, 1, 2, 3);
    for (int r = 1; r <= 2; ++r)
        SetCellText(r, 2, "9");
    ASSERT_TRUE(Run(Cmd::Delete));
    EXPECT_EQ(Text(1, 2), "");
    EXPECT_EQ(Text(1, 0), u8("名称1")) << "outside the block";
    EXPECT_EQ(Current(), (Cell{1, 1, kBody}));
    EXPECT_FALSE(view->HasSelection());

    Select(1, 0, 2, 3);
    ASSERT_TRUE(Run(Cmd::Delete));
    EXPECT_EQ(view->RowCount(), 3);
    EXPECT_EQ((QStringList{Text(0, 0), Text(1, 0), Text(2, 0)}), (QStringList{u8("名称0"), u8("名称3"), u8("名称4")}));
    EXPECT_EQ(Current(), (Cell{1, 0, kBody})) << "where the row after the block went";
    doc->undoStack()->undo();
    EXPECT_EQ(doc->Rows().size(), 5) << "one step for the rows";

    Select(0, 0, 4, 3);
    ASSERT_TRUE(Run(Cmd::Delete));
    // Deleting the whole body leaves one empty row, as the grid needs a row to stand on.
    EXPECT_EQ(view->RowCount(), 1) << "one row stays";
    EXPECT_EQ(doc->Rows().size(), 1);
    EXPECT_EQ(Text(0, 0), "");
}

TEST_F(CTqFormViewEdit, CutTakesSelectedCharactersOnlyInEditMode)
{
    Open(3, true);
    Go(0, 0);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_TRUE(Run(Cmd::EditCut));
    EXPECT_EQ(Clipboard(), u8("名"));
    EXPECT_EQ(Text(0, 0), u8("称0"));
    TearDown();
    Open(3, false);
    Select(0, 0, 0, 1);
    EXPECT_TRUE(Enabled(Cmd::EditCopy));
    EXPECT_FALSE(Enabled(Cmd::EditCut));
    EXPECT_FALSE(Enabled(Cmd::EditPaste));
    EXPECT_FALSE(Enabled(Cmd::Delete));
    std::unique_ptr<QMenu> menu(view->BuildContextMenu());
    ASSERT_TRUE(menu);
    QStringList enabled;
    // Each menu entry is shortened to its first two characters plus a sign for enabled or not.
    // Separators have no text and count as enabled, which is why a lone plus sign appears in the
    // expected list.
    for (QAction *action : menu->actions())
        enabled << action->text().left(2) + (action->isEnabled() ? u'+' : u'-');
    EXPECT_EQ(enabled, (QStringList{u8("打印+"), u8("打印+"), u8("剪切-"), u8("复制+"), u8("粘贴-"), u8("在多-"),
                                    u8("将此-"), u8("在当-"), u8("在当-"), u8("删除-"), u8("全选+"), u8("+"),
                                    u8("查找+"), u8("查找-"), u8("替换-"), u8("+"), u8("卡片+")}))
        << "the context menu of a read-only form: printing, copying, selecting, finding and the row as a card only";
}

TEST_F(CTqFormViewEdit, UndoAndRedoGoBackToTheCellWithItsCaret)
{
    Open(20, true);
    Go(0, 1);
    Type("1");
    // Moving far from the edited cell makes the next checks meaningful: undo has to bring the
    // current cell back from row 15 and put the caret at 0, where it stood before the typing.
    Go(15, 0);
    ASSERT_TRUE(Enabled(Cmd::EditUndo));
    Run(Cmd::EditUndo);
    EXPECT_EQ(Text(0, 1), "");
    EXPECT_EQ(Current(), (Cell{0, 1, kBody}));
    EXPECT_EQ(view->Caret(), 0);
    EXPECT_TRUE(Enabled(Cmd::EditRedo));
    Run(Cmd::EditRedo);
    EXPECT_EQ(Text(0, 1), "1");
    Run(Cmd::EditUndo);
    Type("2");
    EXPECT_FALSE(Enabled(Cmd::EditRedo)) << "a new edit empties the redo steps";

    Select(3, 1, 4, 2);
    SetCellText(3, 1, "4");
    SetCellText(4, 2, "5");
    // The stack is emptied after the texts are prepared, so the count below measures the deletion
    // alone.
    doc->undoStack()->clear();
    Run(Cmd::Delete);
    EXPECT_EQ(doc->undoStack()->count(), 1) << "a block is one step";
    Run(Cmd::EditUndo);
    // The two filled cells are opposite corners of the block, and a single undo has to bring both
    // back.
    EXPECT_EQ(Text(3, 1), "4");
    EXPECT_EQ(Text(4, 2), "5");
}

TEST_F(CTqFormViewEdit, DownOnTheLastRowAddsARowOnlyWhenTheRowIsUsed)
{
    Open(3, true);
    Go(2, 0);
    // The other cells of the row are still empty, so clearing the name leaves it unused. Down then
    // moves on to the foot area instead of adding a row.
    SetCellText(2, 0, QString());
    Key(Qt::Key_Down);
    EXPECT_EQ(view->RowCount(), 3) << "an empty row";
    EXPECT_EQ(Current().area, QStringLiteral("FOOT"));
    Go(2, 1);
    Type("3");
    Key(Qt::Key_Down);
    EXPECT_EQ(view->RowCount(), 4);
    EXPECT_EQ(doc->Rows().size(), 4);
    // The new row is entered in the same column, 1, that the caret left.
    EXPECT_EQ(Current(), (Cell{3, 1, kBody}));
}

TEST_F(CTqFormViewEdit, TheCalculatorAddsTheBlockAndSendsItsResultToANumberCell)
{
    Open(4, true);
    SetCellText(0, 1, "1,200");
    SetCellText(1, 1, " 3 ");
    SetCellText(2, 1, "x");
    QStringList expressions;
    // The callback stands in for the user when a dialog opens. The calculator is the one dialog
    // this test opens, which the cast relies on. Send() has to run before the result is returned,
    // so that the caller sees the calculator as having sent its value.
    ScopedDialogAnswer answer([&expressions](CTqDlg &dialog) {
        auto &calculator = static_cast<CCalculatorDlg &>(dialog);
        expressions << calculator.Expression();
        calculator.Send();
        return calculator.result();
    });
    Select(0, 1, 2, 1);
    Run(Cmd::Calculator);
    // The comma and the spaces are dropped and x, which is no number, is left out, so the block
    // gives 1200+3. The result 1203 goes into the current cell at the end of the block and
    // replaces the x there.
    EXPECT_EQ(expressions.value(0), "1200+3");
    EXPECT_EQ(Text(2, 1), "1203") << "sent into the number cell";
    Go(3, 0);
    Run(Cmd::Calculator);
    // Without a block the calculator starts empty, whatever the current cell holds.
    EXPECT_EQ(expressions.value(1), "");
    EXPECT_EQ(Text(3, 0), u8("名称3")) << "a text cell takes no result";
}

} // namespace
