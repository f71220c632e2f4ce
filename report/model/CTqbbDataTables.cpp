// The report tables of an image: one report number spread over bbInfo to
// bbInfo7, and its variables in TQVAR.
#include "CTqbbData.h"

#include "ReportTables.h"
#include "core/MessageBox.h"
#include "db/BatchInsert.h"
#include "db/CTqDbRd.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "db/SqlLiteral.h"
#include "text/Gbk.h"
#include "util/ReportPath.h"

#include <QVariantList>

#include <algorithm>

namespace {

using Pair = CTqbbData::Pair;
using Rows = QList<QVariantList>;

// Joins the parts of a cell text. A text read by ReadBbInfo5 holds parts 0, 1 and 2 with two
// separators, and ReadBbInfo6 may append a third with the child table's value behind it. CellPart
// takes the text apart again by counting separators.
constexpr QChar kPartSeparator = u'\x01';
// Stands for a single quote in bbInfo5.
constexpr QChar kQuoteMark = u'\x0F';
// Ends every script chunk, so that the chunk's own trailing blanks survive
// the trimming of texts on read.
const QString kChunkEnd = QStringLiteral(" \x0F");
// Counts GBK bytes without kChunkEnd. With 26 single-byte characters followed by a double-byte
// one, a chunk reaches 28 bytes, and the end mark brings the stored text to 30.
constexpr int kChunkBytes = 27;
constexpr int kReportModule = 3;
// A stored grid claiming more vertices than this is a damaged row.
constexpr qint64 kMaxVertices = qint64(1) << 22;

// The formats a cell or vertex has when bbInfo4 holds no row for it.
constexpr Pair kStoredLineStyle{1, 1};
// The default of line colours, alignments and span ends alike. WriteBbInfo4 stores no row for such
// a value, and SetStoredFormats puts it back before a read.
constexpr Pair kNoPair{0, 0};
constexpr qint32 kStoredBackground = 0xFFFFFF;
constexpr Pair kStoredNumFormat{2, 2};

// The sFlg codes of bbInfo4.
enum FormatCode { LineStyle, LineColor, Background, Align, SpanStart, SpanEnd, NumFormat, Script };

// A report table of the connection's own database or of another database of
// the same data source; false for a name that is no plain database name.
bool ReportTable(const QString &database, const char *table, CDatabase *db, QString *name)
{
    if (!db || !db->IsOpen())
        return false;
    const QString plain = QString::fromLatin1(table);
    if (database.isEmpty()) {
        *name = plain;
        return true;
    }
    if (!SqlEngine::isPlainName(database))
        return false;
    *name = db->engine()->tableName(database, plain);
    return true;
}

// Each row must list its values in the order of `columns`. The first row that cannot be added
// stops the loop, and Finish then does not run. An empty `rows` is valid: in ReplaceRows it leaves
// just the deletion, which is how a group without entries is stored.
bool InsertRows(CDatabase *db, const QString &table, const QStringList &columns, const Rows &rows)
{
    BatchInsert insert(db, table, columns);
    const bool ok = std::all_of(rows.begin(), rows.end(), [&](const QVariantList &row) { return insert.Add(row); })
        && insert.Finish();
    if (!ok)
        ShowSqlError(insert.Statement());
    return ok;
}

// Deletes the rows that `where` picks and inserts the new ones, together.
bool ReplaceRows(CDatabase *db, const QString &table, const QString &where, const QStringList &columns,
                 const Rows &rows)
{
    ScopedTransaction transaction(db);
    const bool ok = ExecSql(db, QStringLiteral("Delete From %1 Where %2").arg(table, where))
        && InsertRows(db, table, columns, rows);
    return transaction.Finish(ok);
}

QString KeyOf(int nNo)
{
    return QStringLiteral("nNo=%1").arg(nNo);
}

// Both values go in by one arg call, so a sub-number that itself contains "%1" or "%2" is not
// taken for a placeholder. An empty sub-number picks the directory row of the report itself.
QString KeyOf(int nNo, const QString &sSubNo)
{
    return QStringLiteral("nNo=%1 And sSubNo=%2").arg(QString::number(nNo), SqlQuote(sSubNo));
}

// Cuts by GBK bytes, not by characters, and without a message. Cut before SqlQuote and after any
// replacement of characters, so that the width is that of the text that is stored.
QString Fit(const QString &text, int width)
{
    return Gbk::cutToWidth(text, width);
}

// Keys are stored with backslashes, so "1/2" and "1\2" name the same child table. Converting twice
// changes nothing, which lets the bbInfo6 methods pass an already converted number on to those of
// bbInfo7.
QString SubNumber(const QString &sSubNo)
{
    return QString(sSubNo).replace(u'/', u'\\');
}

// Sub-numbers are keys: one too long for its column is refused, never cut.
bool SubNumberFits(const QString &sub)
{
    // Measured in GBK bytes, so a Chinese character counts as two. A cut key could fall together
    // with that of another child table, and saving one would then replace the rows of the other.
    if (Gbk::byteWidth(sub) <= ReportTables::SubNumberWidth)
        return true;
    ShowMessage(QStringLiteral("子表编号“%1”超过15个字符！").arg(sub), MsgButtons::Ok, MsgIcon::Stop);
    return false;
}

QString PairText(const Pair &pair)
{
    return QStringLiteral("%1 %2").arg(pair.first).arg(pair.second);
}

// The order left, top, right, bottom is the one in which ReadBbInfo1 fills a Rect from the parsed
// numbers; the two must change together.
QString RectText(const CTqbbData::Rect &rect)
{
    return QStringLiteral("%1 %2 %3 %4").arg(rect.left).arg(rect.top).arg(rect.right).arg(rect.bottom);
}

// Exactly `count` blank-separated decimal integers.
bool ParseInts(const QString &text, int count, int *values)
{
    // Repeated blanks are skipped, so "12  7" gives 12 and 7 for a count of 2, while "12 7 3" is
    // refused. After a refusal `values` may be partly overwritten ("12 x" has already stored 12),
    // so callers use it only on true.
    const QStringList fields = text.split(u' ', Qt::SkipEmptyParts);
    if (fields.size() != count)
        return false;
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        values[i] = fields[i].toInt(&ok);
        if (!ok)
            return false;
    }
    return true;
}

// For stored positions, which count from 1: nx is the column and ny the row. Vertex positions are
// tested with both limits raised by one.
bool InGrid(int nx, int ny, int columns, int rows)
{
    return nx >= 1 && nx <= columns && ny >= 1 && ny <= rows;
}

// For indexes that count from 0, such as the cells a span names, unlike the positions InGrid
// tests.
bool InRange(qint32 value, int count)
{
    return value >= 0 && value < count;
}

// Part 0 to 2 of a cell text, or with 3 the child text after the third
// separator; empty when the text has fewer parts.
QString CellPart(const QString &text, int part)
{
    // With "A", "B" and "C" joined by separators, part 1 skips one separator, starts at index 2,
    // finds the next separator at 3 and returns "B". Part 3 finds no third separator there and
    // returns an empty text.
    qsizetype from = 0;
    for (int i = 0; i < part; ++i) {
        from = text.indexOf(kPartSeparator, from);
        if (from < 0)
            return QString();
        ++from;
    }
    // The child text is everything that remains, even if it contains further separators.
    if (part == 3)
        return text.mid(from);
    const qsizetype to = text.indexOf(kPartSeparator, from);
    return text.mid(from, to < 0 ? -1 : to - from);
}

// Chunks of at least kChunkBytes GBK bytes (the last may be shorter) that
// never split a character.
QStringList ScriptChunks(const QString &script)
{
    QStringList chunks;
    QString chunk;
    int bytes = 0;
    for (qsizetype i = 0; i < script.size(); ++i) {
        chunk += script[i];
        bytes += Gbk::charWidth(script[i]);
        // The low half of a surrogate pair joins its high half before the length is tested, so a
        // chunk cannot end between them. Only the high half's width is counted.
        if (script[i].isHighSurrogate() && i + 1 < script.size())
            chunk += script[++i];
        if (bytes >= kChunkBytes) {
            chunks.append(chunk);
            chunk.clear();
            bytes = 0;
        }
    }
    if (!chunk.isEmpty())
        chunks.append(chunk);
    return chunks;
}

} // namespace

// Returns 1 when the header row was read, 0 when there is none and -1 on failure. The members are
// assigned only after the checks, so with 0 or -1 the image keeps its former header and grid. The
// other readers size their lists by the grid set here, so this one runs first.
int CTqbbData::ReadBbInfoRow(const QString &database, int nNo, CDatabase *db)
{
    QString table;
    if (!ReportTable(database, "bbInfo", db, &table))
        return -1;
    // The reader is told how many number and text columns to expect. The select lists the numbers
    // first, and each array counts from 0 within its own kind: sNa, the third column, is
    // m_strValues[0].
    CTqDbRd rd(2, 0, 4, db);
    if (!rd.Open(QStringLiteral("Select nRowNum,nColNum,sNa,sCopyRight,sWritePsd,sReadPsd From %1 Where %2")
                     .arg(table, KeyOf(nNo))))
        return -1;
    if (rd.IsEOF())
        return 0;
    const qint64 rows = rd.m_lValues[0];
    const qint64 columns = rd.m_lValues[1];
    // The product is taken in 64 bits. A grid of 2047 by 2047 has 2048 * 2048 = 4194304 vertices,
    // exactly the limit, and passes; one more row is refused. The check stands before the later
    // readers allocate lists of this size. Zero rows or columns are accepted.
    if (rows < 0 || columns < 0 || (rows + 1) * (columns + 1) > kMaxVertices) {
        ShowMessage(QStringLiteral("报表%1的行列数不正确！").arg(nNo), MsgButtons::Ok, MsgIcon::Stop);
        return -1;
    }
    nRowNum = int(rows);
    nColNum = int(columns);
    sNa = rd.m_strValues[0];
    sCopyRight = rd.m_strValues[1];
    sWritePsd = rd.m_strValues[2];
    sReadPsd = rd.m_strValues[3];
    // The report's name is the title until ReadBbInfo7 finds the directory row of a child table.
    m_strTitle = sNa;
    return 1;
}

bool CTqbbData::ReadBbInfo(const QString &database, int nNo, CDatabase *db)
{
    // A missing row counts as failure here, while LoadByPath goes on without one.
    return ReadBbInfoRow(database, nNo, db) == 1;
}

bool CTqbbData::WriteBbInfoRow(const QString &database, int nNo, CDatabase *db) const
{
    QString table;
    if (!ReportTable(database, "bbInfo", db, &table))
        return false;
    const Rows rows{{nNo, Fit(sNa, ReportTables::NameWidth), Fit(sCopyRight, ReportTables::SignatureWidth),
                     Fit(sWritePsd, ReportTables::PasswordWidth), Fit(sReadPsd, ReportTables::PasswordWidth),
                     nRowNum, nColNum}};
    return ReplaceRows(db, table, KeyOf(nNo),
                       {"nNo", "sNa", "sCopyRight", "sWritePsd", "sReadPsd", "nRowNum", "nColNum"}, rows);
}

bool CTqbbData::WriteBbInfo(const QString &database, int nNo, CDatabase *db) const
{
    // The header row and the report's own directory row both carry sNa, so they are written
    // together or not at all.
    ScopedTransaction transaction(db);
    return transaction.Finish(WriteBbInfoRow(database, nNo, db) && WriteBbInfo7(database, nNo, QString(), db));
}

int CTqbbData::ReadBbInfo1(const QString &database, int nNo, CDatabase *db)
{
    QString table;
    if (!ReportTable(database, "bbInfo1", db, &table))
        return -1;
    CTqDbRd rd(3, 0, 3, db);
    if (!rd.Open(QStringLiteral("Select bIsRowFirst,nScrFact,nLpFact,rectBound,rectStatic,sizePaper From %1 Where %2")
                     .arg(table, KeyOf(nNo))))
        return -1;
    // Without a row the page settings, the cursor and the selection stay as they were. LoadFromDb
    // accepts this, as it tests only for a negative result.
    if (rd.IsEOF())
        return 0;
    bIsRowFirst = rd.m_lValues[0];
    nScrFact = rd.m_lValues[1];
    nLpFact = rd.m_lValues[2];
    // A damaged text leaves its setting as it was.
    int v[4] = {};
    if (ParseInts(rd.m_strValues[0], 4, v))
        rectBound = Rect{v[0], v[1], v[2], v[3]};
    if (ParseInts(rd.m_strValues[1], 4, v))
        rectStatic = Rect{v[0], v[1], v[2], v[3]};
    // The stored numbers are swapped for a landscape page: "210 297" becomes a width of 297 and a
    // height of 210.
    if (ParseInts(rd.m_strValues[2], 2, v))
        sizePaper = IsLandscape() ? QSize(v[1], v[0]) : QSize(v[0], v[1]);
    // Cursor and selection belong to the table shown before and may lie outside the new grid, so
    // they start again at zero.
    m_nCurCol = m_nCurRow = m_nEditOffset = m_nCaretChar = m_nSelMode = 0;
    m_anchor = Rect();
    m_nSelFrom = m_nSelTo = 0;
    return 1;
}

bool CTqbbData::WriteBbInfo1(const QString &database, int nNo, CDatabase *db) const
{
    QString table;
    if (!ReportTable(database, "bbInfo1", db, &table))
        return false;
    // Takes the size from StoredPaper instead of sizePaper, because ReadBbInfo1 swaps width and
    // height for a landscape page.
    const QSize paper = StoredPaper();
    const Rows rows{{nNo, RectText(rectBound), RectText(rectStatic),
                     QStringLiteral("%1 %2").arg(paper.width()).arg(paper.height()), bIsRowFirst, nScrFact,
                     nLpFact}};
    return ReplaceRows(db, table, KeyOf(nNo),
                       {"nNo", "rectBound", "rectStatic", "sizePaper", "bIsRowFirst", "nScrFact", "nLpFact"}, rows);
}

int CTqbbData::ReadBbInfo2(const QString &database, int nNo, CDatabase *db)
{
    QString table;
    if (!ReportTable(database, "bbInfo2", db, &table))
        return -1;
    CTqDbRd rd(0, 0, 2, db);
    if (!rd.Open(QStringLiteral("Select sFlg,sValue From %1 Where %2").arg(table, KeyOf(nNo))))
        return -1;
    // Cleared only once the select has succeeded, so a failed read keeps the former breaks.
    m_colBreaks.clear();
    m_rowBreaks.clear();
    m_extraRegions.clear();
    int count = 0;
    for (; !rd.IsEOF(); rd.MoveNext(), ++count) {
        bool ok = false;
        // A value that is no integer is skipped but still counted in the result. Flag "0" marks a
        // column break, and any other flag is taken as a row break.
        const int value = rd.m_strValues[1].toInt(&ok);
        if (ok)
            (rd.m_strValues[0] == QLatin1String("0") ? m_colBreaks : m_rowBreaks).append(value);
    }
    // The engines return the rows in an order of their own.
    std::sort(m_colBreaks.begin(), m_colBreaks.end());
    std::sort(m_rowBreaks.begin(), m_rowBreaks.end());
    return count;
}

bool CTqbbData::WriteBbInfo2(const QString &database, int nNo, CDatabase *db) const
{
    QString table;
    if (!ReportTable(database, "bbInfo2", db, &table))
        return false;
    Rows rows;
    for (qint32 column : m_colBreaks)
        rows.append({nNo, QStringLiteral("0"), QString::number(column)});
    for (qint32 row : m_rowBreaks)
        rows.append({nNo, QStringLiteral("1"), QString::number(row)});
    return ReplaceRows(db, table, KeyOf(nNo), {"nNo", "sFlg", "sValue"}, rows);
}

void CTqbbData::SetSizesToGrid()
{
    // Size 0 stands for every row and column that has no stored size. nRowNum and nColNum must be
    // set before.
    m_rowHeights = QList<qint32>(nRowNum, 0);
    m_colWidths = QList<qint32>(nColNum, 0);
}

int CTqbbData::ReadBbInfo3(const QString &database, int nNo, CDatabase *db)
{
    QString table;
    if (!ReportTable(database, "bbInfo3", db, &table))
        return -1;
    // Done before the select, so the lists match the grid even when the read fails, and sizes of a
    // former table do not linger.
    SetSizesToGrid();
    CTqDbRd rd(2, 0, 1, db);
    if (!rd.Open(QStringLiteral("Select nxy,nValue,sFlg From %1 Where %2").arg(table, KeyOf(nNo))))
        return -1;
    int count = 0;
    for (; !rd.IsEOF(); rd.MoveNext(), ++count) {
        const int nxy = rd.m_lValues[0];
        const bool isRow = rd.m_strValues[0] == QLatin1String("1");
        QList<qint32> &sizes = isRow ? m_rowHeights : m_colWidths;
        // nxy counts from 1, the lists from 0. A position outside the grid is passed over but
        // still counted.
        if (nxy > 0 && nxy <= sizes.size())
            sizes[nxy - 1] = rd.m_lValues[1];
    }
    return count;
}

bool CTqbbData::WriteBbInfo3(const QString &database, int nNo, CDatabase *db) const
{
    QString table;
    if (!ReportTable(database, "bbInfo3", db, &table))
        return false;
    Rows rows;
    // Every row and column gets a stored size, zero included, whereas the formats store only what
    // differs from the default.
    for (qsizetype r = 0; r < m_rowHeights.size(); ++r)
        rows.append({nNo, QStringLiteral("1"), int(r + 1), m_rowHeights[r]});
    for (qsizetype c = 0; c < m_colWidths.size(); ++c)
        rows.append({nNo, QStringLiteral("0"), int(c + 1), m_colWidths[c]});
    return ReplaceRows(db, table, KeyOf(nNo), {"nNo", "sFlg", "nxy", "nValue"}, rows);
}

void CTqbbData::SetStoredFormats()
{
    // A grid of 3 rows and 2 columns has 6 cells but 4 * 3 = 12 vertices. Line styles and colours
    // belong to vertices, the other formats to cells. The values set here must be the ones
    // WriteBbInfo4 leaves out; if only one side changed, unstored formats would come back
    // different.
    const qsizetype cells = qsizetype(nRowNum) * nColNum;
    const qsizetype vertices = qsizetype(nRowNum + 1) * (nColNum + 1);
    m_lineStyles = QList<Pair>(vertices, kStoredLineStyle);
    m_lineColors = QList<Pair>(vertices, kNoPair);
    m_backColors = QList<qint32>(cells, kStoredBackground);
    m_aligns = QList<Pair>(cells, kNoPair);
    m_spanStarts = QList<Pair>(cells, kNoPair);
    m_spanEnds = QList<Pair>(cells, kNoPair);
    m_numFormats = QList<Pair>(cells, kStoredNumFormat);
    m_strScript.clear();
}

bool CTqbbData::ReadFormatRow(int code, int nx, int ny, const QString &value)
{
    if (code == Script) {
        // The end mark goes and the blanks before it stay. Chunks are simply appended, so the rows
        // must arrive in ascending ny, as the Order By of ReadBbInfo4 provides.
        m_strScript += QString(value).remove(kChunkEnd);
        return true;
    }
    // Vertices reach one column and one row beyond the cells. In a grid of 3 rows and 2 columns a
    // line style at nx 3, ny 4 is accepted, a background there is refused.
    const int extra = code == LineStyle || code == LineColor ? 1 : 0;
    int v[2] = {};
    if (code < LineStyle || code > NumFormat || !InGrid(nx, ny, nColNum + extra, nRowNum + extra)
        || !ParseInts(value, code == Background ? 1 : 2, v))
        return false;
    const Pair pair{v[0], v[1]};
    // For a vertex on the right or bottom edge this index matches no cell of that position; only
    // the cases of cell formats use it.
    const qsizetype cell = CellIndex(ny - 1, nx - 1);
    const qsizetype vertex = VertexIndex(ny - 1, nx - 1);
    switch (code) {
    case LineStyle:
        m_lineStyles[vertex] = pair;
        break;
    case LineColor:
        m_lineColors[vertex] = pair;
        break;
    case Background:
        m_backColors[cell] = v[0];
        break;
    case Align:
        m_aligns[cell] = pair;
        break;
    // The row's position counts from 1, but the cell named in its value counts from 0: the column
    // first, then the row. A pair outside the grid is refused, so the cell keeps the default.
    case SpanStart:
    case SpanEnd:
        // A span names cells of the grid.
        if (!InRange(pair.first, nColNum) || !InRange(pair.second, nRowNum))
            return false;
        (code == SpanStart ? m_spanStarts : m_spanEnds)[cell] = pair;
        break;
    default:
        m_numFormats[cell] = pair;
    }
    return true;
}

int CTqbbData::ReadBbInfo4(const QString &database, int nNo, CDatabase *db)
{
    QString table;
    if (!ReportTable(database, "bbInfo4", db, &table))
        return -1;
    // Sets the defaults and empties the script before the rows are applied. Without this, cells
    // without a row would keep old formats and the script would be appended to the former one.
    SetStoredFormats();
    CTqDbRd rd(2, 0, 2, db);
    // nx 0 puts the script chunks first, in their order.
    if (!rd.Open(QStringLiteral("Select nx,ny,sFlg,sValue From %1 Where %2 Order By nx,ny").arg(table, KeyOf(nNo))))
        return -1;
    int count = 0;
    for (; !rd.IsEOF(); rd.MoveNext(), ++count) {
        bool isCode = false;
        const int code = rd.m_strValues[0].toInt(&isCode);
        // The result is ignored on purpose of tolerance: a damaged row leaves the default in place
        // and the rest of the table still loads. Such rows count in the return value too.
        if (isCode)
            ReadFormatRow(code, rd.m_lValues[0], rd.m_lValues[1], rd.m_strValues[1]);
    }
    return count;
}

bool CTqbbData::WriteBbInfo4(const QString &database, int nNo, CDatabase *db) const
{
    QString table;
    if (!ReportTable(database, "bbInfo4", db, &table))
        return false;
    // The loops below index each format list by nRowNum and nColNum, so the layout is checked
    // before the first access. CanBeSaved asks the same earlier for a whole save; this check
    // covers a direct call.
    if (!HasSoundLayout()) {
        ShowMessage(QStringLiteral("保存文档失败。"), MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    Rows rows;
    auto add = [&](FormatCode code, int x, int y, const QString &value) {
        rows.append({nNo, QString::number(code), x, y, value});
    };
    // Runs to nRowNum and nColNum inclusive, because there is one more line of vertices than of
    // cells in each direction.
    for (int i = 0; i <= nRowNum; ++i) {
        for (int j = 0; j <= nColNum; ++j) {
            const qsizetype vertex = VertexIndex(i, j);
            if (m_lineStyles[vertex] != kStoredLineStyle)
                add(LineStyle, j + 1, i + 1, PairText(m_lineStyles[vertex]));
            if (m_lineColors[vertex] != kNoPair)
                add(LineColor, j + 1, i + 1, PairText(m_lineColors[vertex]));
            // The last row and column of vertices have no cell, so the cell lists must not be
            // indexed there.
            if (i == nRowNum || j == nColNum)
                continue;
            const qsizetype cell = CellIndex(i, j);
            if (m_backColors[cell] != kStoredBackground)
                add(Background, j + 1, i + 1, QString::number(m_backColors[cell]));
            if (m_aligns[cell] != kNoPair)
                add(Align, j + 1, i + 1, PairText(m_aligns[cell]));
            if (m_spanStarts[cell] != kNoPair)
                add(SpanStart, j + 1, i + 1, PairText(m_spanStarts[cell]));
            if (m_spanEnds[cell] != kNoPair)
                add(SpanEnd, j + 1, i + 1, PairText(m_spanEnds[cell]));
            if (m_numFormats[cell] != kStoredNumFormat)
                add(NumFormat, j + 1, i + 1, PairText(m_numFormats[cell]));
        }
    }
    // Chunks are stored at nx 0, outside the cell positions, with their number as ny. A script of
    // 60 single-byte characters gives chunks of 27, 27 and 6 characters with ny 0, 1 and 2.
    const QStringList chunks = ScriptChunks(m_strScript);
    for (qsizetype k = 0; k < chunks.size(); ++k)
        add(Script, 0, int(k), chunks[k] + kChunkEnd);
    return ReplaceRows(db, table, KeyOf(nNo), {"nNo", "sFlg", "nx", "ny", "sValue"}, rows);
}

bool CTqbbData::ReadBbInfo5(const QString &database, int nNo, CDatabase *db)
{
    QString table;
    if (!ReportTable(database, "bbInfo5", db, &table))
        return false;
    const qsizetype cells = qsizetype(nRowNum) * nColNum;
    // One list per part, filled by one select each. Rows for the same cell and part are joined,
    // and m_cellTexts is replaced only after all three selects succeeded, so a failure keeps the
    // former texts.
    QList<QStringList> parts(3, QStringList(cells));
    for (int part = 0; part < 3; ++part) {
        CTqDbRd rd(2, 0, 1, db);
        if (!rd.Open(QStringLiteral("Select nx,ny,sValue From %1 Where %2 And sFlg='%3'")
                         .arg(table, KeyOf(nNo), QString::number(part))))
            return false;
        for (; !rd.IsEOF(); rd.MoveNext()) {
            const int nx = rd.m_lValues[0];
            const int ny = rd.m_lValues[1];
            if (InGrid(nx, ny, nColNum, nRowNum))
                parts[part][CellIndex(ny - 1, nx - 1)] += QString(rd.m_strValues[0]).replace(kQuoteMark, u'\'');
        }
    }
    m_cellTexts = QStringList(cells);
    // Each text gets its two separators even when the parts are empty. ReadBbInfo6 relies on this:
    // the separator it appends is then the third, where CellPart looks for the child text.
    for (qsizetype i = 0; i < cells; ++i)
        m_cellTexts[i] = parts[0][i] + kPartSeparator + parts[1][i] + kPartSeparator + parts[2][i];
    return true;
}

bool CTqbbData::WriteBbInfo5(const QString &database, int nNo, CDatabase *db) const
{
    QString table;
    if (!ReportTable(database, "bbInfo5", db, &table))
        return false;
    Rows rows;
    // The test of nColNum guards the division and remainder below. With 4 columns, index 6 is
    // stored at column 6 % 4 + 1 = 3 and row 6 / 4 + 1 = 2.
    for (qsizetype i = 0; i < m_cellTexts.size() && nColNum > 0; ++i) {
        for (int part = 0; part < 3; ++part) {
            QString text = CellPart(m_cellTexts[i], part);
            if (text.isEmpty())
                continue;
            // Quotes are replaced by kQuoteMark, which ReadBbInfo5 turns back.
            text = Fit(text.replace(u'\'', kQuoteMark), ReportTables::CellValueWidth);
            rows.append({nNo, QString::number(part), int(i % nColNum) + 1, int(i / nColNum) + 1, text});
        }
    }
    return ReplaceRows(db, table, KeyOf(nNo), {"nNo", "sFlg", "nx", "ny", "sValue"}, rows);
}

bool CTqbbData::ReadBbInfo6(const QString &database, int nNo, const QString &sSubNo, bool dataOnly, CDatabase *db)
{
    QString table;
    if (!ReportTable(database, "bbInfo6", db, &table))
        return false;
    const QString sub = SubNumber(sSubNo);
    CTqDbRd rd(2, 0, 1, db);
    if (!rd.Open(QStringLiteral("Select nx,ny,sValue From %1 Where %2").arg(table, KeyOf(nNo, sub))))
        return false;
    // Resizing keeps the texts already read. With dataOnly they are cleared and a text becomes the
    // child value alone; otherwise the value goes behind a new third separator. Without dataOnly
    // this must therefore run once after ReadBbInfo5, since a second run would append another
    // separator.
    m_cellTexts.resize(qsizetype(nRowNum) * nColNum);
    for (QString &text : m_cellTexts) {
        if (dataOnly)
            text.clear();
        else
            text += kPartSeparator;
    }
    for (; !rd.IsEOF(); rd.MoveNext()) {
        const int nx = rd.m_lValues[0];
        const int ny = rd.m_lValues[1];
        if (InGrid(nx, ny, nColNum, nRowNum))
            m_cellTexts[CellIndex(ny - 1, nx - 1)] += rd.m_strValues[0];
    }
    // ReadBbInfo7 opens a reader of its own on the same connection, so this one is closed first.
    rd.Close();
    return ReadBbInfo7(database, nNo, sub, db);
}

bool CTqbbData::WriteBbInfo6(const QString &database, int nNo, const QString &sSubNo, bool dataOnly,
                             CDatabase *db) const
{
    QString table;
    const QString sub = SubNumber(sSubNo);
    if (!ReportTable(database, "bbInfo6", db, &table) || !SubNumberFits(sub))
        return false;
    Rows rows;
    for (qsizetype i = 0; i < m_cellTexts.size() && nColNum > 0; ++i) {
        // Mirrors the two forms ReadBbInfo6 produces: the whole text is the value with dataOnly,
        // else only what follows the third separator. Passing the wrong flag would store the
        // parent's parts as child values or find no values.
        const QString text = dataOnly ? m_cellTexts[i] : CellPart(m_cellTexts[i], 3);
        if (!text.isEmpty())
            rows.append({nNo, sub, int(i % nColNum) + 1, int(i / nColNum) + 1,
                         Fit(text, ReportTables::CellValueWidth)});
    }
    // The child values and the child's directory row, with its title and reporting number, are
    // stored together.
    ScopedTransaction transaction(db);
    return transaction.Finish(ReplaceRows(db, table, KeyOf(nNo, sub), {"nNo", "sSubNo", "nx", "ny", "sValue"}, rows)
                              && WriteBbInfo7(database, nNo, sub, db));
}

bool CTqbbData::ReadBbInfo7(const QString &database, int nNo, const QString &sSubNo, CDatabase *db)
{
    QString table;
    if (!ReportTable(database, "bbInfo7", db, &table))
        return false;
    const QString sub = SubNumber(sSubNo);
    CTqDbRd rd(0, 0, 2, db);
    if (!rd.Open(QStringLiteral("Select sNa,srptNo From %1 Where %2").arg(table, KeyOf(nNo, sub))))
        return false;
    // A missing directory row is no failure; title and reporting number then stay as they were.
    // For the report itself the title comes from sNa, not from the name in the directory.
    if (!rd.IsEOF()) {
        m_strTitle = sub.isEmpty() ? sNa : rd.m_strValues[0];
        srptNo = rd.m_strValues[1];
    }
    return true;
}

bool CTqbbData::WriteBbInfo7(const QString &database, int nNo, const QString &sSubNo, CDatabase *db) const
{
    QString table;
    const QString sub = SubNumber(sSubNo);
    if (!ReportTable(database, "bbInfo7", db, &table) || !SubNumberFits(sub))
        return false;
    // The report's own row carries sNa, a child table's row its title.
    const Rows rows{{nNo, sub, Fit(sub.isEmpty() ? sNa : m_strTitle, ReportTables::NameWidth),
                     Fit(srptNo, ReportTables::ReportNumberWidth)}};
    return ReplaceRows(db, table, KeyOf(nNo, sub), {"nNo", "sSubNo", "sNa", "srptNo"}, rows);
}

bool CTqbbData::WriteParentEntryName(const QString &database, int nNo, CDatabase *db) const
{
    QString table;
    if (!ReportTable(database, "bbInfo7", db, &table))
        return false;
    // Cut before quoting, so the cut cannot fall inside an escaped quote and the quotes take none
    // of the width.
    const QString name = SqlQuote(Fit(sNa, ReportTables::NameWidth));
    int changed = 0;
    if (!ExecSqlRowCount(db, QStringLiteral("Update %1 Set sNa=%2 Where %3").arg(table, name, KeyOf(nNo, QString())),
                         changed))
        return false;
    // Inserts the parent's row, with an empty reporting number, only when the update reports no
    // row. An existing row keeps its srptNo, because the update sets just the name.
    return changed > 0
        || ExecSql(db, QStringLiteral("Insert Into %1(nNo,sSubNo,sNa,srptNo) Values(%2,'',%3,'')")
                           .arg(table, QString::number(nNo), name));
}

bool CTqbbData::WriteHeaderGroup(const QString &database, int nNo, const QString &sSubNo, CDatabase *db) const
{
    if (sSubNo.isEmpty())
        return WriteBbInfo(database, nNo, db);
    // A child table's srptNo is its own: the parent's directory row keeps
    // its reporting number and takes the report name only.
    ScopedTransaction transaction(db);
    return transaction.Finish(WriteBbInfoRow(database, nNo, db) && WriteParentEntryName(database, nNo, db));
}

bool CTqbbData::CanBeSaved(const QString &sSubNo) const
{
    // Checked before a transaction is opened, so an unsound layout or a sub-number that is too
    // long is refused with nothing written.
    if (!HasSoundLayout()) {
        ShowMessage(QStringLiteral("保存文档失败。"), MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    return SubNumberFits(SubNumber(sSubNo));
}

bool CTqbbData::WriteGroups(const CTqbbData *previous, bool dataOnly, const QString &database, int nNo,
                            const QString &sSubNo, CDatabase *db)
{
    // Without `previous` every group counts as different, which makes the same chain serve a whole
    // save and a save of changes.
    auto differs = [&](bool (CTqbbData::*equal)(const CTqbbData &) const) {
        return !previous || !(this->*equal)(*previous);
    };
    // Each group is compared and, if different, written in full; the first failure ends the chain
    // and the caller's transaction is finished as failed. The child values are not compared but
    // written at each save of a child table, which also stores its title.
    if ((differs(&CTqbbData::IsHeaderEqual) && !WriteHeaderGroup(database, nNo, sSubNo, db))
        || (differs(&CTqbbData::IsPageEqual) && !WriteBbInfo1(database, nNo, db))
        || (differs(&CTqbbData::IsBreaksEqual) && !WriteBbInfo2(database, nNo, db))
        || (differs(&CTqbbData::IsSizesEqual) && !WriteBbInfo3(database, nNo, db))
        || (differs(&CTqbbData::IsFormatsEqual) && !WriteBbInfo4(database, nNo, db))
        || (differs(&CTqbbData::IsCellsEqual) && !WriteBbInfo5(database, nNo, db))
        || (!sSubNo.isEmpty() && !WriteBbInfo6(database, nNo, sSubNo, dataOnly, db)))
        return false;
    // The variables take the keys of the report being written before they are compared or saved,
    // so an image saved under another number stores them there. This is why the save methods are
    // not const.
    Variables().m_nModule = kReportModule;
    Variables().m_nReport = nNo;
    return (previous && Variables().IsEqual(previous->Variables())) || Variables().Save(database, db);
}

bool CTqbbData::SaveToDb(const QString &database, int nNo, const QString &sSubNo, bool dataOnly, CDatabase *db)
{
    if (!CanBeSaved(sSubNo))
        return false;
    ScopedTransaction transaction(db);
    return transaction.Finish(WriteGroups(nullptr, dataOnly, database, nNo, sSubNo, db));
}

bool CTqbbData::SaveChangesToDb(const CTqbbData &previous, bool onlyChanged, const QString &database, int nNo,
                                const QString &sSubNo, CDatabase *db)
{
    if (!CanBeSaved(sSubNo))
        return false;
    ScopedTransaction transaction(db);
    // With `onlyChanged` false, `previous` is dropped and every group is written. The texts are
    // always taken in their full form here, as dataOnly is false.
    return transaction.Finish(WriteGroups(onlyChanged ? &previous : nullptr, false, database, nNo, sSubNo, db));
}

void CTqbbData::SetStoredLayout()
{
    // All three steps size their lists by nRowNum and nColNum, which the caller has to set first.
    SetSizesToGrid();
    SetStoredFormats();
    m_cellTexts = QStringList(qsizetype(nRowNum) * nColNum);
}

bool CTqbbData::LoadFromDb(const QString &database, int nNo, const QString &sSubNo, bool dataOnly, CDatabase *db)
{
    // The order of the reads matters: the header gives the grid, and ReadBbInfo5 must build the
    // cell texts before ReadBbInfo6 appends the child values.
    if (ReadBbInfoRow(database, nNo, db) != 1)
        return false;
    bool ok = true;
    // Only the grid and the child values are wanted: formats and sizes get their defaults, and the
    // variables receive their keys but are not loaded.
    if (dataOnly)
        SetStoredLayout();
    else
        ok = ReadBbInfo1(database, nNo, db) >= 0 && ReadBbInfo2(database, nNo, db) >= 0
            && ReadBbInfo3(database, nNo, db) >= 0 && ReadBbInfo4(database, nNo, db) >= 0
            && ReadBbInfo5(database, nNo, db);
    if (ok && !sSubNo.isEmpty())
        ok = ReadBbInfo6(database, nNo, sSubNo, dataOnly, db);
    Variables().m_nModule = kReportModule;
    Variables().m_nReport = nNo;
    return ok && (dataOnly || Variables().Load(database, db));
}

bool CTqbbData::LoadByPath(const QString &path, CDatabase *db)
{
    QString database;
    QString sub;
    int nNo = 0;
    // Only a failed read stops here. When the header row is missing, the image keeps the grid it
    // already has, and the values are read into that.
    if (MakeRelativePath(path, &database, &nNo, &sub) != 1 || ReadBbInfoRow(database, nNo, db) < 0)
        return false;
    SetStoredLayout();
    return ReadBbInfo6(database, nNo, sub, true, db);
}

bool CTqbbData::IsHeaderEqual(const CTqbbData &other) const
{
    // Covers what WriteHeaderGroup stores, grid and reporting number included. The title of a
    // child table is left out, as WriteBbInfo6 stores it at each save.
    return sNa == other.sNa && srptNo == other.srptNo && sCopyRight == other.sCopyRight
        && sWritePsd == other.sWritePsd && sReadPsd == other.sReadPsd && nRowNum == other.nRowNum
        && nColNum == other.nColNum;
}

bool CTqbbData::IsPageEqual(const CTqbbData &other) const
{
    // Cursor and selection are not compared, so moving them does not make a save write the page
    // settings.
    return bIsRowFirst == other.bIsRowFirst && nScrFact == other.nScrFact && nLpFact == other.nLpFact
        && rectBound == other.rectBound && rectStatic == other.rectStatic && sizePaper == other.sizePaper;
}

bool CTqbbData::IsBreaksEqual(const CTqbbData &other) const
{
    // The lists are compared in order; the sorting in ReadBbInfo2 keeps the same breaks from
    // appearing different.
    return m_colBreaks == other.m_colBreaks && m_rowBreaks == other.m_rowBreaks;
}

bool CTqbbData::IsSizesEqual(const CTqbbData &other) const
{
    return m_rowHeights == other.m_rowHeights && m_colWidths == other.m_colWidths;
}

bool CTqbbData::IsFormatsEqual(const CTqbbData &other) const
{
    // The grid is compared as well as the lists: 2 by 3 and 3 by 2 both have 6 cells and 12
    // vertices, so equal lists could still belong to different positions.
    return nRowNum == other.nRowNum && nColNum == other.nColNum && m_lineStyles == other.m_lineStyles
        && m_lineColors == other.m_lineColors && m_backColors == other.m_backColors && m_aligns == other.m_aligns
        && m_spanStarts == other.m_spanStarts && m_spanEnds == other.m_spanEnds
        && m_numFormats == other.m_numFormats && m_strScript == other.m_strScript;
}

bool CTqbbData::IsCellsEqual(const CTqbbData &other) const
{
    // The whole text is compared, so a change in the child value alone also makes WriteBbInfo5
    // run.
    return nRowNum == other.nRowNum && nColNum == other.nColNum && m_cellTexts == other.m_cellTexts;
}
