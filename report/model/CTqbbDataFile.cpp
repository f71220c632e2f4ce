// The report files of an image: "*.KRZ" (whole report) and "*.KRD" (grid
// size and cell texts).
#include "CTqbbData.h"

#include "ReportFileBatch.h"

#include "core/AtomicFile.h"
#include "core/BoundedFile.h"
#include "core/MessageBox.h"
#include "db/ArchiveReader.h"
#include "db/ArchiveWriter.h"
#include "toolkit/desktop/WaitCursor.h"
#include "util/CFilePathTool.h"

#include <QFile>

namespace {

// Compared exactly with what GetExtension returns, to choose between the two layouts. Any other
// extension is refused by WriteFile, and by OpenFile unless only the header is wanted.
const QString kFull = QStringLiteral("KRZ");
const QString kData = QStringLiteral("KRD");

// The smallest record of a variable: three empty texts and the type.
constexpr qint64 kMinVariableBytes = 3 + 4;
constexpr qint64 kRectBytes = 16;
// What each cell takes in a whole report file at least: its text's length
// byte, its alignment and span pairs, background colour and number format;
// each vertex its line style and colour pairs.
constexpr qint64 kFullCellBytes = 1 + 3 * 8 + 4 + 8;
constexpr qint64 kVertexBytes = 2 * 8;
// Far beyond the largest grid a report may have.
constexpr qint64 kMaxFileBytes = qint64(256) * 1024 * 1024;

// Returns false so that a reader can tell the user and fail in one statement. Call it once per
// failure: the small Read helpers below stay silent and leave the message to their callers.
bool ReportBadFormat()
{
    ShowMessage(QStringLiteral("非预期的文件格式。"), MsgButtons::Ok, MsgIcon::Warning);
    return false;
}

// A count of items of at least `bytesEach` bytes that the rest of the file
// can hold.
bool ReadCount(ArchiveReader &ar, qint64 bytesEach, int &count)
{
    qint32 value = 0;
    if (!ar.readInt32(value) || value < 0 || value * bytesEach > ar.remaining())
        return false;
    count = value;
    return true;
}

bool ReadPair(ArchiveReader &ar, CTqbbData::Pair &pair)
{
    return ar.readInt32(pair.first) && ar.readInt32(pair.second);
}

// The count comes from the grid and is not stored in the file. The size check comes before resize,
// so a short file fails before memory is taken for it.
bool ReadPairs(ArchiveReader &ar, qsizetype count, QList<CTqbbData::Pair> &pairs)
{
    if (count * 8 > ar.remaining())
        return false;
    pairs.resize(count);
    for (CTqbbData::Pair &pair : pairs) {
        if (!ReadPair(ar, pair))
            return false;
    }
    return true;
}

bool ReadInts(ArchiveReader &ar, qsizetype count, QList<qint32> &values)
{
    if (count * 4 > ar.remaining())
        return false;
    values.resize(count);
    for (qint32 &value : values) {
        if (!ar.readInt32(value))
            return false;
    }
    return true;
}

// For lists whose length the grid does not give, such as the page breaks: the length stands in
// front of the values, as WriteCountedInts puts it.
bool ReadCountedInts(ArchiveReader &ar, QList<qint32> &values)
{
    int count = 0;
    return ReadCount(ar, 4, count) && ReadInts(ar, count, values);
}

bool ReadRect(ArchiveReader &ar, CTqbbData::Rect &rect)
{
    return ar.readInt32(rect.left) && ar.readInt32(rect.top) && ar.readInt32(rect.right) && ar.readInt32(rect.bottom);
}

bool ReadInt(ArchiveReader &ar, int &value)
{
    qint32 read = 0;
    if (!ar.readInt32(read))
        return false;
    value = read;
    return true;
}

void WritePair(ArchiveWriter &ar, const CTqbbData::Pair &pair)
{
    ar.writeInt32(pair.first);
    ar.writeInt32(pair.second);
}

void WriteRect(ArchiveWriter &ar, const CTqbbData::Rect &rect)
{
    ar.writeInt32(rect.left);
    ar.writeInt32(rect.top);
    ar.writeInt32(rect.right);
    ar.writeInt32(rect.bottom);
}

void WriteCountedInts(ArchiveWriter &ar, const QList<qint32> &values)
{
    ar.writeInt32(qint32(values.size()));
    for (qint32 value : values)
        ar.writeInt32(value);
}

// A span half is 0 or a column (row) of the grid.
bool InRange(qint32 value, int count)
{
    return value >= 0 && value < count;
}

// The view state of a file points at cells: it is kept inside the grid.
void ClampToGrid(CTqbbData::Rect &rect, int rows, int columns)
{
    rect.left = qBound(0, rect.left, columns - 1);
    rect.right = qBound(0, rect.right, columns - 1);
    rect.top = qBound(0, rect.top, rows - 1);
    rect.bottom = qBound(0, rect.bottom, rows - 1);
}

} // namespace

bool CTqbbData::OpenFile(const QString &path, bool headerOnly)
{
    // A save of the report's files that a kill cut short is finished or
    // undone before any of them is read.
    ReportFileBatch::Recover(CFilePathTool::GetExtension(path) == kFull ? path : CFilePathTool::FindReportFile(path));
    QFile file;
    if (!BoundedFile::openOrTell(file, path, kMaxFileBytes, MsgIcon::Warning))
        return false;
    // Told apart from a damaged file, so that the user reads "empty" and not "unexpected format".
    if (file.size() == 0) {
        ShowMessage(QStringLiteral("空文件！"));
        return false;
    }
    // With headerOnly the extension does not matter: the signature at the start of the file
    // decides.
    const QString extension = CFilePathTool::GetExtension(path);
    if (!headerOnly && extension != kFull && extension != kData)
        return false;

    WaitCursor wait;
    ArchiveReader ar(&file);
    // Everything is read into a separate image, so a file that fails halfway leaves this object as
    // it was.
    CTqbbData loaded;
    const bool read = headerOnly ? loaded.ReadHeader(ar) : extension == kFull ? loaded.ReadAll(ar) : loaded.ReadData(ar);
    if (!read)
        return false;
    *this = loaded;
    Variables() = loaded.Variables();
    return true;
}

// The file is replaced only once every byte is written.
bool CTqbbData::SaveFile(const QString &path) const
{
    AtomicFile file(path);
    if (!WriteFile(&file))
        return false;
    if (!file.commit()) {
        ShowMessage(QStringLiteral("保存文档失败。"), MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    return true;
}

// Writes and flushes but does not commit: the caller does that, as SaveFile shows, and until then
// the old file stands. A false return therefore may leave a partly written `file`, which must not
// be committed.
bool CTqbbData::WriteFile(AtomicFile *file) const
{
    const QString extension = CFilePathTool::GetExtension(file->fileName());
    if (extension != kFull && extension != kData)
        return false;
    if (!file->open(QIODevice::WriteOnly)) {
        ShowMessage(QStringLiteral("无效的文件名。"), MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    WaitCursor wait;
    ArchiveWriter ar(file);
    if (!(extension == kFull ? WriteAll(ar) : WriteData(ar)))
        return false;
    // The single writes return nothing that is checked, so this is where a failed write shows
    // before the commit.
    if (!ar.flush()) {
        ShowMessage(QStringLiteral("保存文档失败。"), MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    return true;
}

// The signature is compared before the two texts behind it are read, so a file of another program
// gets its own message. Shows its own messages; callers only pass the false on.
bool CTqbbData::ReadHeader(ArchiveReader &ar)
{
    QByteArray signature;
    if (!ar.readTextBytes(signature))
        return ReportBadFormat();
    if (signature != Signature) {
        ShowMessage(QStringLiteral("非Vorlan报表软件！"));
        return false;
    }
    sCopyRight = QString::fromLatin1(signature);
    if (!ar.readText(sWritePsd) || !ar.readText(sReadPsd))
        return ReportBadFormat();
    return true;
}

// A data file has no header: the column count is its very first value.
bool CTqbbData::ReadData(ArchiveReader &ar)
{
    return ReadGrid(ar, false);
}

// Reads the size and the cell texts, which both kinds of file share. `withFormats` reads nothing
// more; it only raises the number of bytes that must still follow.
bool CTqbbData::ReadGrid(ArchiveReader &ar, bool withFormats)
{
    qint32 columns = 0;
    qint32 rows = 0;
    if (!ar.readInt32(columns))
        return ReportBadFormat();
    // The rows are read only behind a positive column count, so a file that ends after a zero
    // column count is reported as empty and not as damaged.
    if (columns > 0 && !ar.readInt32(rows))
        return ReportBadFormat();
    if (columns <= 0 || rows <= 0) {
        ShowMessage(QStringLiteral("空文件！"));
        return false;
    }
    // Widened before multiplying: even the largest 32-bit sizes give 2^62 vertices at most, which
    // still fits. Cells are fewer than vertices, so the one limit bounds both.
    const qint64 cells = qint64(rows) * columns;
    const qint64 vertices = (qint64(rows) + 1) * (qint64(columns) + 1);
    if (vertices > kMaxVertices)
        return ReportBadFormat();
    // For 2 rows and 3 columns there are 6 cells and 12 vertices: a whole file needs at least 6 *
    // 37 + 12 * 16 + 5 * 4 = 434 more bytes, a data file 6. Checked before the list of texts is
    // allocated.
    const qint64 least = withFormats ? cells * kFullCellBytes + vertices * kVertexBytes + (qint64(rows) + columns) * 4
                                     : cells;
    if (least > ar.remaining())
        return ReportBadFormat();
    nColNum = columns;
    nRowNum = rows;
    QStringList texts(cells);
    for (QString &text : texts) {
        if (!ar.readText(text))
            return ReportBadFormat();
    }
    m_cellTexts = std::move(texts);
    return true;
}

bool CTqbbData::ReadAll(ArchiveReader &ar)
{
    // These two show their own messages, the three readers below none, so each failure is told
    // once. The order is that of the file, and the later readers need the grid size that ReadGrid
    // sets.
    if (!ReadHeader(ar) || !ReadGrid(ar, true))
        return false;
    if (!ReadFormats(ar) || !ReadPageAndView(ar) || !ReadVariables(ar))
        return ReportBadFormat();
    return true;
}

// No list here has a stored length: each follows from the grid size. Alignment and span pairs are
// interleaved cell by cell; after them each list stands whole, in the order WriteFormats writes.
bool CTqbbData::ReadFormats(ArchiveReader &ar)
{
    const qsizetype cells = qsizetype(nRowNum) * nColNum;
    const qsizetype vertices = qsizetype(nRowNum + 1) * (nColNum + 1);
    // Checked again although ReadGrid counted these bytes: it assumed texts of one byte each, and
    // longer ones may have used up the rest.
    if (cells * 3 * 8 > ar.remaining())
        return false;
    m_aligns.resize(cells);
    m_spanStarts.resize(cells);
    m_spanEnds.resize(cells);
    for (qsizetype i = 0; i < cells; ++i) {
        if (!ReadPair(ar, m_aligns[i]) || !ReadPair(ar, m_spanStarts[i]) || !ReadPair(ar, m_spanEnds[i]))
            return false;
    }
    return SpansInsideGrid() && ReadInts(ar, cells, m_backColors) && ReadPairs(ar, cells, m_numFormats)
        && ReadPairs(ar, vertices, m_lineStyles) && ReadPairs(ar, vertices, m_lineColors)
        && ReadInts(ar, nColNum, m_colWidths) && ReadInts(ar, nRowNum, m_rowHeights);
}

// The first half of a pair is a column, the second a row: with 3 columns and 2 rows (2, 1) passes
// and (3, 1) does not. A bad span refuses the file, whereas a bad cursor or selection is only
// clamped.
bool CTqbbData::SpansInsideGrid() const
{
    for (qsizetype i = 0; i < m_spanStarts.size(); ++i) {
        for (const Pair &span : {m_spanStarts[i], m_spanEnds[i]}) {
            if (!InRange(span.first, nColNum) || !InRange(span.second, nRowNum))
                return false;
        }
    }
    return true;
}

bool CTqbbData::ReadPageAndView(ArchiveReader &ar)
{
    int regions = 0;
    qint32 paperWidth = 0;
    qint32 paperLength = 0;
    // The chain reads in file order and stops at the first failure. Its order must stay that of
    // WritePageAndView, since nothing in the file marks the single values.
    const bool read = ReadInt(ar, nLpFact) && ReadInt(ar, nScrFact) && ReadInt(ar, m_nCurCol)
        && ReadInt(ar, m_nCurRow) && ReadInt(ar, m_nEditOffset) && ReadInt(ar, m_nCaretChar) && ReadInt(ar, m_nSelMode)
        && ReadInt(ar, m_nSelFrom) && ReadInt(ar, m_nSelTo) && ReadRect(ar, m_anchor)
        && ReadCount(ar, kRectBytes, regions);
    if (!read)
        return false;
    m_extraRegions.resize(regions);
    for (Rect &region : m_extraRegions) {
        if (!ReadRect(ar, region))
            return false;
        ClampToGrid(region, nRowNum, nColNum);
    }
    if (!ReadRect(ar, rectBound) || !ReadRect(ar, rectStatic) || !ar.readInt32(paperWidth)
        || !ar.readInt32(paperLength) || !ReadCountedInts(ar, m_colBreaks) || !ReadCountedInts(ar, m_rowBreaks)
        || !ReadInt(ar, bIsRowFirst))
        return false;
    sizePaper = QSize(paperWidth, paperLength);
    // The file holds the paper unturned: a stored 210 x 297 becomes 297 x 210 for a landscape
    // report.
    if (IsLandscape())
        sizePaper.transpose();
    m_nCurCol = qBound(0, m_nCurCol, nColNum - 1);
    m_nCurRow = qBound(0, m_nCurRow, nRowNum - 1);
    ClampToGrid(m_anchor, nRowNum, nColNum);
    return true;
}

bool CTqbbData::ReadVariables(ArchiveReader &ar)
{
    int count = 0;
    if (!ReadCount(ar, kMinVariableBytes, count))
        return false;
    for (int i = 0; i < count; ++i) {
        CReportVar variable;
        qint32 type = 0;
        // The type stands between the formula and the note, as in WriteVariables.
        if (!ar.readText(variable.m_strName) || !ar.readText(variable.m_strFormula) || !ar.readInt32(type)
            || !ar.readText(variable.m_strNote))
            return false;
        variable.m_nType = type;
        Variables().Add(variable);
    }
    return true;
}

// ReadHeader accepts the file only if the first text equals Signature, so sCopyRight must hold it
// when a whole report is saved.
void CTqbbData::WriteHeader(ArchiveWriter &ar) const
{
    ar.writeText(sCopyRight);
    ar.writeText(sWritePsd);
    ar.writeText(sReadPsd);
}

bool CTqbbData::WriteData(ArchiveWriter &ar) const
{
    if (nRowNum < 0 || nColNum < 0) {
        ShowMessage(QStringLiteral("空文件，不予存盘"));
        return false;
    }
    // The texts are written without a count of their own. A list that did not match the size would
    // shift everything read after it.
    if (m_cellTexts.size() != qsizetype(nRowNum) * nColNum) {
        ShowMessage(QStringLiteral("保存文档失败。"), MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    ar.writeInt32(nColNum);
    ar.writeInt32(nRowNum);
    for (const QString &text : m_cellTexts)
        ar.writeText(text);
    return true;
}

bool CTqbbData::WriteAll(ArchiveWriter &ar) const
{
    // Checked before the first byte, because WriteFormats writes its lists without lengths. A
    // negative size is let through here so that WriteData refuses it with its own message.
    if (nRowNum >= 0 && nColNum >= 0 && !HasSoundLayout()) {
        ShowMessage(QStringLiteral("保存文档失败。"), MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    WriteHeader(ar);
    if (!WriteData(ar))
        return false;
    WriteFormats(ar);
    WritePageAndView(ar);
    WriteVariables(ar);
    return true;
}

// Relies on the layout check in WriteAll: the span lists are indexed by the size of m_aligns.
void CTqbbData::WriteFormats(ArchiveWriter &ar) const
{
    for (qsizetype i = 0; i < m_aligns.size(); ++i) {
        WritePair(ar, m_aligns[i]);
        WritePair(ar, m_spanStarts[i]);
        WritePair(ar, m_spanEnds[i]);
    }
    for (qint32 colour : m_backColors)
        ar.writeInt32(colour);
    for (const Pair &format : m_numFormats)
        WritePair(ar, format);
    for (const Pair &style : m_lineStyles)
        WritePair(ar, style);
    for (const Pair &colour : m_lineColors)
        WritePair(ar, colour);
    for (qint32 width : m_colWidths)
        ar.writeInt32(width);
    for (qint32 height : m_rowHeights)
        ar.writeInt32(height);
}

void CTqbbData::WritePageAndView(ArchiveWriter &ar) const
{
    for (int value : {nLpFact, nScrFact, m_nCurCol, m_nCurRow, m_nEditOffset, m_nCaretChar, m_nSelMode, m_nSelFrom,
                      m_nSelTo})
        ar.writeInt32(value);
    WriteRect(ar, m_anchor);
    ar.writeInt32(qint32(m_extraRegions.size()));
    for (const Rect &region : m_extraRegions)
        WriteRect(ar, region);
    WriteRect(ar, rectBound);
    WriteRect(ar, rectStatic);
    // Not sizePaper itself: ReadPageAndView transposes what it reads for a landscape report, so
    // the file must hold the size before that turn.
    const QSize paper = StoredPaper();
    ar.writeInt32(paper.width());
    ar.writeInt32(paper.height());
    WriteCountedInts(ar, m_colBreaks);
    WriteCountedInts(ar, m_rowBreaks);
    ar.writeInt32(bIsRowFirst);
}

void CTqbbData::WriteVariables(ArchiveWriter &ar) const
{
    const CReportVarSet &variables = Variables();
    ar.writeInt32(variables.GetSize());
    for (int i = 0; i < variables.GetSize(); ++i) {
        const CReportVar variable = variables.GetAt(i);
        ar.writeText(variable.m_strName);
        ar.writeText(variable.m_strFormula);
        ar.writeInt32(variable.m_nType);
        ar.writeText(variable.m_strNote);
    }
}
