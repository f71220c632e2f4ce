#include "CTqbbDataStore.h"

#include "CBbDirItem.h"
#include "CTqbbData.h"
#include "ReportGridMap.h"
#include "StoredRows.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "sql/SqlRows.h"

#include <algorithm>
#include <optional>

namespace {

using namespace StoredRows;

// The groups of the rows that count the header rows and the child table's
// directory rows among the stamps' rows: no stamp's.
constexpr int kHeaderRows = -1;
constexpr int kEntryRows = -2;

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

} // namespace

CTqbbDataStore::CTqbbDataStore(CDatabase *db, const QString &database) : m_db(db), m_database(database)
{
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
// taking away. The header rows, and a child table's directory rows, are
// counted with the stamps, in the lock's round trip.
bool CTqbbDataStore::LockAndRead(const ReportStamps &stamps, int nNo, const QString &sub, int &header, int &entry,
                                 ReportStamp &stamp) const
{
    QString table;
    QString entries;
    if (!Table("bbInfo", &table) || !Table("bbInfo7", &entries))
        return false;
    const BoundSql lock(QStringLiteral("Select nNo From %1 Where nNo=?%2").arg(table, m_db->engine()->rowLockClause()),
                        {nNo});
    const QString count = QStringLiteral(" Union All Select %1,'',CAST(Count(*) AS varchar(20)) From %2 Where ");
    BoundSql read = stamps.ReadStatement(nNo, sub) + BoundSql(count.arg(kHeaderRows).arg(table)) + ReportKey(nNo);
    if (!sub.isEmpty())
        read = read + BoundSql(count.arg(kEntryRows).arg(entries)) + ChildKey(nNo, sub);
    std::unique_ptr<SqlRows> rows;
    if (!ExecSqlBatch(m_db, {lock, read}, &rows))
        return false;
    TakeStamp(*rows, stamp, &header, &entry);
    return true;
}

void CTqbbDataStore::TakeStamp(SqlRows &rows, ReportStamp &stamp, int *header, int *entry)
{
    stamp = ReportStamp();
    while (rows.next()) {
        const int group = int(rows.integer(0));
        if (ReportStamps::TakeRow(group, rows.text(1), rows.text(2), stamp))
            continue;
        int *count = group == kEntryRows ? entry : header;
        if (count)
            *count = rows.text(2).toInt();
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

ReportWrite CTqbbDataStore::Claimed(const ReportClaim *claim, const CTqbbData *read, int nNo, const QString &sSubNo,
                                    const Writing &write, WriteAs as) const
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
    int entry = 1;
    if (!lockDirectory() || !LockReport(transaction, nNo)
        || (claim && !LockAndRead(*stamps, nNo, sub, header, entry, now))) {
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
    // The rows of the report the claim read went past the store (a child
    // table's with its directory row).
    if (claim && as == WriteAs::SameReport && (header == 0 || (claim->listed && entry == 0)))
        return changed({ReportAlteration::ByHand, {}});
    // The count of writes, and the stamp as the write leaves it, go with
    // the write's last round trip when no other stamp moves first.
    QList<BoundSql> ending = stamps->CountWriteStatements(nNo);
    ending.append(stamps->ReadStatement(nNo, sub));
    const bool sameReport = as == WriteAs::SameReport;
    std::unique_ptr<SqlRows> rows;
    // A new report, or one loaded, replaces whatever the number held.
    const ReportRowWriter writer = MakeWriter(sameReport ? read : nullptr, nNo, sub);
    const Outcome outcome = write(writer, sameReport ? ending : QList<BoundSql>(), &rows);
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

CTqbbDataStore::Writing CTqbbDataStore::Then(const Job &write) const
{
    return [this, &write](const ReportRowWriter &rows, const QList<BoundSql> &last, std::unique_ptr<SqlRows> *result) {
        using Outcome = ReportRowChanges::Outcome;
        if (!write(rows))
            return rows.Unmatched() ? Outcome::Unmatched : Outcome::Failed;
        return last.isEmpty() || ExecSqlBatch(m_db, last, result) ? Outcome::Written : Outcome::Failed;
    };
}

bool CTqbbDataStore::Write(int nNo, const Job &write, WriteAs as, ReportStamp *written) const
{
    const ReportWrite result = Claimed(nullptr, nullptr, nNo, QString(), Then(write), as);
    if (written)
        *written = result.stamp;
    return result.outcome == ReportWrite::Written;
}

ReportWrite CTqbbDataStore::WriteIfStill(const ReportClaim &claim, const Job &write, WriteAs as) const
{
    return Claimed(&claim, nullptr, claim.nNo, claim.sSubNo, Then(write), as);
}

bool CTqbbDataStore::WriteReport(int nNo, const Job &write) const
{
    return Write(nNo, write);
}

bool CTqbbDataStore::RenumberReport(int from, int to) const
{
    std::optional<ReportStamps> stamps;
    QList<BoundSql> statements;
    const ReportRowWriter rows = MakeWriter();
    if (!Stamps(stamps) || !rows.EveryTable(QStringLiteral("Update %1 Set nNo=? Where nNo=?"), {to, from}, statements))
        return false;
    ScopedTransaction transaction(m_db);
    return transaction.Finish(LockReport(transaction, std::min(from, to)) && LockReport(transaction, std::max(from, to))
                              && rows.ExecAll(statements) && stamps->Renumbered(from, to)
                              && stamps->CountWrite(from) && stamps->CountWrite(to));
}

bool CTqbbDataStore::DeleteReport(int nNo) const
{
    std::optional<ReportStamps> stamps;
    QList<BoundSql> statements;
    if (!Stamps(stamps) || !MakeWriter().EveryTable(QStringLiteral("Delete From %1 Where nNo=?"), {nNo}, statements))
        return false;
    return Write(nNo, [&](const ReportRowWriter &rows) { return rows.ExecAll(statements) && stamps->Deleted(nNo); });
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
    return Write(nNo, [&](const ReportRowWriter &rows) {
        QStringList subs;
        QList<std::pair<QString, QString>> moves;
        const bool read = rows.SubTreeEntries(nNo, from, subs);
        for (const QString &sub : std::as_const(subs))
            moves.append({sub, to + sub.mid(from.size())});
        return read
            && rows.ExecAll({BoundSql(QStringLiteral("Update %1 Set sSubNo=").arg(values)) + head
                            + BoundSql(QStringLiteral(" Where ")) + CBbDirItem::SubTree(nNo, from),
                        // The table itself moves last, so that a new
                        // sub-number below the old one is not taken for a
                        // table below it.
                        BoundSql(QStringLiteral("Update %1 Set sSubNo=").arg(entries)) + head
                            + BoundSql(QStringLiteral(" Where nNo=? And "), {nNo}) + CBbDirItem::Below(from),
                        BoundSql(QStringLiteral("Update %1 Set sSubNo=?,sNa=?,srptNo=? Where ").arg(entries),
                                 {to, name, reportingNo})
                            + ChildKey(nNo, from)})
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
    return Write(nNo, [&](const ReportRowWriter &rows) {
        QStringList subs;
        return rows.SubTreeEntries(nNo, subNo, subs)
            && rows.ExecAll({BoundSql(QStringLiteral("Delete From %1 Where ").arg(values))
                                 + CBbDirItem::SubTree(nNo, subNo),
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
    return Write(nNo, [&](const ReportRowWriter &) {
        int changed = 0;
        return (!sub.isEmpty() || ExecSql(m_db, QStringLiteral("Update %1 Set sNa=? Where nNo=?").arg(header), {name, nNo}))
            && ExecSqlRowCount(m_db,
                               QStringLiteral("Update %1 Set sNa=?,srptNo=? Where nNo=? And sSubNo=?").arg(entries),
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
        && Write(nNo, [&](const ReportRowWriter &) {
               return ExecSql(m_db, QStringLiteral("Delete From %1 Where nNo=?").arg(values), {nNo}) != 0;
           });
}

bool CTqbbDataStore::WriteReports(const QList<int> &numbers, const Job &write) const
{
    std::optional<ReportStamps> stamps;
    if (!Stamps(stamps))
        return false;
    QList<int> sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    ScopedTransaction transaction(m_db);
    bool ok = std::all_of(sorted.begin(), sorted.end(), [&](int nNo) { return LockReport(transaction, nNo); })
        && write(MakeWriter());
    for (qsizetype i = 0; ok && i < sorted.size(); ++i)
        ok = stamps->CountWrite(sorted[i]);
    return transaction.Finish(ok);
}

bool CTqbbDataStore::SaveToDb(CTqbbData &image, int nNo, const QString &sSubNo, bool dataOnly, WriteAs as) const
{
    return CanBeSaved(image, sSubNo, dataOnly)
        && Write(
               nNo,
               [&](const ReportRowWriter &rows) { return rows.WriteGroups(image, nullptr, dataOnly, nNo, sSubNo); },
               as);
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
            nullptr, nullptr, nNo, sSubNo,
            [&](const ReportRowWriter &rows, const QList<BoundSql> &last, std::unique_ptr<SqlRows> *result) {
                return rows.WriteChanges(image, plan, nNo, sSubNo, last, result);
            },
            as);
        if (written)
            *written = result.stamp;
        if (result.outcome != ReportWrite::Changed)
            return result.outcome == ReportWrite::Written;
    }
    return CanBeSaved(image, sSubNo, false)
        && Write(
               nNo, [&](const ReportRowWriter &rows) { return rows.WriteGroups(image, nullptr, false, nNo, sSubNo); },
               as, written);
}

ReportWrite CTqbbDataStore::SaveTable(CTqbbData &image, const CTqbbData &read, const ReportClaim &claim, Saving saving,
                                      WriteAs as, const Job &first,
                                      const QList<CTqbbDoc::RowColChange> &moves) const
{
    using Outcome = ReportRowChanges::Outcome;
    ReportRowChanges plan;
    // The table as its stored rows stand once moved, whose whole groups
    // the writes meet.
    std::optional<CTqbbData> moved;
    if (saving == Saving::Changes && !moves.isEmpty()) {
        const ReportGridMap map(moves, read.nColNum, read.nRowNum);
        if (map.Error() == 0) {
            moved = map.Moved(read);
            moved->Variables() = read.Variables();
        }
    }
    const bool moving = moved.has_value();
    const CTqbbData &base = moving ? *moved : read;
    const bool changes = saving == Saving::Changes && (moves.isEmpty() || moving) && SameGrid(image, base);
    if (changes ? !plan.Plan(read, image, claim.nNo, claim.sSubNo, TableNames(), claim.listed, moving ? &*moved : nullptr)
                : !CanBeSaved(image, claim.sSubNo, false))
        return {};
    const Job whole = [&](const ReportRowWriter &rows) {
        return rows.WriteGroups(image, nullptr, false, claim.nNo, claim.sSubNo);
    };
    // What `first` writes (the other child tables) meets nothing the
    // window read.
    return Claimed(
        &claim, &base, claim.nNo, claim.sSubNo,
        [&](const ReportRowWriter &rows, const QList<BoundSql> &last, std::unique_ptr<SqlRows> *result) {
            if (first && !first(MakeWriter()))
                return Outcome::Failed;
            if (moving && !rows.MoveRowsColumns(read, moves, claim.nNo))
                return rows.Unmatched() ? Outcome::Unmatched : Outcome::Failed;
            if (changes)
                return rows.WriteChanges(image, plan, claim.nNo, claim.sSubNo, last, result);
            return Then(whole)(rows, last, result);
        },
        as);
}

ReportRowChanges::TableName CTqbbDataStore::TableNames() const
{
    return [this](const char *table) {
        QString name;
        Table(table, &name);
        return name;
    };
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
