// The writers of a report's rows behind the report store's gate
// (CTqbbDataStore): each replaces the rows of one group, or of every group,
// of a report number, with no transaction, lock or stamp of its own. Only
// the gate makes one, inside the transaction in which it holds the
// report's lock and moves its stamps, and hands it to the writes it runs
// (a window's save, a load, a copy, an import, child tables made); so no
// code writes a report's rows past the gate.
//
// A writer made for a table a window read meets it: before a group of the
// table is written whole, its stored rows are taken away (ReportRows::
// Access::Take) and compared with the table as read, whoever wrote them
// and whether or not any stamp or mark moved; where they differ the writer
// writes nothing more, answers false and says so (Unmatched()), and the
// gate undoes the transaction. Values that cannot be stored are refused
// with a message before anything is written. GUI thread only.
#pragma once

#include "CTqbbDoc.h"
#include "ReportRowChanges.h"
#include "ReportRows.h"

#include <QList>
#include <QVariantList>

#include <functional>
#include <memory>

class CTqbbDataStore;
class SqlRows;

class ReportRowWriter : public ReportRows
{
public:
    // The bbInfo row alone; the bbInfo row and the parent's directory row
    // (name, srptNo).
    bool WriteBbInfoRow(const CTqbbData &image, int nNo) const;
    bool WriteBbInfo(const CTqbbData &image, int nNo) const;
    // Page settings, page breaks, sizes, formats with the script, cell
    // parts.
    bool WriteBbInfo1(const CTqbbData &image, int nNo) const;
    bool WriteBbInfo2(const CTqbbData &image, int nNo) const;
    bool WriteBbInfo3(const CTqbbData &image, int nNo) const;
    bool WriteBbInfo4(const CTqbbData &image, int nNo) const;
    bool WriteBbInfo5(const CTqbbData &image, int nNo) const;
    // The child values of one child table and its directory row; in
    // data-only mode the child text is the whole cell text.
    bool WriteBbInfo6(const CTqbbData &image, int nNo, const QString &sSubNo, bool dataOnly) const;
    // The child values alone.
    bool WriteChildValues(const CTqbbData &image, int nNo, const QString &sSubNo, bool dataOnly) const;
    // A directory row: the title (for a child) and srptNo.
    bool WriteBbInfo7(const CTqbbData &image, int nNo, const QString &sSubNo) const;
    // The groups of the table that differ from `previous`, every group when
    // null; the image's variables take the report's keys. A child table's
    // header group keeps the reporting number of the parent's directory
    // row.
    bool WriteGroups(CTqbbData &image, const CTqbbData *previous, bool dataOnly, int nNo, const QString &sSubNo) const;
    // A save's planned rows, and the groups the plan leaves whole; then the
    // statements `last` (the rows of the last of which, a select, go into
    // `rows`).
    ReportRowChanges::Outcome WriteChanges(CTqbbData &image, const ReportRowChanges &plan, int nNo,
                                           const QString &sSubNo, const QList<BoundSql> &last,
                                           std::unique_ptr<SqlRows> *rows) const;
    // The statement (its "%1" the table, ending in its condition) over
    // every table of a report's rows and over its variables; false for a
    // database name that is not plain.
    bool EveryTable(const QString &statement, const QVariantList &params, QList<BoundSql> &statements) const;
    // Runs the statements in order, stopping at the first that fails.
    bool ExecAll(const QList<BoundSql> &statements) const;

    // Moves the stored rows of report nNo as `changes` insert and delete
    // rows and columns, in order: the row and column numbers shifted in
    // place, the rows of those deleted taken away, each deletion meeting
    // `read` as the changes before it moved it (cell texts, formats and
    // sizes); the values of every child table of the report follow. What
    // the changes make new (the rows inserted, the header's grid, a merged
    // range) is a save's plan from the moved table (ReportGridMap::Moved).
    bool MoveRowsColumns(const CTqbbData &read, const QList<CTqbbDoc::RowColChange> &changes, int nNo) const;

    // The stored rows of a group that was to be written whole, or of rows
    // and columns deleted, were not the table as read.
    bool Unmatched() const { return m_unmatched; }

private:
    friend class CTqbbDataStore;

    // `read`: the table a window read, which whole writes of its table
    // (report nNo, child table `sub`) meet; null for none.
    ReportRowWriter(CDatabase *db, const QString &database, const CTqbbData *read = nullptr, int nNo = -1,
                    const QString &sub = QString());

    // Deletes the rows that `where` picks of `table` and inserts the new
    // ones. Where the writer meets a read table, the rows are taken by
    // `take` (a reader of that group given Access::Take) into a copy of the
    // table read, and `same` compares that with the table read.
    using Take = std::function<bool(CTqbbData &stored)>;
    using Same = std::function<bool(const CTqbbData &stored, const CTqbbData &read)>;
    bool ReplaceRows(const QString &table, const BoundSql &where, const QStringList &columns,
                     const QList<QVariantList> &rows, int nNo, const QString &sub, const Take &take,
                     const Same &same) const;
    // Takes away the rows of the rows and columns that `change` deletes
    // from the table as `moved` (the changes before it made it), meeting
    // it there.
    bool TakeDeleted(const CTqbbData &moved, int nNo, const CTqbbDoc::RowColChange &change) const;
    // Whether a write of report nNo's table `sub` meets a read table.
    bool Meets(int nNo, const QString &sub) const;
    bool WriteParentEntryName(const CTqbbData &image, int nNo) const;
    bool WriteHeaderGroup(const CTqbbData &image, int nNo, const QString &sSubNo) const;
    bool WriteVariables(CTqbbData &image, int nNo) const;

    const CTqbbData *m_read;
    int m_nNo;
    QString m_sub;
    mutable bool m_unmatched = false;
};
