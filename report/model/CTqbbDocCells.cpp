// The report document's cell parts: reading and writing one part of a cell
// or of every cell, the text a cell shows, and its format for drawing.
#include "CTqbbDoc.h"

#include "CReportEditStep.h"
#include "ReportCellBlock.h"

#include "text/Gbk.h"
#include "util/CFilePathTool.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"

namespace {

bool IsPart(int part)
{
    return part >= 0 && part < CTqbbDoc::kCellParts;
}

// Gives the part as stored, attribute codes included; where only the shown text is wanted, the
// result goes through GetVisibleText.
QString Field(const QString &cellText, int part)
{
    return GetDelimitedField(cellText, part, CTqbbData::kPartSeparator, QChar());
}

// Characters of the attribute codes before the first visible character.
int LeadingCodesLength(const QString &text)
{
    // At width 0 no visible character fits, so the returned length covers only the codes in front.
    // The cut works on a copy because CutTextToWidth changes the text it is given.
    QString rest = text;
    int width = 0;
    return CFilePathTool::CutTextToWidth(rest, width);
}

// The index of a cell inside the grid whose text exists, else -1.
int CellIndexOf(const CTqbbData &image, int column, int row)
{
    if (column < 0 || row < 0 || column >= image.nColNum || row >= image.nRowNum)
        return -1;
    // The list of texts can be shorter than the counts of the grid say. An index other than -1 is
    // therefore good for m_cellTexts alone; the format arrays need a check of their own, as in
    // GetCellShowText and GetCellFormat.
    const int index = image.CellIndex(row, column);
    return index < image.m_cellTexts.size() ? index : -1;
}

// The number of cells of the grid; -1 when a count is negative.
qint64 GridCellCount(const CTqbbData &image)
{
    if (image.nRowNum < 0 || image.nColNum < 0)
        return -1;
    // Widened before multiplying: 70000 rows by 70000 columns make 4,900,000,000 cells, more than
    // an int holds.
    return qint64(image.nRowNum) * image.nColNum;
}

// A number in a numeric cell in the cell's decimals, behind the leading
// codes; a text cell or a text that is no number stays as it is.
QString FormatShownNumber(const QString &text, CTqbbData::Pair decimals)
{
    if (decimals.first < 0)
        return text;
    // The codes are set aside so that the numeric test and the conversion see the bare value, and
    // are put back in front of the formatted number.
    const int codes = LeadingCodesLength(text);
    const QString value = text.mid(codes);
    if (!IsNumericText(value, 0, 0))
        return text;
    return text.left(codes) + FormatNumber(StrToDouble(value), 0, decimals.first, decimals.second);
}

// A cell whose parent text shows something other than commas.
bool HasVisibleParentText(const QString &cellText)
{
    // A parent text of ",," leaves nothing once the commas are gone, so such a cell still takes a
    // child text.
    return !CTqbbDoc::GetVisibleText(Field(cellText, 0)).remove(QLatin1Char(',')).isEmpty();
}

} // namespace

QString CTqbbDoc::GetVisibleText(const QString &text)
{
    // Most texts carry no code at all.
    if (!text.contains(QChar(0x1B)))
        return text;
    QString visible = text;
    // The limit is measured on the whole text, so no visible character is cut for want of room and
    // only the codes drop out.
    int width = Gbk::byteWidth(text);
    CFilePathTool::CutTextToWidth(visible, width);
    return visible;
}

QString CTqbbDoc::PrefixLeadingCodes(const QString &source, const QString &text)
{
    // Only the codes before the first visible character of source are taken over; codes further
    // inside it are not.
    return source.left(LeadingCodesLength(source)) + text;
}

// One scan: the calculation reads a part of every cell of large reports.
QString CTqbbDoc::GetPartVisibleText(const QString &cellText, int part)
{
    if (part < 0)
        return QString();
    // With | standing for the separator, part 1 of "a|b|c" moves start to 2, finds end at 3 and
    // yields "b". A cell with fewer parts than asked for yields an empty text.
    qsizetype start = 0;
    for (int i = 0; i < part; ++i) {
        start = cellText.indexOf(CTqbbData::kPartSeparator, start);
        if (start < 0)
            return QString();
        ++start;
    }
    qsizetype end = cellText.indexOf(CTqbbData::kPartSeparator, start);
    if (end < 0)
        end = cellText.size();
    return GetVisibleText(cellText.mid(start, end - start));
}

// A part without text of its own falls back to the parent text. Own text takes the parent's
// leading codes when codes are wanted, since PutCellPart stores the parts other than 0 without
// any.
QString CTqbbDoc::ExtractCellPart(const QString &cellText, int part, bool withCodes)
{
    if (!IsPart(part))
        return QString();
    const QString parent = Field(cellText, 0);
    const QString own = part == 0 ? QString() : Field(cellText, part);
    if (own.isEmpty())
        return withCodes ? parent : GetVisibleText(parent);
    return withCodes ? PrefixLeadingCodes(parent, own) : own;
}

bool CTqbbDoc::PutCellPart(QString &cellText, const QString &text, int part)
{
    if (!IsPart(part))
        return false;
    QStringList fields = cellText.split(CTqbbData::kPartSeparator);
    // A separator inside a part would shift the parts behind it.
    QString stored = QString(text).remove(CTqbbData::kPartSeparator);
    if ((part == 0 || part == EditChildText) && HasVisibleParentText(cellText)) {
        // A child text for a cell with visible parent text is stored as empty, and the call still
        // returns true. Callers that must not lose input ask TakesTyping first.
        if (part == EditChildText)
            stored.clear();
        else if (fields.size() > 3)
            fields.removeLast();
    }
    if (part != 0)
        stored = GetVisibleText(stored);
    // Missing parts are filled with empty ones: writing part 2 into a cell that has only part 0
    // first brings the list to three fields.
    while (fields.size() <= part)
        fields.append(QString());
    fields[part] = stored;
    cellText = fields.join(CTqbbData::kPartSeparator);
    return true;
}

bool CTqbbDoc::TakesTyping(int column, int row) const
{
    // In the child-text state a cell with visible parent text is refused, because PutCellPart
    // would drop whatever was typed there.
    const int index = CellIndexOf(m_current, column, row);
    return index >= 0
        && (m_nEditState != EditChildText || !HasVisibleParentText(m_current.m_cellTexts.value(index)));
}

QString CTqbbDoc::GetCellPart(int column, int row, int part) const
{
    const int index = CellIndexOf(m_current, column, row);
    if (index < 0 || !IsPart(part))
        return QString();
    const QString &cellText = m_current.m_cellTexts.at(index);
    const QString parent = Field(cellText, 0);
    // Unlike ExtractCellPart this does not fall back to the parent text: an empty part comes back
    // as the parent's leading codes alone.
    return part == 0 ? parent : PrefixLeadingCodes(parent, Field(cellText, part));
}

QString CTqbbDoc::GetCellShowText(int column, int row, bool withCodes, bool formatNumbers) const
{
    const int index = CellIndexOf(m_current, column, row);
    if (index < 0)
        return QString();
    const QString text = ExtractCellPart(m_current.m_cellTexts.at(index), m_nEditState, withCodes);
    // A cell beyond the end of the number formats is shown unformatted rather than refused.
    if (!formatNumbers || index >= m_current.m_numFormats.size())
        return text;
    return FormatShownNumber(text, m_current.m_numFormats.at(index));
}

bool CTqbbDoc::SetCellText(int column, int row, const QString &text)
{
    return StoreCellText(column, row, text, false);
}

bool CTqbbDoc::TypeCellText(int column, int row, const QString &text)
{
    return StoreCellText(column, row, text, true);
}

bool CTqbbDoc::StoreCellText(int column, int row, const QString &text, bool typing)
{
    const int index = CellIndexOf(m_current, column, row);
    if (index < 0)
        return false;
    // This refers into m_current, so it must be used up before Push, which runs the step and
    // changes the texts.
    const QString &before = m_current.m_cellTexts.at(index);
    QString after = before;
    if (!PutCellPart(after, text, m_nEditState))
        return false;
    // An unchanged text counts as success but leaves no entry on the undo stack.
    if (after == before)
        return true;
    auto step = std::make_unique<CReportEditStep>(*this);
    step->AddPiece(ReportCellBlock::ForCell(column, row, before, after));
    if (typing)
        step->SetTyping(m_nTypingRun, column, row);
    Push(std::move(step));
    return true;
}

void CTqbbDoc::GetCellPartArray(QStringList &parts, int part) const
{
    const qint64 count = GridCellCount(m_current);
    // A negative count leaves the caller's list as it was, whereas a grid of no cells empties it.
    if (count < 0)
        return;
    parts.clear();
    parts.reserve(count);
    for (qint64 i = 0; i < count; ++i)
        parts.append(GetPartVisibleText(m_current.m_cellTexts.value(i), part));
}

bool CTqbbDoc::SetCellPartArray(const QStringList &parts, int part)
{
    // The parts are written into a copy, so a refused array leaves the document untouched, and
    // ApplyEdit turns all cells together into a single undo step.
    CTqbbData edited = m_current;
    return PutCellPartArray(edited, parts, part) && ApplyEdit(edited);
}

bool CTqbbDoc::PutCellPartArray(CTqbbData &image, const QStringList &parts, int part)
{
    const qint64 count = GridCellCount(image);
    // The array must fit the grid exactly: 3 rows by 4 columns need 12 parts and 12 cell texts.
    // This is checked before the first cell is written.
    if (!IsPart(part) || count != parts.size() || count != image.m_cellTexts.size())
        return false;
    image.m_cellTexts.EditAll([&](QStringList &texts) {
        for (qsizetype i = 0; i < count; ++i) {
            QString &cellText = texts[i];
            // Writing part 0 replaces the codes along with the text, so the cell's present leading
            // codes are put before the new text to keep its look. Other parts hold no codes and go
            // in as they are.
            const QString text = part == 0 ? PrefixLeadingCodes(Field(cellText, 0), parts.at(i)) : parts.at(i);
            PutCellPart(cellText, text, part);
        }
    });
    return true;
}

bool CTqbbDoc::GetCellFormat(int column, int row, CReportCellFormat &format) const
{
    const CTqbbData &image = m_current;
    const int index = CellIndexOf(image, column, row);
    const int vertex = image.VertexIndex(row, column);
    // This is the highest of the three vertex indexes used here, so checking it against both line
    // arrays covers the other two as well.
    const int below = image.VertexIndex(row + 1, column);
    const qsizetype vertices = qMin(image.m_lineStyles.size(), image.m_lineColors.size());
    if (index < 0 || below >= vertices || index >= image.m_backColors.size() || index >= image.m_aligns.size()
        || index >= image.m_spanStarts.size() || index >= image.m_spanEnds.size())
        return false;
    // The sides run left, top, right, bottom. A vertex holds the line going down from it first and
    // the line going right second, so the cell at column 2, row 1 takes its right side from the
    // vertex at column 3, row 1 and its bottom from the one at column 2, row 2.
    format.sideStyles = {image.m_lineStyles.at(vertex).first, image.m_lineStyles.at(vertex).second,
                         image.m_lineStyles.at(vertex + 1).first, image.m_lineStyles.at(below).second};
    format.sideColors = {image.m_lineColors.at(vertex).first, image.m_lineColors.at(vertex).second,
                         image.m_lineColors.at(vertex + 1).first, image.m_lineColors.at(below).second};
    format.background = image.m_backColors.at(index);
    format.align = image.m_aligns.at(index);
    format.spanStart = image.m_spanStarts.at(index);
    format.spanEnd = image.m_spanEnds.at(index);
    return true;
}
