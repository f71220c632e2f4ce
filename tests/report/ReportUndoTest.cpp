// Undo and redo from the report view: twenty edits of every kind undone
// back to the report as it was opened and redone to the report as edited,
// byte for byte as report files keep them; the oldest step dropped beyond
// twenty; a new edit ends redo; each replay returns to its edit state and
// cell with the selection collapsed.
#include "ReportWindowFixture.h"
#include "SampleReport.h"

#include "res/CommandIds.h"

#include <QUndoStack>

namespace {

class ReportUndoTest : public ReportWindowFixture
{
protected:
    void GoTo(int column, int row) { View()->SetCurrentCell(column, row, false, CTqbbView::RedrawFormer); }
    bool Enabled(int command) const
    {
        CommandState state(command);
        return View()->updateCommand(state) && state.enabled;
    }
    // Edit number i of twenty, each of another kind in turn.
    void Edit(int i)
    {
        CTqbbView *view = View();
        switch (i % 5) {
        case 0: // typing into a cell
            GoTo(1 + i % 4, 2 + i / 5);
            view->TypeText(QStringLiteral("改%1").arg(i));
            view->ProcessKey(Qt::Key_Down, Qt::NoModifier);
            break;
        case 1: // a formula typed in its own edit state
            view->SelectEditState(CTqbbDoc::EditFetchFormula);
            GoTo(2, 3 + i / 5);
            view->TypeText(QStringLiteral("%1+1").arg(i));
            view->ProcessKey(Qt::Key_Tab, Qt::NoModifier);
            view->SelectEditState(CTqbbDoc::EditParentText);
            break;
        case 2: // deleting a character
            GoTo(0, 2 + i / 5);
            view->ProcessKey(Qt::Key_End, Qt::NoModifier);
            view->ProcessKey(Qt::Key_Backspace, Qt::NoModifier);
            break;
        case 3: { // a range emptied
            GoTo(3, 6 + i / 5);
            view->ProcessKey(Qt::Key_Right, Qt::ShiftModifier);
            view->ProcessKey(Qt::Key_Delete, Qt::NoModifier);
            break;
        }
        default: { // sizes and formats, and rows inserted
            CTqbbData edited = doc->Image();
            if (i % 10 == 4) {
                edited.m_colWidths[1] += 50;
                edited.m_backColors[edited.CellIndex(4, 2)] = 0x00FF00;
                doc->ApplyEdit(edited);
            } else {
                edited.nRowNum += 1;
                edited.m_rowHeights.append(80);
                for (int c = 0; c < edited.nColNum; ++c) {
                    edited.m_cellTexts.EditAll(
                        [&](QStringList &texts) { texts.append(QStringLiteral("新%1").arg(i)); });
                    edited.m_backColors.append(0xFFFFFF);
                    edited.m_aligns.append({0, 0});
                    edited.m_spanStarts.append({c, edited.nRowNum - 1});
                    edited.m_spanEnds.append({c, edited.nRowNum - 1});
                    edited.m_numFormats.append({-1, 0});
                }
                for (int c = 0; c <= edited.nColNum; ++c) {
                    edited.m_lineStyles.append({1, 1});
                    edited.m_lineColors.append({0, 0});
                }
                doc->ChangeStructure(edited, {0, edited.nRowNum - 1, 0, 1});
            }
            break;
        }
        }
    }
};

TEST_F(ReportUndoTest, TwentyStepsBackAndForthByteForByte)
{
    Open(SampleReport(16, 6));
    const QByteArray opened = Krz();
    for (int i = 0; i < 20; ++i)
        Edit(i);
    ASSERT_EQ(doc->undoStack()->count(), 20);
    const QByteArray edited = Krz();
    EXPECT_NE(edited, opened);
    EXPECT_TRUE(doc->IsModified());
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(Enabled(Cmd::EditUndo)) << i;
        View()->OnEditUndo();
    }
    EXPECT_FALSE(Enabled(Cmd::EditUndo));
    EXPECT_EQ(Krz(), opened);
    EXPECT_FALSE(doc->IsModified());
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(Enabled(Cmd::EditRedo)) << i;
        View()->OnEditRedo();
    }
    EXPECT_FALSE(Enabled(Cmd::EditRedo));
    EXPECT_EQ(Krz(), edited);
    EXPECT_EQ(doc->RowColChanges().size(), 2) << "the rows inserted are kept for the save";
}

TEST_F(ReportUndoTest, TheOldestOfTwentyOneStepsIsGone)
{
    Open(SampleReport(16, 6));
    for (int i = 0; i < 21; ++i) {
        GoTo(1, 2 + i % 10);
        View()->TypeText(QStringLiteral("第%1").arg(i));
        View()->ProcessKey(Qt::Key_Right, Qt::NoModifier);
    }
    for (int i = 0; i < 20; ++i)
        View()->OnEditUndo();
    EXPECT_FALSE(Enabled(Cmd::EditUndo));
    EXPECT_TRUE(doc->GetCellPart(1, 2, 0).startsWith(QStringLiteral("第0"))) << "the first edit stays";
    // A new edit ends what could be redone.
    EXPECT_TRUE(Enabled(Cmd::EditRedo));
    View()->TypeText(QStringLiteral("x"));
    EXPECT_FALSE(Enabled(Cmd::EditRedo));
}

TEST_F(ReportUndoTest, ReplayReturnsToItsEditStateAndCell)
{
    Open(SampleReport(8, 6));
    View()->SelectEditState(CTqbbDoc::EditFetchFormula);
    GoTo(2, 3);
    View()->TypeText(QStringLiteral("1+2"));
    View()->SelectEditState(CTqbbDoc::EditParentText);
    GoTo(4, 5);
    View()->ProcessKey(Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(doc->Cursor().mode, ReportCursor::Ranges);
    View()->OnEditUndo();
    EXPECT_EQ(doc->m_nEditState, CTqbbDoc::EditFetchFormula);
    const ReportCursor cursor = doc->Cursor();
    EXPECT_EQ(QPoint(cursor.column, cursor.row), QPoint(2, 3));
    EXPECT_EQ(cursor.mode, ReportCursor::Cell);
    EXPECT_EQ(cursor.caret, 0);
    EXPECT_EQ(doc->Image().CellText(3, 2), QStringLiteral("133")) << "the formula is gone, the parent text stays";
    // A read-only report offers neither.
    doc->m_bReadOnly = true;
    EXPECT_FALSE(Enabled(Cmd::EditRedo));
    EXPECT_FALSE(Enabled(Cmd::EditUndo));
}

} // namespace
