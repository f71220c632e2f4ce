/*
 * Writes a report's rows to its tables, group by group, from a table image. WriteGroups rewrites
 * the groups that differ from a previous image; WriteChanges runs a plan of single rows and then
 * writes whole the groups the plan leaves. Group writers hand their new rows to ReplaceRows, which
 * takes the stored rows away, compares them with the table as read and inserts the new ones.
 * Stored rows that differ set m_unmatched, which tells a conflict from a plain failure.
 * MoveRowsColumns shifts stored rows in place. A false return can leave work half done, so the
 * caller's transaction must then be undone.
 */
#include "ReportRowWriter.h"

#include "CTqbbData.h"
#include "ReportGridMap.h"
#include "StoredRows.h"
#include "core/MessageBox.h"
#include "db/BatchInsert.h"
#include "db/SqlHelpers.h"

#include <algorithm>

namespace {

using namespace StoredRows;

// The parts of two cell texts, as the report tables keep them (the child
// value with `child`, else the parent text and formulas), read back alike.
bool SameStoredParts(const QString &a, const QString &b, bool child)
{
    // Trailing spaces do not count: "12 " meets "12", but " 12" does not.
    const auto trimmed = [](QString text) {
        while (text.endsWith(u' '))
            text.chop(1);
        return text;
    };
    if (child)
        return trimmed(CellPart(a, CTqbbData::kChildPart)) == trimmed(CellPart(b, CTqbbData::kChildPart));
    // The parent's parts lie below index kChildPart, so a difference in the child value goes
    // unnoticed here; that value is stored in bbInfo6 and compared on its own.
    for (int part = 0; part < CTqbbData::kChildPart; ++part) {
        if (trimmed(CellPart(a, part)) != trimmed(CellPart(b, part)))
            return false;
    }
    return true;
}

bool SameCells(const CTqbbData &stored, const CTqbbData &read, bool child)
{
    // The sizes come first, since a shorter stored list would be read past its end below.
    if (stored.m_cellTexts.size() != read.m_cellTexts.size())
        return false;
    for (qsizetype i = 0; i < read.m_cellTexts.size(); ++i) {
        const QString &a = stored.m_cellTexts.at(i);
        const QString &b = read.m_cellTexts.at(i);
        // Equal texts pass on the plain comparison, which spares them the splitting into parts.
        if (a != b && !SameStoredParts(a, b, child))
            return false;
    }
    return true;
}

// Whether the elements of two arrays at the indices `inside` picks agree.
template <typename T, typename Inside>
bool SameWhere(const QList<T> &a, const QList<T> &b, Inside inside)
{
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i) {
        if (inside(i) && a.at(i) != b.at(i))
            return false;
    }
    // The loop ends with the shorter array, so arrays of unequal length differ even when the
    // picked elements agree.
    return a.size() == b.size();
}

} // namespace

// `sub` is brought to its SubNumber form once, the form Meets compares. `read` is kept as a
// pointer and used at each write, so that table must outlive the writer; null turns the comparison
// with the stored rows off.
ReportRowWriter::ReportRowWriter(CDatabase *db, const QString &database, const CTqbbData *read, int nNo,
                                 const QString &sub)
    : ReportRows(db, database), m_read(read), m_nNo(nNo), m_sub(SubNumber(sub))
{
}

// Tells whether the rows about to be replaced belong to the table as read. For another report or
// child table there is nothing to compare with, and ReplaceRows deletes outright.
bool ReportRowWriter::Meets(int nNo, const QString &sub) const
{
    return m_read && nNo == m_nNo && SubNumber(sub) == m_sub;
}

// Stops at the first statement that fails, with the earlier ones already carried out. An empty
// list succeeds.
bool ReportRowWriter::ExecAll(const QList<BoundSql> &statements) const
{
    return std::all_of(statements.begin(), statements.end(),
                       [this](const BoundSql &statement) { return ExecSql(m_db, statement) != 0; });
}

// `statement` has %1 for the table and must end inside its Where clause, because the TQVAR copy
// gets a further condition appended. On false, `statements` may already hold the entries of
// earlier tables.
bool ReportRowWriter::EveryTable(const QString &statement, const QVariantList &params,
                                 QList<BoundSql> &statements) const
{
    static const char *const kReportTables[] = {"bbInfo",  "bbInfo1", "bbInfo2", "bbInfo3",
                                                "bbInfo4", "bbInfo5", "bbInfo6", "bbInfo7"};
    QString table;
    for (const char *name : kReportTables) {
        if (!Table(name, &table))
            return false;
        statements << BoundSql(statement.arg(table), params);
    }
    // The extra nSoft condition keeps the statement to the report module's variables, so that rows
    // under another nSoft stay.
    if (!Table("TQVAR", &table))
        return false;
    statements << BoundSql(statement.arg(table) + QStringLiteral(" And nSoft=%1").arg(kReportModule), params);
    return true;
}

// With a table as read, `take` loads the stored rows while removing them and `same` judges them;
// otherwise a plain Delete clears the key. An empty `rows` leaves the key without rows.
bool ReportRowWriter::ReplaceRows(const QString &table, const BoundSql &where, const QStringList &columns,
                                  const QList<QVariantList> &rows, int nNo, const QString &sub, const Take &take,
                                  const Same &same) const
{
    if (Meets(nNo, sub)) {
        // The copy gives `take` the grid to load into, and what `take` does not load stays equal
        // to the table as read.
        CTqbbData stored = *m_read;
        if (!take(stored))
            return false;
        // The stored rows are already gone here, so a mismatch must end in a rollback. The flag
        // lets WriteChanges answer Unmatched instead of Failed.
        if (!same(stored, *m_read)) {
            m_unmatched = true;
            return false;
        }
    } else if (!ExecSql(m_db, QStringLiteral("Delete From %1 Where %2").arg(table, where.text), where.params)) {
        return false;
    }
    // The insert follows the removal because the new rows bear the same report key as the old
    // ones.
    BatchInsert insert(m_db, table, columns);
    const bool ok = std::all_of(rows.begin(), rows.end(), [&](const QVariantList &row) { return insert.Add(row); })
        && insert.Finish();
    if (!ok)
        insert.ShowFailure();
    return ok;
}

bool ReportRowWriter::WriteBbInfoRow(const CTqbbData &image, int nNo) const
{
    QString table;
    // HeaderFits is asked before ReplaceRows, so that a header which does not fit is refused while
    // the stored row is still in place.
    if (!Table("bbInfo", &table) || !HeaderFits(image))
        return false;
    const QList<QVariantList> rows{
        {nNo, image.sNa, image.sCopyRight, image.sWritePsd, image.sReadPsd, image.nRowNum, image.nColNum}};
    // The header is every table's of the report.
    return ReplaceRows(
        table, ReportKey(nNo), {"nNo", "sNa", "sCopyRight", "sWritePsd", "sReadPsd", "nRowNum", "nColNum"}, rows, nNo,
        m_sub, [&](CTqbbData &stored) { return ReadHeader(stored, nNo, Access::Take).has_value(); },
        [](const CTqbbData &stored, const CTqbbData &read) {
            return stored.sNa == read.sNa && stored.sCopyRight == read.sCopyRight && stored.sWritePsd == read.sWritePsd
                && stored.sReadPsd == read.sReadPsd && stored.nRowNum == read.nRowNum && stored.nColNum == read.nColNum;
        });
}

bool ReportRowWriter::WriteBbInfo(const CTqbbData &image, int nNo) const
{
    // The directory row of the empty sub number is compared with the stored one only if this
    // writer was made for the parent table; made for a child table, it replaces that row
    // unchecked.
    return WriteBbInfoRow(image, nNo) && WriteBbInfo7(image, nNo, QString());
}

bool ReportRowWriter::WriteBbInfo1(const CTqbbData &image, int nNo) const
{
    QString table;
    if (!Table("bbInfo1", &table))
        return false;
    const QSize paper = image.StoredPaper();
    // One row per report, with the paper as width, a space and height: 210 by 297 becomes "210
    // 297".
    const QList<QVariantList> rows{{nNo, RectText(image.rectBound), RectText(image.rectStatic),
                                    QStringLiteral("%1 %2").arg(paper.width()).arg(paper.height()), image.bIsRowFirst,
                                    image.nScrFact, image.nLpFact}};
    return ReplaceRows(
        table, ReportKey(nNo), {"nNo", "rectBound", "rectStatic", "sizePaper", "bIsRowFirst", "nScrFact", "nLpFact"},
        rows, nNo, m_sub, [&](CTqbbData &stored) { return ReadPage(stored, nNo, Access::Take).has_value(); },
        [](const CTqbbData &stored, const CTqbbData &read) { return stored.IsPageEqual(read); });
}

bool ReportRowWriter::WriteBbInfo2(const CTqbbData &image, int nNo) const
{
    QString table;
    if (!Table("bbInfo2", &table))
        return false;
    QList<QVariantList> rows;
    // sFlg '0' marks a column break and '1' a row break. A table without breaks ends up with no
    // rows here.
    for (qint32 column : image.m_colBreaks)
        rows.append({nNo, QStringLiteral("0"), QString::number(column)});
    for (qint32 row : image.m_rowBreaks)
        rows.append({nNo, QStringLiteral("1"), QString::number(row)});
    return ReplaceRows(
        table, ReportKey(nNo), {"nNo", "sFlg", "sValue"}, rows, nNo, m_sub,
        [&](CTqbbData &stored) { return ReadBreaks(stored, nNo, Access::Take).has_value(); },
        [](const CTqbbData &stored, const CTqbbData &read) { return stored.IsBreaksEqual(read); });
}

bool ReportRowWriter::WriteBbInfo3(const CTqbbData &image, int nNo) const
{
    QString table;
    if (!Table("bbInfo3", &table))
        return false;
    QList<QVariantList> rows;
    // nxy counts from 1, so the height at index 0 is stored under 1. TakeDeleted and
    // MoveRowsColumns rely on this and on '1' for rows and '0' for columns.
    for (qsizetype r = 0; r < image.m_rowHeights.size(); ++r)
        rows.append({nNo, QStringLiteral("1"), int(r + 1), image.m_rowHeights[r]});
    for (qsizetype c = 0; c < image.m_colWidths.size(); ++c)
        rows.append({nNo, QStringLiteral("0"), int(c + 1), image.m_colWidths[c]});
    return ReplaceRows(
        table, ReportKey(nNo), {"nNo", "sFlg", "nxy", "nValue"}, rows, nNo, m_sub,
        [&](CTqbbData &stored) { return ReadSizes(stored, ReportKey(nNo), Access::Take).has_value(); },
        [](const CTqbbData &stored, const CTqbbData &read) { return stored.IsSizesEqual(read); });
}

bool ReportRowWriter::WriteBbInfo4(const CTqbbData &image, int nNo) const
{
    QString table;
    if (!Table("bbInfo4", &table))
        return false;
    // Comes before the loops, which index the format arrays by the grid's row and column counts,
    // and before stored rows are taken.
    if (!image.HasSoundLayout()) {
        ShowMessage(QStringLiteral("保存文档失败。"), MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    QList<QVariantList> rows;
    // nx is the column and ny the row, in that order, both counted from 1 for cells and vertices.
    auto add = [&](FormatCode code, int x, int y, const QString &value) {
        rows.append({nNo, QString::number(code), x, y, value});
    };
    // The bounds are inclusive because grid lines belong to vertices: 2 rows by 3 columns have 3 x
    // 4 = 12 vertices but 6 cells.
    for (int i = 0; i <= image.nRowNum; ++i) {
        for (int j = 0; j <= image.nColNum; ++j) {
            const qsizetype vertex = image.VertexIndex(i, j);
            // A value at its default gets no row, here and in the tests below, so a missing row
            // stands for the default.
            if (image.m_lineStyles[vertex] != kLineStyle)
                add(LineStyle, j + 1, i + 1, PairText(image.m_lineStyles[vertex]));
            if (image.m_lineColors[vertex] != kNoPair)
                add(LineColor, j + 1, i + 1, PairText(image.m_lineColors[vertex]));
            // The last row and column of vertices have no cell, so the cell arrays must not be
            // indexed there.
            if (i == image.nRowNum || j == image.nColNum)
                continue;
            const qsizetype cell = image.CellIndex(i, j);
            if (image.m_backColors[cell] != kBackground)
                add(Background, j + 1, i + 1, QString::number(image.m_backColors[cell]));
            if (image.m_aligns[cell] != kNoPair)
                add(Align, j + 1, i + 1, PairText(image.m_aligns[cell]));
            if (image.m_spanStarts[cell] != kNoPair)
                add(SpanStart, j + 1, i + 1, PairText(image.m_spanStarts[cell]));
            if (image.m_spanEnds[cell] != kNoPair)
                add(SpanEnd, j + 1, i + 1, PairText(image.m_spanEnds[cell]));
            if (image.m_numFormats[cell] != kNumFormat)
                add(NumFormat, j + 1, i + 1, PairText(image.m_numFormats[cell]));
        }
    }
    // The script's chunks sit at nx 0 with ny as the chunk number from 0. Their ny is no grid row,
    // so statements that pick or move rows by ny must leave them out.
    const QStringList chunks = ScriptChunks(image.m_strScript);
    for (qsizetype k = 0; k < chunks.size(); ++k)
        add(Script, 0, int(k), chunks[k]);
    return ReplaceRows(
        table, ReportKey(nNo), {"nNo", "sFlg", "nx", "ny", "sValue"}, rows, nNo, m_sub,
        [&](CTqbbData &stored) { return ReadFormats(stored, ReportKey(nNo), Access::Take).has_value(); },
        [](const CTqbbData &stored, const CTqbbData &read) { return stored.IsFormatsEqual(SpansAsRead(read)); });
}

bool ReportRowWriter::WriteBbInfo5(const CTqbbData &image, int nNo) const
{
    QString table;
    if (!Table("bbInfo5", &table))
        return false;
    QList<QVariantList> rows;
    // The rows are built before anything is removed, so a refused cell leaves the stored cells as
    // they were.
    if (!CellPartRows(image, nNo, &rows))
        return false;
    return ReplaceRows(
        table, ReportKey(nNo), {"nNo", "sFlg", "nx", "ny", "sValue"}, rows, nNo, m_sub,
        [&](CTqbbData &stored) { return ReadCells(stored, ReportKey(nNo), Access::Take); },
        [](const CTqbbData &stored, const CTqbbData &read) { return SameCells(stored, read, false); });
}

bool ReportRowWriter::WriteBbInfo6(const CTqbbData &image, int nNo, const QString &sSubNo, bool dataOnly) const
{
    // The values go first and the directory row second; a failure of the second leaves the first
    // written, to be undone with the transaction.
    return WriteChildValues(image, nNo, sSubNo, dataOnly) && WriteBbInfo7(image, nNo, sSubNo);
}

bool ReportRowWriter::WriteChildValues(const CTqbbData &image, int nNo, const QString &sSubNo, bool dataOnly) const
{
    QString table;
    const QString sub = SubNumber(sSubNo);
    if (!Table("bbInfo6", &table) || !SubNumberFits(sub))
        return false;
    QList<QVariantList> rows;
    // EntryFits is asked although the directory row is written elsewhere: WriteBbInfo6 writes it
    // next, and an entry that does not fit is thus refused before the child values are replaced.
    if (!ChildValueRows(image, nNo, sub, dataOnly, &rows) || !EntryFits(image, sub))
        return false;
    // The values as read, each cell's alone.
    return ReplaceRows(
               table, ChildKey(nNo, sub), {"nNo", "sSubNo", "nx", "ny", "sValue"}, rows, nNo, sub,
               [&](CTqbbData &stored) {
                   // The bare values are loaded into a copy of their own, because SameCells
                   // expects them at their place among a cell's parts.
                   CTqbbData values = stored;
                   if (!ReadChildValues(values, nNo, sub, true, Access::Take))
                       return false;
                   stored.m_cellTexts.EditAll([&](QStringList &texts) {
                       // The separators stand for the empty parent parts in front: were kChildPart
                       // 2, the value 5 would become two separators and then 5. SameCells looks at
                       // the child part alone, so the empty ones do no harm.
                       for (qsizetype i = 0; i < texts.size(); ++i)
                           texts[i] = QString(CTqbbData::kChildPart, CTqbbData::kPartSeparator) + values.m_cellTexts.at(i);
                   });
                   return true;
               },
               [](const CTqbbData &stored, const CTqbbData &read) { return SameCells(stored, read, true); });
}

bool ReportRowWriter::WriteBbInfo7(const CTqbbData &image, int nNo, const QString &sSubNo) const
{
    QString table;
    const QString sub = SubNumber(sSubNo);
    if (!Table("bbInfo7", &table) || !EntryFits(image, sub))
        return false;
    // The parent's row carries the report name, a child table's row its own title.
    const QList<QVariantList> rows{{nNo, sub, sub.isEmpty() ? image.sNa : image.m_strTitle, image.srptNo}};
    return ReplaceRows(
        table, ChildKey(nNo, sub), {"nNo", "sSubNo", "sNa", "srptNo"}, rows, nNo, sub,
        [&](CTqbbData &stored) { return ReadEntry(stored, nNo, sub, Access::Take); },
        [sub](const CTqbbData &stored, const CTqbbData &read) {
            // For the parent, a differing name is let through here; the name in bbInfo is compared
            // by WriteBbInfoRow.
            return stored.srptNo == read.srptNo && (sub.isEmpty() || stored.m_strTitle == read.m_strTitle);
        });
}

// Changes the name alone and compares nothing with the table as read, so another srptNo stored
// meanwhile survives.
bool ReportRowWriter::WriteParentEntryName(const CTqbbData &image, int nNo) const
{
    QString table;
    if (!Table("bbInfo7", &table))
        return false;
    int changed = 0;
    if (!ExecSqlRowCount(m_db, QStringLiteral("Update %1 Set sNa=? Where nNo=? And sSubNo=?").arg(table), changed,
                         {image.sNa, nNo, QString()}))
        return false;
    // The insert runs only if the update reported no row; the new row starts with an empty srptNo.
    return changed > 0
        || ExecSql(m_db, QStringLiteral("Insert Into %1(nNo,sSubNo,sNa,srptNo) Values(?,'',?,'')").arg(table),
                   {nNo, image.sNa});
}

bool ReportRowWriter::WriteHeaderGroup(const CTqbbData &image, int nNo, const QString &sSubNo) const
{
    if (sSubNo.isEmpty())
        return WriteBbInfo(image, nNo);
    // A child table's srptNo is its own: the parent's directory row keeps
    // its reporting number and takes the report name only.
    return WriteBbInfoRow(image, nNo) && WriteParentEntryName(image, nNo);
}

// The variables, met as a whole: those stored are taken away first, as
// they stand when they go.
bool ReportRowWriter::WriteVariables(CTqbbData &image, int nNo) const
{
    KeyVariables(image, nNo);
    if (Meets(nNo, m_sub)) {
        // Starts from an empty table, not a copy of m_read, so that the comparison rests on what
        // Take brings back.
        CTqbbData stored;
        KeyVariables(stored, nNo);
        if (!stored.Variables().Take(m_database, m_db))
            return false;
        if (!stored.Variables().HoldsSameAs(m_read->Variables())) {
            m_unmatched = true;
            return false;
        }
    }
    return image.Variables().Save(m_database, m_db);
}

bool ReportRowWriter::WriteGroups(CTqbbData &image, const CTqbbData *previous, bool dataOnly, int nNo,
                                  const QString &sSubNo) const
{
    // Without a previous image each group counts as changed, which writes the report whole.
    auto differs = [&](bool (CTqbbData::*equal)(const CTqbbData &) const) {
        return !previous || !(image.*equal)(*previous);
    };
    // The first failure ends the chain. Child values and their directory row have no comparison
    // with `previous` and are written whenever a sub number is given.
    if ((differs(&CTqbbData::IsHeaderEqual) && !WriteHeaderGroup(image, nNo, sSubNo))
        || (differs(&CTqbbData::IsPageEqual) && !WriteBbInfo1(image, nNo))
        || (differs(&CTqbbData::IsBreaksEqual) && !WriteBbInfo2(image, nNo))
        || (differs(&CTqbbData::IsSizesEqual) && !WriteBbInfo3(image, nNo))
        || (differs(&CTqbbData::IsFormatsEqual) && !WriteBbInfo4(image, nNo))
        || (differs(&CTqbbData::IsCellsEqual) && !WriteBbInfo5(image, nNo))
        || (!sSubNo.isEmpty() && !WriteBbInfo6(image, nNo, sSubNo, dataOnly)))
        return false;
    // Keying changes `image` even when the variables turn out equal and nothing is saved.
    KeyVariables(image, nNo);
    return (previous && image.Variables().IsEqual(previous->Variables())) || WriteVariables(image, nNo);
}

ReportRowChanges::Outcome ReportRowWriter::WriteChanges(CTqbbData &image, const ReportRowChanges &plan, int nNo,
                                                        const QString &sSubNo, const QList<BoundSql> &last,
                                                        std::unique_ptr<SqlRows> *rows) const
{
    using Outcome = ReportRowChanges::Outcome;
    using Group = ReportRowChanges::Group;
    KeyVariables(image, nNo);
    // The last statements come after every write, the groups' too.
    if (!plan.AnyWhole())
        return plan.Run(m_db, last, rows);
    // The planned rows go first, without `last`, because whole groups still follow. Header and
    // Page have no writer below, so the plan must carry them as rows.
    const Outcome outcome = plan.Run(m_db);
    if (outcome != Outcome::Written)
        return outcome;
    // The child table's directory row is the plan's.
    const bool groups = (!plan.Whole(Group::Breaks) || WriteBbInfo2(image, nNo))
        && (!plan.Whole(Group::Sizes) || WriteBbInfo3(image, nNo))
        && (!plan.Whole(Group::Formats) || WriteBbInfo4(image, nNo))
        && (!plan.Whole(Group::Cells) || WriteBbInfo5(image, nNo))
        && (!plan.Whole(Group::ChildValues) || WriteChildValues(image, nNo, sSubNo, false))
        && (!plan.Whole(Group::Variables) || WriteVariables(image, nNo));
    // A false from a group writer is a conflict if ReplaceRows or WriteVariables set the flag,
    // else a failure.
    if (!groups)
        return m_unmatched ? Outcome::Unmatched : Outcome::Failed;
    // With no last statements `rows` is left untouched.
    return last.isEmpty() || ExecSqlBatch(m_db, last, rows) ? Outcome::Written : Outcome::Failed;
}

// The rows of a change's rows and columns: those of a row number in
// `rows`, or of a column number in `columns` (1-based, inclusive; empty
// when first > last).
namespace {

// Rows 3 to 4 with columns 1 to 0 give " And (ny Between ? And ?)" with 3 and 4. At least one
// range must hold something, or the parentheses stay empty; the parameters follow the order of the
// parts.
BoundSql Region(const QString &row, const QString &column, int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    QStringList parts;
    QVariantList params;
    if (firstRow <= lastRow) {
        parts.append(row + QStringLiteral(" Between ? And ?"));
        params << firstRow << lastRow;
    }
    if (firstColumn <= lastColumn) {
        parts.append(column + QStringLiteral(" Between ? And ?"));
        params << firstColumn << lastColumn;
    }
    return {QStringLiteral(" And (%1)").arg(parts.join(QStringLiteral(" Or "))), params};
}

} // namespace

// Removes the stored rows of one deletion and checks them against `moved`, the table as read after
// the earlier changes. The counts are negative for a deletion: nStartRow 2 with nRows -2 gives
// rows 3 to 4, while nRows 0 gives 3 to 2, an empty range.
bool ReportRowWriter::TakeDeleted(const CTqbbData &moved, int nNo, const CTqbbDoc::RowColChange &change) const
{
    const int firstRow = change.nStartRow + 1;
    const int lastRow = change.nStartRow - change.nRows;
    const int firstColumn = change.nStartCol + 1;
    const int lastColumn = change.nStartCol - change.nCols;
    // The lambdas take indices from 0, hence the + 1 against the stored numbering.
    const auto rowDeleted = [&](int row) { return row + 1 >= firstRow && row + 1 <= lastRow; };
    const auto columnDeleted = [&](int column) { return column + 1 >= firstColumn && column + 1 <= lastColumn; };
    const int columns = moved.nColNum;
    const auto cell = [&](qsizetype i) { return rowDeleted(int(i / columns)) || columnDeleted(int(i % columns)); };
    // Vertex rows are one longer than cell rows: with 3 columns, index 7 is row 2, column 1 as a
    // cell, but row 1, column 3 as a vertex.
    const auto vertex = [&](qsizetype i) {
        return rowDeleted(int(i / (columns + 1))) || columnDeleted(int(i % (columns + 1)));
    };
    const BoundSql region = Region(QStringLiteral("ny"), QStringLiteral("nx"), firstRow, lastRow, firstColumn, lastColumn);
    CTqbbData cells = moved;
    CTqbbData formats = moved;
    CTqbbData sizes = moved;
    const BoundSql key = ReportKey(nNo);
    // The script is excluded by sFlg '7', since its chunk numbers could fall into the row range.
    // In the size condition a width passes the second bracket and is tested by the first, a height
    // the other way round; an empty range there matches nothing.
    const bool taken = ReadCells(cells, key + region, Access::Take)
        && ReadFormats(formats, key + BoundSql(QStringLiteral(" And sFlg<>'7'")) + region, Access::Take)
        && ReadSizes(sizes,
                     key + BoundSql(QStringLiteral(" And (sFlg='1' Or nxy Between ? And ?)"), {firstColumn, lastColumn})
                         + BoundSql(QStringLiteral(" And (sFlg='0' Or nxy Between ? And ?)"), {firstRow, lastRow}),
                     Access::Take);
    if (!taken)
        return false;
    bool same = true;
    // Cells outside the deleted region were not loaded from the database and are passed over.
    for (qsizetype i = 0; same && i < moved.m_cellTexts.size(); ++i) {
        const QString &a = cells.m_cellTexts.at(i);
        const QString &b = moved.m_cellTexts.at(i);
        same = !cell(i) || a == b || SameStoredParts(a, b, false);
    }
    const CTqbbData spans = SpansAsRead(moved);
    same = same && SameWhere(formats.m_backColors, moved.m_backColors, cell)
        && SameWhere(formats.m_aligns, moved.m_aligns, cell) && SameWhere(formats.m_spanStarts, spans.m_spanStarts, cell)
        && SameWhere(formats.m_spanEnds, spans.m_spanEnds, cell)
        && SameWhere(formats.m_numFormats, moved.m_numFormats, cell)
        && SameWhere(formats.m_lineStyles, moved.m_lineStyles, vertex)
        && SameWhere(formats.m_lineColors, moved.m_lineColors, vertex)
        && SameWhere(sizes.m_rowHeights, moved.m_rowHeights, [&](qsizetype i) { return rowDeleted(int(i)); })
        && SameWhere(sizes.m_colWidths, moved.m_colWidths, [&](qsizetype i) { return columnDeleted(int(i)); });
    if (!same) {
        m_unmatched = true;
        return false;
    }
    // The child values go without a comparison, for the whole report and not one child table, as
    // the key holds no sub number.
    QString values;
    return Table("bbInfo6", &values)
        && ExecSql(m_db, BoundSql(QStringLiteral("Delete From %1 Where ").arg(values)) + key + region) != 0;
}

// Applies the changes in order, each with positions counted on the grid the earlier ones left. It
// moves cells, formats, sizes and child values; page breaks and the counts in the header row are
// not touched here.
bool ReportRowWriter::MoveRowsColumns(const CTqbbData &read, const QList<CTqbbDoc::RowColChange> &changes,
                                      int nNo) const
{
    QString cells;
    QString formats;
    QString sizes;
    QString values;
    if (!Table("bbInfo5", &cells) || !Table("bbInfo4", &formats) || !Table("bbInfo3", &sizes)
        || !Table("bbInfo6", &values))
        return false;
    // The rows from `from` on (1-based) move by `by`: of a cell, a grid
    // line's vertex (the script's chunks stay), a size, a child value.
    const auto shift = [&](bool rows, int from, int by) {
        const QString place = rows ? QStringLiteral("ny") : QStringLiteral("nx");
        // The parameters are the distance, the report and the first number to move. Child values
        // move in every child table of the report, as the grid is shared.
        const QString update = QStringLiteral("Update %1 Set %2=%2+? Where nNo=? And %2>=?%3");
        return QList<BoundSql>{
            BoundSql(update.arg(cells, place, QString()), {by, nNo, from}),
            BoundSql(update.arg(formats, place, QStringLiteral(" And sFlg<>'7'")), {by, nNo, from}),
            BoundSql(update.arg(sizes, QStringLiteral("nxy"),
                                rows ? QStringLiteral(" And sFlg='1'") : QStringLiteral(" And sFlg='0'")),
                     {by, nNo, from}),
            BoundSql(update.arg(values, place, QString()), {by, nNo, from}),
        };
    };
    QList<CTqbbDoc::RowColChange> done;
    for (const CTqbbDoc::RowColChange &change : changes) {
        // The sum is taken in 64 bits so that two large counts cannot overflow. A negative sum
        // means that at least one count is negative, which gives Region the range it needs.
        const bool insert = qint64(change.nCols) + change.nRows >= 0;
        // The deleted rows must go before the shift, or the rows moving up would land on places
        // still taken. `done` brings the table as read to the grid this change starts from.
        if (!insert && !TakeDeleted(ReportGridMap(done, read.nColNum, read.nRowNum).Moved(read), nNo, change))
            return false;
        QList<BoundSql> statements;
        const int rows = std::abs(change.nRows);
        const int columns = std::abs(change.nCols);
        // Inserting 2 rows at nStartRow 2 moves row 3 to 5; deleting 2 there moves row 5 to 3, as
        // rows 3 and 4 are gone.
        if (rows > 0)
            statements += insert ? shift(true, change.nStartRow + 1, rows)
                                 : shift(true, change.nStartRow + rows + 1, -rows);
        if (columns > 0)
            statements += insert ? shift(false, change.nStartCol + 1, columns)
                                 : shift(false, change.nStartCol + columns + 1, -columns);
        if (!statements.isEmpty() && !ExecSqlBatch(m_db, statements))
            return false;
        // Recorded only after its statements succeeded, so the next deletion is compared on the
        // grid as it now stands.
        done.append(change);
    }
    return true;
}
