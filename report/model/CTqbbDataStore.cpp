#include "CTqbbDataStore.h"

#include "CBbDirItem.h"
#include "CTqbbData.h"
#include "CellRowReader.h"
#include "CellValues.h"
#include "StoredRows.h"
#include "ReportTables.h"
#include "core/MessageBox.h"
#include "db/BatchInsert.h"
#include "db/CTqDbRd.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "sql/SqlRows.h"
#include "text/Gbk.h"
#include "util/ReportPath.h"

#include <QVariantList>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

using namespace StoredRows;

constexpr int kReportModule = 3;
// The group of the row that counts the header rows among the stamps' rows:
// no stamp's.
constexpr int kHeaderRows = -1;
// The tables that hold a report's rows under its number, bbInfo first.
constexpr const char *kReportTables[] = {"bbInfo",  "bbInfo1", "bbInfo2", "bbInfo3",
                                         "bbInfo4", "bbInfo5", "bbInfo6", "bbInfo7"};

bool InsertRows(CDatabase *db, const QString &table, const QStringList &columns, const Rows &rows)
{
    BatchInsert insert(db, table, columns);
    const bool ok = std::all_of(rows.begin(), rows.end(), [&](const QVariantList &row) { return insert.Add(row); })
        && insert.Finish();
    if (!ok)
        insert.ShowFailure();
    return ok;
}

// Runs the statements in order, stopping at the first that fails.
bool ExecAll(CDatabase *db, const QList<BoundSql> &statements)
{
    return std::all_of(statements.begin(), statements.end(),
                       [db](const BoundSql &statement) { return ExecSql(db, statement) != 0; });
}

QString KeyOf(int nNo)
{
    return QStringLiteral("nNo=%1").arg(nNo);
}

// The key of a child table's rows, its number and sub-number bound.
const QString kChildKey = QStringLiteral("nNo=? And sSubNo=?");

BoundSql KeyOf(int nNo, const QString &sSubNo)
{
    return {kChildKey, {nNo, sSubNo}};
}


// A field of digits with an optional sign read straight, any other
// through QString's reading of a number.
bool ParseInt(QStringView field, int *value)
{
    const bool negative = field.startsWith(u'-');
    const QStringView digits = field.mid(negative || field.startsWith(u'+') ? 1 : 0);
    int number = 0;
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
    bool ok = false;
    *value = field.toInt(&ok);
    return ok;
}

// Exactly `count` blank-separated decimal integers (a format row has one
// or two).
bool ParseInts(QStringView text, int count, int *values)
{
    int found = 0;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = at;
        while (end < text.size() && text[end] != u' ')
            ++end;
        if (end > at && (found == count || !ParseInt(text.sliced(at, end - at), &values[found++])))
            return false;
        at = end + 1;
    }
    return found == count;
}

bool InGrid(int nx, int ny, int columns, int rows)
{
    return nx >= 1 && nx <= columns && ny >= 1 && ny <= rows;
}

bool InCellRange(qint32 value, int count)
{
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
    const qsizetype vertices = qsizetype(image.nRowNum + 1) * (image.nColNum + 1);
    image.m_lineStyles = QList<Pair>(vertices, kLineStyle);
    image.m_lineColors = QList<Pair>(vertices, kNoPair);
    image.m_backColors = QList<qint32>(cells, kBackground);
    image.m_aligns = QList<Pair>(cells, kNoPair);
    image.m_spanStarts = QList<Pair>(cells, kNoPair);
    image.m_spanEnds = QList<Pair>(cells, kNoPair);
    image.m_numFormats = QList<Pair>(cells, kNumFormat);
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
    const int extra = code == LineStyle || code == LineColor ? 1 : 0;
    int v[2] = {};
    if (code < LineStyle || code > NumFormat || !InGrid(nx, ny, image.nColNum + extra, image.nRowNum + extra)
        || !ParseInts(value, code == Background ? 1 : 2, v))
        return false;
    const Pair pair{v[0], v[1]};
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

// Whatever of the image cannot be stored is refused before anything is
// written.
bool CanBeSaved(const CTqbbData &image, const QString &sSubNo, bool dataOnly)
{
    if (!image.HasSoundLayout()) {
        ShowMessage(QStringLiteral("保存文档失败。"), MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    const QString sub = SubNumber(sSubNo);
    Rows rows;
    return HeaderFits(image) && EntryFits(image, sub) && CellPartRows(image, 0, &rows)
        && (sub.isEmpty() || ChildValueRows(image, 0, sub, dataOnly, &rows));
}

// The changes of a save are rows of the same grid.
bool SameGrid(const CTqbbData &image, const CTqbbData &read)
{
    return image.nRowNum == read.nRowNum && image.nColNum == read.nColNum && read.HasSoundLayout()
        && image.HasSoundLayout();
}

void SetVariableKeys(CTqbbData &image, int nNo)
{
    image.Variables().m_nModule = kReportModule;
    image.Variables().m_nReport = nNo;
}

} // namespace

CTqbbDataStore::CTqbbDataStore(CDatabase *db, const QString &database) : m_db(db), m_database(database)
{
}

bool CTqbbDataStore::Table(const char *table, QString *name) const
{
    if (!m_db || !m_db->IsOpen())
        return false;
    const QString plain = QString::fromLatin1(table);
    if (m_database.isEmpty()) {
        *name = plain;
        return true;
    }
    if (!SqlEngine::isPlainName(m_database))
        return false;
    *name = m_db->engine()->tableName(m_database, plain);
    return true;
}

std::optional<bool> CTqbbDataStore::ReadBbInfoRow(CTqbbData &image, int nNo) const
{
    QString table;
    if (!Table("bbInfo", &table))
        return std::nullopt;
    CTqDbRd rd(2, 0, 4, m_db);
    if (!rd.Open(QStringLiteral("Select nRowNum,nColNum,sNa,sCopyRight,sWritePsd,sReadPsd From %1 Where %2")
                     .arg(table, KeyOf(nNo))))
        return std::nullopt;
    if (rd.IsEOF())
        return false;
    const qint64 rows = rd.m_lValues[0];
    const qint64 columns = rd.m_lValues[1];
    if (rows < 0 || columns < 0 || (rows + 1) * (columns + 1) > CTqbbData::kMaxVertices) {
        ShowMessage(QStringLiteral("报表%1的行列数不正确！").arg(nNo), MsgButtons::Ok, MsgIcon::Stop);
        return std::nullopt;
    }
    image.nRowNum = int(rows);
    image.nColNum = int(columns);
    image.sNa = rd.m_strValues[0];
    image.sCopyRight = rd.m_strValues[1];
    image.sWritePsd = rd.m_strValues[2];
    image.sReadPsd = rd.m_strValues[3];
    image.m_strTitle = image.sNa;
    return true;
}

bool CTqbbDataStore::LockReport(ScopedTransaction &transaction, int nNo) const
{
    // A database name that is no plain name is refused without a word.
    QString table;
    return Table("bbInfo", &table) && transaction.LockRows(QStringLiteral("report %1").arg(nNo), m_database);
}

// SQL maintenance does not take the report's lock: a batch that moved or
// deleted the report's rows and has not ended yet is waited for here (on
// the server; on SQLite it holds the file), so that what it did shows in
// the stamps read next, and no row goes in under a number the batch is
// taking away. The header rows are counted with the stamps, in the lock's
// round trip.
bool CTqbbDataStore::LockAndRead(const ReportStamps &stamps, int nNo, const QString &sub, int &header,
                                 ReportStamp &stamp) const
{
    QString table;
    if (!Table("bbInfo", &table))
        return false;
    const BoundSql lock(QStringLiteral("Select nNo From %1 Where nNo=?%2").arg(table, m_db->engine()->rowLockClause()),
                        {nNo});
    const BoundSql read = stamps.ReadStatement(nNo, sub)
        + BoundSql(QStringLiteral(" Union All Select %1,'',CAST(Count(*) AS varchar(20)) From %2 Where nNo=?")
                       .arg(kHeaderRows)
                       .arg(table),
                   {nNo});
    std::unique_ptr<SqlRows> rows;
    if (!ExecSqlBatch(m_db, {lock, read}, &rows))
        return false;
    TakeStamp(*rows, stamp, &header);
    return true;
}

void CTqbbDataStore::TakeStamp(SqlRows &rows, ReportStamp &stamp, int *header)
{
    stamp = ReportStamp();
    while (rows.next()) {
        if (!ReportStamps::TakeRow(int(rows.integer(0)), rows.text(1), rows.text(2), stamp) && header)
            *header = rows.text(2).toInt();
    }
}

bool CTqbbDataStore::LockNumbers(ScopedTransaction &transaction) const
{
    QString table;
    return Table("bbInfo", &table) && transaction.LockRows(QStringLiteral("report numbers"), m_database);
}

bool CTqbbDataStore::Stamps(std::optional<ReportStamps> &stamps) const
{
    QString table;
    if (!Table("SysCsTab", &table))
        return false;
    stamps.emplace(m_db, table);
    return true;
}

bool CTqbbDataStore::ReadStamp(int nNo, ReportStamp &stamp) const
{
    return ReadStamp(nNo, QString(), stamp);
}

bool CTqbbDataStore::ReadStamp(int nNo, const QString &sSubNo, ReportStamp &stamp) const
{
    std::optional<ReportStamps> stamps;
    return Stamps(stamps) && stamps->Read(nNo, SubNumber(sSubNo), stamp);
}

bool CTqbbDataStore::ReadFate(int nNo, int generation, ReportFate &fate) const
{
    std::optional<ReportStamps> stamps;
    return Stamps(stamps) && stamps->Fate(nNo, generation, fate);
}

std::optional<int> CTqbbDataStore::FindReport(const CTqbbData &image, int except) const
{
    QString table;
    if (!Table("bbInfo", &table))
        return std::nullopt;
    CTqDbRd rd(1, 0, 0, m_db);
    if (!rd.Open(QStringLiteral("Select min(nNo) From %1 Where rtrim(coalesce(sNa,''))=? And "
                                "rtrim(coalesce(sCopyRight,''))=? And nRowNum=? And nColNum=? And nNo<>?")
                     .arg(table),
                 {image.sNa, image.sCopyRight, image.nRowNum, image.nColNum, except}))
        return std::nullopt;
    return rd.IsEOF() ? 0 : int(rd.m_lValues[0]);
}

ReportWrite CTqbbDataStore::Claimed(const ReportClaim *claim, int nNo, const QString &sSubNo, const Writer &write,
                                    WriteAs as) const
{
    using Outcome = ReportRowChanges::Outcome;
    std::optional<ReportStamps> stamps;
    ReportWrite result;
    if (!Stamps(stamps))
        return result;
    ScopedTransaction transaction(m_db);
    const QString sub = SubNumber(sSubNo);
    ReportStamp now;
    const auto changed = [&](const ReportAlteration &alteration) {
        transaction.Finish(false);
        return ReportWrite{ReportWrite::Changed, now, alteration};
    };
    // SQL maintenance that moves another report under the number meanwhile
    // has no row here for the header's lock to wait for: a write that puts
    // a report in the place of another, or into a number found free, locks
    // the directory for writing, so that the batch's statements and this
    // write take turns and the count below sees a report the batch moved.
    const auto lockDirectory = [&] {
        QString table;
        return as == WriteAs::SameReport
            || (Table("bbInfo", &table) && transaction.LockTables({QStringLiteral("bbInfo")}, m_database));
    };
    int header = 0;
    if (!lockDirectory() || !LockReport(transaction, nNo) || (claim && !LockAndRead(*stamps, nNo, sub, header, now))) {
        transaction.Finish(false);
        return result;
    }
    if (claim && now != claim->stamp) {
        ReportAlteration alteration;
        if (!stamps->Alteration(nNo, sub, claim->stamp, now, alteration)) {
            transaction.Finish(false);
            return result;
        }
        return changed(alteration);
    }
    // The rows of the report the claim read went past the store.
    if (claim && as == WriteAs::SameReport && header == 0)
        return changed({ReportAlteration::ByHand, {}});
    // The count of writes, and the stamp as the write leaves it, go with
    // the write's last round trip when no other stamp moves first.
    QList<BoundSql> ending = stamps->CountWriteStatements(nNo);
    ending.append(stamps->ReadStatement(nNo, sub));
    const bool sameReport = as == WriteAs::SameReport;
    std::unique_ptr<SqlRows> rows;
    const Outcome outcome = write(sameReport ? ending : QList<BoundSql>(), &rows);
    if (outcome == Outcome::Unmatched)
        return changed({ReportAlteration::ByHand, {}});
    const bool moved = outcome == Outcome::Written
        && (as != WriteAs::NewReport || stamps->NewReport(nNo)) && (as != WriteAs::Loaded || stamps->Loaded(nNo, sub))
        && (sameReport || ExecSqlBatch(m_db, ending, &rows)) && rows;
    if (moved)
        TakeStamp(*rows, result.stamp);
    // A batch of SQL maintenance that wrote the rows meanwhile ended
    // before a statement here could go on: its mark shows after them.
    if (moved && claim && result.stamp.hand != now.hand)
        return changed({ReportAlteration::ByHand, {}});
    if (transaction.Finish(moved))
        result.outcome = ReportWrite::Written;
    return result;
}

CTqbbDataStore::Writer CTqbbDataStore::Then(const std::function<bool()> &write) const
{
    return [this, &write](const QList<BoundSql> &last, std::unique_ptr<SqlRows> *rows) {
        using Outcome = ReportRowChanges::Outcome;
        return write() && (last.isEmpty() || ExecSqlBatch(m_db, last, rows)) ? Outcome::Written : Outcome::Failed;
    };
}

bool CTqbbDataStore::Write(int nNo, const std::function<bool()> &write, WriteAs as, ReportStamp *written) const
{
    const ReportWrite result = Claimed(nullptr, nNo, QString(), Then(write), as);
    if (written)
        *written = result.stamp;
    return result.outcome == ReportWrite::Written;
}

ReportWrite CTqbbDataStore::WriteIfStill(const ReportClaim &claim, const std::function<bool()> &write, WriteAs as) const
{
    return Claimed(&claim, claim.nNo, claim.sSubNo, Then(write), as);
}

bool CTqbbDataStore::WriteReport(int nNo, const std::function<bool()> &write) const
{
    return Write(nNo, write);
}

bool CTqbbDataStore::EveryTable(const QString &statement, const QVariantList &params,
                                QList<BoundSql> &statements) const
{
    QString table;
    for (const char *name : kReportTables) {
        if (!Table(name, &table))
            return false;
        statements << BoundSql(statement.arg(table), params);
    }
    if (!Table("TQVAR", &table))
        return false;
    statements << BoundSql(statement.arg(table) + QStringLiteral(" And nSoft=%1").arg(kReportModule), params);
    return true;
}

bool CTqbbDataStore::RenumberReport(int from, int to) const
{
    std::optional<ReportStamps> stamps;
    QList<BoundSql> statements;
    if (!Stamps(stamps) || !EveryTable(QStringLiteral("Update %1 Set nNo=? Where nNo=?"), {to, from}, statements))
        return false;
    ScopedTransaction transaction(m_db);
    return transaction.Finish(LockReport(transaction, std::min(from, to)) && LockReport(transaction, std::max(from, to))
                              && ExecAll(m_db, statements) && stamps->Renumbered(from, to)
                              && stamps->CountWrite(from) && stamps->CountWrite(to));
}

bool CTqbbDataStore::DeleteReport(int nNo) const
{
    std::optional<ReportStamps> stamps;
    QList<BoundSql> statements;
    if (!Stamps(stamps) || !EveryTable(QStringLiteral("Delete From %1 Where nNo=?"), {nNo}, statements))
        return false;
    return Write(nNo, [&] { return ExecAll(m_db, statements) && stamps->Deleted(nNo); });
}

bool CTqbbDataStore::MoveChild(int nNo, const QString &from, const QString &to, const QString &name,
                               const QString &reportingNo) const
{
    std::optional<ReportStamps> stamps;
    QString values;
    QString entries;
    if (!Stamps(stamps) || !Table("bbInfo6", &values) || !Table("bbInfo7", &entries))
        return false;
    const BoundSql head(QStringLiteral("?||substr(sSubNo,%1)").arg(QString::number(from.size() + 1)), {to});
    return Write(nNo, [&] {
        QStringList subs;
        QList<std::pair<QString, QString>> moves;
        const bool read = SubTreeEntries(nNo, from, entries, subs);
        for (const QString &sub : std::as_const(subs))
            moves.append({sub, to + sub.mid(from.size())});
        return read
            && ExecAll(m_db,
                       {BoundSql(QStringLiteral("Update %1 Set sSubNo=").arg(values)) + head
                            + BoundSql(QStringLiteral(" Where ")) + CBbDirItem::SubTree(nNo, from),
                        // The table itself moves last, so that a new
                        // sub-number below the old one is not taken for a
                        // table below it.
                        BoundSql(QStringLiteral("Update %1 Set sSubNo=").arg(entries)) + head
                            + BoundSql(QStringLiteral(" Where nNo=? And "), {nNo}) + CBbDirItem::Below(from),
                        BoundSql(QStringLiteral("Update %1 Set sSubNo=?,sNa=?,srptNo=? Where ").arg(entries),
                                 {to, name, reportingNo})
                            + KeyOf(nNo, from)})
            && stamps->ChildrenRenumbered(nNo, moves);
    });
}

bool CTqbbDataStore::DeleteChild(int nNo, const QString &subNo) const
{
    std::optional<ReportStamps> stamps;
    QString values;
    QString entries;
    if (!Stamps(stamps) || !Table("bbInfo6", &values) || !Table("bbInfo7", &entries))
        return false;
    return Write(nNo, [&] {
        QStringList subs;
        return SubTreeEntries(nNo, subNo, entries, subs)
            && ExecAll(m_db,
                       {BoundSql(QStringLiteral("Delete From %1 Where ").arg(values)) + CBbDirItem::SubTree(nNo, subNo),
                        BoundSql(QStringLiteral("Delete From %1 Where ").arg(entries)) + CBbDirItem::SubTree(nNo, subNo)})
            && stamps->ChildrenDeleted(nNo, subs);
    });
}

bool CTqbbDataStore::WriteEntry(int nNo, const QString &subNo, const QString &name, const QString &reportingNo) const
{
    QString header;
    QString entries;
    if (!Table("bbInfo", &header) || !Table("bbInfo7", &entries))
        return false;
    const QString sub = SubNumber(subNo);
    return Write(nNo, [&] {
        int changed = 0;
        return (!sub.isEmpty() || ExecSql(m_db, QStringLiteral("Update %1 Set sNa=? Where nNo=?").arg(header), {name, nNo}))
            && ExecSqlRowCount(m_db, QStringLiteral("Update %1 Set sNa=?,srptNo=? Where %2").arg(entries, kChildKey),
                               changed, {name, reportingNo, nNo, sub})
            && (changed > 0
                || ExecSql(m_db, QStringLiteral("Insert Into %1(nNo,sSubNo,sNa,srptNo) Values(?,?,?,?)").arg(entries),
                           {nNo, sub, name, reportingNo}));
    });
}

bool CTqbbDataStore::DeleteChildValues(int nNo) const
{
    QString values;
    return Table("bbInfo6", &values)
        && Write(nNo, [&] { return ExecSql(m_db, QStringLiteral("Delete From %1 Where nNo=?").arg(values), {nNo}) != 0; });
}

bool CTqbbDataStore::WriteReports(const QList<int> &numbers, const std::function<bool()> &write) const
{
    std::optional<ReportStamps> stamps;
    if (!Stamps(stamps))
        return false;
    QList<int> sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    ScopedTransaction transaction(m_db);
    bool ok = std::all_of(sorted.begin(), sorted.end(), [&](int nNo) { return LockReport(transaction, nNo); }) && write();
    for (qsizetype i = 0; ok && i < sorted.size(); ++i)
        ok = stamps->CountWrite(sorted[i]);
    return transaction.Finish(ok);
}

bool CTqbbDataStore::SubTreeEntries(int nNo, const QString &subNo, const QString &entries, QStringList &subs) const
{
    CTqDbRd rd(0, 0, 1, m_db);
    const BoundSql where = CBbDirItem::SubTree(nNo, subNo);
    if (!rd.Open(QStringLiteral("Select sSubNo From %1 Where ").arg(entries) + where.text, where.params))
        return false;
    for (; !rd.IsEOF(); rd.MoveNext())
        subs.append(rd.m_strValues[0]);
    return true;
}

bool CTqbbDataStore::ReplaceRows(const QString &table, const BoundSql &where, const QStringList &columns,
                                 const QList<QVariantList> &rows) const
{
    return ExecSql(m_db, QStringLiteral("Delete From %1 Where %2").arg(table, where.text), where.params)
        && InsertRows(m_db, table, columns, rows);
}

bool CTqbbDataStore::ReadBbInfo(CTqbbData &image, int nNo) const
{
    return ReadBbInfoRow(image, nNo).value_or(false);
}

bool CTqbbDataStore::PutBbInfoRow(const CTqbbData &image, int nNo) const
{
    QString table;
    if (!Table("bbInfo", &table))
        return false;
    if (!HeaderFits(image))
        return false;
    const Rows rows{
        {nNo, image.sNa, image.sCopyRight, image.sWritePsd, image.sReadPsd, image.nRowNum, image.nColNum}};
    return ReplaceRows(table, KeyOf(nNo),
                       {"nNo", "sNa", "sCopyRight", "sWritePsd", "sReadPsd", "nRowNum", "nColNum"}, rows);
}

bool CTqbbDataStore::PutBbInfo(const CTqbbData &image, int nNo) const
{
    return PutBbInfoRow(image, nNo) && PutBbInfo7(image, nNo, QString());
}

bool CTqbbDataStore::WriteBbInfo(const CTqbbData &image, int nNo) const
{
    return Write(nNo, [&] { return PutBbInfo(image, nNo); });
}

bool CTqbbDataStore::WriteBbInfo1(const CTqbbData &image, int nNo) const
{
    return Write(nNo, [&] { return PutBbInfo1(image, nNo); });
}

bool CTqbbDataStore::WriteBbInfo2(const CTqbbData &image, int nNo) const
{
    return Write(nNo, [&] { return PutBbInfo2(image, nNo); });
}

bool CTqbbDataStore::WriteBbInfo3(const CTqbbData &image, int nNo) const
{
    return Write(nNo, [&] { return PutBbInfo3(image, nNo); });
}

bool CTqbbDataStore::WriteBbInfo4(const CTqbbData &image, int nNo) const
{
    return Write(nNo, [&] { return PutBbInfo4(image, nNo); });
}

bool CTqbbDataStore::WriteBbInfo5(const CTqbbData &image, int nNo) const
{
    return Write(nNo, [&] { return PutBbInfo5(image, nNo); });
}

bool CTqbbDataStore::WriteBbInfo6(const CTqbbData &image, int nNo, const QString &sSubNo, bool dataOnly) const
{
    return Write(nNo, [&] { return PutBbInfo6(image, nNo, sSubNo, dataOnly); });
}

bool CTqbbDataStore::WriteBbInfo7(const CTqbbData &image, int nNo, const QString &sSubNo) const
{
    return Write(nNo, [&] { return PutBbInfo7(image, nNo, sSubNo); });
}

std::optional<int> CTqbbDataStore::ReadBbInfo1(CTqbbData &image, int nNo) const
{
    QString table;
    if (!Table("bbInfo1", &table))
        return std::nullopt;
    CTqDbRd rd(3, 0, 3, m_db);
    if (!rd.Open(QStringLiteral("Select bIsRowFirst,nScrFact,nLpFact,rectBound,rectStatic,sizePaper From %1 Where %2")
                     .arg(table, KeyOf(nNo))))
        return std::nullopt;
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
    if (ParseInts(rd.m_strValues[2], 2, v))
        image.sizePaper = image.IsLandscape() ? QSize(v[1], v[0]) : QSize(v[0], v[1]);
    image.m_nCurCol = image.m_nCurRow = image.m_nEditOffset = image.m_nCaretChar = image.m_nSelMode = 0;
    image.m_anchor = CTqbbData::Rect();
    image.m_nSelFrom = image.m_nSelTo = 0;
    return 1;
}

bool CTqbbDataStore::PutBbInfo1(const CTqbbData &image, int nNo) const
{
    QString table;
    if (!Table("bbInfo1", &table))
        return false;
    const QSize paper = image.StoredPaper();
    const Rows rows{{nNo, RectText(image.rectBound), RectText(image.rectStatic),
                     QStringLiteral("%1 %2").arg(paper.width()).arg(paper.height()), image.bIsRowFirst,
                     image.nScrFact, image.nLpFact}};
    return ReplaceRows(table, KeyOf(nNo),
                       {"nNo", "rectBound", "rectStatic", "sizePaper", "bIsRowFirst", "nScrFact", "nLpFact"}, rows);
}

std::optional<int> CTqbbDataStore::ReadBbInfo2(CTqbbData &image, int nNo) const
{
    QString table;
    if (!Table("bbInfo2", &table))
        return std::nullopt;
    CTqDbRd rd(0, 0, 2, m_db);
    if (!rd.Open(QStringLiteral("Select sFlg,sValue From %1 Where %2").arg(table, KeyOf(nNo))))
        return std::nullopt;
    image.m_colBreaks.clear();
    image.m_rowBreaks.clear();
    image.m_extraRegions.clear();
    int count = 0;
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

bool CTqbbDataStore::PutBbInfo2(const CTqbbData &image, int nNo) const
{
    QString table;
    if (!Table("bbInfo2", &table))
        return false;
    Rows rows;
    for (qint32 column : image.m_colBreaks)
        rows.append({nNo, QStringLiteral("0"), QString::number(column)});
    for (qint32 row : image.m_rowBreaks)
        rows.append({nNo, QStringLiteral("1"), QString::number(row)});
    return ReplaceRows(table, KeyOf(nNo), {"nNo", "sFlg", "sValue"}, rows);
}

std::optional<int> CTqbbDataStore::ReadBbInfo3(CTqbbData &image, int nNo) const
{
    QString table;
    if (!Table("bbInfo3", &table))
        return std::nullopt;
    SetSizesToGrid(image);
    CTqDbRd rd(2, 0, 1, m_db);
    if (!rd.Open(QStringLiteral("Select nxy,nValue,sFlg From %1 Where %2").arg(table, KeyOf(nNo))))
        return std::nullopt;
    int count = 0;
    for (; !rd.IsEOF(); rd.MoveNext(), ++count) {
        const int nxy = rd.m_lValues[0];
        const bool isRow = rd.m_strValues[0] == QLatin1String("1");
        QList<qint32> &sizes = isRow ? image.m_rowHeights : image.m_colWidths;
        if (nxy > 0 && nxy <= sizes.size())
            sizes[nxy - 1] = rd.m_lValues[1];
    }
    return count;
}

bool CTqbbDataStore::PutBbInfo3(const CTqbbData &image, int nNo) const
{
    QString table;
    if (!Table("bbInfo3", &table))
        return false;
    Rows rows;
    for (qsizetype r = 0; r < image.m_rowHeights.size(); ++r)
        rows.append({nNo, QStringLiteral("1"), int(r + 1), image.m_rowHeights[r]});
    for (qsizetype c = 0; c < image.m_colWidths.size(); ++c)
        rows.append({nNo, QStringLiteral("0"), int(c + 1), image.m_colWidths[c]});
    return ReplaceRows(table, KeyOf(nNo), {"nNo", "sFlg", "nxy", "nValue"}, rows);
}

std::optional<int> CTqbbDataStore::ReadBbInfo4(CTqbbData &image, int nNo) const
{
    QString table;
    if (!Table("bbInfo4", &table))
        return std::nullopt;
    SetStoredFormats(image);
    // The formats in one run over the report's rows: a select a code would
    // have the server look for each code's rows again. The script's
    // chunks in their order.
    CellRowReader rd(m_db);
    if (!rd.Open(QStringLiteral("Select sFlg,nx,ny,sValue From %1 Where %2").arg(table, KeyOf(nNo))))
        return std::nullopt;
    int count = 0;
    while (rd.Next()) {
        count += rd.flag() >= LineStyle && rd.flag() <= NumFormat;
        ReadFormatRow(image, rd.flag(), rd.nx(), rd.ny(), rd.Value());
    }
    if (rd.Failed()
        || !rd.Open(QStringLiteral("Select nx,ny,sValue From %1 Where %2 And sFlg='%3' Order By nx,ny")
                        .arg(table, KeyOf(nNo), QString::number(Script))))
        return std::nullopt;
    for (; rd.Next(); ++count)
        image.m_strScript += rd.Value().toString().remove(kChunkEnd);
    if (rd.Failed())
        return std::nullopt;
    return count;
}

bool CTqbbDataStore::PutBbInfo4(const CTqbbData &image, int nNo) const
{
    QString table;
    if (!Table("bbInfo4", &table))
        return false;
    if (!image.HasSoundLayout()) {
        ShowMessage(QStringLiteral("保存文档失败。"), MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    Rows rows;
    auto add = [&](FormatCode code, int x, int y, const QString &value) {
        rows.append({nNo, QString::number(code), x, y, value});
    };
    for (int i = 0; i <= image.nRowNum; ++i) {
        for (int j = 0; j <= image.nColNum; ++j) {
            const qsizetype vertex = image.VertexIndex(i, j);
            if (image.m_lineStyles[vertex] != kLineStyle)
                add(LineStyle, j + 1, i + 1, PairText(image.m_lineStyles[vertex]));
            if (image.m_lineColors[vertex] != kNoPair)
                add(LineColor, j + 1, i + 1, PairText(image.m_lineColors[vertex]));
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
    const QStringList chunks = ScriptChunks(image.m_strScript);
    for (qsizetype k = 0; k < chunks.size(); ++k)
        add(Script, 0, int(k), chunks[k]);
    return ReplaceRows(table, KeyOf(nNo), {"nNo", "sFlg", "nx", "ny", "sValue"}, rows);
}

bool CTqbbDataStore::ReadBbInfo5(CTqbbData &image, int nNo) const
{
    QString table;
    if (!Table("bbInfo5", &table))
        return false;
    const qsizetype cells = qsizetype(image.nRowNum) * image.nColNum;
    CellValues parts(cells * 3);
    // All parts in one run over the report's rows.
    CellRowReader rd(m_db);
    if (!rd.Open(QStringLiteral("Select sFlg,nx,ny,sValue From %1 Where %2").arg(table, KeyOf(nNo))))
        return false;
    while (rd.Next()) {
        const int part = rd.flag();
        if (part < 0 || part > 2 || !InGrid(rd.nx(), rd.ny(), image.nColNum, image.nRowNum))
            continue;
        const qsizetype slot = image.CellIndex(rd.ny() - 1, rd.nx() - 1) * qsizetype(3) + part;
        if (rd.Value().contains(kQuoteMark))
            parts.Add(slot, rd.Value().toString().replace(kQuoteMark, u'\''));
        else
            parts.Add(slot, rd.Value());
    }
    if (rd.Failed())
        return false;
    parts.JoinPieces();
    // Cells without text share one.
    image.m_cellTexts = parts.Texts(image.nColNum, 3, CTqbbData::kPartSeparator, QString(2, CTqbbData::kPartSeparator));
    return true;
}

bool CTqbbDataStore::PutBbInfo5(const CTqbbData &image, int nNo) const
{
    QString table;
    if (!Table("bbInfo5", &table))
        return false;
    Rows rows;
    if (!CellPartRows(image, nNo, &rows))
        return false;
    return ReplaceRows(table, KeyOf(nNo), {"nNo", "sFlg", "nx", "ny", "sValue"}, rows);
}

bool CTqbbDataStore::ReadBbInfo6(CTqbbData &image, int nNo, const QString &sSubNo, bool dataOnly) const
{
    QString table;
    if (!Table("bbInfo6", &table))
        return false;
    const QString sub = SubNumber(sSubNo);
    CellRowReader rd(m_db);
    if (!rd.Open(QStringLiteral("Select nx,ny,sValue From %1 Where %2").arg(table, kChildKey), {nNo, sub}))
        return false;
    const qsizetype cells = qsizetype(image.nRowNum) * image.nColNum;
    CellValues values(cells);
    while (rd.Next()) {
        if (InGrid(rd.nx(), rd.ny(), image.nColNum, image.nRowNum))
            values.Add(image.CellIndex(rd.ny() - 1, rd.nx() - 1), rd.Value());
    }
    if (rd.Failed())
        return false;
    values.JoinPieces();
    if (dataOnly) {
        image.m_cellTexts = values.Texts(image.nColNum, 1, CTqbbData::kPartSeparator, QString());
    } else {
        image.m_cellTexts.EditAll([&](QStringList &texts) {
            texts.resize(cells);
            for (qsizetype i = 0; i < cells; ++i)
                texts[i].append(CTqbbData::kPartSeparator).append(values.Value(i));
        });
    }
    return ReadBbInfo7(image, nNo, sub);
}

bool CTqbbDataStore::PutBbInfo6(const CTqbbData &image, int nNo, const QString &sSubNo, bool dataOnly) const
{
    QString table;
    const QString sub = SubNumber(sSubNo);
    if (!Table("bbInfo6", &table) || !SubNumberFits(sub))
        return false;
    Rows rows;
    if (!ChildValueRows(image, nNo, sub, dataOnly, &rows) || !EntryFits(image, sub))
        return false;
    return ReplaceRows(table, KeyOf(nNo, sub), {"nNo", "sSubNo", "nx", "ny", "sValue"}, rows)
        && PutBbInfo7(image, nNo, sub);
}

bool CTqbbDataStore::ReadBbInfo7(CTqbbData &image, int nNo, const QString &sSubNo) const
{
    QString table;
    if (!Table("bbInfo7", &table))
        return false;
    const QString sub = SubNumber(sSubNo);
    CTqDbRd rd(0, 0, 2, m_db);
    if (!rd.Open(QStringLiteral("Select sNa,srptNo From %1 Where %2").arg(table, kChildKey), {nNo, sub}))
        return false;
    if (!rd.IsEOF()) {
        image.m_strTitle = sub.isEmpty() ? image.sNa : rd.m_strValues[0];
        image.srptNo = rd.m_strValues[1];
    }
    return true;
}

bool CTqbbDataStore::PutBbInfo7(const CTqbbData &image, int nNo, const QString &sSubNo) const
{
    QString table;
    const QString sub = SubNumber(sSubNo);
    if (!Table("bbInfo7", &table) || !EntryFits(image, sub))
        return false;
    const Rows rows{{nNo, sub, sub.isEmpty() ? image.sNa : image.m_strTitle, image.srptNo}};
    return ReplaceRows(table, KeyOf(nNo, sub), {"nNo", "sSubNo", "sNa", "srptNo"}, rows);
}

bool CTqbbDataStore::WriteParentEntryName(const CTqbbData &image, int nNo) const
{
    QString table;
    if (!Table("bbInfo7", &table))
        return false;
    int changed = 0;
    if (!ExecSqlRowCount(m_db, QStringLiteral("Update %1 Set sNa=? Where %2").arg(table, kChildKey), changed,
                         {image.sNa, nNo, QString()}))
        return false;
    return changed > 0
        || ExecSql(m_db, QStringLiteral("Insert Into %1(nNo,sSubNo,sNa,srptNo) Values(?,'',?,'')").arg(table),
                   {nNo, image.sNa});
}

bool CTqbbDataStore::WriteHeaderGroup(const CTqbbData &image, int nNo, const QString &sSubNo) const
{
    if (sSubNo.isEmpty())
        return PutBbInfo(image, nNo);
    // A child table's srptNo is its own: the parent's directory row keeps
    // its reporting number and takes the report name only.
    return PutBbInfoRow(image, nNo) && WriteParentEntryName(image, nNo);
}

bool CTqbbDataStore::WriteGroups(CTqbbData &image, const CTqbbData *previous, bool dataOnly, int nNo,
                                 const QString &sSubNo) const
{
    auto differs = [&](bool (CTqbbData::*equal)(const CTqbbData &) const) {
        return !previous || !(image.*equal)(*previous);
    };
    if ((differs(&CTqbbData::IsHeaderEqual) && !WriteHeaderGroup(image, nNo, sSubNo))
        || (differs(&CTqbbData::IsPageEqual) && !PutBbInfo1(image, nNo))
        || (differs(&CTqbbData::IsBreaksEqual) && !PutBbInfo2(image, nNo))
        || (differs(&CTqbbData::IsSizesEqual) && !PutBbInfo3(image, nNo))
        || (differs(&CTqbbData::IsFormatsEqual) && !PutBbInfo4(image, nNo))
        || (differs(&CTqbbData::IsCellsEqual) && !PutBbInfo5(image, nNo))
        || (!sSubNo.isEmpty() && !PutBbInfo6(image, nNo, sSubNo, dataOnly)))
        return false;
    SetVariableKeys(image, nNo);
    return (previous && image.Variables().IsEqual(previous->Variables())) || image.Variables().Save(m_database, m_db);
}

bool CTqbbDataStore::SaveToDb(CTqbbData &image, int nNo, const QString &sSubNo, bool dataOnly, WriteAs as) const
{
    return CanBeSaved(image, sSubNo, dataOnly)
        && Write(nNo, [&] { return WriteGroups(image, nullptr, dataOnly, nNo, sSubNo); }, as);
}

// Rows that do not meet what `previous` says of them were written past the
// store: the groups are then written whole, as a save without `previous`.
bool CTqbbDataStore::SaveChangesToDb(CTqbbData &image, const CTqbbData &previous, bool onlyChanged, int nNo,
                                     const QString &sSubNo, WriteAs as, ReportStamp *written) const
{
    ReportRowChanges plan;
    if (onlyChanged && SameGrid(image, previous)) {
        if (!plan.Plan(previous, image, nNo, sSubNo, TableNames()))
            return false;
        const ReportWrite result = Claimed(
            nullptr, nNo, sSubNo,
            [&](const QList<BoundSql> &last, std::unique_ptr<SqlRows> *rows) {
                return WriteChanges(image, plan, nNo, sSubNo, last, rows);
            },
            as);
        if (written)
            *written = result.stamp;
        if (result.outcome != ReportWrite::Changed)
            return result.outcome == ReportWrite::Written;
    }
    return CanBeSaved(image, sSubNo, false)
        && Write(nNo, [&] { return WriteGroups(image, nullptr, false, nNo, sSubNo); }, as, written);
}

ReportWrite CTqbbDataStore::SaveTable(CTqbbData &image, const CTqbbData &read, const ReportClaim &claim, Saving saving,
                                      WriteAs as, const std::function<bool()> &first) const
{
    using Outcome = ReportRowChanges::Outcome;
    ReportRowChanges plan;
    const bool changes = saving == Saving::Changes && SameGrid(image, read);
    if (changes ? !plan.Plan(read, image, claim.nNo, claim.sSubNo, TableNames())
                : !CanBeSaved(image, claim.sSubNo, false))
        return {};
    const std::function<bool()> whole = [&] { return WriteGroups(image, nullptr, false, claim.nNo, claim.sSubNo); };
    ReportWrite result =
        Claimed(&claim, claim.nNo, claim.sSubNo, [&](const QList<BoundSql> &last, std::unique_ptr<SqlRows> *rows) {
            if (first && !first())
                return Outcome::Failed;
            if (changes)
                return WriteChanges(image, plan, claim.nNo, claim.sSubNo, last, rows);
            return Then(whole)(last, rows);
        }, as);
    return result;
}

ReportRowChanges::TableName CTqbbDataStore::TableNames() const
{
    return [this](const char *table) {
        QString name;
        Table(table, &name);
        return name;
    };
}

ReportRowChanges::Outcome CTqbbDataStore::WriteChanges(CTqbbData &image, const ReportRowChanges &plan, int nNo,
                                                       const QString &sSubNo, const QList<BoundSql> &last,
                                                       std::unique_ptr<SqlRows> *rows) const
{
    using Outcome = ReportRowChanges::Outcome;
    using Group = ReportRowChanges::Group;
    SetVariableKeys(image, nNo);
    const std::function<bool()> groups = [&] {
        return (!plan.Whole(Group::Breaks) || PutBbInfo2(image, nNo))
            && (!plan.Whole(Group::Sizes) || PutBbInfo3(image, nNo))
            && (!plan.Whole(Group::Formats) || PutBbInfo4(image, nNo))
            && (!plan.Whole(Group::Cells) || PutBbInfo5(image, nNo))
            && (!plan.Whole(Group::ChildValues) || PutBbInfo6(image, nNo, sSubNo, false))
            && (!plan.Whole(Group::Variables) || image.Variables().Save(m_database, m_db));
    };
    // The last statements come after every write, the groups' too.
    if (!plan.AnyWhole())
        return plan.Run(m_db, last, rows);
    const Outcome outcome = plan.Run(m_db);
    return outcome == Outcome::Written ? Then(groups)(last, rows) : outcome;
}

bool CTqbbDataStore::LoadFromDb(CTqbbData &image, int nNo, const QString &sSubNo, bool dataOnly) const
{
    if (!ReadBbInfo(image, nNo))
        return false;
    bool ok = true;
    if (dataOnly)
        SetStoredLayout(image);
    else
        ok = ReadBbInfo1(image, nNo) && ReadBbInfo2(image, nNo) && ReadBbInfo3(image, nNo) && ReadBbInfo4(image, nNo)
            && ReadBbInfo5(image, nNo);
    if (ok && !sSubNo.isEmpty())
        ok = ReadBbInfo6(image, nNo, sSubNo, dataOnly);
    SetVariableKeys(image, nNo);
    return ok && (dataOnly || image.Variables().Load(m_database, m_db));
}

bool CTqbbDataStore::CellValueFits(const QString &text)
{
    // A text of one row always fits.
    return Gbk::byteWidth(text) <= ReportTables::CellValueWidth || !ValuePieces(text).isEmpty();
}

bool CTqbbDataStore::RefuseCellValue(int row, int column)
{
    return StoredRows::RefuseCellValue(row, column);
}

bool CTqbbDataStore::EntryTextsFit(const QString &name, const QString &reportingNo, bool child)
{
    return StoredRows::EntryTextsFit(name, reportingNo, child);
}

bool CTqbbDataStore::LoadByPath(CTqbbData &image, const QString &path, CDatabase *db)
{
    QString database;
    QString sub;
    int nNo = 0;
    return MakeRelativePath(path, &database, &nNo, &sub) == 1 && LoadChildValues(image, database, nNo, sub, db);
}

bool CTqbbDataStore::LoadChildValues(CTqbbData &image, const QString &database, int nNo, const QString &sSubNo,
                                     CDatabase *db)
{
    if (!IsOwnDatabase(database, db))
        return false;
    const CTqbbDataStore store(db, database);
    if (!store.ReadBbInfo(image, nNo) || !store.HasChild(nNo, sSubNo))
        return false;
    SetStoredLayout(image);
    return store.ReadBbInfo6(image, nNo, sSubNo, true);
}

// A name from a formula or a summary names one of the data source's own
// year databases, or none is read.
bool CTqbbDataStore::IsOwnDatabase(const QString &database, CDatabase *db)
{
    return database.isEmpty()
        || (db && db->engine() && database.compare(QLatin1String("master"), Qt::CaseInsensitive) != 0
            && SqlEngine::isPlainName(database) && db->engine()->databaseExists(database));
}

bool CTqbbDataStore::HasChild(int nNo, const QString &sSubNo) const
{
    QString table;
    if (!Table("bbInfo7", &table))
        return false;
    CTqDbRd rd(1, 0, 0, m_db);
    return rd.Open(QStringLiteral("Select nNo From %1 Where %2").arg(table, kChildKey), {nNo, SubNumber(sSubNo)})
        && !rd.IsEOF();
}
