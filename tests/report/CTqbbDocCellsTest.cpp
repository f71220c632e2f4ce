// The parts of report cells read and written through the document: which
// part a state shows and how an empty one falls back to the parent text,
// how a store keeps the other parts and the codes, the shown numbers, the
// whole-report arrays, the cell format, and cells or parts that are not
// there.
#include "TestImage.h"

#include "report/model/CTqbbDoc.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>
#include <utility>

namespace {

// Separates the parts of a cell's text: part 0 is the parent text, part 1 the fetch formula, and
// part 3 the child text.
const QString S = QString(QChar(1));
// The code is put together from two strings because in a single literal "\x1bB" the B would be
// read as one more hex digit.
const QString kBold = QString(QChar(27)) + QStringLiteral("B");
// Unlike the two-character bold code, this one has a variable length and runs up to the closing
// character 28.
const QString kFont = QString(QChar(27)) + QStringLiteral("O宋体") + QChar(28);
const QString kCodes = kFont + kBold;

// Empty entries keep their separators, so Join({"x", {}, "a"}) holds two of them in a row and "a"
// stays part 2.
QString Join(const QStringList &parts)
{
    return parts.join(S);
}

// A 2 x 2 report whose cell (1, 0) holds `cell`.
void SetUpCell(CTqbbDoc &doc, const QString &cell, CTqbbData::Pair format = {-1, 0})
{
    CTqbbData image = MakeImage(2, 2);
    // The document's calls name a cell by column and row, CellIndex by row and column: cell (1, 0)
    // is CellIndex(0, 1), index 1.
    image.m_cellTexts.Set(image.CellIndex(0, 1), cell);
    // The default {-1, 0} shows a number as it is stored, so tests that are not about formats see
    // the plain text.
    image.m_numFormats[image.CellIndex(0, 1)] = format;
    doc.LoadImage(image);
}

// Loads the report's image as `change` leaves it (a layout a reader might
// leave behind).
template <typename Change>
void Reload(CTqbbDoc &doc, Change change)
{
    // The change is made to a copy, and the document takes it over through LoadImage. That lets a
    // test load lists that are too short or counts that are negative.
    CTqbbData image = doc.Image();
    change(image);
    doc.LoadImage(image);
}

// An empty or absent part shows the parent text instead. In `full`, part 2 is empty and so reads
// 项目, while part 1 reads bb(1). With codes asked for, the parent's leading codes also go before
// the other parts. A part number outside 0 to 3 gives an empty text and does not fall back.
TEST(CTqbbDocCells, EachPartFallsBackToTheParentTextWhenEmpty)
{
    const QString parentOnly = kCodes + QStringLiteral("合计");
    const QString full = Join({kCodes + QStringLiteral("项目"), QStringLiteral("bb(1)"), QString(), QStringLiteral("12")});
    const struct
    {
        QString cell;
        int part;
        bool withCodes;
        QString shown;
    } cases[] = {
        {parentOnly, 0, false, QStringLiteral("合计")},
        {parentOnly, 0, true, parentOnly},
        {parentOnly, 1, false, QStringLiteral("合计")},
        {parentOnly, 3, true, parentOnly},
        {full, 0, false, QStringLiteral("项目")},
        {full, 1, false, QStringLiteral("bb(1)")},
        {full, 1, true, kCodes + QStringLiteral("bb(1)")},
        {full, 2, false, QStringLiteral("项目")},
        {full, 2, true, kCodes + QStringLiteral("项目")},
        {full, 3, true, kCodes + QStringLiteral("12")},
        {QString(), 3, true, QString()},
        {full, 4, true, QString()},
        {full, -1, false, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell.toStdString() + " part " + std::to_string(c.part));
        EXPECT_EQ(CTqbbDoc::ExtractCellPart(c.cell, c.part, c.withCodes), c.shown);
        CTqbbDoc doc;
        SetUpCell(doc, c.cell);
        // The edit state doubles as the part number, so the document must show what the static
        // function extracts. The 12 in part 3 stays 12 because the cell has the default format.
        doc.m_nEditState = c.part;
        EXPECT_EQ(doc.GetCellShowText(1, 0, c.withCodes, true), c.shown);
    }
}

// For the editor an empty part yields the bare codes and not the parent text, or that text would
// be taken for the part's own content. The bold code between 项 and 目 is not a leading one, so it
// stays out of part 1.
TEST(CTqbbDocCells, EditorPartsComeBehindTheParentTextsLeadingCodes)
{
    CTqbbDoc doc;
    SetUpCell(doc, Join({kCodes + QStringLiteral("项") + kBold + QStringLiteral("目"), QStringLiteral("bb(1)")}));
    EXPECT_EQ(doc.GetCellPart(1, 0, 0), kCodes + QStringLiteral("项") + kBold + QStringLiteral("目"));
    EXPECT_EQ(doc.GetCellPart(1, 0, 1), kCodes + QStringLiteral("bb(1)"));
    EXPECT_EQ(doc.GetCellPart(1, 0, 3), kCodes);
    EXPECT_EQ(doc.GetCellPart(0, 0, 0), QStringLiteral("r0c0"));
    // Positions off the grid and part numbers outside 0 to 3 both read as an empty text.
    for (const auto &[column, row, part] : {std::tuple{2, 0, 0}, {0, 2, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 4}, {1, 0, -1}})
        EXPECT_EQ(doc.GetCellPart(column, row, part), QString()) << column << "," << row << " part " << part;
}

// PutCellPart changes the cell in place, fills skipped parts with empty ones and strips codes from
// parts other than the parent text. Whether the child text survives depends on the parent text
// before the call: storing part 0 or 3 over 合计 drops it, while an empty parent, bare codes or ",,"
// count as no text and keep it. Storing part 1 leaves an existing 9 alone.
TEST(CTqbbDocCells, StoringAPartKeepsTheOthersAndNoChildTextBesideAParentText)
{
    const QString fourParts = Join({QStringLiteral("合计"), QStringLiteral("f"), QStringLiteral("a"), QStringLiteral("9")});
    const struct
    {
        QString cell;
        QString text;
        int part;
        QString stored;
    } cases[] = {
        {QStringLiteral("合计"), QStringLiteral("12"), 3, Join({QStringLiteral("合计"), {}, {}, {}})},
        {QString(), QStringLiteral("12"), 3, Join({{}, {}, {}, QStringLiteral("12")})},
        {kCodes, QStringLiteral("12"), 3, Join({kCodes, {}, {}, QStringLiteral("12")})},
        {QStringLiteral(",,"), QStringLiteral("12"), 3, Join({QStringLiteral(",,"), {}, {}, QStringLiteral("12")})},
        {QString(), kBold + QStringLiteral("1") + kFont + QStringLiteral("2"), 3, Join({{}, {}, {}, QStringLiteral("12")})},
        {QStringLiteral("x"), kBold + QStringLiteral("sum(A1:B2)"), 1, Join({QStringLiteral("x"), QStringLiteral("sum(A1:B2)")})},
        {fourParts, kBold + QStringLiteral("小计"), 0, Join({kBold + QStringLiteral("小计"), QStringLiteral("f"), QStringLiteral("a")})},
        {Join({{}, QStringLiteral("f"), QStringLiteral("a"), QStringLiteral("9")}), QStringLiteral("小计"), 0,
         Join({QStringLiteral("小计"), QStringLiteral("f"), QStringLiteral("a"), QStringLiteral("9")})},
        {QStringLiteral("x"), QStringLiteral("a>0"), 2, Join({QStringLiteral("x"), {}, QStringLiteral("a>0")})},
        {fourParts, QStringLiteral("g"), 1, Join({QStringLiteral("合计"), QStringLiteral("g"), QStringLiteral("a"), QStringLiteral("9")})},
        // A separator typed or pasted into a part must not shift the parts behind it.
        {Join({QStringLiteral("x"), QStringLiteral("f"), QStringLiteral("a")}), QStringLiteral("g") + S + QStringLiteral("h"), 1,
         Join({QStringLiteral("x"), QStringLiteral("gh"), QStringLiteral("a")})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell.toStdString() + " <- " + c.text.toStdString() + " part " + std::to_string(c.part));
        QString cell = c.cell;
        EXPECT_TRUE(CTqbbDoc::PutCellPart(cell, c.text, c.part));
        EXPECT_EQ(cell, c.stored);
    }
    // A refused part number must leave the cell exactly as it was, since the text is passed by
    // reference.
    for (int part : {-1, 4}) {
        QString cell = fourParts;
        EXPECT_FALSE(CTqbbDoc::PutCellPart(cell, QStringLiteral("x"), part));
        EXPECT_EQ(cell, fourParts);
    }
}

TEST(CTqbbDocCells, SetCellTextWritesTheEditStatesPartOfCellsInsideTheGrid)
{
    CTqbbDoc doc;
    SetUpCell(doc, QStringLiteral("项目"));
    doc.m_nEditState = CTqbbDoc::EditFetchFormula;
    EXPECT_TRUE(doc.SetCellText(1, 0, QStringLiteral("bb(1)")));
    EXPECT_EQ(doc.Image().CellText(0, 1), Join({QStringLiteral("项目"), QStringLiteral("bb(1)")}));

    const QStringList before = doc.Image().m_cellTexts;
    // Column and row need their own checks, as a wrong pair can still give a valid index: (2, 0)
    // gives 0 * 2 + 2 = 2, which is the first cell of row 1.
    for (const auto &[column, row] : {std::pair{2, 0}, {0, 2}, {-1, 1}, {1, -1}})
        EXPECT_FALSE(doc.SetCellText(column, row, QStringLiteral("x"))) << column << "," << row;
    doc.m_nEditState = 4;
    EXPECT_FALSE(doc.SetCellText(0, 0, QStringLiteral("x")));
    doc.m_nEditState = CTqbbDoc::EditParentText;
    // Leaves three texts for four cells. Cell (1, 1) is inside the grid, but its index 3 has no
    // text, so the store has to fail instead of writing past the list.
    Reload(doc, [](CTqbbData &image) { image.m_cellTexts.EditAll([](QStringList &texts) { texts.removeLast(); }); });
    EXPECT_FALSE(doc.SetCellText(1, 1, QStringLiteral("x")));
    // Compared with the texts from before the refused calls, so this also shows that none of them
    // wrote to another cell.
    EXPECT_EQ(doc.Image().m_cellTexts, before.mid(0, 3));
}

// The last argument of GetCellShowText turns number formatting on. Leading codes are set aside and
// put back: codes plus 3.14159 become codes plus 3.14. Text that is not a plain number, such as
// "1,234" with its comma, is shown unchanged, and a zero in format {2, 2} is shown as nothing.
TEST(CTqbbDocCells, NumbersOfNumericCellsAreShownInTheirDecimals)
{
    const struct
    {
        QString cell;
        CTqbbData::Pair format;
        bool withCodes;
        QString shown;
    } cases[] = {
        {QStringLiteral("3.14159"), {2, 2}, false, QStringLiteral("3.14")},
        {QStringLiteral("3.14159"), {-1, 0}, false, QStringLiteral("3.14159")},
        {QStringLiteral("1234567.5"), {0, 2}, false, QStringLiteral("1,234,567.5")},
        {QStringLiteral("-2"), {2, 4}, false, QStringLiteral("-2.00")},
        {kCodes + QStringLiteral("3.14159"), {2, 2}, true, kCodes + QStringLiteral("3.14")},
        {kCodes + QStringLiteral("3.14159"), {2, 2}, false, QStringLiteral("3.14")},
        {QStringLiteral("1,234"), {2, 2}, false, QStringLiteral("1,234")},
        {QStringLiteral("合计"), {2, 2}, false, QStringLiteral("合计")},
        {QStringLiteral("0"), {2, 2}, false, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell.toStdString());
        CTqbbDoc doc;
        SetUpCell(doc, c.cell, c.format);
        EXPECT_EQ(doc.GetCellShowText(1, 0, c.withCodes, true), c.shown);
        // With formatting off and codes on, the stored text comes back unaltered, whatever the
        // format says.
        EXPECT_EQ(doc.GetCellShowText(1, 0, true, false), c.cell);
    }
    CTqbbDoc doc;
    SetUpCell(doc, QStringLiteral("3.14159"), {2, 2});
    // The cell at index 1 loses its format entry, so its number is shown as stored instead of
    // reading past the list.
    Reload(doc, [](CTqbbData &image) { image.m_numFormats.resize(1); });
    EXPECT_EQ(doc.GetCellShowText(1, 0, false, true), QStringLiteral("3.14159"));
    EXPECT_EQ(doc.GetCellShowText(2, 0, false, true), QString());
}

// The arrays hold one part of all cells in the order of m_cellTexts. Reading gives the part
// without codes and without falling back to the parent text, so an absent part is an empty entry.
TEST(CTqbbDocCells, PartArraysReadAndWriteEveryCellRowMajor)
{
    CTqbbDoc doc;
    CTqbbData image = MakeImage(2, 2);
    image.m_cellTexts = {kCodes + QStringLiteral("a"), Join({QStringLiteral("b"), QStringLiteral("f1")}), QString(),
                         Join({QStringLiteral("d"), {}, QStringLiteral("a1")})};
    doc.LoadImage(image);

    // The old entry shows that the call replaces the list's content and does not append to it.
    QStringList parts{QStringLiteral("stale")};
    doc.GetCellPartArray(parts, 0);
    EXPECT_EQ(parts, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QString(), QStringLiteral("d")}));
    doc.GetCellPartArray(parts, 1);
    EXPECT_EQ(parts, (QStringList{QString(), QStringLiteral("f1"), QString(), QString()}));

    // Writing part 0 through the array keeps the codes a cell already has: plain "A" is stored as
    // the codes plus A. PutCellPart, in contrast, stores the parent text just as it is given.
    EXPECT_TRUE(doc.SetCellPartArray({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}, 0));
    EXPECT_TRUE(doc.SetCellPartArray({QStringLiteral("g1"), QString(), QStringLiteral("g3"), QString()}, 1));
    // The second cell ends in a separator because its f1 was overwritten with an empty text, while
    // the part itself stays in place.
    const QStringList written{Join({kCodes + QStringLiteral("A"), QStringLiteral("g1")}), Join({QStringLiteral("B"), QString()}),
                              Join({QStringLiteral("C"), QStringLiteral("g3")}), Join({QStringLiteral("D"), {}, QStringLiteral("a1")})};
    EXPECT_EQ(doc.Image().m_cellTexts, written);

    // A write needs exactly one text per cell, a valid part and an image with all its texts. Three
    // texts for four cells, part 4 and the shortened image below are refused, and no cell is
    // changed.
    EXPECT_FALSE(doc.SetCellPartArray({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, 3));
    EXPECT_FALSE(doc.SetCellPartArray({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}, 4));
    Reload(doc, [](CTqbbData &image) { image.m_cellTexts.EditAll([](QStringList &texts) { texts.removeLast(); }); });
    EXPECT_FALSE(doc.SetCellPartArray({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}, 3));
    EXPECT_EQ(doc.Image().m_cellTexts, written.mid(0, 3));
    // Reading is more lenient than writing: the cell without a text yields an empty entry, so the
    // result still has four.
    doc.GetCellPartArray(parts, 0);
    EXPECT_EQ(parts, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QString()}));

    // The product alone cannot reveal bad counts: -2 * -2 is 4, the size of the list passed below.
    // A negative count has to be caught by itself, and the read then leaves the caller's list
    // untouched.
    for (const auto &[rows, columns] : {std::pair{-2, 2}, {-2, -2}}) {
        Reload(doc, [rows, columns](CTqbbData &image) {
            image.nRowNum = rows;
            image.nColNum = columns;
        });
        parts = QStringList{QStringLiteral("kept")};
        doc.GetCellPartArray(parts, 0);
        EXPECT_EQ(parts, QStringList{QStringLiteral("kept")}) << rows << " x " << columns;
        EXPECT_FALSE(doc.SetCellPartArray(QStringList(4), 0));
    }
}

// Vertex v holds styles (v, 100 + v) and colours (1000 + v, 2000 + v).
CTqbbData NumberedVertices(int rows, int columns)
{
    // Lines are kept per vertex, so a 2 x 3 grid has 3 * 4 = 12 entries. As the numbers are
    // distinct, a wrong result tells which vertex and which half of the pair was read.
    CTqbbData image = MakeImage(rows, columns);
    for (int v = 0; v < image.m_lineStyles.size(); ++v) {
        image.m_lineStyles[v] = {v, 100 + v};
        image.m_lineColors[v] = {1000 + v, 2000 + v};
    }
    return image;
}

// A pair's first value belongs to the line going down from its vertex, the second to the line
// going right. Left and top therefore come from the cell's upper left vertex, right from the upper
// right one and bottom from the lower left one. With four vertices per row these are 1 * 4 + 2 =
// 6, 7 and 2 * 4 + 2 = 10, which gives the styles 6, 106, 7 and 110.
TEST(CTqbbDocCells, CellFormatTakesItsSidesFromTheVerticesAroundTheCell)
{
    CTqbbDoc doc;
    doc.LoadImage(NumberedVertices(2, 3));
    // Cell (row 1, column 2), the last of both: vertices (1,2)=6, (1,3)=7, (2,2)=10.
    CReportCellFormat format;
    ASSERT_TRUE(doc.GetCellFormat(2, 1, format));
    EXPECT_EQ(format.sideStyles, (std::array<qint32, 4>{6, 106, 7, 110}));
    EXPECT_EQ(format.sideColors, (std::array<qint32, 4>{1006, 2006, 1007, 2010}));
    // Cell lists are indexed with three columns per row, so this is 1 * 3 + 2 = 5 and not the
    // vertex number 6.
    const int index = doc.Image().CellIndex(1, 2);
    EXPECT_EQ(format.background, doc.Image().m_backColors.at(index));
    EXPECT_EQ(format.align, doc.Image().m_aligns.at(index));
    EXPECT_EQ(format.spanStart, doc.Image().m_spanStarts.at(index));
    EXPECT_EQ(format.spanEnd, doc.Image().m_spanEnds.at(index));

    for (const auto &[column, row] : {std::pair{3, 0}, {0, 2}, {-1, 0}, {0, -1}})
        EXPECT_FALSE(doc.GetCellFormat(column, row, format)) << column << "," << row;
    // Ten colours leave indexes 0 to 9. Cell (2, 1) needs vertex 10 for its bottom side and fails,
    // while cell (1, 1) needs 5, 6 and 9 and still succeeds.
    Reload(doc, [](CTqbbData &image) { image.m_lineColors.resize(10); });
    EXPECT_FALSE(doc.GetCellFormat(2, 1, format));
    EXPECT_TRUE(doc.GetCellFormat(1, 1, format));
    // One missing cell list is enough to refuse the format, even for the first cell.
    Reload(doc, [](CTqbbData &image) { image.m_spanEnds.clear(); });
    EXPECT_FALSE(doc.GetCellFormat(0, 0, format));
}

} // namespace
