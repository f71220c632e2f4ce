// Opening a form document on a year database: the first opening of a kind
// builds and stores its default form, later ones load the stored form; the
// shown columns, their facts, the note cells, the cell access and the
// document parameters kept in the local parameter file.
#include "FormDocFixture.h"

#include "db/CCsRecord.h"
#include "forms/templates/CFormsBeingOpened.h"
#include "store/LocalParameterFile.h"

namespace {

using CTqDocLoadDb = FormDocFixture;

// The expected default form has four columns, of which indexes 0, 1 and 3 are shown. The second
// document is opened on the same database to prove that the first one stored its form: it must
// build no default and still end up with an equal form.
TEST_F(CTqDocLoadDb, TheFirstOpeningOfAKindStoresItsDefaultForm)
{
    LineListDoc doc;
    open(doc);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(doc.defaultBuilds, 1);
    EXPECT_EQ(doc.m_shownColumns, QList<int>({0, 1, 3}));
    EXPECT_EQ(doc.m_shownWidths, QList<int>({10, 12, 10}));
    EXPECT_EQ(doc.m_nShownCount, 3);

    CFormStruct stored;
    // The load calls below name no form themselves, so the keys have to be set before the first of
    // them.
    stored.SetKeys(db(), LineListDoc::kKind, 0);
    ASSERT_EQ(stored.LoadListRow(), true);
    EXPECT_EQ(stored.nOpen, 0);
    EXPECT_EQ(stored.sFna, QStringLiteral("线路表"));
    EXPECT_EQ(stored.LoadColumns(), 4);
    EXPECT_EQ(stored.LoadHeadNotes(), 4);
    // An assertion rather than an expectation, because the loop below indexes m_topWords up to 2.
    ASSERT_EQ(stored.LoadTopWords(), 3) << "one head block per shown column";
    const QStringList names = {QStringLiteral("线路名"), QStringLiteral("电量"), QStringLiteral("合计")};
    for (int b = 0; b < 3; ++b) {
        CFormTopWord expected;
        // Head blocks are numbered from 1 by shown position, not by column index. For b = 2 the
        // block runs from 3 to 3 although 合计 is column index 3 of the form, because the unshown
        // column at index 2 takes no number.
        expected.Set(b + 1, 1, b + 1, 2, names[b]);
        EXPECT_TRUE(stored.m_topWords[b].IsEqual(expected)) << b;
    }

    LineListDoc again;
    open(again);
    EXPECT_EQ(again.defaultBuilds, 0) << "the stored form is used";
    EXPECT_TRUE(again.m_form.IsEqual(doc.m_form));
    EXPECT_EQ(again.m_shownColumns, doc.m_shownColumns);
}

TEST_F(CTqDocLoadDb, ADefaultFormIsStoredWholeOrNotAtAll)
{
    // With one of the form's tables gone, storing the default form fails part of the way. No row
    // of kind 240 may then remain in the other tables, or the next opening could find half a form
    // and load it instead of building the default.
    ASSERT_EQ(ExecSql(db(), QStringLiteral("Drop Table TqFormHeadNote")), 1);
    LineListDoc doc;
    messages.clear();
    open(doc);
    EXPECT_GE(messages.count(), 1) << "the failing statement is shown";
    EXPECT_EQ(count(QStringLiteral("TqFormList"), QStringLiteral("nFlag=240")), 0);
    EXPECT_EQ(count(QStringLiteral("TqFormFormula"), QStringLiteral("nFlag=240")), 0);
    EXPECT_EQ(doc.m_nShownCount, 3) << "the document still shows its default form";
}

TEST_F(CTqDocLoadDb, ColumnFactsComeFromTheDescriptorsWithFormulaMacrosExpanded)
{
    LineListDoc doc;
    open(doc);
    // Facts are kept for the four form columns, including the unshown one, so they are indexed by
    // form column. The last shown column is therefore found at index 3, not at its shown position
    // 2.
    ASSERT_EQ(doc.m_columnFacts.size(), 4);
    const CTqDoc::ColumnFacts &energy = doc.m_columnFacts[1];
    EXPECT_EQ(energy.valueType, QStringLiteral("NUMBER"));
    EXPECT_EQ(energy.alignment, QStringLiteral("RIGHT"));
    EXPECT_EQ(energy.editWidth, 8);
    EXPECT_EQ(energy.maxDecimals, 2);
    // The scale is a power of ten applied to the stored number, so -2 shows a hundredth of it:
    // 12345 would read 123.45.
    EXPECT_EQ(energy.scale, -2);
    EXPECT_EQ(energy.total, 1);
    EXPECT_EQ(energy.kind, 2);
    EXPECT_EQ(doc.m_columnFacts[0].total, 0) << "only number columns are totalled";
    EXPECT_EQ(doc.m_columnFacts[3].formula, QStringLiteral("#c1*2+1")) << "@03 names a column not shown";
}

TEST_F(CTqDocLoadDb, NoteCellsAreKeptPerNoteRowAndSide)
{
    LineListDoc doc;
    open(doc);
    ASSERT_EQ(doc.HeadNotes().size(), 1);
    EXPECT_EQ(doc.HeadNotes()[0].notes, QList<int>({1})) << "a plain note is no cell";
    EXPECT_EQ(doc.HeadNotes()[0].flags, QStringLiteral("0"));
    ASSERT_EQ(doc.TailNotes().size(), 2);
    // A note row without cells keeps its empty entry. Without it the cells of the second tail row
    // would move to index 0, and row numbers in cell addresses would no longer match the form.
    EXPECT_TRUE(doc.TailNotes()[0].notes.isEmpty());
    EXPECT_EQ(doc.TailNotes()[1].notes, QList<int>({2, 3}));
    // Texts and flags run parallel to the note ids: two notes have two empty texts and two flag
    // characters, both 0 at the start.
    EXPECT_EQ(doc.TailNotes()[1].texts, QStringList({QString(), QString()}));
    EXPECT_EQ(doc.TailNotes()[1].flags, QStringLiteral("00"));
}

TEST_F(CTqDocLoadDb, CellsAreReadAndWrittenOnlyAtAddressesOfTheDocument)
{
    LineListDoc doc;
    open(doc);
    // The rows have to exist before a body cell can be addressed. Afterwards there is one body
    // row: row 0 takes a text below, and row 1 is refused.
    doc.InitEmptyRows();
    QString text, type;
    // Starting from -1 shows that the width and decimals checked later were really set by GetCell.
    int width = -1, decimals = -1;

    ASSERT_TRUE(doc.SetCell(0, 1, QStringLiteral("TEXT"), QStringLiteral("12.5")));
    ASSERT_TRUE(doc.GetCell(0, 1, QStringLiteral("TEXT"), text, type, width, decimals));
    EXPECT_EQ(text, QStringLiteral("12.5"));
    EXPECT_EQ(type, QStringLiteral("NUMBER"));
    EXPECT_EQ(width, 8);
    EXPECT_EQ(decimals, 2);

    ASSERT_TRUE(doc.SetCell(1, 1, QStringLiteral("FOOT"), QStringLiteral("李四")));
    ASSERT_TRUE(doc.GetCell(1, 1, QStringLiteral("FOOT"), text, type, width, decimals));
    EXPECT_EQ(text, QStringLiteral("李四"));
    EXPECT_EQ(type, QStringLiteral("STRING"));
    EXPECT_EQ(width, 8);
    EXPECT_EQ(decimals, 0);
    ASSERT_TRUE(doc.GetCell(0, 0, QStringLiteral("HEAD"), text, type, width, decimals));
    EXPECT_EQ(width, 20);

    struct Address
    {
        int row, column;
        const char *area;
    };
    // The addresses lie just outside what the form has: one body row of three columns, one head
    // cell, and a tail whose row 0 has no cells and whose row 2 does not exist. The two with an
    // area name that is not accepted use row 1, column 0, which is a real tail cell, so a
    // fall-through to the tail notes would show up in the check after the loop.
    for (const Address &a : {Address{1, 0, "TEXT"}, Address{0, 3, "TEXT"}, Address{-1, 0, "TEXT"},
                             Address{0, -1, "HEAD"}, Address{0, 0, "FOOT"}, Address{2, 0, "FOOT"},
                             Address{0, 1, "HEAD"}, Address{1, 0, "FORMHEAD"}, Address{1, 0, "TOPIC"}}) {
        const QString area = QString::fromLatin1(a.area);
        EXPECT_FALSE(doc.GetCell(a.row, a.column, area, text, type, width, decimals)) << a.area << a.row << a.column;
        EXPECT_FALSE(doc.SetCell(a.row, a.column, area, QStringLiteral("x"))) << a.area << a.row << a.column;
    }
    EXPECT_EQ(doc.TailNotes()[1].texts[0], QString()) << "no other area writes into the tail notes";
}

TEST_F(CTqDocLoadDb, DocumentParametersAreReadOnAttachingAndWrittenBackOnClosing)
{
    CCsRecord local(GetLocalDatabase());
    // The list is written before the document attaches, since that is when it is read. The
    // apostrophe would end a text literal in SQL, so the name checks that it survives both writing
    // and reading.
    ASSERT_TRUE(local.WriteNumberedList(CTqDoc::kParamGroup, LineListDoc::kKind, 0,
                                        {QStringLiteral("202403"), QStringLiteral("O'Neil")}, GetLocalDatabase()));
    // The record of forms being opened is static and shared between tests. Clearing it first makes
    // the text checked below come from this attachment alone.
    CFormsBeingOpened::Clear();
    LineListDoc doc;
    doc.m_pDatabase = db();
    doc.AttachForm();
    EXPECT_EQ(*doc.m_pDocParams, QStringList({QStringLiteral("202403"), QStringLiteral("O'Neil")}));
    EXPECT_EQ(doc.paramLoads, 1);
    EXPECT_EQ(CFormsBeingOpened::Text(), QStringLiteral(" 240 "));
    CFormsBeingOpened::Clear();

    *doc.m_pDocParams = {QStringLiteral("202404")};
    // The list shrinks from two entries to one, so writing back has to remove the old second entry
    // as well as replace the first.
    doc.onCloseDocument();
    QStringList stored;
    EXPECT_TRUE(local.ReadNumberedList(CTqDoc::kParamGroup, LineListDoc::kKind, 0, stored));
    EXPECT_EQ(stored, QStringList({QStringLiteral("202404")}));
}

// Parameters that could not be read when the form was attached are not
// written over at closing: the stored list stays.
TEST_F(CTqDocLoadDb, DocumentParametersThatCouldNotBeReadAreNotWrittenOver)
{
    CDaoDatabase *file = GetLocalDatabase();
    ASSERT_TRUE(CCsRecord(file).WriteNumberedList(CTqDoc::kParamGroup, LineListDoc::kKind, 0,
                                                  {QStringLiteral("202403")}, file));
    // The file could not be read when the form was attached, and is there
    // again when the document closes.
    file->Close();
    LineListDoc doc;
    doc.m_pDatabase = db();
    doc.AttachForm();
    CFormsBeingOpened::Clear();
    EXPECT_TRUE(doc.m_pDocParams->isEmpty());
    // The file is open again before the document closes, so a write would succeed if it were
    // tried. The unchanged list therefore shows that the document remembers the failed read and
    // holds back its own parameters.
    ASSERT_TRUE(file->Open(LocalParameterFile::path()));
    *doc.m_pDocParams = {QStringLiteral("202404")};
    doc.onCloseDocument();
    QStringList stored;
    EXPECT_TRUE(CCsRecord(file).ReadNumberedList(CTqDoc::kParamGroup, LineListDoc::kKind, 0, stored));
    EXPECT_EQ(stored, QStringList{QStringLiteral("202403")});
}

} // namespace
