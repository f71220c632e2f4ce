// Reads report images from the report tables of a database and writes them
// there: one report number spread over bbInfo to bbInfo7 (ReportTables.h),
// its variables in TQVAR.
//
// A store names a connection and the database it works in: `database` is
// another database of the same data source, empty for the connection's own;
// a name that is no plain database name is refused. Writers replace the
// report's rows of their table in one transaction (or under the caller's),
// so a failure keeps what was stored; on the server the writers of one
// report wait for each other, by a lock taken first in the transaction.
// Each writer moves the report's stamps (ReportStamps) in its transaction:
// no write leaves them behind. No writer of a report's rows writes past the
// store: a renumbering, a deletion, a directory entry go through it too.
//
// A writer that read a table and writes it back claims it (ReportClaim):
// WriteIfStill and SaveTable decide, under the report's lock, whether the
// stored table is still the one read, and write only then; else they
// answer what changed (another save, a change by hand, or what became of
// the table), having written nothing. That is the one rule for every
// writer that writes over what it read: a window's save, a load, a paste.
// A window's save writes only what it changed (ReportRowChanges), each row
// meeting what the window read there; a change by hand that a row did not
// meet answers as one.
//
// Nothing is cut: a cell part or child value wider than its column lies in
// several rows, which the readers join; any other text wider than its
// column is refused with a message before anything is written. Readers
// skip rows that lie outside the grid, so a load always leaves a sound
// layout. The store keeps no state of its own: the connection must outlive
// it. GUI thread only.
#pragma once

#include "ReportRowChanges.h"
#include "ReportStamps.h"
#include "ReportTables.h"
#include "db/BoundSql.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

class CDatabase;
class ScopedTransaction;
class CTqbbData;
class SqlRows;

class CTqbbDataStore
{
public:
    // What a write makes of the table it writes: the same table written
    // anew (its own window, an import), another report in its place (a
    // copy, a save as a new report), or a table loaded from a report-data
    // file in the place of the one there. No writer that read the one
    // before writes into another.
    enum class WriteAs { SameReport, NewReport, Loaded };
    // How a claimed table is saved: what changed since it was read, or
    // every group of it (a new report, rows or columns inserted or
    // deleted).
    enum class Saving { Changes, Whole };

    explicit CTqbbDataStore(CDatabase *db, const QString &database = QString());

    // The bbInfo row: grid size, name (also the title), signature and
    // passwords; the cell texts are not resized. False when there is no
    // row, the select failed or the counts are unusable (with a message);
    // the image is then unchanged.
    bool ReadBbInfo(CTqbbData &image, int nNo) const;
    // The same, telling why: whether there is the row (then read); none
    // when the select failed or the counts are unusable (with a message).
    [[nodiscard]] std::optional<bool> ReadBbInfoRow(CTqbbData &image, int nNo) const;
    // The bbInfo row and the parent's directory row (name, srptNo).
    bool WriteBbInfo(const CTqbbData &image, int nNo) const;
    // The readers of bbInfo1 to bbInfo4 return the rows read, none when the
    // select failed (the statement box was shown).
    // Page settings; a row found also resets the view state.
    [[nodiscard]] std::optional<int> ReadBbInfo1(CTqbbData &image, int nNo) const;
    bool WriteBbInfo1(const CTqbbData &image, int nNo) const;
    // Page breaks, each list in ascending order; empties the extra regions.
    [[nodiscard]] std::optional<int> ReadBbInfo2(CTqbbData &image, int nNo) const;
    bool WriteBbInfo2(const CTqbbData &image, int nNo) const;
    // Row heights and column widths, sized to the grid (0 where no row).
    [[nodiscard]] std::optional<int> ReadBbInfo3(CTqbbData &image, int nNo) const;
    bool WriteBbInfo3(const CTqbbData &image, int nNo) const;
    // Line, cell and number formats over the stored defaults, and the
    // summary script.
    [[nodiscard]] std::optional<int> ReadBbInfo4(CTqbbData &image, int nNo) const;
    bool WriteBbInfo4(const CTqbbData &image, int nNo) const;
    // Cell-text parts 0 to 2 (parent text, fetch and audit formulas).
    bool ReadBbInfo5(CTqbbData &image, int nNo) const;
    bool WriteBbInfo5(const CTqbbData &image, int nNo) const;
    // The child texts of one child table and its directory row; in
    // data-only mode the child text is the whole cell text.
    bool ReadBbInfo6(CTqbbData &image, int nNo, const QString &sSubNo, bool dataOnly) const;
    bool WriteBbInfo6(const CTqbbData &image, int nNo, const QString &sSubNo, bool dataOnly) const;
    // A directory row: the title (for a child) and srptNo.
    bool ReadBbInfo7(CTqbbData &image, int nNo, const QString &sSubNo) const;
    bool WriteBbInfo7(const CTqbbData &image, int nNo, const QString &sSubNo) const;

    // The whole report (parent, or a child table with `sSubNo`), into a
    // newly constructed image. Data-only reads the grid size and the child
    // values alone, the formats taking their stored defaults. False when
    // the report has no bbInfo row or a select failed.
    bool LoadFromDb(CTqbbData &image, int nNo, const QString &sSubNo, bool dataOnly) const;
    // Replaces every stored row of the report (and of the child table) in
    // one transaction; the image's variables take the report's keys.
    // Saving a child table keeps the reporting number of the parent's
    // directory row.
    bool SaveToDb(CTqbbData &image, int nNo, const QString &sSubNo, bool dataOnly,
                  WriteAs as = WriteAs::SameReport) const;
    // As SaveToDb, writing with `onlyChanged` only what differs from
    // `previous` (the image as last saved or loaded, what the store holds):
    // the rows of the changed cells, formats and sizes, the groups of the
    // settings that changed; every group when the grid changed. Where the
    // stored rows are not what `previous` says, the groups are written
    // whole. `written` (if any) gets the report's stamp as this save leaves
    // it.
    bool SaveChangesToDb(CTqbbData &image, const CTqbbData &previous, bool onlyChanged, int nNo,
                         const QString &sSubNo, WriteAs as = WriteAs::SameReport,
                         ReportStamp *written = nullptr) const;
    // A window's save of the table it read as `read` under `claim`: what
    // changed (or every group), written only while the stored table is the
    // one the claim read, its report's header row is there (as the same
    // report), and every row it changes holds what `read` says (else it
    // answers Changed, ByHand). `first` (if any) writes before the
    // table in the same transaction (the child tables taking new rows).
    ReportWrite SaveTable(CTqbbData &image, const CTqbbData &read, const ReportClaim &claim, Saving saving,
                          WriteAs as, const std::function<bool()> &first = {}) const;
    // Runs `write` (the store's writers) as a write of the claimed table,
    // only while it is the one the claim read.
    ReportWrite WriteIfStill(const ReportClaim &claim, const std::function<bool()> &write,
                             WriteAs as = WriteAs::SameReport) const;
    // The grid size and child values of a report path ("[DB\]5\1"), which
    // names its database itself. False for a file path, a database that is
    // not one of the data source's own (checked before any statement), a
    // report or child table that is not there (a formula fetching from it
    // fails rather than reading empty cells) or a failed select.
    static bool LoadByPath(CTqbbData &image, const QString &path, CDatabase *db);
    // The same for report nNo's child table sSubNo (any text; empty for
    // the parent's own directory row) in `database` (empty: db's own).
    static bool LoadChildValues(CTqbbData &image, const QString &database, int nNo, const QString &sSubNo,
                                CDatabase *db);
    // The most characters a cell value (a part of a cell text, a child
    // value) can have: it lies in rows of at most CellValueWidth bytes,
    // each of fewer characters than the one before.
    static constexpr qsizetype kMaxCellValueLength =
        qsizetype(ReportTables::CellValueWidth) * (ReportTables::CellValueWidth + 1) / 2;
    // Whether the text can be stored as a cell value.
    static bool CellValueFits(const QString &text);
    // Refuses the value of the cell in that row and column (1-based) as too
    // long: false, after the message.
    static bool RefuseCellValue(int row, int column);
    // The name and reporting number of a directory row fit their columns;
    // false after the message that names the first that does not.
    static bool EntryTextsFit(const QString &name, const QString &reportingNo, bool child);
    // The lock that serialises the writers of one report, first in each
    // transaction that writes it (also a caller's that writes more).
    bool LockReport(ScopedTransaction &transaction, int nNo) const;
    // The report's stamp (with that of its child table sSubNo) into
    // `stamp`; false when it could not be read (the statement box was
    // shown).
    bool ReadStamp(int nNo, ReportStamp &stamp) const;
    bool ReadStamp(int nNo, const QString &sSubNo, ReportStamp &stamp) const;
    // What became of the report of `generation` under `nNo`; false when
    // that could not be read (the statement box was shown).
    bool ReadFate(int nNo, int generation, ReportFate &fate) const;
    // The number of a report other than `except` with the name, signature
    // and grid of `image`, where rows moved past the store may have taken
    // it; 0 for none, none when it could not be read (the statement box
    // was shown).
    [[nodiscard]] std::optional<int> FindReport(const CTqbbData &image, int except) const;
    // Runs `write` under the report's lock in one transaction (or the
    // caller's) and counts it as a write of the report: for several of the
    // store's writers at once.
    bool WriteReport(int nNo, const std::function<bool()> &write) const;
    // Moves report `from` with every stored row, child table and variable
    // to the free number `to`, under both numbers' locks; the windows of
    // the report learn where it went. A number that is not free, or a
    // report that is not there, is the caller's to refuse first, under
    // LockNumbers.
    bool RenumberReport(int from, int to) const;
    // Deletes report nNo with all its rows, child tables and variables.
    bool DeleteReport(int nNo) const;
    // Moves child table `from` of report nNo, with the child tables below
    // it and their values, to `to`, which takes the name and reporting
    // number; the windows of those tables learn where they went. That `to`
    // is free and not too long is the caller's to check first, under the
    // report's lock.
    bool MoveChild(int nNo, const QString &from, const QString &to, const QString &name,
                   const QString &reportingNo) const;
    // Deletes child table `subNo` of report nNo with the child tables below
    // it and their values; their windows learn it.
    bool DeleteChild(int nNo, const QString &subNo) const;
    // The directory row of report nNo's table `subNo` (empty: the report's
    // own, whose header row takes the name too) with that name and
    // reporting number, made where there is none. The texts fit their
    // columns (the caller checked them).
    bool WriteEntry(int nNo, const QString &subNo, const QString &name, const QString &reportingNo) const;
    // Deletes the values of every child table of report nNo.
    bool DeleteChildValues(int nNo) const;
    // Runs `write` (writers of the reports' rows by whole tables, as the
    // year-end carry-over) under the locks of the reports `numbers`, and
    // counts it as a write of each.
    bool WriteReports(const QList<int> &numbers, const std::function<bool()> &write) const;
    // The lock of the writers that give reports their numbers (a copy, a
    // renumbering), first in the transaction, before any report's lock.
    bool LockNumbers(ScopedTransaction &transaction) const;

private:
    // The table's name as a statement gives it; false for a closed
    // connection or a database name that is not plain.
    bool Table(const char *table, QString *name) const;
    static bool IsOwnDatabase(const QString &database, CDatabase *db);
    // Report nNo has child table sSubNo in the directory.
    bool HasChild(int nNo, const QString &sSubNo) const;
    // The stamps of the store's database; false for a closed connection or
    // a database name that is not plain.
    bool Stamps(std::optional<ReportStamps> &stamps) const;
    // Runs `write` under the report's lock in one transaction and moves the
    // stamps of report nNo (of its child table sSubNo, for a load): every
    // writer goes through here. With a claim, only while the claimed table
    // is the one it read, and the year's mark stands while it writes.
    // A write that ends with the statements `last` (the rows of the last of
    // them, a select, into `rows`) in its last round trip.
    using Writer = std::function<ReportRowChanges::Outcome(const QList<BoundSql> &last, std::unique_ptr<SqlRows> *rows)>;
    ReportWrite Claimed(const ReportClaim *claim, int nNo, const QString &sSubNo, const Writer &write,
                        WriteAs as) const;
    // A plain write as such a writer: `write`, then the statements.
    Writer Then(const std::function<bool()> &write) const;
    bool Write(int nNo, const std::function<bool()> &write, WriteAs as = WriteAs::SameReport,
               ReportStamp *written = nullptr) const;
    // Locks the report's header row for the rest of the transaction, where
    // the engine locks rows, and reads the stamp of nNo (its child table
    // `sub`); `header` gets how many header rows there are. False when the
    // select failed (the statement box was shown).
    bool LockAndRead(const ReportStamps &stamps, int nNo, const QString &sub, int &header, ReportStamp &stamp) const;
    // The stamp from the rows of ReportStamps::ReadStatement; a row of no
    // stamp is the count of header rows, into `header`.
    static void TakeStamp(SqlRows &rows, ReportStamp &stamp, int *header = nullptr);
    // The names of the store's tables, for the rows of a save's changes.
    ReportRowChanges::TableName TableNames() const;
    // The planned rows, and the groups the plan leaves whole.
    ReportRowChanges::Outcome WriteChanges(CTqbbData &image, const ReportRowChanges &plan, int nNo,
                                           const QString &sSubNo, const QList<BoundSql> &last,
                                           std::unique_ptr<SqlRows> *rows) const;
    // The statement (its "%1" the table, ending in its condition) over
    // every table of a report's rows and over its variables; false for a
    // database name that is not plain.
    bool EveryTable(const QString &statement, const QVariantList &params, QList<BoundSql> &statements) const;
    // The directory's child table `subNo` of report nNo and those below it
    // (`entries` the table bbInfo7); false when they could not be read.
    bool SubTreeEntries(int nNo, const QString &subNo, const QString &entries, QStringList &subs) const;
    // Deletes the rows that `where` picks and inserts the new ones.
    bool ReplaceRows(const QString &table, const BoundSql &where, const QStringList &columns,
                     const QList<QVariantList> &rows) const;
    // The writers' rows, written without a transaction or stamp of their
    // own.
    bool PutBbInfoRow(const CTqbbData &image, int nNo) const;
    bool PutBbInfo(const CTqbbData &image, int nNo) const;
    bool PutBbInfo1(const CTqbbData &image, int nNo) const;
    bool PutBbInfo2(const CTqbbData &image, int nNo) const;
    bool PutBbInfo3(const CTqbbData &image, int nNo) const;
    bool PutBbInfo4(const CTqbbData &image, int nNo) const;
    bool PutBbInfo5(const CTqbbData &image, int nNo) const;
    bool PutBbInfo6(const CTqbbData &image, int nNo, const QString &sSubNo, bool dataOnly) const;
    bool PutBbInfo7(const CTqbbData &image, int nNo, const QString &sSubNo) const;
    bool WriteParentEntryName(const CTqbbData &image, int nNo) const;
    bool WriteHeaderGroup(const CTqbbData &image, int nNo, const QString &sSubNo) const;
    // Writes the groups that differ from `previous`, every group when null.
    bool WriteGroups(CTqbbData &image, const CTqbbData *previous, bool dataOnly, int nNo,
                     const QString &sSubNo) const;

    CDatabase *m_db;
    QString m_database;
};
