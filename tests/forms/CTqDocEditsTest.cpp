// The form document's edit path: cells of the grid and of the notes, and
// rows resized or shifted, each one step on the undo stack, undone and
// redone with their notice; modified is the stack's unsaved state.
#include "forms/document/CTqDoc.h"
#include "MessageRecorder.h"

#include <QUndoStack>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A writable document of two shown columns and a hidden cell, with twelve
// rows "rN" / "N" flagged "1N", one head note cell and two tail note cells.
class EditedDoc : public CTqDoc
{
public:
    EditedDoc()
    {
        // Two shown cells and a hidden one make rows of three cells, which is why the notices for
        // whole rows below are three wide.
        m_nShownCount = 2;
        m_nHiddenCount = 1;
        for (int i = 0; i < 12; ++i) {
            m_rows.append({QStringLiteral("r%1").arg(i), QString::number(i), QString()});
            // The remainder keeps a flag text at two characters, one for each shown column: row 11
            // gets "11", the same as row 1.
            m_rowFlags.append(QStringLiteral("1%1").arg(i % 10));
        }
        m_headNotes = {NoteRow{{0}, {QStringLiteral("单位")}, QStringLiteral("0")}};
        m_tailNotes = {NoteRow{{1, 2}, {QString(), QString()}, QStringLiteral("00")}};
        // The notices are kept in the order they arrive, so a test can check which part of the
        // form was announced and when.
        connect(this, &CTqDoc::formChanged, this, [this](const FormChange &change) { notices.append(change); });
    }
    // These two overrides let the edits through and make DoFileSave succeed without a database.
    bool IsReadOnly() const override { return false; }
    bool SaveDocData(bool) override { return true; }

    QList<FormChange> notices;
};

TEST(CTqDocEdits, CellsOfTheGridAndTheNotesAreUndoneAndRedoneWithTheirCaret)
{
    EditedDoc doc;
    QUndoStack &stack = *doc.undoStack();
    // The last argument is the caret, which comes back as the last member of the undo's notice;
    // left out, it is 0.
    ASSERT_TRUE(doc.SetCell(3, 1, QStringLiteral("TEXT"), QStringLiteral("12.5"), 1));
    ASSERT_TRUE(doc.SetCell(0, 0, QStringLiteral("HEAD"), QStringLiteral("供电所"), 2));
    ASSERT_TRUE(doc.SetCell(0, 1, QStringLiteral("FOOT"), QStringLiteral("李四")));
    // FOOT and TAIL name the same notes: this finds the text just written through FOOT, so it
    // succeeds without a step. Were they separate, the count below would be 4.
    ASSERT_TRUE(doc.SetCell(0, 1, QStringLiteral("TAIL"), QStringLiteral("李四"))) << "the same text";
    // The tail row has two cells and the grid twelve rows, so column 2 and row 12 are each the
    // first index past the end.
    EXPECT_FALSE(doc.SetCell(0, 2, QStringLiteral("FOOT"), QStringLiteral("x")));
    EXPECT_FALSE(doc.SetCell(12, 0, QStringLiteral("TEXT"), QStringLiteral("x")));
    EXPECT_EQ(stack.count(), 3) << "no step for an unchanged or missing cell";

    // Cleared so that the list holds nothing but the notices of the undo steps.
    doc.notices.clear();
    stack.undo();
    stack.undo();
    EXPECT_EQ(doc.HeadNotes()[0].texts[0], QStringLiteral("单位"));
    EXPECT_EQ(doc.TailNotes()[0].texts[1], QString());
    EXPECT_EQ(doc.Rows()[3][1], QStringLiteral("12.5"));
    stack.undo();
    EXPECT_EQ(doc.Rows()[3], (QStringList{QStringLiteral("r3"), QStringLiteral("3"), QString()}));
    // The notices come in the order of undoing, the last edit first. In the rectangle x is the
    // column and y the row, so cell (3, 1) gives QRect(1, 3, 1, 1).
    EXPECT_EQ(doc.notices, (QList<FormChange>{{QStringLiteral("FOOT"), QRect(1, 0, 1, 1), FormChange::Cells, 0},
                                              {QStringLiteral("HEAD"), QRect(0, 0, 1, 1), FormChange::Cells, 2},
                                              {QStringLiteral("TEXT"), QRect(1, 3, 1, 1), FormChange::Cells, 1}}));
    stack.redo();
    stack.redo();
    stack.redo();
    EXPECT_EQ(doc.Rows()[3][1], QStringLiteral("12.5"));
    EXPECT_EQ(doc.HeadNotes()[0].texts[0], QStringLiteral("供电所"));
    EXPECT_EQ(doc.TailNotes()[0].texts[1], QStringLiteral("李四"));
}

TEST(CTqDocEdits, RowStepsGiveBackTheRowsAndFlagsTheyReplaced)
{
    const struct
    {
        const char *what;
        std::function<void(CTqDoc &)> edit;
        int first, last; // rows the notice names
        qsizetype rows;
    } cases[] = {
        {"two appended", [](CTqDoc &d) { d.ResizeRows(2); }, 12, 13, 14},
        {"one removed", [](CTqDoc &d) { d.ResizeRows(-1); }, 11, 11, 11},
        {"all removed, one blank kept", [](CTqDoc &d) { d.ResizeRows(-20); }, 0, 11, 1},
        {"two inserted inside a page", [](CTqDoc &d) { ASSERT_TRUE(d.ShiftRows(10, 3, -2)); }, 4, 11, 12},
        {"two removed inside a page", [](CTqDoc &d) { ASSERT_TRUE(d.ShiftRows(10, 3, 2)); }, 4, 11, 12},
    };
    for (const auto &c : cases) {
        EditedDoc doc;
        const QList<QStringList> rows = doc.Rows();
        const QStringList flags = doc.RowFlags();
        // A cell edit goes first, so the row step must give back row 8 with the edited text, and
        // the older step must then still find its cell there.
        ASSERT_TRUE(doc.SetCell(8, 0, QStringLiteral("TEXT"), QStringLiteral("改")));
        c.edit(doc);
        const QList<QStringList> edited = doc.Rows();
        const QStringList editedFlags = doc.RowFlags();
        EXPECT_EQ(edited.size(), c.rows) << c.what;
        EXPECT_EQ(editedFlags.size(), c.rows) << c.what;
        ASSERT_EQ(doc.undoStack()->count(), 2) << c.what;
        // The height counts both ends: rows 4 to 11 give 8.
        const FormChange notice{QStringLiteral("TEXT"), QRect(0, c.first, 3, c.last - c.first + 1), FormChange::Rows, 0};
        EXPECT_EQ(doc.notices.last(), notice) << c.what;

        doc.undoStack()->undo();
        // Undo announces the same rows as the edit did, even where the number of rows changes
        // back.
        EXPECT_EQ(doc.notices.last(), notice) << c.what << ": undone";
        doc.undoStack()->undo();
        EXPECT_EQ(doc.Rows(), rows) << c.what;
        EXPECT_EQ(doc.RowFlags(), flags) << c.what;
        doc.undoStack()->redo();
        doc.undoStack()->redo();
        EXPECT_EQ(doc.Rows(), edited) << c.what;
        EXPECT_EQ(doc.RowFlags(), editedFlags) << c.what;
    }
    EditedDoc doc;
    EXPECT_FALSE(doc.ShiftRows(15, 1, -2));
    doc.ResizeRows(0);
    EXPECT_EQ(doc.undoStack()->count(), 0) << "nothing moved, no step";
    doc.ResizeRows(2);
    ASSERT_TRUE(doc.SetCell(12, 0, QStringLiteral("TEXT"), QStringLiteral("新")));
    EXPECT_EQ(doc.Rows()[13][0], QString()) << "blank rows appended together are written apart";
}

TEST(CTqDocEdits, AnEditedDocumentAsksBeforeClosingUntilItIsSaved)
{
    MessageRecorder messages;
    EditedDoc doc;
    // An unmodified document may close without a question; the count of 1 at the end covers this
    // call as well.
    EXPECT_TRUE(doc.saveModified());
    ASSERT_TRUE(doc.SetCell(0, 0, QStringLiteral("TEXT"), QStringLiteral("改")));
    // Cancel makes saveModified return false, which keeps the document open and its edit unsaved.
    messages.queueAnswer(IDCANCEL);
    EXPECT_FALSE(doc.saveModified());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("当前文档已发生了变化，存盘吗？")});

    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_FALSE(doc.isModified());
    // The save marks the stack's clean state after the one step. Undo moves away from it, so the
    // document counts as modified although it has its first text again; redo comes back to it.
    doc.undoStack()->undo();
    EXPECT_TRUE(doc.isModified()) << "undone past the save";
    doc.undoStack()->redo();
    EXPECT_FALSE(doc.isModified());
    EXPECT_TRUE(doc.saveModified());
    EXPECT_EQ(messages.count(), 1);
}

} // namespace
