// Find and replace in a form view's body: what matches (by characters,
// exactly as to case, whole or within a cell), the order of the walk within
// a block or the whole body and its wrapping, replacing within what a
// cell's value kind takes, and the dialog's histories in the year database.
#include "FormDocFixture.h"
#include "FormGridFixture.h"
#include "ScopedModalRunner.h"
#include "WindowTextFit.h"

#include "db/CCsRecord.h"
#include "forms/view/CFormFindDlg.h"
#include "res/CommandIds.h"
#include "ui/ControlIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

const QString kFindBody = QStringLiteral("TEXT");

// "溲" is the GBK bytes E4 D1, the second half of "变" and the first of
// "压" in "变压器": a byte search would find it there.
const char *const kAcrossHalves = "溲";

// The table-driven tests fill the grid with OpenGrid, prepare the dialog's answer, run the command
// on the view, and then look at the current cell or at the texts.
class FormFind : public FormGridFixture
{
protected:
    // Six rows: names in column 0, numbers in 1, remarks (4 bytes) in 3.
    void OpenGrid()
    {
        Open(6, true);
        const QList<QStringList> rows = {
            {u8("变压器"), "12", "", ""}, {u8("线路"), "101", "", ""},     {u8("电量"), "", "", "12"},
            {u8("本月电量"), "", "", ""}, {QStringLiteral("ABC"), "", "", "abc"}, {"", "", "", ""},
        };
        for (int row = 0; row < rows.size(); ++row)
            doc->SetRowTexts(row, rows[row]);
        // Filling the rows must not count as an undo step, since the replace test expects the
        // stack to hold exactly 0 or 1 entries afterwards.
        doc->undoStack()->clear();
    }
    // The dialog answered with the texts and the whole-match box.
    void AnswerDialog(const QString &find, const QString &replacement, bool whole)
    {
        // The handler runs later, when the view opens its dialog and this method has already
        // returned, so it captures the texts by value.
        runner.Answer<CFormFindDlg>([=](CFormFindDlg &dialog) {
            FindControlAs<QComboBox>(&dialog, CFormFindDlg::IdFind)->setEditText(find);
            FindControlAs<QComboBox>(&dialog, CFormFindDlg::IdReplace)->setEditText(replacement);
            FindControlAs<QCheckBox>(&dialog, CFormFindDlg::IdWholeMatch)->setChecked(whole);
            dialog.OnOK();
            return dialog.result();
        });
    }
    // Points are (column, row), so an expected {3, 2} is the remark of row 2, while Go, Select and
    // Text take the row first.
    QPoint At() const { return QPoint(Current().col, Current().row); }
    // One string per row makes a snapshot that compares in one step. The replace test splits it
    // again, so no cell text may contain the bar.
    QStringList Cells() const
    {
        QStringList cells;
        for (const QStringList &row : doc->Rows())
            cells << row.join(u'|');
        return cells;
    }

    ScopedModalRunner runner;
};

TEST_F(FormFind, FindWalksTheBodyOrTheBlockAndWrapsRound)
{
    const struct
    {
        const char *what;
        const char *text;
        bool whole;
        // Corners are (column, row) and inclusive: (2, 1) to (3, 2) covers columns 2 and 3 of rows
        // 1 and 2. A default QRect is empty and means no block, whereas a single cell would still
        // count as one.
        QRect block; // anchor top-left, current cell bottom-right; empty: none
        QList<QPoint> hits; // after find, then after each find next
    } cases[] = {
        {"within cells, wrapping", "电量", false, {}, {{0, 2}, {0, 3}, {0, 2}}},
        {"a whole cell; nothing else stays", "电量", true, {}, {{0, 2}, {0, 2}}},
        {"within: \"12\" twice, never in \"101\"", "12", false, {}, {{1, 0}, {3, 2}, {1, 0}}},
        {"whole: \"12\" is not \"123\"", "10", true, {}, {{0, 0}}},
        {"within: \"10\" in \"101\"", "10", false, {}, {{1, 1}, {1, 1}}},
        {"never across the halves of two characters", kAcrossHalves, false, {}, {{0, 0}}},
        {"exact as to case", "abc", false, {}, {{3, 4}, {3, 4}}},
        {"a block whose only match is its last cell", "12", false, QRect(QPoint(2, 1), QPoint(3, 2)),
         {{3, 2}, {3, 2}}},
    };
    for (const auto &c : cases) {
        OpenGrid();
        if (c.block.isEmpty())
            Go(0, 0);
        else
            Select(c.block.top(), c.block.left(), c.block.bottom(), c.block.right());
        AnswerDialog(u8(c.text), QString(), c.whole);
        // True asks for the text through the dialog; the repeats below reuse the text and the
        // whole-match setting that this search left in the view.
        view->FindCell(true);
        QList<QPoint> hits = {At()};
        // The length of the expected list sets the number of repeats. A last point equal to the
        // first shows the wrap: "12" goes from (1, 0) to (3, 2) and back to (1, 0). A list of one
        // point runs no repeat, as where nothing matches and the cell stays.
        for (int next = 1; next < c.hits.size(); ++next) {
            ASSERT_TRUE(view->executeCommand(Cmd::EditRepeat)) << c.what;
            hits << At();
        }
        EXPECT_EQ(hits, c.hits) << c.what;
        // Each case opens a new grid, so the old one is taken down here. The framework calls
        // TearDown once more after the test, so it has to bear being run twice.
        TearDown();
    }
}

TEST_F(FormFind, FindNextFromOutsideTheBlockSearchesItOnceFromItsStart)
{
    OpenGrid();
    // Rows 1 and 2 of columns 2 and 3, whose one match for "12" is the remark in row 2.
    Select(1, 2, 2, 3);
    AnswerDialog(QStringLiteral("12"), QString(), false);
    view->FindCell(true);
    EXPECT_EQ(At(), QPoint(3, 2));
    // Moving to the last row drops the selection but not the block remembered by the search. A
    // walk over the whole body would wrap from here to the "12" in row 0, so landing on (3, 2)
    // again shows that the block still applies.
    Go(5, 0);
    view->FindCell(false);
    EXPECT_EQ(At(), QPoint(3, 2)) << "the remembered block, from its top-left cell";
    // Setting the member directly changes the text without running the dialog, which leaves the
    // remembered block in force.
    view->m_strFind = QStringLiteral("nothing");
    Go(5, 0);
    view->FindCell(false);
    EXPECT_EQ(At(), QPoint(0, 5)) << "no match: the search ends";

    CommandState next(Cmd::EditRepeat);
    view->m_strFind.clear();
    view->updateCommand(next);
    EXPECT_FALSE(next.enabled) << "find next without a text";
}

TEST_F(FormFind, ReplaceChangesOnlyWhatTheCellsTake)
{
    // Each occurrence within a cell is replaced, so "101" becomes "202". A cell that cannot take
    // the result keeps its old text while others still change: "x2" is no number but fits a
    // remark. Three Chinese characters need 6 bytes in GBK, more than the remark's 4. In the last
    // case the "12" of row 0 lies outside the block and stays.
    const struct
    {
        const char *what;
        const char *find;
        const char *replacement;
        bool whole;
        QRect block;
        QStringList changed; // "row,col:text" of every cell that changed
    } cases[] = {
        {"digits in numbers and remarks", "1", "2", false, {}, {"0,1:22", "1,1:202", "2,3:22"}},
        {"a number would not read: only the remark", "1", "x", false, {}, {"2,3:x2"}},
        {"Chinese within cells", "电量", "电费", false, {}, {"2,0:电费", "3,0:本月电费"}},
        {"Chinese whole cells", "电量", "电费", true, {}, {"2,0:电费"}},
        {"no half characters", kAcrossHalves, "x", false, {}, {}},
        {"too wide for the remark's 4 bytes", "12", "一二三", false, QRect(QPoint(3, 0), QPoint(3, 5)), {}},
        {"within the block only", "1", "9", false, QRect(QPoint(1, 1), QPoint(3, 2)), {"1,1:909", "2,3:92"}},
    };
    for (const auto &c : cases) {
        OpenGrid();
        // Taken before the command, this snapshot serves both to list the changed cells and to
        // check the undo.
        const QStringList before = Cells();
        if (c.block.isEmpty())
            Go(0, 0);
        else
            Select(c.block.top(), c.block.left(), c.block.bottom(), c.block.right());
        AnswerDialog(u8(c.find), u8(c.replacement), c.whole);
        ASSERT_TRUE(view->executeCommand(Cmd::EditReplace)) << c.what;
        QStringList changed;
        for (int row = 0; row < before.size(); ++row) {
            // Empty parts are kept by split, so the index of a part is still its column even in a
            // row of blanks.
            const QStringList was = before[row].split(u'|');
            for (int col = 0; col < was.size(); ++col) {
                if (Text(row, col) != was[col])
                    changed << QStringLiteral("%1,%2:%3").arg(row).arg(col).arg(Text(row, col));
            }
        }
        EXPECT_EQ(changed, c.changed) << c.what;
        if (!changed.isEmpty()) {
            // A single undo has to bring back all the cells of the replace, however many it
            // changed.
            doc->undoStack()->undo();
            EXPECT_EQ(Cells(), before) << c.what << ": one undo step";
        }
        // An undone command stays on the stack for redo, so the count is still 1 after the undo
        // above. A replace that changed nothing must not leave an empty step.
        EXPECT_EQ(doc->undoStack()->count(), changed.isEmpty() ? 0 : 1) << c.what;
        TearDown();
    }
}

TEST_F(FormFind, AReadOnlyFormFindsButNeverReplaces)
{
    // False opens the form read-only, with the fixture's own row texts instead of those of
    // OpenGrid.
    Open(3, false);
    AnswerDialog(u8("名称2"), QStringLiteral("x"), false);
    view->FindCell(true);
    EXPECT_EQ(At(), QPoint(0, 2));
    CommandState replace(Cmd::EditReplace);
    view->updateCommand(replace);
    EXPECT_FALSE(replace.enabled);
    // Calling the method directly goes past the disabled command, so ReplaceCells itself has to
    // refuse on a read-only form.
    view->ReplaceCells();
    EXPECT_EQ(Text(2, 0), u8("名称2"));
}

// The histories of the dialogs, in the year database of the view.
class FormFindHistoryDb : public FormDocFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, as the document is opened and the histories are read on its
        // database.
        FormDocFixture::SetUp();
        doc = new LineListDoc;
        open(*doc);
        doc->AppendBlankRow();
        view = std::make_unique<CForthView>(doc);
        view->resize(600, 400);
        view->onInitialUpdate();
    }
    void TearDown() override
    {
        view.reset();
        // No event loop runs between tests, so objects waiting on deleteLater are deleted here
        // instead of lingering into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Gives each entry as "position=text", position 0 being the newest, so a check covers the
    // numbering as well as the texts.
    QStringList History(int group)
    {
        QList<CCsRecord> rows;
        EXPECT_TRUE(CCsRecord(db()).ReadGroup(group, rows, nullptr, db()));
        QStringList texts;
        for (const CCsRecord &row : rows)
            texts << QStringLiteral("%1=%2").arg(row.m_nCsN).arg(row.m_strCsVal);
        return texts;
    }
    // Runs the dialog with the texts; what the boxes offered.
    QStringList RunDialog(bool findOnly, const QString &find, const QString &replacement, bool whole)
    {
        QStringList offered;
        // Capturing by reference works here because the dialog opens and closes within the
        // FindCell or ReplaceCells call below, while the locals are still alive. The offered texts
        // are collected before anything is typed.
        runner.Answer<CFormFindDlg>([&](CFormFindDlg &dialog) {
            auto *findBox = FindControlAs<QComboBox>(&dialog, CFormFindDlg::IdFind);
            for (int i = 0; i < findBox->count(); ++i)
                offered << findBox->itemText(i);
            EXPECT_EQ(FindControlAs<QCheckBox>(&dialog, CFormFindDlg::IdWholeMatch)->isChecked(), wholeShown);
            findBox->setEditText(find);
            FindControlAs<QComboBox>(&dialog, CFormFindDlg::IdReplace)->setEditText(replacement);
            FindControlAs<QCheckBox>(&dialog, CFormFindDlg::IdWholeMatch)->setChecked(whole);
            dialog.OnOK();
            return dialog.result();
        });
        if (findOnly)
            view->FindCell(true);
        else
            view->ReplaceCells();
        return offered;
    }

    LineListDoc *doc = nullptr;
    std::unique_ptr<CForthView> view;
    ScopedModalRunner runner;
    // The state in which the next dialog must show its whole-match box; a test sets it to what the
    // previous run left before calling RunDialog.
    bool wholeShown = false;
};

TEST_F(FormFindHistoryDb, AHistoryKeepsFiftyOneTextsNewestFirst)
{
    // Fills the history to its limit, positions 0 to 50, so that one more text has to push one
    // out.
    for (int n = 0; n <= 50; ++n)
        ExecSql(db(), QStringLiteral("Insert Into SysCsTab Values (1000, %1, '', 'old%1')").arg(n));
    // The list offered is the one from before the new text. Afterwards the new text takes position
    // 0, "old49" moves from 49 to 50 and "old50" is gone.
    const QStringList offered = RunDialog(true, u8("新"), QString(), true);
    EXPECT_EQ(offered.size(), 51);
    EXPECT_EQ(offered.value(0), QStringLiteral("old0"));
    QStringList history = History(CFormFindDlg::FoundTexts);
    EXPECT_EQ(history.size(), 51);
    EXPECT_EQ(history.value(0), u8("0=新"));
    EXPECT_EQ(history.value(50), QStringLiteral("50=old49")) << "the oldest went";
    EXPECT_EQ(view->m_strFind, u8("新"));
    EXPECT_TRUE(view->m_bWholeMatch);

    wholeShown = true;
    // "OLD3" matches the stored "old3" apart from case, so the history neither grows nor changes
    // its order. The view still keeps the text as typed, which matters because the search itself
    // is exact as to case.
    RunDialog(true, QStringLiteral("OLD3"), QString(), false);
    EXPECT_EQ(History(CFormFindDlg::FoundTexts), history) << "a text offered already, in other letters";
    EXPECT_EQ(view->m_strFind, QStringLiteral("OLD3"));
    EXPECT_EQ(History(CFormFindDlg::WholeMatchFlag), QStringList{QStringLiteral("0=0")});

    wholeShown = false;
    // Both the document and the view have to allow editing before ReplaceCells gets as far as its
    // dialog.
    doc->m_bReadOnly = false;
    view->SetEditMode(true);
    RunDialog(false, u8("电量"), u8("电费"), false);
    // Replace keeps its searched texts in a group apart from those of find, and the replacements
    // in a third.
    EXPECT_EQ(History(CFormFindDlg::ReplacedTexts), QStringList{u8("0=电量")});
    EXPECT_EQ(History(CFormFindDlg::Replacements), QStringList{u8("0=电费")});
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

TEST_F(FormFindHistoryDb, TheDialogShowsItsTextsWhole)
{
    for (const bool findOnly : {true, false}) {
        CFormFindDlg dialog(view.get(), findOnly);
        // The dialog is filled without being run, so no answer needs to be prepared.
        dialog.InitDialog();
        EXPECT_EQ(dialog.windowTitle(), findOnly ? u8("查找") : u8("替换"));
        // The dialog is not on screen, so isVisible would be false in both modes; isVisibleTo
        // tells whether the box would appear along with it.
        EXPECT_EQ(FindControlAs<QComboBox>(&dialog, CFormFindDlg::IdReplace)->isVisibleTo(&dialog), !findOnly);
        EXPECT_EQ(CutTexts(&dialog), QStringList()) << (findOnly ? "find" : "replace");
        SaveWindowPng(&dialog, findOnly ? QStringLiteral("FormFindDlg") : QStringLiteral("FormReplaceDlg"));
        EXPECT_EQ(FindControlAs<QComboBox>(&dialog, CFormFindDlg::IdFind)->lineEdit()->maxLength(), 200);
    }
}

} // namespace
