/*
 * Reads the stored rows of one report, group by group, into a CTqbbData image, or takes them with
 * a delete that returns the rows it removed; one statement builder serves both. The header row has
 * to come first, because its grid size dimensions the lists and bounds the cell numbers that the
 * later readers accept. The public readers pass Access::Read to protected ones, which can also
 * take rows or, for some groups, work on a narrower condition. Cell texts are gathered as pieces
 * by slot and joined after the last row. The static loaders check the database name before a
 * report table is touched.
 */
#include "ReportRows.h"

#include "CBbDirItem.h"
#include "CTqbbData.h"
#include "CellRowReader.h"
#include "CellValues.h"
#include "StoredRows.h"
#include "core/MessageBox.h"
#include "db/CTqDbRd.h"
#include "sql/SqlEngine.h"
#include "util/ReportPath.h"

#include <algorithm>

namespace {

using namespace StoredRows;

// A field of digits with an optional sign read straight, any other
// through QString's reading of a number.
bool ParseInt(QStringView field, int *value)
{
    // For "-120" the sign is cut off, number runs through 1, 12 and 120, and the result is -120.
    const bool negative = field.startsWith(u'-');
    const QStringView digits = field.mid(negative || field.startsWith(u'+') ? 1 : 0);
    int number = 0;
    // Nine digits at most keep the sum inside an int: 999999999 is below 2147483647. all_of stops
    // at the first character that is no digit, so number is unfinished unless plain holds.
    const bool plain = !digits.isEmpty() && digits.size() <= 9
        && std::all_of(digits.begin(), digits.end(), [&number](QChar c) {
               const bool digit = c >= u'0' && c <= u'9';
               number = number * 10 + (digit ? c.unicode() - u'0' : 0);
               return digit;
           });
    if (plain) {
        *value = negative ? -number : number;
        return true;
    }
    // Longer fields come here as well, and toInt refuses overflow: "2147483647" is read,
    // "2147483648" gives false.
    bool ok = false;
    *value = field.toInt(&ok);
    return ok;
}

// Exactly `count` blank-separated decimal integers (a format row has one
// or two).
bool ParseInts(QStringView text, int count, int *values)
{
    // Blanks that lead, trail or repeat are passed over, since end equals at there. "12  7" with a
    // count of 2 gives the fields 12 and 7 and answers true. On false, values may already hold the
    // fields before the bad one.
    int found = 0;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = at;
        while (end < text.size() && text[end] != u' ')
            ++end;
        // The test of found comes before the parse, so a surplus field is refused without writing
        // past the end of values.
        if (end > at && (found == count || !ParseInt(text.sliced(at, end - at), &values[found++])))
            return false;
        at = end + 1;
    }
    return found == count;
}

bool InGrid(int nx, int ny, int columns, int rows)
{
    // Stored numbers count from 1, nx for the column and ny for the row: with 4 columns 1 to 4
    // pass, 0 and 5 do not.
    return nx >= 1 && nx <= columns && ny >= 1 && ny <= rows;
}

bool InCellRange(qint32 value, int count)
{
    // Counts from 0, unlike InGrid: with 4 columns 0 to 3 pass and 4 does not.
    return value >= 0 && value < count;
}

void SetSizesToGrid(CTqbbData &image)
{
    image.m_rowHeights = QList<qint32>(image.nRowNum, 0);
    image.m_colWidths = QList<qint32>(image.nColNum, 0);
}

void SetStoredFormats(CTqbbData &image)
{
    const qsizetype cells = qsizetype(image.nRowNum) * image.nColNum;
    // Lines belong to the corners of the cells, so their lists are larger: 3 rows by 4 columns
    // make 12 cells but 4 * 5 = 20 vertices.
    const qsizetype vertices = qsizetype(image.nRowNum + 1) * (image.nColNum + 1);
    image.m_lineStyles = QList<Pair>(vertices, kLineStyle);
    image.m_lineColors = QList<Pair>(vertices, kNoPair);
    image.m_backColors = QList<qint32>(cells, kBackground);
    image.m_aligns = QList<Pair>(cells, kNoPair);
    image.m_spanStarts = QList<Pair>(cells, kNoPair);
    image.m_spanEnds = QList<Pair>(cells, kNoPair);
    image.m_numFormats = QList<Pair>(cells, kNumFormat);
    // ReadFormats appends the stored chunks to the script, so it has to start empty.
    image.m_strScript.clear();
}

// The grid's element counts with stored defaults and empty cells.
void SetStoredLayout(CTqbbData &image)
{
    SetSizesToGrid(image);
    SetStoredFormats(image);
    image.m_cellTexts = QStringList(qsizetype(image.nRowNum) * image.nColNum);
}

bool ReadFormatRow(CTqbbData &image, int code, int nx, int ny, QStringView value)
{
    // The line codes address vertices: on 3 rows by 4 columns their ny may reach 4 and their nx 5,
    // where the codes for cells end at 3 and 4.
    const int extra = code == LineStyle || code == LineColor ? 1 : 0;
    int v[2] = {};
    // Code, place and value are tested before an index is used. Background holds one number, the
    // other codes two; a refused row leaves the default that SetStoredFormats put there.
    if (code < LineStyle || code > NumFormat || !InGrid(nx, ny, image.nColNum + extra, image.nRowNum + extra)
        || !ParseInts(value, code == Background ? 1 : 2, v))
        return false;
    const Pair pair{v[0], v[1]};
    // Both indices are worked out for either kind of code. For a line on the last vertex row or
    // column, cell names no real cell and must not be used.
    const qsizetype cell = image.CellIndex(ny - 1, nx - 1);
    const qsizetype vertex = image.VertexIndex(ny - 1, nx - 1);
    switch (code) {
    case LineStyle:
        image.m_lineStyles[vertex] = pair;
        break;
    case LineColor:
        image.m_lineColors[vertex] = pair;
        break;
    case Background:
        image.m_backColors[cell] = v[0];
        break;
    case Align:
        image.m_aligns[cell] = pair;
        break;
    case SpanStart:
    case SpanEnd:
        // A span names cells of the grid.
        if (!InCellRange(pair.first, image.nColNum) || !InCellRange(pair.second, image.nRowNum))
            return false;
        (code == SpanStart ? image.m_spanStarts : image.m_spanEnds)[cell] = pair;
        break;
    default:
        image.m_numFormats[cell] = pair;
    }
    return true;
}

} // namespace

ReportRows::ReportRows(CDatabase *db, const QString &database) : m_db(db), m_database(database)
{
}

bool ReportRows::Table(const char *table, QString *name) const
{
    if (!m_db || !m_db->IsOpen())
        return false;
    // With no database named, the bare table name refers to the connection's own database. On
    // false, name is left untouched.
    const QString plain = QString::fromLatin1(table);
    if (m_database.isEmpty()) {
        *name = plain;
        return true;
    }
    // The database name becomes part of the statement's text, where it cannot be bound as a
    // parameter, so it must be plain before it is put in.
    if (!SqlEngine::isPlainName(m_database))
        return false;
    *name = m_db->engine()->tableName(m_database, plain);
    return true;
}

BoundSql ReportRows::RowsOf(const QString &table, const QString &columns, const BoundSql &where, Access access)
{
    // Both forms give the same columns in the same order, so one reader handles either. For the
    // page breaks they are "Select sFlg,sValue From bbInfo2 Where ..." and "Delete From bbInfo2
    // Where ... Returning sFlg,sValue". Table and columns go in as text; the values stay bound in
    // where.
    if (access == Access::Take)
        return BoundSql(QStringLiteral("Delete From %1 Where ").arg(table)) + where
            + BoundSql(QStringLiteral(" Returning ") + columns);
    return BoundSql(QStringLiteral("Select %1 From %2 Where ").arg(columns, table)) + where;
}

std::optional<bool> ReportRows::ReadHeader(CTqbbData &image, int nNo, Access access) const
{
    QString table;
    if (!Table("bbInfo", &table))
        return std::nullopt;
    // The reader is set up for two integers and four texts. The column list must keep to that:
    // integers first, then texts, each in the order of the indices used below.
    CTqDbRd rd(2, 0, 4, m_db);
    const BoundSql rows =
        RowsOf(table, QStringLiteral("nRowNum,nColNum,sNa,sCopyRight,sWritePsd,sReadPsd"), ReportKey(nNo), access);
    if (!rd.Open(rows.text, rows.params))
        return std::nullopt;
    // A missing row is an answer, false; nullopt is kept for failures.
    if (rd.IsEOF())
        return false;
    const qint64 rowCount = rd.m_lValues[0];
    const qint64 columns = rd.m_lValues[1];
    // The counts stay in 64 bits until they are tested, so a huge product does not wrap in an int
    // and slip under the limit. The test is on vertices, as their lists are the largest: 3 rows by
    // 4 columns count as 20. Zero rows or columns are not refused for being zero.
    if (rowCount < 0 || columns < 0 || (rowCount + 1) * (columns + 1) > CTqbbData::kMaxVertices) {
        ShowMessage(QStringLiteral("报表%1的行列数不正确！").arg(nNo), MsgButtons::Ok, MsgIcon::Stop);
        return std::nullopt;
    }
    image.nRowNum = int(rowCount);
    image.nColNum = int(columns);
    image.sNa = rd.m_strValues[0];
    image.sCopyRight = rd.m_strValues[1];
    image.sWritePsd = rd.m_strValues[2];
    image.sReadPsd = rd.m_strValues[3];
    // This is the parent's title; for a child table ReadEntry puts the directory's name over it
    // later.
    image.m_strTitle = image.sNa;
    return true;
}

bool ReportRows::ReadBbInfo(CTqbbData &image, int nNo) const
{
    // A failure and a missing row both become false here. A caller that must tell them apart needs
    // ReadBbInfoRow.
    return ReadBbInfoRow(image, nNo).value_or(false);
}

std::optional<bool> ReportRows::ReadBbInfoRow(CTqbbData &image, int nNo) const
{
    return ReadHeader(image, nNo, Access::Read);
}

std::optional<int> ReportRows::ReadBbInfo1(CTqbbData &image, int nNo) const
{
    return ReadPage(image, nNo, Access::Read);
}

std::optional<int> ReportRows::ReadBbInfo2(CTqbbData &image, int nNo) const
{
    return ReadBreaks(image, nNo, Access::Read);
}

bool ReportRows::ReadBbInfo6(CTqbbData &image, int nNo, const QString &sSubNo, bool dataOnly) const
{
    return ReadChildValues(image, nNo, sSubNo, dataOnly, Access::Read);
}

bool ReportRows::ReadBbInfo7(CTqbbData &image, int nNo, const QString &sSubNo) const
{
    return ReadEntry(image, nNo, sSubNo, Access::Read);
}

std::optional<int> ReportRows::ReadPage(CTqbbData &image, int nNo, Access access) const
{
    QString table;
    if (!Table("bbInfo1", &table))
        return std::nullopt;
    CTqDbRd rd(3, 0, 3, m_db);
    const BoundSql rows = RowsOf(table, QStringLiteral("bIsRowFirst,nScrFact,nLpFact,rectBound,rectStatic,sizePaper"),
                                 ReportKey(nNo), access);
    if (!rd.Open(rows.text, rows.params))
        return std::nullopt;
    // Without a row the settings and the view state stay as the image had them, and the answer 0
    // is still a success.
    if (rd.IsEOF())
        return 0;
    image.bIsRowFirst = rd.m_lValues[0];
    image.nScrFact = rd.m_lValues[1];
    image.nLpFact = rd.m_lValues[2];
    // A damaged text leaves its setting as it was.
    int v[4] = {};
    if (ParseInts(rd.m_strValues[0], 4, v))
        image.rectBound = CTqbbData::Rect{v[0], v[1], v[2], v[3]};
    if (ParseInts(rd.m_strValues[1], 4, v))
        image.rectStatic = CTqbbData::Rect{v[0], v[1], v[2], v[3]};
    // In landscape the two stored numbers change places: "210 297" becomes 297 wide and 210 high.
    if (ParseInts(rd.m_strValues[2], 2, v))
        image.sizePaper = image.IsLandscape() ? QSize(v[1], v[0]) : QSize(v[0], v[1]);
    image.m_nCurCol = image.m_nCurRow = image.m_nEditOffset = image.m_nCaretChar = image.m_nSelMode = 0;
    image.m_anchor = CTqbbData::Rect();
    image.m_nSelFrom = image.m_nSelTo = 0;
    return 1;
}

std::optional<int> ReportRows::ReadBreaks(CTqbbData &image, int nNo, Access access) const
{
    QString table;
    if (!Table("bbInfo2", &table))
        return std::nullopt;
    CTqDbRd rd(0, 0, 2, m_db);
    const BoundSql rows = RowsOf(table, QStringLiteral("sFlg,sValue"), ReportKey(nNo), access);
    if (!rd.Open(rows.text, rows.params))
        return std::nullopt;
    // The lists are emptied after the statement has run, so a failed one leaves the earlier breaks
    // in place.
    image.m_colBreaks.clear();
    image.m_rowBreaks.clear();
    image.m_extraRegions.clear();
    int count = 0;
    // The count covers the rows read, including those whose text is no number and which add no
    // break. A flag other than "0" means a row break.
    for (; !rd.IsEOF(); rd.MoveNext(), ++count) {
        bool ok = false;
        const int value = rd.m_strValues[1].toInt(&ok);
        if (ok)
            (rd.m_strValues[0] == QLatin1String("0") ? image.m_colBreaks : image.m_rowBreaks).append(value);
    }
    // The engines return the rows in an order of their own.
    std::sort(image.m_colBreaks.begin(), image.m_colBreaks.end());
    std::sort(image.m_rowBreaks.begin(), image.m_rowBreaks.end());
    return count;
}

std::optional<int> ReportRows::ReadBbInfo3(CTqbbData &image, int nNo) const
{
    return ReadSizes(image, ReportKey(nNo), Access::Read);
}

std::optional<int> ReportRows::ReadSizes(CTqbbData &image, const BoundSql &where, Access access) const
{
    QString table;
    if (!Table("bbInfo3", &table))
        return std::nullopt;
    // The lists are sized before the statement runs, so the header must have been read, and a
    // failed statement leaves zeros instead of the earlier sizes.
    SetSizesToGrid(image);
    CTqDbRd rd(2, 0, 1, m_db);
    const BoundSql rows = RowsOf(table, QStringLiteral("nxy,nValue,sFlg"), where, access);
    if (!rd.Open(rows.text, rows.params))
        return std::nullopt;
    int count = 0;
    for (; !rd.IsEOF(); rd.MoveNext(), ++count) {
        const int nxy = rd.m_lValues[0];
        const bool isRow = rd.m_strValues[0] == QLatin1String("1");
        QList<qint32> &sizes = isRow ? image.m_rowHeights : image.m_colWidths;
        // nxy counts from 1: in a grid of 5 rows, 5 goes to index 4, while 0 and 6 are skipped
        // though still counted. A second row for the same place replaces the first.
        if (nxy > 0 && nxy <= sizes.size())
            sizes[nxy - 1] = rd.m_lValues[1];
    }
    return count;
}

// The formats and the script's chunks in one run over the report's rows: a
// select a code would have the server look for each code's rows again.
std::optional<int> ReportRows::ReadBbInfo4(CTqbbData &image, int nNo) const
{
    return ReadFormats(image, ReportKey(nNo), Access::Read);
}

std::optional<int> ReportRows::ReadFormats(CTqbbData &image, const BoundSql &where, Access access) const
{
    QString table;
    if (!Table("bbInfo4", &table))
        return std::nullopt;
    // The defaults come first, because rows are laid over them and a cell without a row keeps its
    // default. They stay in the image when the statement fails.
    SetStoredFormats(image);
    CellRowReader rd(m_db);
    const BoundSql rows = RowsOf(table, QStringLiteral("sFlg,nx,ny,sValue"), where, access);
    if (!rd.Open(rows.text, rows.params))
        return std::nullopt;
    int count = 0;
    // The chunks go together in the order of their places.
    QList<std::pair<std::pair<int, int>, QString>> chunks;
    while (rd.Next()) {
        ++count;
        // For a script chunk nx and ny give its place in the script, not a cell, so they are not
        // held against the grid. ReadFormatRow's answer is not looked at: a damaged row is passed
        // over and still counted.
        if (rd.flag() == Script)
            chunks.append({{rd.nx(), rd.ny()}, rd.Value().toString()});
        else
            ReadFormatRow(image, rd.flag(), rd.nx(), rd.ny(), rd.Value());
    }
    // The loop ends on a failure as well as after the last row, and formats read up to there must
    // not pass for the whole.
    if (rd.Failed())
        return std::nullopt;
    // Pairs compare by nx, then ny: (1,2) comes before (2,1). Chunks with equal places keep the
    // order in which they arrived.
    std::stable_sort(chunks.begin(), chunks.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // remove changes the string it is called on, so it works on a copy of the const chunk. It
    // takes out every kChunkEnd in the chunk, not just one at the end.
    for (const auto &chunk : std::as_const(chunks))
        image.m_strScript += QString(chunk.second).remove(kChunkEnd);
    return count;
}

bool ReportRows::ReadBbInfo5(CTqbbData &image, int nNo) const
{
    return ReadCells(image, ReportKey(nNo), Access::Read);
}

bool ReportRows::ReadCells(CTqbbData &image, const BoundSql &where, Access access) const
{
    QString table;
    if (!Table("bbInfo5", &table))
        return false;
    const qsizetype cells = qsizetype(image.nRowNum) * image.nColNum;
    // A cell has three slots, one for each part.
    CellValues parts(cells * 3);
    // All parts in one run over the report's rows.
    CellRowReader rd(m_db);
    const BoundSql rows = RowsOf(table, QStringLiteral("sFlg,nx,ny,sValue"), where, access);
    if (!rd.Open(rows.text, rows.params))
        return false;
    while (rd.Next()) {
        const int part = rd.flag();
        // A part outside 0 to 2 has to be dropped before the slot is worked out: part 3 of cell 5
        // would give slot 18, which is part 0 of cell 6.
        if (part < 0 || part > 2 || !InGrid(rd.nx(), rd.ny(), image.nColNum, image.nRowNum))
            continue;
        // Cell index 5 with part 2 gives slot 5 * 3 + 2 = 17.
        const qsizetype slot = image.CellIndex(rd.ny() - 1, rd.nx() - 1) * qsizetype(3) + part;
        // The mark is stored in place of an apostrophe. Values without it are added straight from
        // the row and need no string of their own.
        if (rd.Value().contains(kQuoteMark))
            parts.Add(slot, rd.Value().toString().replace(kQuoteMark, u'\''));
        else
            parts.Add(slot, rd.Value());
    }
    // Leaving here keeps the image's earlier cell texts, which are replaced only after a complete
    // run.
    if (rd.Failed())
        return false;
    // A wide value lies in several rows, so joining waits for the last one. A finished text holds
    // parts 0 to 2 with two separators between them; an empty cell is the two separators alone, so
    // later parts still find their place.
    parts.JoinPieces();
    // Cells without text share one.
    image.m_cellTexts = parts.Texts(image.nColNum, 3, CTqbbData::kPartSeparator, QString(2, CTqbbData::kPartSeparator));
    return true;
}

// Access::Take applies to the child values alone; the directory row is read and stays stored.
bool ReportRows::ReadChildValues(CTqbbData &image, int nNo, const QString &sSubNo, bool dataOnly, Access access) const
{
    QString table;
    if (!Table("bbInfo6", &table))
        return false;
    const QString sub = SubNumber(sSubNo);
    CellRowReader rd(m_db);
    const BoundSql rows = RowsOf(table, QStringLiteral("nx,ny,sValue"), ChildKey(nNo, sub), access);
    if (!rd.Open(rows.text, rows.params))
        return false;
    const qsizetype cells = qsizetype(image.nRowNum) * image.nColNum;
    CellValues values(cells);
    while (rd.Next()) {
        // Rows outside the grid are dropped here, since their index would name another cell or
        // none.
        if (InGrid(rd.nx(), rd.ny(), image.nColNum, image.nRowNum))
            values.Add(image.CellIndex(rd.ny() - 1, rd.nx() - 1), rd.Value());
    }
    if (rd.Failed())
        return false;
    values.JoinPieces();
    if (dataOnly) {
        image.m_cellTexts = values.Texts(image.nColNum, 1, CTqbbData::kPartSeparator, QString());
    } else {
        // Here the child value becomes the fourth part, so ReadCells must have run before, and a
        // second run would append a fifth. With | as the separator, "a|b|c" and the value "v" give
        // "a|b|c|v"; a cell without a value still gets the separator.
        image.m_cellTexts.EditAll([&](QStringList &texts) {
            texts.resize(cells);
            for (qsizetype i = 0; i < cells; ++i)
                texts[i].append(CTqbbData::kPartSeparator).append(values.Value(i));
        });
    }
    // The directory row is read, whatever becomes of the values.
    return ReadEntry(image, nNo, sub, Access::Read);
}

bool ReportRows::ReadEntry(CTqbbData &image, int nNo, const QString &sSubNo, Access access) const
{
    QString table;
    if (!Table("bbInfo7", &table))
        return false;
    const QString sub = SubNumber(sSubNo);
    CTqDbRd rd(0, 0, 2, m_db);
    const BoundSql rows = RowsOf(table, QStringLiteral("sNa,srptNo"), ChildKey(nNo, sub), access);
    if (!rd.Open(rows.text, rows.params))
        return false;
    // A missing directory row is no failure: title and srptNo stay as they were and the answer is
    // true. HasChild is the test for whether the row is there.
    if (!rd.IsEOF()) {
        // An empty sub-number means the parent's own row. Its title comes from the header's name,
        // so the header must have been read.
        image.m_strTitle = sub.isEmpty() ? image.sNa : rd.m_strValues[0];
        image.srptNo = rd.m_strValues[1];
    }
    return true;
}

bool ReportRows::LoadFromDb(CTqbbData &image, int nNo, const QString &sSubNo, bool dataOnly) const
{
    if (!ReadBbInfo(image, nNo))
        return false;
    bool ok = true;
    // The readers of bbInfo1 to bbInfo4 return optionals, and && asks whether they hold a value,
    // not what it is. A report with 0 page breaks therefore goes on, and only a failure stops the
    // chain.
    if (dataOnly)
        SetStoredLayout(image);
    else
        ok = ReadBbInfo1(image, nNo) && ReadBbInfo2(image, nNo) && ReadBbInfo3(image, nNo) && ReadBbInfo4(image, nNo)
            && ReadBbInfo5(image, nNo);
    // The child values follow ReadBbInfo5 because they are appended to the texts it builds.
    if (ok && !sSubNo.isEmpty())
        ok = ReadBbInfo6(image, nNo, sSubNo, dataOnly);
    // The keys are set before the variables are loaded, and also after a failure or in data-only
    // mode, where no load follows.
    KeyVariables(image, nNo);
    return ok && (dataOnly || image.Variables().Load(m_database, m_db));
}

std::optional<int> ReportRows::FindReport(const CTqbbData &image, int except) const
{
    QString table;
    if (!Table("bbInfo", &table))
        return std::nullopt;
    CTqDbRd rd(1, 0, 0, m_db);
    // coalesce and rtrim let a null column match an empty name and a padded one its trimmed form.
    // min picks the lowest number when several reports match.
    if (!rd.Open(QStringLiteral("Select min(nNo) From %1 Where rtrim(coalesce(sNa,''))=? And "
                                "rtrim(coalesce(sCopyRight,''))=? And nRowNum=? And nColNum=? And nNo<>?")
                     .arg(table),
                 {image.sNa, image.sCopyRight, image.nRowNum, image.nColNum, except}))
        return std::nullopt;
    return rd.IsEOF() ? 0 : int(rd.m_lValues[0]);
}

bool ReportRows::SubTreeEntries(int nNo, const QString &subNo, QStringList &subs) const
{
    QString entries;
    if (!Table("bbInfo7", &entries))
        return false;
    CTqDbRd rd(0, 0, 1, m_db);
    const BoundSql where = CBbDirItem::SubTree(nNo, subNo);
    if (!rd.Open(QStringLiteral("Select sSubNo From %1 Where ").arg(entries) + where.text, where.params))
        return false;
    // The numbers are added to what subs already holds; it is not emptied first.
    for (; !rd.IsEOF(); rd.MoveNext())
        subs.append(rd.m_strValues[0]);
    return true;
}

bool ReportRows::LoadByPath(CTqbbData &image, const QString &path, CDatabase *db)
{
    QString database;
    QString sub;
    int nNo = 0;
    // The parts of the path are used only when MakeRelativePath answers 1; otherwise && ends here
    // and nothing is read.
    return MakeRelativePath(path, &database, &nNo, &sub) == 1 && LoadChildValues(image, database, nNo, sub, db);
}

bool ReportRows::LoadChildValues(CTqbbData &image, const QString &database, int nNo, const QString &sSubNo,
                                 CDatabase *db)
{
    if (!IsOwnDatabase(database, db))
        return false;
    const ReportRows rows(db, database);
    // ReadBbInfo6 cannot tell a missing child table from an empty one, as both give no rows and
    // true, so the directory is asked first.
    if (!rows.ReadBbInfo(image, nNo) || !rows.HasChild(nNo, sSubNo))
        return false;
    // The defaults are dimensioned by the header just read, so this stands between the header and
    // the values.
    SetStoredLayout(image);
    return rows.ReadBbInfo6(image, nNo, sSubNo, true);
}

// A name from a formula or a summary names one of the data source's own
// year databases, or none is read.
bool ReportRows::IsOwnDatabase(const QString &database, CDatabase *db)
{
    // An empty name passes without a look at db. A name is tested as plain before databaseExists
    // gets it, and the comparison without case shuts out "Master" as well as "master".
    return database.isEmpty()
        || (db && db->engine() && database.compare(QLatin1String("master"), Qt::CaseInsensitive) != 0
            && SqlEngine::isPlainName(database) && db->engine()->databaseExists(database));
}

bool ReportRows::HasChild(int nNo, const QString &sSubNo) const
{
    QString table;
    if (!Table("bbInfo7", &table))
        return false;
    CTqDbRd rd(1, 0, 0, m_db);
    // SubNumber is applied as in ReadEntry, so both look for the same key.
    const BoundSql rows = RowsOf(table, QStringLiteral("nNo"), ChildKey(nNo, SubNumber(sSubNo)), Access::Read);
    // A failed statement gives false, just as a missing row does.
    return rd.Open(rows.text, rows.params) && !rd.IsEOF();
}
