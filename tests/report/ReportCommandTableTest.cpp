// The report view's command table as rows of (state of the report,
// command, enabled, checked), asked the way menus and tool bars ask; the
// right-button menu greyed by the same rules; the edit-state and
// print-order commands run.
#include "ReportWindowFixture.h"
#include "SampleReport.h"

#include "res/CommandIds.h"
#include "ui/MenuBuilder.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QUndoStack>

namespace {

enum RuleState {
    Empty,      // no rows and no columns
    Plain,      // a parent report in files, one cell selected
    ReadOnly,   // the same, opened read-only
    Range,      // a range selected
    Regions,    // a range and a Ctrl-added region
    Chars,      // characters of the current cell
    ChildFile,  // a child table in files
    ChildDb,    // a child table in the database without a number
    ChildDbNo,  // a child table in the database, numbered
    AuditState, // a numbered child table in the audit-formula state
    Clipboard,  // text on the clipboard
    Edited,     // one edit made
    Undone,     // one edit made and undone
    Full,       // 900 rows
};

constexpr int kNoCheck = -1;

struct RuleRow
{
    RuleState state;
    int command;
    bool enabled;
    int checked; // kNoCheck: the command sets no check mark
};

const RuleRow kRuleRows[] = {
    // An empty report: insertion only, and the check-mark commands.
    {Empty, Cmd::InsertRowsColumns, true, kNoCheck},
    {Empty, Cmd::DeleteRowsColumns, false, kNoCheck},
    {Empty, Cmd::RowColumnSizes, false, kNoCheck},
    {Empty, Cmd::EditCopy, false, kNoCheck},
    {Empty, Cmd::EditUndo, false, kNoCheck},
    {Empty, Cmd::FontDialog, false, kNoCheck},
    {Empty, Cmd::TableLines, false, kNoCheck},
    {Empty, Cmd::LinesNoFrame, false, kNoCheck},
    {Empty, Cmd::NumberFormat, false, kNoCheck},
    {Empty, Cmd::CellLayout, false, kNoCheck},
    {Empty, Cmd::EditFetchFormula, false, 0},
    {Empty, Cmd::EditParentText, true, 1},
    {Empty, Cmd::Bold, true, 0},
    {Empty, Cmd::AlignAcrossCentre, true, 0},
    {Empty, Cmd::PrintByRows, true, 0},
    {Empty, Cmd::Calculator, true, kNoCheck},
    // One cell of a parent report in files.
    {Plain, Cmd::EditCopy, false, kNoCheck},
    {Plain, Cmd::EditCut, false, kNoCheck},
    {Plain, Cmd::EditUndo, false, kNoCheck},
    {Plain, Cmd::EditRedo, false, kNoCheck},
    {Plain, Cmd::EditChildText, false, 0},
    {Plain, Cmd::EditAuditFormula, true, 0},
    {Plain, Cmd::ReportCalc, false, kNoCheck},
    {Plain, Cmd::FontDialog, true, kNoCheck},
    {Plain, Cmd::LinesFrameThick, true, kNoCheck},
    {Plain, Cmd::InsertRowsColumns, true, kNoCheck},
    {Plain, Cmd::DeleteRowsColumns, true, kNoCheck},
    {Plain, Cmd::ReportVariables, true, kNoCheck},
    {Plain, Cmd::ReportPassword, true, kNoCheck},
    {Plain, Cmd::AlignLeft, true, 0},
    {Plain, Cmd::AlignRight, true, 1},
    {Plain, Cmd::AlignVertCentre, true, 1},
    // Read-only: sizes, edit states and viewing stay; changes go.
    {ReadOnly, Cmd::RowColumnSizes, true, kNoCheck},
    {ReadOnly, Cmd::EditFetchFormula, true, 0},
    {ReadOnly, Cmd::EditParentText, true, 1},
    {ReadOnly, Cmd::InsertRowsColumns, false, kNoCheck},
    {ReadOnly, Cmd::DeleteRowsColumns, false, kNoCheck},
    {ReadOnly, Cmd::FontDialog, false, kNoCheck},
    {ReadOnly, Cmd::TableLines, false, kNoCheck},
    {ReadOnly, Cmd::NumberFormat, false, kNoCheck},
    {ReadOnly, Cmd::LinesAllThin, false, kNoCheck},
    {ReadOnly, Cmd::ReportPassword, false, kNoCheck},
    // Selections.
    {Range, Cmd::EditCopy, true, kNoCheck},
    {Range, Cmd::EditCut, true, kNoCheck},
    {Chars, Cmd::EditCopy, true, kNoCheck},
    {Regions, Cmd::EditCopy, false, kNoCheck},
    {Regions, Cmd::EditCut, false, kNoCheck},
    // Child tables and their jobs.
    {ChildFile, Cmd::EditChildText, true, 0},
    {ChildFile, Cmd::ReportCalc, true, kNoCheck},
    {ChildDb, Cmd::ReportCalc, false, kNoCheck},
    {ChildDbNo, Cmd::ReportCalc, true, kNoCheck},
    {AuditState, Cmd::ReportCalc, false, kNoCheck},
    {AuditState, Cmd::EditAuditFormula, true, 1},
    // The clipboard, undo and redo.
    {Clipboard, Cmd::EditPaste, true, kNoCheck},
    {Edited, Cmd::EditUndo, true, kNoCheck},
    {Edited, Cmd::EditRedo, false, kNoCheck},
    {Undone, Cmd::EditUndo, false, kNoCheck},
    {Undone, Cmd::EditRedo, true, kNoCheck},
    // No room to grow.
    {Full, Cmd::InsertRowsColumns, false, kNoCheck},
    {Full, Cmd::DeleteRowsColumns, true, kNoCheck},
};

class ReportCommandTableTest : public ReportWindowFixture
{
protected:
    void Enter(RuleState state)
    {
        QGuiApplication::clipboard()->clear();
        if (state == Empty) {
            Open(CTqbbData());
            return;
        }
        Open(state == Full ? SampleReport(900, 3) : SampleReport(6, 4));
        doc->m_bReadOnly = state == ReadOnly;
        doc->m_bIsChild = state == ChildFile || state == ChildDb || state == ChildDbNo || state == AuditState;
        doc->m_bInDatabase = state == ChildDb || state == ChildDbNo || state == AuditState;
        if (state == ChildDbNo || state == AuditState) {
            doc->nNo = 3;
            doc->sSubNo = QStringLiteral("01");
        }
        if (state == AuditState)
            View()->SelectEditState(CTqbbDoc::EditAuditFormula);
        // A number cell: aligned right, centred down.
        View()->SetCurrentCell(1, 2, false, CTqbbView::RedrawFormer);
        ReportCursor cursor = doc->Cursor();
        if (state == Range || state == Regions) {
            cursor.mode = ReportCursor::Ranges;
            cursor.anchor = {1, 1, 2, 3};
            if (state == Regions)
                cursor.extraRegions = {{0, 0, 0, 0}};
        } else if (state == Chars) {
            cursor.column = 0;
            cursor.row = 2;
            cursor.mode = ReportCursor::Characters;
            cursor.charTo = 2;
        }
        doc->SetCursor(cursor);
        if (state == Clipboard)
            QGuiApplication::clipboard()->setText(QStringLiteral("x"));
        if (state == Edited || state == Undone)
            doc->SetCellText(1, 2, QStringLiteral("改"));
        if (state == Undone)
            View()->OnEditUndo();
    }
};

TEST_F(ReportCommandTableTest, EveryRuleAsMenusAndBarsAskIt)
{
    for (const RuleRow &row : kRuleRows) {
        SCOPED_TRACE(testing::Message() << "state " << row.state << ", command " << row.command);
        Enter(row.state);
        const CommandState state = View()->QueryCommand(row.command);
        EXPECT_EQ(state.enabled, row.enabled);
        EXPECT_EQ(state.checkable, row.checked != kNoCheck);
        if (row.checked != kNoCheck) {
            EXPECT_EQ(state.checked, row.checked == 1);
        }
        Close();
    }
}

TEST_F(ReportCommandTableTest, ContextMenuGreysItemsByTheSameRules)
{
    Enter(Regions);
    std::unique_ptr<QMenu> menu(View()->BuildContextMenu());
    ASSERT_TRUE(menu);
    QMap<int, bool> enabled;
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (const int command = MenuBuilder::commandOf(action))
            enabled[command] = action->isEnabled();
        texts << action->text();
    }
    EXPECT_EQ(texts.size(), 13) << texts.join(u'|').toStdString();
    EXPECT_FALSE(enabled.value(Cmd::EditCopy, true)) << "Ctrl-added regions";
    EXPECT_FALSE(enabled.value(Cmd::EditCut, true));
    EXPECT_FALSE(enabled.value(Cmd::EditUndo, true));
    EXPECT_FALSE(enabled.value(Cmd::EditPaste, true));
    EXPECT_FALSE(enabled.value(Cmd::ReportCalc, true)) << "a parent report";
    EXPECT_TRUE(enabled.value(Cmd::FontDialog));
    EXPECT_TRUE(enabled.value(Cmd::NumberFormat));
    Close();

    Enter(Empty);
    EXPECT_EQ(View()->BuildContextMenu(), nullptr) << "no menu without rows or columns";
}

TEST_F(ReportCommandTableTest, EditStatesAndPrintOrdersAreNoEdits)
{
    Enter(ChildFile);
    const struct
    {
        int command;
        int state;
    } states[] = {{Cmd::EditChildText, CTqbbDoc::EditChildText},
                  {Cmd::EditFetchFormula, CTqbbDoc::EditFetchFormula},
                  {Cmd::EditAuditFormula, CTqbbDoc::EditAuditFormula},
                  {Cmd::EditParentText, CTqbbDoc::EditParentText}};
    for (const auto &s : states) {
        EXPECT_TRUE(View()->RunCommand(s.command));
        EXPECT_EQ(doc->m_nEditState, s.state);
        EXPECT_TRUE(View()->QueryCommand(s.command).checked);
    }
    // Either print order, or neither; never both.
    View()->RunCommand(Cmd::PrintByRows);
    EXPECT_TRUE(doc->m_bPrintByRows);
    View()->RunCommand(Cmd::PrintByColumns);
    EXPECT_TRUE(doc->m_bPrintByColumns);
    EXPECT_FALSE(doc->m_bPrintByRows);
    View()->RunCommand(Cmd::PrintByColumns);
    EXPECT_FALSE(doc->m_bPrintByColumns);
    EXPECT_FALSE(doc->m_bPrintByRows);
    EXPECT_EQ(doc->undoStack()->count(), 0);
    EXPECT_FALSE(doc->IsModified());
}

} // namespace
