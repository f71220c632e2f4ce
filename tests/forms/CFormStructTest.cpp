// The stored form definition in memory: the page-sum marker of the title,
// the note rows of a side and the comparison of definitions.
#include "db/CDatabase.h"
#include "forms/document/CFormStruct.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Side, row and overlay mark vary, the rest is fixed, so two notes built from the same arguments
// compare equal.
CFormHeadNote note(bool tail, int row, bool use)
{
    CFormHeadNote n;
    n.Set(tail, row, 1020, use, false, QStringLiteral("标签"), QStringLiteral("文字"));
    return n;
}

TEST(CFormStruct, ALeadingTabInTheStoredTitleIsThePageSumFlag)
{
    CFormStruct form;
    // The leading tab is taken off the title and kept as bPageSum; GetStoredTitle puts it back in
    // front, so the stored text survives the round trip.
    form.SetStoredTitle(QStringLiteral("\t电费月报"));
    EXPECT_TRUE(form.bPageSum);
    EXPECT_EQ(form.sFna, QStringLiteral("电费月报"));
    EXPECT_EQ(form.GetStoredTitle(), QStringLiteral("\t电费月报"));

    // The same form is used again to show that a title without a leading tab clears the flag. A
    // tab further in stays part of the text.
    form.SetStoredTitle(QStringLiteral("电费 \t月报"));
    EXPECT_FALSE(form.bPageSum);
    EXPECT_EQ(form.sFna, QStringLiteral("电费 \t月报"));
    EXPECT_EQ(form.GetStoredTitle(), form.sFna);
}

TEST(CFormStruct, NoteRowsOfASideCountUpToTheDeepestNote)
{
    CFormStruct form;
    EXPECT_EQ(form.GetNoteRowCount(false, true), 0);
    // Rows count from 0, so the result is the deepest row plus one: marked head notes in rows 0
    // and 2 give 3, with the empty row 1 counted. Passing true takes in the unmarked note of row 4
    // and gives 5.
    form.m_headNotes = {note(false, 0, true), note(false, 2, true), note(false, 4, false), note(true, 1, false)};
    EXPECT_EQ(form.GetNoteRowCount(false, false), 3) << "overlay notes only";
    EXPECT_EQ(form.GetNoteRowCount(false, true), 5);
    EXPECT_EQ(form.GetNoteRowCount(true, false), 0);
    EXPECT_EQ(form.GetNoteRowCount(true, true), 2);
}

TEST(CFormStruct, ComparesEveryMemberAndElementButNotTheDatabase)
{
    CFormStruct a;
    a.SetKeys(nullptr, 3, 1);
    a.sFna = QStringLiteral("线路表");
    a.nTopNum = 2;
    CFormColumn column;
    column.Set(101, 1010, 0, 2, QStringLiteral("户号/STRING/LEFT/00/0/"));
    // Two equal columns let a change to the second show that the comparison goes beyond the first
    // element.
    a.m_columns = {column, column};
    CFormTopWord block;
    block.Set(1, 1, 2, 2, QStringLiteral("户号"));
    a.m_topWords = {block};
    a.m_headNotes = {note(false, 0, true)};

    CFormStruct b = a;
    CDatabase other;
    b.m_pDatabase = &other;
    EXPECT_TRUE(b.IsEqual(a));

    // Each change is made to a fresh copy of a, so one difference at a time must be enough.
    // Appending a copy of the first note leaves the leading elements equal and differs in the
    // count alone.
    const std::function<void(CFormStruct &)> changes[] = {
        [](CFormStruct &s) { s.nForm = 2; },
        [](CFormStruct &s) { s.bPageSum = true; },
        [](CFormStruct &s) { s.m_columns[1].nMore = 3; },
        [](CFormStruct &s) { s.m_columns.removeLast(); },
        [](CFormStruct &s) { s.m_topWords[0].nRow2 = 3; },
        [](CFormStruct &s) { s.m_headNotes[0].bIsSystem = true; },
        [](CFormStruct &s) { s.m_headNotes.append(s.m_headNotes[0]); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        CFormStruct changed = a;
        changes[i](changed);
        EXPECT_TRUE(changed.IsDifferent(a)) << i;
    }
}

} // namespace
