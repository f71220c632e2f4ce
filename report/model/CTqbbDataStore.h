// The gate of the report tables of a database (ReportTables.h): the one
// way to write a report's rows, its directory entries and its header. It
// takes the locks, moves the stamps (ReportStamps), minds the year's mark
// of changes by hand, and decides whether what is stored is still what a
// writer read; the rows themselves are read by ReportRows and written by
// ReportRowWriter, which only the gate makes, inside its transaction.
//
// A store names a connection and the database it works in: `database` is
// another database of the same data source, empty for the connection's own;
// a name that is no plain database name is refused. Every write runs in one
// transaction (or under the caller's), so a failure keeps what was stored;
// on the server the writers of one report wait for each other, by a lock
// taken first in the transaction.
//
// A writer that read a table and writes it back claims it (ReportClaim):
// WriteIfStill and SaveTable decide, under the report's lock, whether the
// stored table is still the one read, and write only then; else they
// answer what changed (another save, a change by hand, or what became of
// the table), having written nothing. The stamps and the mark are the
// quick answer; they do not decide alone: a window's save writes only what
// it changed (ReportRowChanges), each row and each field meeting what the
// window read there, and a group it writes whole meets the group as read
// (ReportRowWriter), so a change that moved no stamp (a client outside the
// program) answers as a change by hand too.
//
// Writes without a claim, each replacing whatever the number holds by
// design: a report or child table written under a number as a new one
// (SaveToDb: a copy, an import, a work database's export), the jobs of
// WriteReport and WriteReports (a copy into another year, a standard-
// interface import, child tables made, the year-end carry-over), and the
// report tree's renumbering, deletion and entry changes (RenumberReport,
// DeleteReport, MoveChild, DeleteChild, WriteEntry), which their callers
// guard with what the tree listed (BbEntryAsRead).
//
// The store keeps no state of its own: the connection must outlive it.
// GUI thread only.
#pragma once

#include "ReportRowChanges.h"
#include "ReportRowWriter.h"
#include "ReportRows.h"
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
    // A write of the rows, run by the gate in its transaction.
    using Job = std::function<bool(const ReportRowWriter &rows)>;

    explicit CTqbbDataStore(CDatabase *db, const QString &database = QString());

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
    // report), and every row and group it writes holds what `read` says
    // (else it answers Changed, ByHand). Rows and columns inserted and
    // deleted since (`changes`) move the stored rows in place, the child
    // tables' values with them, before the rest is written. `first` (if
    // any) writes before the table in the same transaction (the child
    // tables taking new rows, where the table is written whole).
    ReportWrite SaveTable(CTqbbData &image, const CTqbbData &read, const ReportClaim &claim, Saving saving,
                          WriteAs as, const Job &first = {},
                          const QList<CTqbbDoc::RowColChange> &changes = {}) const;
    // Runs `write` as a write of the claimed table, only while it is the
    // one the claim read.
    ReportWrite WriteIfStill(const ReportClaim &claim, const Job &write, WriteAs as = WriteAs::SameReport) const;
    // Runs `write` under the report's lock in one transaction (or the
    // caller's) and counts it as a write of the report.
    bool WriteReport(int nNo, const Job &write) const;
    // Runs `write` (writers of the reports' rows by whole tables, as the
    // year-end carry-over) under the locks of the reports `numbers`, and
    // counts it as a write of each.
    bool WriteReports(const QList<int> &numbers, const Job &write) const;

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
    // The lock of the writers that give reports their numbers (a copy, a
    // renumbering), first in the transaction, before any report's lock.
    bool LockNumbers(ScopedTransaction &transaction) const;

private:
    // The stamps of the store's database; false for a closed connection or
    // a database name that is not plain.
    bool Stamps(std::optional<ReportStamps> &stamps) const;
    // Runs `write` under the report's lock in one transaction and moves the
    // stamps of report nNo (of its child table sSubNo, for a load): every
    // writer goes through here. With a claim, only while the claimed table
    // is the one it read, and the year's mark stands while it writes; with
    // `read` too, the writer meets it. A write that ends with the
    // statements `last` (the rows of the last of them, a select, into
    // `rows`) in its last round trip.
    using Writing = std::function<ReportRowChanges::Outcome(const ReportRowWriter &rows, const QList<BoundSql> &last,
                                                           std::unique_ptr<SqlRows> *result)>;
    ReportWrite Claimed(const ReportClaim *claim, const CTqbbData *read, int nNo, const QString &sSubNo,
                        const Writing &write, WriteAs as) const;
    // A plain write as such a writer: `write`, then the statements.
    Writing Then(const Job &write) const;
    bool Write(int nNo, const Job &write, WriteAs as = WriteAs::SameReport, ReportStamp *written = nullptr) const;
    // Locks the report's header row for the rest of the transaction, where
    // the engine locks rows, and reads the stamp of nNo (its child table
    // `sub`); `header` gets how many header rows there are, `entry` how
    // many directory rows the child table has. False when the select
    // failed (the statement box was shown).
    bool LockAndRead(const ReportStamps &stamps, int nNo, const QString &sub, int &header, int &entry,
                     ReportStamp &stamp) const;
    // The stamp from the rows of ReportStamps::ReadStatement; a row of no
    // stamp is the count of header rows, into `header`, or of the child
    // table's directory rows, into `entry`.
    static void TakeStamp(SqlRows &rows, ReportStamp &stamp, int *header = nullptr, int *entry = nullptr);
    // The names of the store's tables, for the rows of a save's changes.
    ReportRowChanges::TableName TableNames() const;
    bool Table(const char *table, QString *name) const { return ReportRows(m_db, m_database).Table(table, name); }
    // A writer of the store's database; meeting `read`, the table of
    // report nNo (child table `sub`) a window read, when given.
    ReportRowWriter MakeWriter(const CTqbbData *read = nullptr, int nNo = -1, const QString &sub = QString()) const
    {
        return ReportRowWriter(m_db, m_database, read, nNo, sub);
    }

    CDatabase *m_db;
    QString m_database;
};
