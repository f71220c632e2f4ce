// The report document's edit path: every edit one step on the undo stack,
// undone and redone to the same saved bytes, the oldest step dropped beyond
// the limit, typing runs, the change notice, the place undo returns to, and
// the records of rows and columns that the next save carries.
#include "MessageRecorder.h"
#include "TestImage.h"

#include "report/model/CTqbbDoc.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>

namespace {


// A 4 x 5 report whose last row has no parent texts (so it takes child
// texts), stored and unmodified.
CTqbbData StoredImage()
{
    CTqbbData image = MakeImage(4, 5);
    // CellIndex takes the row before the column, so this empties row 3, which is cells 15 to 19 of
    // the twenty. The child text and typing tests write into that row because a cell with a parent
    // text would not do for them.
    for (int c = 0; c < 5; ++c)
        image.m_cellTexts.Set(image.CellIndex(3, c), QString());
    return image;
}

// Records the change notices of a document while it lives.
struct Notices
{
    // The connected lambda captures this, so a recorder has to stay where it was built. Its
    // QObject member rules out copying it. Create it only after the setup steps whose notices
    // should not be counted.
    explicit Notices(CTqbbDoc &doc)
    {
        // The receiver serves as the context object of the connection. Qt drops the connection
        // when the receiver is destroyed, so a document that outlives the recorder no longer calls
        // the lambda.
        QObject::connect(&doc, &CTqbbDoc::reportChanged, &receiver,
                         [this](const ReportChange &change) { seen.append(change); });
    }
    QObject receiver;
    QList<ReportChange> seen;
};

// Gives each test a document with the 4 x 5 image already taken as saved, so IsModified starts out
// false and the undo stack empty. The helpers below return what the document's own call returned,
// so a test can assert a refusal as well as a success.
class CTqbbDocUndo : public testing::Test
{
protected:
    // Also called by hand from the notice test, once per case, to put the same document back to
    // the start. It must therefore work on a document that already has edits and undo steps.
    void SetUp() override
    {
        doc.LoadImage(StoredImage());
        doc.m_bInDatabase = false;
        doc.m_strParentPath = dir.filePath(QStringLiteral("r.KRZ"));
        // Comes last so that the image just loaded is the one IsModified measures against. It also
        // empties the list of row and column records.
        doc.TakeSavedImage();
    }

    // The image as the report file writer saves it.
    QByteArray Saved()
    {
        // The same file is written again at every call, so only the returned bytes carry an
        // earlier state. A test that compares states has to keep the arrays.
        const QString path = dir.filePath(QStringLiteral("image.KRZ"));
        // EXPECT and not ASSERT, because an ASSERT can only be used in a function that returns
        // void. If the file cannot be opened the result is an empty array.
        EXPECT_TRUE(doc.Image().SaveFile(path));
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool SetText(int state, int column, int row, const QString &text)
    {
        // Assigns the field directly and does not go through SetEditState, so the switch itself
        // sends no notice and a test counts only the notice of the edit. The state decides which
        // part of the cell the text goes into.
        doc.m_nEditState = state;
        return doc.SetCellText(column, row, text);
    }

    // Changes a copy of the whole image and hands it to ApplyEdit, which has to find out for
    // itself what differs. Several changes made inside one call therefore arrive as one edit and
    // one undo step.
    template <typename Change>
    bool Edit(Change change)
    {
        CTqbbData edited = doc.Image();
        change(edited);
        return doc.ApplyEdit(edited);
    }

    // Builds one text per cell in cell order, such as f0 to f19 on the 4 x 5 grid. The count comes
    // from the current image, so it still fits after rows or columns were added or removed.
    bool SetPartOfEveryCell(int part, const QString &prefix)
    {
        QStringList parts;
        for (int i = 0; i < doc.Image().nRowNum * doc.Image().nColNum; ++i)
            parts.append(prefix + QString::number(i));
        return doc.SetCellPartArray(parts, part);
    }

    QTemporaryDir dir;
    MessageRecorder messages;
    CTqbbDoc doc;
    // Bound from doc, so it has to be declared after it: members are initialised in the order of
    // their declaration.
    QUndoStack &stack = *doc.undoStack();
};

TEST_F(CTqbbDocUndo, TwentyEditsUndoneAndRedoneGiveTheSavedImagesByteForByte)
{
    // The order matters, as later edits build on earlier ones: the typing edits need the empty
    // last row, and the indexes used before the first ChangeStructure are those of the 4 x 5 grid.
    // There must be exactly kUndoSteps entries, because the loops below index the saved images by
    // that number.
    const std::function<bool()> edits[] = {
        [&] { return SetText(CTqbbDoc::EditParentText, 0, 0, QStringLiteral("合计")); },
        [&] { return SetText(CTqbbDoc::EditFetchFormula, 1, 0, QStringLiteral("bb(1)")); },
        [&] { return SetText(CTqbbDoc::EditAuditFormula, 1, 0, QStringLiteral("a>0")); },
        [&] { return SetText(CTqbbDoc::EditChildText, 2, 3, QStringLiteral("12")); },
        [&] { return doc.TypeCellText(4, 3, QStringLiteral("1")) && doc.TypeCellText(4, 3, QStringLiteral("12")); },
        [&] {
            // Without closing the run, this text would join the step of the edit before it, and
            // the count of one step per edit would fail.
            doc.CloseTypingStep();
            return doc.TypeCellText(4, 3, QStringLiteral("123"));
        },
        [&] { return SetPartOfEveryCell(CTqbbDoc::EditFetchFormula, QStringLiteral("f")); },
        [&] {
            // Tab and line break are put into the text on purpose: the part read back must be the
            // same string, so neither may act as a divider inside a cell.
            const QString tabbed = QStringLiteral("甲\t乙\n丙");
            return SetText(CTqbbDoc::EditParentText, 3, 1, tabbed) && doc.GetCellPart(3, 1, 0) == tabbed;
        },
        [&] { return Edit([](CTqbbData &e) { e.m_colWidths[2] = 999; }); },
        [&] { return Edit([](CTqbbData &e) { e.m_rowHeights = {1, 2, 3, 4}; }); },
        [&] {
            return Edit([](CTqbbData &e) {
                e.m_aligns[7] = {3, 1};
                e.m_spanEnds[7] = {3, 1};
            });
        },
        [&] {
            // Lines belong to the corners of the grid and not to its cells: 4 x 5 cells have 5 x 6
            // = 30 corners, so index 29 is the last one.
            return Edit([](CTqbbData &e) {
                e.m_lineStyles[8] = {0, 3};
                e.m_lineColors[29] = {255, 255};
            });
        },
        [&] { return Edit([](CTqbbData &e) { e.m_backColors[19] = 0x00FF00; }); },
        [&] { return Edit([](CTqbbData &e) { e.m_numFormats[4] = {2, 2}; }); },
        [&] {
            // Two kinds of change to one cell, text and colour, still have to make a single step.
            return Edit([](CTqbbData &e) {
                e.m_cellTexts.Set(5, QStringLiteral("新"));
                e.m_backColors[5] = 0;
            });
        },
        [&] { return doc.ChangeStructure(MakeImage(5, 5), {0, 2, 0, 1}); },
        [&] { return SetText(CTqbbDoc::EditParentText, 4, 4, QStringLiteral("末行")); },
        [&] { return doc.ChangeStructure(MakeImage(5, 4), {1, 0, -1, 0}); },
        [&] { return SetPartOfEveryCell(CTqbbDoc::EditParentText, QStringLiteral("p")); },
        [&] { return SetText(CTqbbDoc::EditChildText, 0, 0, QStringLiteral("不存")); },
    };
    // Entry k holds the bytes after k edits, and entry 0 those of the saved report. That is why
    // the stack count, checked before the append, equals the size of the list.
    QList<QByteArray> images{Saved()};
    for (const auto &edit : edits) {
        ASSERT_TRUE(edit());
        ASSERT_EQ(stack.count(), images.size()) << "one step per edit";
        images.append(Saved());
        // Guards the comparisons below: if an edit left the bytes as they were, its undo would
        // pass without having restored anything.
        EXPECT_NE(images.last(), images[images.size() - 2]) << images.size() - 1;
    }
    EXPECT_TRUE(doc.IsModified());

    // The first pass undoes edit 20 and expects entry 19, the last undoes edit 1 and expects entry
    // 0.
    for (int step = CTqbbDoc::kUndoSteps; step > 0; --step) {
        stack.undo();
        EXPECT_EQ(Saved(), images[step - 1]) << "undo to " << step - 1;
    }
    EXPECT_FALSE(stack.canUndo());
    EXPECT_FALSE(doc.IsModified()) << "back at the state the report was saved in";
    // Both structure edits were undone before any save, so their records cancel out and do not
    // remain as pairs of opposite changes.
    EXPECT_TRUE(doc.RowColChanges().isEmpty());
    for (int step = 1; step <= CTqbbDoc::kUndoSteps; ++step) {
        stack.redo();
        EXPECT_EQ(Saved(), images[step]) << "redo to " << step;
    }
    // In a record the last two numbers are the columns and the rows gained or lost: {0, 2, 0, 1}
    // goes with the step from 4 to 5 rows, {1, 0, -1, 0} with the step from 5 to 4 columns. Redo
    // has to bring them back in the order of the edits.
    EXPECT_EQ(doc.RowColChanges(), (QList<CTqbbDoc::RowColChange>{{0, 2, 0, 1}, {1, 0, -1, 0}}));

    // The 21st edit drops the first: undo reaches back to the image after it,
    // and never again to the saved one.
    ASSERT_TRUE(SetText(CTqbbDoc::EditParentText, 0, 0, QStringLiteral("第21次")));
    EXPECT_EQ(stack.count(), CTqbbDoc::kUndoSteps);
    while (stack.canUndo())
        stack.undo();
    // With edits 2 to 21 on the stack, twenty undos end at the image after edit 1. The saved state
    // can no longer be reached, so the document has to stay modified even with nothing left to
    // undo.
    EXPECT_EQ(Saved(), images[1]);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(CTqbbDocUndo, NoticeNamesTheCellsAndWhatChangedOnceForEveryStep)
{
    using RC = ReportChange;
    // Regions read left, top, right, bottom with the column first, while cell arrays run row by
    // row. Cell 13 of a grid five wide is row 2, column 3, so together with cell 1 it spans {1, 0,
    // 3, 2}.
    const struct
    {
        const char *what;
        std::function<bool()> edit;
        CTqbbData::Rect region;
        RC::Flags flags;
    } cases[] = {
        {"parent text", [&] { return SetText(0, 2, 1, QStringLiteral("x")); }, {2, 1, 2, 1}, RC::ParentText},
        {"formula", [&] { return SetText(1, 2, 1, QStringLiteral("bb(2)")); }, {2, 1, 2, 1}, RC::FetchFormula},
        {"child text", [&] { return SetText(3, 0, 3, QStringLiteral("7")); }, {0, 3, 0, 3}, RC::ChildText},
        {"audit formulas of two cells", [&] {
             return Edit([](CTqbbData &e) {
                 // Replacing the whole cell text also removes the parent text that stood before
                 // the first separator, hence the ParentText flag. The formula between the two
                 // separators stays empty and is not reported.
                 e.m_cellTexts.Set(1, kSep + kSep + QStringLiteral("a"));
                 e.m_cellTexts.Set(13, kSep + kSep + QStringLiteral("b"));
             });
         }, {1, 0, 3, 2}, RC::ParentText | RC::AuditFormula},
        {"column width", [&] { return Edit([](CTqbbData &e) { e.m_colWidths[3] = 1; }); }, {3, 0, 3, 3}, RC::Sizes},
        {"row height", [&] { return Edit([](CTqbbData &e) { e.m_rowHeights[2] = 1; }); }, {0, 2, 4, 2}, RC::Sizes},
        {"a grid line borders four cells", [&] { return Edit([](CTqbbData &e) { e.m_lineStyles[7] = {0, 0}; }); },
         {0, 0, 1, 1}, RC::Lines},
        {"the corner after the last cell", [&] { return Edit([](CTqbbData &e) { e.m_lineColors.last() = {1, 1}; }); },
         {4, 3, 4, 3}, RC::Lines},
        {"alignment and a number format", [&] {
             return Edit([](CTqbbData &e) {
                 e.m_aligns[0] = {9, 9};
                 e.m_numFormats[19] = {3, 3};
             });
         }, {0, 0, 4, 3}, RC::Alignment | RC::NumberFormats},
        {"rows inserted", [&] { return doc.ChangeStructure(MakeImage(6, 5), {0, 1, 0, 2}); }, {0, 0, 4, 5}, RC::Whole},
    };
    for (const auto &c : cases) {
        // Starts every case from the stored image again. The recorder is created afterwards, so
        // the notices of loading are not among the three counted.
        SetUp();
        doc.m_nEditState = 0;
        Notices notices(doc);
        ASSERT_TRUE(c.edit()) << c.what;
        stack.undo();
        stack.redo();
        ASSERT_EQ(notices.seen.size(), 3) << c.what;
        // Notices 0 and 2 are the edit and its redo, which must read the same. Notice 1 is the
        // undo.
        for (int i : {0, 2}) {
            EXPECT_EQ(notices.seen[i].region, c.region) << c.what << " " << i;
            EXPECT_EQ(notices.seen[i].what, c.flags) << c.what << " " << i;
        }
        EXPECT_EQ(notices.seen[1].what, c.flags) << c.what << ": undone";
        // After inserted rows are undone the grid has 4 rows again and not 6, so the region of the
        // undo differs from that of the edit and is not compared.
        if (c.flags != RC::Whole) {
            EXPECT_EQ(notices.seen[1].region, c.region) << c.what << ": undone";
        }
    }
}

TEST_F(CTqbbDocUndo, UndoReturnsToTheEditStateAndTheCellWhereTheEditWasMade)
{
    // The arguments are column, row and caret position. This is the place the undo further down
    // has to restore.
    doc.MoveCursor(2, 1, 3);
    EXPECT_FALSE(doc.IsModified()) << "moving the cursor is no edit";
    ASSERT_TRUE(SetText(CTqbbDoc::EditFetchFormula, 2, 1, QStringLiteral("bb(1)")));
    Notices notices(doc);
    // Moves away from the place of the edit in both cell and state, so that the undo has something
    // to bring back.
    doc.MoveCursor(0, 3, 0);
    doc.SetEditState(CTqbbDoc::EditChildText);
    doc.SetEditState(CTqbbDoc::EditChildText);
    ASSERT_EQ(notices.seen.size(), 2) << "the same state again is no change";
    EXPECT_EQ(notices.seen[0].what, ReportChange::Cursor);
    EXPECT_EQ(notices.seen[0].region, (CTqbbData::Rect{0, 3, 0, 3}));
    EXPECT_EQ(notices.seen[1].what, ReportChange::EditState);

    notices.seen.clear();
    stack.undo();
    EXPECT_EQ(doc.m_nEditState, CTqbbDoc::EditFetchFormula);
    EXPECT_EQ(doc.Image().m_nCurCol, 2);
    EXPECT_EQ(doc.Image().m_nCurRow, 1);
    EXPECT_EQ(doc.Image().m_nCaretChar, 3);
    EXPECT_EQ(doc.GetCellPart(2, 1, CTqbbDoc::EditFetchFormula), QString());
    ASSERT_EQ(notices.seen.size(), 1);
    // One notice carries all three changes. Sending them separately would let a view draw the old
    // state with the new cell in between.
    EXPECT_EQ(notices.seen[0].what, ReportChange::FetchFormula | ReportChange::EditState | ReportChange::Cursor);
    EXPECT_EQ(notices.seen[0].region, ReportChange::WholeGrid(doc.Image())) << "another state shows every cell anew";
}

TEST_F(CTqbbDocUndo, TypingInOneCellIsOneStepUntilTheRunCloses)
{
    // Each call passes the full text of the cell so far and not just the new character.
    for (const QString &typed : {QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("123")})
        ASSERT_TRUE(doc.TypeCellText(0, 3, typed));
    EXPECT_EQ(stack.count(), 1);
    stack.undo();
    // CellText takes row and then column, the reverse of TypeCellText, so (3, 0) here is the cell
    // typed into as (0, 3).
    EXPECT_EQ(doc.Image().CellText(3, 0), QString());
    stack.redo();
    EXPECT_EQ(doc.Image().CellText(3, 0), QStringLiteral("123"));

    ASSERT_TRUE(doc.TypeCellText(1, 3, QStringLiteral("9")));
    EXPECT_EQ(stack.count(), 2) << "another cell";
    doc.CloseTypingStep();
    ASSERT_TRUE(doc.TypeCellText(1, 3, QStringLiteral("98")));
    EXPECT_EQ(stack.count(), 3) << "a closed run";
    // Saving must end the run as well. Were the next text merged into the saved step, undo could
    // not return to what was saved.
    doc.TakeSavedImage();
    ASSERT_TRUE(doc.TypeCellText(1, 3, QStringLiteral("987")));
    EXPECT_EQ(stack.count(), 4) << "a saved step stays as it was saved";
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.SetCellText(1, 3, QStringLiteral("987"))) << "no change, no step";
    EXPECT_EQ(stack.count(), 4);

    stack.undo();
    // Needs the undo before it: only then is there a step to redo that the new typing can discard.
    ASSERT_TRUE(doc.TypeCellText(2, 3, QStringLiteral("5")));
    EXPECT_FALSE(stack.canRedo()) << "a new edit ends what could be redone";
}

TEST_F(CTqbbDocUndo, RowAndColumnRecordsFollowUndoRedoAndSaves)
{
    using Records = QList<CTqbbDoc::RowColChange>;
    const CTqbbDoc::RowColChange a{0, 1, 0, 2};
    const CTqbbDoc::RowColChange b{1, 0, 1, 0};
    ASSERT_TRUE(doc.ChangeStructure(MakeImage(6, 5), a));
    // The change never reached a save, so undoing it removes its record and does not add a reverse
    // one.
    stack.undo();
    EXPECT_EQ(doc.RowColChanges(), Records()) << "undone before a save: nothing for the child tables";
    EXPECT_FALSE(doc.IsModified());
    stack.redo();
    ASSERT_TRUE(doc.ChangeStructure(MakeImage(6, 6), b));
    EXPECT_EQ(doc.RowColChanges(), (Records{a, b}));

    doc.TakeSavedImage();
    EXPECT_EQ(doc.RowColChanges(), Records());
    stack.undo();
    stack.undo();
    // The reverse records have their counts negated and stand in the order of undoing: the column
    // added last is taken out first, then the two rows.
    const Records undone{{1, 0, -1, 0}, {0, 1, 0, -2}};
    EXPECT_EQ(doc.RowColChanges(), undone) << "undone after the save: each goes to the child tables";
    EXPECT_TRUE(doc.IsModified());
    // Answering No lets the caller go on, yet leaves the records alone, as the redo steps below
    // still find both.
    messages.queueAnswer(IDNO);
    EXPECT_TRUE(doc.saveModified());
    EXPECT_TRUE(messages.texts().value(0).contains(QStringLiteral("的行栏数已被改变"))) << messages.texts().join(u'|').toStdString();
    stack.redo();
    // Redo takes back the latest reverse record, the one of the two rows. The one of the column
    // stays until the second redo reaches the saved state.
    EXPECT_EQ(doc.RowColChanges(), Records{undone[0]});
    stack.redo();
    EXPECT_EQ(doc.RowColChanges(), Records());
    EXPECT_FALSE(doc.IsModified());

    // Both calls are refused and leave the stack at two steps: first a record that names no row or
    // column, then an image of 7 rows with only 6 row heights.
    EXPECT_FALSE(doc.ChangeStructure(MakeImage(7, 6), {0, 0, 0, 0}));
    CTqbbData unsound = MakeImage(7, 6);
    unsound.m_rowHeights.removeLast();
    EXPECT_FALSE(doc.ChangeStructure(unsound, {0, 0, 0, 1}));
    EXPECT_EQ(stack.count(), 2);
}

TEST_F(CTqbbDocUndo, EditsOfAnotherGridAreRefused)
{
    EXPECT_FALSE(doc.ApplyEdit(MakeImage(5, 5)));
    // The valid text change rides along with one width too many, to prove that a refused edit is
    // dropped whole. The check of cell (0, 0) below would show a text that slipped through.
    EXPECT_FALSE(Edit([](CTqbbData &e) {
        e.m_colWidths.append(1);
        e.m_cellTexts.Set(0, QStringLiteral("x"));
    }));
    // Leaves 19 texts for 20 cells, a mismatch that the row and column numbers alone would not
    // reveal.
    EXPECT_FALSE(Edit([](CTqbbData &e) { e.m_cellTexts.EditAll([](QStringList &texts) { texts.removeLast(); }); }));
    // ApplyEdit returns true here although no step is made, so its result tells that the edit was
    // not refused and not that something changed.
    EXPECT_TRUE(Edit([](CTqbbData &e) { e.sNa = QStringLiteral("不取"); })) << "nothing the edit takes changed";
    EXPECT_EQ(stack.count(), 0);
    EXPECT_EQ(doc.Image().CellText(0, 0), StoredImage().CellText(0, 0));
    EXPECT_FALSE(doc.IsModified());
}

} // namespace
