/*
 * Expresses the differences between two report images as block texts, applies such blocks to the
 * grid, and compares images group by group. GetChangedBlock yields a block and the range it
 * belongs to; ApplyBlock writes a block and returns its inverse, so applying that result at the
 * same place restores the former texts. Both pass cell texts through the same escape, which keeps
 * separators inside a text apart from those of the block. Cells are addressed row by row through
 * CellIndex, which holds only while the arrays match nRowNum and nColNum.
 */
#include "CTqbbData.h"

#include "util/CFilePathTool.h"
#include "util/TextUtil.h"

const char *const CTqbbData::Signature = "Tqbb-> 1.0";

namespace {

constexpr qint32 kLineThin = 1;
constexpr qint32 kGridGrey = 0xC0C0C0;

// Inside a block a TAB ends a cell, a line feed a row and 0x03 stands for a
// cell left as it is; a cell text holding one of them (a value fetched from
// the database may) travels behind this escape, which escapes itself.
constexpr QChar kBlockEscape = QChar(0x10);
constexpr QChar kUnchanged = QChar::fromLatin1(CTqbbData::UnchangedCell);

// The escape must be doubled as well: a text holding 0x10 followed by "t" travels as 0x10 0x10 "t"
// and comes back unchanged, where a single 0x10 would be read back as a TAB.
QString ToBlockCell(const QString &text)
{
    if (!text.contains(u'\t') && !text.contains(u'\n') && !text.contains(kUnchanged)
        && !text.contains(kBlockEscape))
        return text;
    QString cell;
    for (QChar c : text) {
        if (c == u'\t')
            cell += QString(kBlockEscape) + u't';
        else if (c == u'\n')
            cell += QString(kBlockEscape) + u'n';
        else if (c == kUnchanged)
            cell += QString(kBlockEscape) + u'3';
        else if (c == kBlockEscape)
            cell += QString(kBlockEscape) + kBlockEscape;
        else
            cell += c;
    }
    return cell;
}

QString FromBlockCell(QStringView cell)
{
    if (!cell.contains(kBlockEscape))
        return cell.toString();
    QString text;
    for (qsizetype i = 0; i < cell.size(); ++i) {
        // An escape at the very end has no code after it and is kept as a plain character.
        if (cell[i] != kBlockEscape || i + 1 == cell.size()) {
            text += cell[i];
            continue;
        }
        const QChar code = cell[++i];
        // Any other code stands for itself, which is how a doubled escape becomes one.
        text += code == u't' ? QChar(u'\t') : code == u'n' ? QChar(u'\n') : code == u'3' ? kUnchanged : code;
    }
    return text;
}

// The cells of a block by row, each row's cells by column, split once.
QList<QList<QStringView>> BlockCells(const QString &block, int rows)
{
    QList<QList<QStringView>> cells;
    // A single cell needs no splitting. The views returned point into `block`, which must outlive
    // them.
    if (rows == 1 && !block.contains(u'\n') && !block.contains(u'\t')) {
        cells.append({QStringView(block)});
        return cells;
    }
    for (QStringView line : QStringView(block).split(u'\n')) {
        // The line feed after the last row leaves an empty piece behind it; for "a", TAB, "b",
        // line feed and one row, the limit drops that piece.
        if (cells.size() == rows)
            break;
        cells.append(line.split(u'\t'));
    }
    return cells;
}

} // namespace

// An empty grid still has one vertex, (0 + 1) x (0 + 1), so the line arrays start with one pair
// each and HasSoundLayout holds for a new image. The paper is 210 x 297 mm, A4.
CTqbbData::CTqbbData()
    : sCopyRight(QString::fromLatin1(Signature)), m_lineStyles{{kLineThin, kLineThin}},
      m_lineColors{{kGridGrey, kGridGrey}}, rectBound{200, 250, 200, 200}, rectStatic{1, 2, 1, 1},
      sizePaper(2100, 2970)
{
}

void CTqbbData::TakeImage(CTqbbData &other)
{
    // The assignment below overwrites m_cellTexts, so the image's own texts are moved aside first
    // and put back last.
    ReportCellTexts texts = std::move(m_cellTexts);
    texts.Take(other.m_cellTexts);
    *this = other;
    m_cellTexts = std::move(texts);
}

QString CTqbbData::CellName(int column, int row)
{
    return ColumnLetters(column) + QString::number(row + 1);
}

QString CTqbbData::CellText(int row, int column) const
{
    // The column needs its own test: with 3 columns, row 0 and column 3 give index 3, which is the
    // first cell of row 1.
    if (row < 0 || row >= nRowNum || column < 0 || column >= nColNum)
        return QString();
    return m_cellTexts.value(CellIndex(row, column));
}

bool CTqbbData::HasSoundLayout() const
{
    if (nRowNum < 0 || nColNum < 0)
        return false;
    // Widened before multiplying, so that the product is not computed in int. A grid of 2 rows and
    // 3 columns has 6 cells and 3 x 4 = 12 vertices.
    const qsizetype cells = qsizetype(nRowNum) * nColNum;
    const qsizetype vertices = qsizetype(nRowNum + 1) * (nColNum + 1);
    return m_cellTexts.size() == cells && m_backColors.size() == cells && m_aligns.size() == cells
        && m_spanStarts.size() == cells && m_spanEnds.size() == cells && m_numFormats.size() == cells
        && m_lineStyles.size() == vertices && m_lineColors.size() == vertices && m_rowHeights.size() == nRowNum
        && m_colWidths.size() == nColNum;
}

// The block carries the texts of `other`, so applying it to this image at the range's top-left
// corner gives the common area those texts. If only A1 and C2 differ, the range is columns 0 to 2
// and rows 0 to 1, and the four cells between them are 0x03. When nothing differs, `range` is not
// written.
QString CTqbbData::GetChangedBlock(const CTqbbData &other, Rect &range) const
{
    const int rows = qMin(nRowNum, other.nRowNum);
    const int columns = qMin(nColNum, other.nColNum);
    auto differs = [&](int r, int c) { return CellText(r, c) != other.CellText(r, c); };

    bool found = false;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (!differs(r, c))
                continue;
            if (!found) {
                range = Rect{c, r, c, r};
                found = true;
            }
            range.left = qMin(range.left, c);
            range.right = qMax(range.right, c);
            // Rows are visited downwards, so the first hit fixes the top and the latest one is the
            // bottom; only left and right need comparing.
            range.bottom = r;
        }
    }
    if (!found)
        return QString();

    QString block;
    for (int r = range.top; r <= range.bottom; ++r) {
        for (int c = range.left; c <= range.right; ++c) {
            block += differs(r, c) ? ToBlockCell(other.CellText(r, c)) : QString(kUnchanged);
            block += c < range.right ? u'\t' : u'\n';
        }
    }
    return block;
}

QString CTqbbData::CellBlock(const QString &cellText)
{
    // The closing line feed makes even an empty text a block of one row, distinct from the empty
    // string that means no block.
    return ToBlockCell(cellText) + u'\n';
}

QString CTqbbData::ApplyBlock(const QString &block, int column, int row)
{
    // CellIndex is valid only for a text list of the grid's size; otherwise nothing is written and
    // there is nothing to undo.
    if (column < 0 || row < 0 || m_cellTexts.size() != qsizetype(nRowNum) * nColNum)
        return QString();
    int blockRows = 0;
    int blockColumns = 0;
    CFilePathTool::GetTextGridSize(block, &blockRows, &blockColumns);
    const QList<QList<QStringView>> cells = BlockCells(block, blockRows);
    const QString unchanged(kUnchanged);

    QString inverse;
    for (int r = 0; r < blockRows && row + r < nRowNum; ++r) {
        for (int c = 0; c < blockColumns && column + c < nColNum; ++c) {
            const int index = CellIndex(row + r, column + c);
            const QString former = m_cellTexts.at(index);
            // A row with fewer cells than blockColumns gives an empty view here, which empties the
            // target cell; only 0x03 leaves it alone.
            const QStringView given = cells.value(r).value(c);
            // Compared before unescaping: a text that is really 0x03 arrives as 0x10 "3" and is
            // written like any other.
            QString cell = given != unchanged ? FromBlockCell(given) : former;
            const bool changed = cell != former;
            if (changed)
                m_cellTexts.Set(index, std::move(cell));
            inverse += changed ? ToBlockCell(former) : unchanged;
            // The inverse covers only what fitted: a block of 3 columns put at column 4 of a
            // 5-column grid writes one, and each inverse row ends after it.
            const bool lastOfRow = c == blockColumns - 1 || column + c == nColNum - 1;
            inverse += lastOfRow ? u'\n' : u'\t';
        }
    }
    return inverse;
}

bool CTqbbData::IsHeaderEqual(const CTqbbData &other) const
{
    return sNa == other.sNa && srptNo == other.srptNo && sCopyRight == other.sCopyRight
        && sWritePsd == other.sWritePsd && sReadPsd == other.sReadPsd && nRowNum == other.nRowNum
        && nColNum == other.nColNum;
}

bool CTqbbData::IsPageEqual(const CTqbbData &other) const
{
    return bIsRowFirst == other.bIsRowFirst && nScrFact == other.nScrFact && nLpFact == other.nLpFact
        && rectBound == other.rectBound && rectStatic == other.rectStatic && sizePaper == other.sizePaper;
}

bool CTqbbData::IsBreaksEqual(const CTqbbData &other) const
{
    return m_colBreaks == other.m_colBreaks && m_rowBreaks == other.m_rowBreaks;
}

bool CTqbbData::IsSizesEqual(const CTqbbData &other) const
{
    return m_rowHeights == other.m_rowHeights && m_colWidths == other.m_colWidths;
}

bool CTqbbData::IsFormatsEqual(const CTqbbData &other) const
{
    // The dimensions are compared because the arrays are flat: 2 x 3 and 3 x 2 grids both have 6
    // cells and 12 vertices.
    return nRowNum == other.nRowNum && nColNum == other.nColNum && m_lineStyles == other.m_lineStyles
        && m_lineColors == other.m_lineColors && m_backColors == other.m_backColors && m_aligns == other.m_aligns
        && m_spanStarts == other.m_spanStarts && m_spanEnds == other.m_spanEnds
        && m_numFormats == other.m_numFormats && m_strScript == other.m_strScript;
}

bool CTqbbData::IsCellsEqual(const CTqbbData &other) const
{
    return nRowNum == other.nRowNum && nColNum == other.nColNum && m_cellTexts == other.m_cellTexts;
}

bool CTqbbData::IsStoredEqual(const CTqbbData &other) const
{
    // Cursor, selection and the other view state are left out, so moving about a report does not
    // make it differ. Variables must match in order too.
    return IsHeaderEqual(other) && m_strTitle == other.m_strTitle && IsPageEqual(other) && IsBreaksEqual(other)
        && IsSizesEqual(other) && IsFormatsEqual(other) && IsCellsEqual(other) && Variables().IsEqual(other.Variables());
}
