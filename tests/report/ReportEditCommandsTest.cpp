// Every editing command of the report view driven as the operator drives
// it (its dialog answered through its controls) and undone: the report
// after undo equals the report before, and after redo the report as
// edited, byte for byte as report files keep them; each command is one
// undo step and changes what it names.
#include "ReportWindowFixture.h"
#include "SampleReport.h"
#include "ScopedModalRunner.h"

#include "report/view/CCellAlignDlg.h"
#include "report/view/CCellNumberFormatDlg.h"
#include "report/view/CRowColumnOpDlg.h"
#include "report/view/CRowColumnSizeDlg.h"
#include "report/view/CTableLineDlg.h"
#include "res/CommandIds.h"
#include "toolkit/dialogs/CFontSetDlg.h"
#include "ui/ControlIds.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QUndoStack>

#include <functional>

namespace {

// Types into fields of a dialog, clicks buttons, then presses OK.
template <class Dialog>
std::function<int(Dialog &)> Fill(QList<std::pair<int, QString>> fields, QList<int> clicks = {})
{
    // The lambda captures both lists by value because it runs later, when the command opens its
    // dialog, long after the braced lists in the table are gone. Texts go in first, then the
    // buttons are clicked in list order, then OK, so a case can rely on a later click acting on
    // what an earlier one chose.
    return [fields, clicks](Dialog &dialog) {
        for (const auto &[id, text] : fields)
            FindControlAs<QLineEdit>(&dialog, id)->setText(text);
        for (int id : clicks)
            FindControlAs<QAbstractButton>(&dialog, id)->click();
        FindControlAs<QAbstractButton>(&dialog, DlgId::Ok)->click();
        return dialog.result();
    };
}

// One row of a test table, run by the loops below: select, prepare the answer, run the command,
// then check. The same type serves the commands that must change nothing, whose check stays null
// and is not called.
struct CommandCase
{
    const char *name;
    // The selection: a range from (left, top) to (right, bottom), or with
    // right < 0 the cell (left, top).
    CTqbbData::Rect selection;
    int command;
    // Runs before the command, since a modal dialog holds up RunCommand until it is answered. It
    // is null where no dialog needs an answer; the paste case uses it to fill the clipboard
    // instead.
    std::function<void(ScopedModalRunner &)> answer;
    // What the edited report shows.
    std::function<void(const CTqbbData &)> check;
};

class ReportEditCommandsTest : public ReportWindowFixture
{
protected:
    // Moves the current cell first, then takes a copy of the cursor and turns it into a range, so
    // the range keeps the current cell at its top left corner. The copy has no effect until
    // SetCursor hands it back.
    void Select(const CTqbbData::Rect &selection)
    {
        View()->SetCurrentCell(selection.left, selection.top, false, CTqbbView::RedrawFormer);
        if (selection.right < 0)
            return;
        ReportCursor cursor = doc->Cursor();
        cursor.mode = ReportCursor::Ranges;
        cursor.anchor = selection;
        doc->SetCursor(cursor);
    }
};

// Column and row count from zero, column first: 1 is B and 2 is row 3. The negative right edge
// makes Select stop at the single cell.
const CTqbbData::Rect kCellB3{1, 2, -1, -1};

const CommandCase kEditCases[] = {
    {"insert two rows before row 3 and a column before B", kCellB3, Cmd::InsertRowsColumns,
     [](ScopedModalRunner &runner) {
         runner.Answer<CRowColumnOpDlg>(Fill<CRowColumnOpDlg>(
             {{CRowColumnOpDlg::IdRowCount, QStringLiteral("2")}, {CRowColumnOpDlg::IdColumnCount, QStringLiteral("1")}}));
     },
     [](const CTqbbData &image) {
         // The sample has 12 rows and 6 columns, so 12 + 2 = 14 and 6 + 1 = 7. CellText takes the
         // row first, unlike the selection rectangle: the text set at row 2, column 2 is looked
         // for at 4, 3.
         EXPECT_EQ(image.nRowNum, 14);
         EXPECT_EQ(image.nColNum, 7);
         EXPECT_EQ(image.CellText(4, 3), QStringLiteral("(r2)")) << "row 3 moved down by two, column C right by one";
         EXPECT_TRUE(image.HasSoundLayout());
     }},
    {"delete rows 3 to 4 and column B", kCellB3, Cmd::DeleteRowsColumns,
     [](ScopedModalRunner &runner) {
         runner.Answer<CRowColumnOpDlg>(Fill<CRowColumnOpDlg>(
             {{CRowColumnOpDlg::IdRowCount, QStringLiteral("2")}, {CRowColumnOpDlg::IdColumnCount, QStringLiteral("1")}}));
     },
     [](const CTqbbData &image) {
         EXPECT_EQ(image.nRowNum, 10);
         EXPECT_EQ(image.nColNum, 5);
         // Rows 2 and 3 (from zero) and column 1 are gone, so the text that stood at row 4, column
         // 2 is now at row 2, column 1.
         EXPECT_EQ(image.CellText(2, 1), QStringLiteral("(r4)"));
         EXPECT_EQ(image.m_spanEnds.at(0).first, 4) << "the title's merged range lost a column";
     }},
    {"row heights and column widths over B3:C5", {1, 2, 2, 4}, Cmd::RowColumnSizes,
     [](ScopedModalRunner &runner) {
         runner.Answer<CRowColumnSizeDlg>(Fill<CRowColumnSizeDlg>(
             {{CRowColumnSizeDlg::IdHeight, QStringLiteral("12.5")}, {CRowColumnSizeDlg::IdWidth, QStringLiteral("40")}}));
     },
     [](const CTqbbData &image) {
         // Sizes are kept as tenths of what the dialog takes: 12.5 becomes 125 and 40 becomes 400.
         // Both slices reach one entry past the selection at each end, which shows that the
         // neighbours kept their sizes.
         EXPECT_EQ(image.m_rowHeights.mid(1, 5), (QList<qint32>{80, 125, 125, 125, 80}));
         EXPECT_EQ(image.m_colWidths.mid(0, 4), (QList<qint32>{360, 400, 400, 300}));
     }},
    {"merged across B3:D3 from the bar", {1, 2, 3, 2}, Cmd::AlignAcrossCentre, nullptr,
     [](const CTqbbData &image) {
         // Each cell of the merged range carries the same first and last column, not just the
         // leftmost one, so all three are checked.
         for (int c = 1; c <= 3; ++c) {
             const int i = image.CellIndex(2, c);
             EXPECT_EQ(image.m_aligns.at(i).first, 6);
             EXPECT_EQ(image.m_spanStarts.at(i).first, 1);
             EXPECT_EQ(image.m_spanEnds.at(i).first, 3);
         }
     }},
    {"cell layout: top, spread", {1, 2, 2, 3}, Cmd::CellLayout,
     [](ScopedModalRunner &runner) {
         runner.Answer<CCellAlignDlg>(
             Fill<CCellAlignDlg>({}, {CCellAlignDlg::kFirstHorizontal + 3, CCellAlignDlg::kFirstVertical + 2}));
     },
     [](const CTqbbData &image) {
         // The codes stored equal the buttons' offsets from the first of their group, 3 across and
         // 2 down. The cell read is the bottom right corner of the selection, so a command that
         // touched only the current cell would fail here.
         EXPECT_EQ(image.m_aligns.at(image.CellIndex(3, 2)), (CTqbbData::Pair{3, 2}));
     }},
    {"numeric format: text", {1, 2, 2, 3}, Cmd::NumberFormat,
     [](ScopedModalRunner &runner) {
         runner.Answer<CCellNumberFormatDlg>(Fill<CCellNumberFormatDlg>({}, {CCellNumberFormatDlg::IdText}));
     },
     [](const CTqbbData &image) {
         EXPECT_EQ(image.m_numFormats.at(image.CellIndex(3, 2)), (CTqbbData::Pair{-1, 0}));
     }},
    {"lines: thick frame, thin grid", {1, 2, 3, 5}, Cmd::LinesFrameThickGridThin, nullptr,
     [](const CTqbbData &image) {
         // Line styles belong to grid vertices, row first. Vertex 2, 1 is the top left corner of
         // the selection and shows the frame; vertex 3, 2 lies inside it and shows the grid.
         EXPECT_EQ(image.m_lineStyles.at(image.VertexIndex(2, 1)), (CTqbbData::Pair{2, 2}));
         EXPECT_EQ(image.m_lineStyles.at(image.VertexIndex(3, 2)), (CTqbbData::Pair{1, 1}));
     }},
    {"lines and background by dialog", {1, 2, 3, 5}, Cmd::TableLines,
     [](ScopedModalRunner &runner) {
         // The order matters: a part of the table is picked, then the style for it. The grid
         // becomes dotted, and only the left edge then loses its line.
         runner.Answer<CTableLineDlg>(Fill<CTableLineDlg>(
             {}, {CTableLineDlg::IdGrid, CTableLineDlg::IdStyleDotted, CTableLineDlg::IdLeft, CTableLineDlg::IdStyleNone}));
     },
     [](const CTqbbData &image) {
         EXPECT_EQ(image.m_lineStyles.at(image.VertexIndex(3, 2)), (CTqbbData::Pair{3, 3}));
         EXPECT_EQ(image.m_lineStyles.at(image.VertexIndex(4, 1)).first, 0);
     }},
    {"bold over a range", {0, 2, 1, 3}, Cmd::Bold, nullptr,
     [](const CTqbbData &image) {
         // The mark sits inside the cell text itself. G is no hexadecimal digit, so the \x escape
         // ends before it; a mark starting with a digit or A to F would be swallowed by the
         // escape.
         EXPECT_TRUE(image.CellText(3, 1).contains(QStringLiteral("\x1bG"))) << image.CellText(3, 1).toStdString();
     }},
    {"font size by dialog", {0, 2, 0, 3}, Cmd::FontDialog,
     [](ScopedModalRunner &runner) {
         runner.Answer<CFontSetDlg>([](CFontSetDlg &dialog) {
             QComboBox *sizes = FindControlAs<QComboBox>(&dialog, CFontSetDlg::IdSizes);
             sizes->setCurrentIndex(sizes->findText(QStringLiteral("20")));
             // Setting the index from code does not emit activated, which Qt keeps for a choice by
             // the user, so the test emits it as such a choice would.
             Q_EMIT sizes->activated(sizes->currentIndex());
             FindControlAs<QAbstractButton>(&dialog, DlgId::Ok)->click();
             return dialog.result();
         });
     },
     [](const CTqbbData &image) {
         EXPECT_TRUE(image.CellText(2, 0).contains(QStringLiteral("\x1bP20"))) << image.CellText(2, 0).toStdString();
     }},
    {"cut a range", {0, 2, 1, 3}, Cmd::EditCut, nullptr,
     [](const CTqbbData &image) {
         EXPECT_EQ(image.CellText(2, 0), QString());
         EXPECT_EQ(image.CellText(3, 1), QString());
         // Tabs part the columns and a line feed ends each row, the last one included.
         EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1号线\t85\n2号线\t122\n"));
     }},
    {"paste a block", kCellB3, Cmd::EditPaste,
     [](ScopedModalRunner &) { QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\nc\td\n")); },
     [](const CTqbbData &image) {
         // The selection is a single cell, yet the two by two block spreads right and down from
         // it: "a" lands in B3 and "d" in C4.
         EXPECT_EQ(image.CellText(2, 1), QStringLiteral("a"));
         EXPECT_EQ(image.CellText(3, 2), QStringLiteral("d"));
     }},
};

// Cell texts that name their row, so that moved rows show; no merged
// ranges but the title's.
CTqbbData EditReport()
{
    CTqbbData image = SampleReport(12, 6);
    // Starting at the column count skips row 0, whose merged title the deletion case needs.
    for (int i = image.nColNum; i < image.m_spanStarts.size(); ++i)
        image.m_spanStarts[i] = image.m_spanEnds[i] = {0, 0};
    for (int r = 2; r < 10; ++r)
        image.m_cellTexts.Set(image.CellIndex(r, 2), QStringLiteral("(r%1)").arg(r));
    return image;
}

// Every case opens a fresh report, so one undo step means one step made by this command. A failed
// ASSERT leaves the whole test, and the cases after it do not run.
TEST_F(ReportEditCommandsTest, EachCommandIsOneStepUndoneByteForByte)
{
    for (const CommandCase &c : kEditCases) {
        SCOPED_TRACE(c.name);
        QGuiApplication::clipboard()->clear();
        Open(EditReport());
        Select(c.selection);
        // Declared inside the loop so that an answer prepared for one case cannot serve the next.
        ScopedModalRunner runner;
        if (c.answer)
            c.answer(runner);
        const QByteArray before = Krz();
        EXPECT_TRUE(View()->RunCommand(c.command));
        ASSERT_EQ(doc->undoStack()->count(), 1);
        c.check(doc->Image());
        const QByteArray edited = Krz();
        // Without this, a command that did nothing to the stored bytes would pass the undo and
        // redo comparisons below.
        EXPECT_NE(edited, before);
        View()->OnEditUndo();
        EXPECT_EQ(Krz(), before);
        EXPECT_FALSE(doc->IsModified());
        View()->OnEditRedo();
        EXPECT_EQ(Krz(), edited);
        Close();
    }
}

TEST_F(ReportEditCommandsTest, CommandsThatChangeNothingRecordNothing)
{
    // These lean on the sample's own formatting, such as row 2 being centred already. The
    // mixed-format case presses OK with nothing chosen in the dialog.
    const CommandCase cases[] = {
        {"centre on centred cells", {0, 1, 3, 1}, Cmd::AlignCentre, nullptr, nullptr},
        {"a vertical code in force", {1, 2, 2, 3}, Cmd::AlignVertCentre, nullptr, nullptr},
        {"merge with a Ctrl-added region", {1, 2, 2, 3}, Cmd::AlignAcrossLeft, nullptr, nullptr},
        {"lines with a Ctrl-added region", {1, 2, 2, 3}, Cmd::LinesAllThin, nullptr, nullptr},
        {"numeric format kept for mixed cells", {1, 2, 4, 3}, Cmd::NumberFormat,
         [](ScopedModalRunner &runner) { runner.Answer<CCellNumberFormatDlg>(Fill<CCellNumberFormatDlg>({})); },
         nullptr},
        {"insertion cancelled", kCellB3, Cmd::InsertRowsColumns,
         [](ScopedModalRunner &runner) {
             runner.Answer<CRowColumnOpDlg>([](CRowColumnOpDlg &) { return int(QDialog::Rejected); });
         },
         nullptr},
    };
    for (const CommandCase &c : cases) {
        SCOPED_TRACE(c.name);
        Open(EditReport());
        Select(c.selection);
        // The extra region is the cell E5, outside the range B3:C4. The same commands on one plain
        // range would change the report.
        if (c.command == Cmd::AlignAcrossLeft || c.command == Cmd::LinesAllThin) {
            ReportCursor cursor = doc->Cursor();
            cursor.extraRegions = {{4, 4, 4, 4}};
            doc->SetCursor(cursor);
        }
        ScopedModalRunner runner;
        if (c.answer)
            c.answer(runner);
        const QByteArray before = Krz();
        View()->RunCommand(c.command);
        // Both checks are needed: an undo step that changes nothing would leave the bytes equal,
        // and a change made past the undo stack would leave the count at zero.
        EXPECT_EQ(doc->undoStack()->count(), 0);
        EXPECT_EQ(Krz(), before);
        Close();
    }
}

TEST_F(ReportEditCommandsTest, AnEmptyReportGetsItsGridByInsertion)
{
    Open(CTqbbData());
    ScopedModalRunner runner;
    runner.Answer<CRowColumnOpDlg>(Fill<CRowColumnOpDlg>(
        {{CRowColumnOpDlg::IdRowCount, QStringLiteral("5")}, {CRowColumnOpDlg::IdColumnCount, QStringLiteral("3")}}));
    const QByteArray before = Krz();
    ASSERT_TRUE(View()->RunCommand(Cmd::InsertRowsColumns));
    const CTqbbData &image = doc->Image();
    EXPECT_EQ(image.nRowNum, 5);
    EXPECT_EQ(image.nColNum, 3);
    EXPECT_TRUE(image.HasSoundLayout());
    // The last row and last column are read, so the default sizes must reach the end of the new
    // grid. QList::value gives 0 past the end, which makes a list that is too short fail the
    // comparison.
    EXPECT_EQ(image.m_rowHeights.value(4), 70);
    EXPECT_EQ(image.m_colWidths.value(2), 300);
    // Five rows and three columns inserted together are recorded as one change, and the undo below
    // must take that record away along with the grid.
    EXPECT_EQ(doc->RowColChanges().size(), 1);
    EXPECT_TRUE(View()->QueryCommand(Cmd::DeleteRowsColumns).enabled);
    View()->OnEditUndo();
    EXPECT_EQ(Krz(), before);
    EXPECT_TRUE(doc->RowColChanges().isEmpty());
}

} // namespace
