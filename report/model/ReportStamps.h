// The stamps of the reports of a year database, kept in the parameter
// table SysCsTab: how often a report was written (group 9304, item its
// number: the save counter), which report stands under a number (group
// 9305, item the number, name empty: a generation that moves whenever the
// number's report goes and another may take its place: a deletion, a
// renumbering, a report copied, saved as a new one or loaded from a
// report-data file under the number), which child table stands under a
// sub-number (group 9305, item the number, name the sub-number: moved by
// the child table's deletion, renumbering and load), and where the report
// or child table of an earlier generation went (group 9306: item its
// number, name its generation there, after its sub-number and a blank for
// a child table; value its new number (sub-number) and generation there,
// empty when it was deleted, "load" when a loaded one took its place).
// A number that never had a stamp stands at generation 0 and count 0, so
// the reports stored before the stamps need none until they are written.
// With them goes the year's mark of changes by hand (HandChangeMark).
//
// A writer remembers the stamp of the table it read; at its write, under
// the report's lock, another generation tells that the table is no longer
// the one it read (and what became of it), another count that the store's
// writers wrote it meanwhile, and another mark, or a value that went back
// (a stamp cleaned away, a year restored), that it was changed by hand.
// The writers change the stamps in the caller's transaction, under the
// report's lock (CTqbbDataStore); a failing statement shows the statement
// box. GUI thread only.
#pragma once

#include "db/BoundSql.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class CDatabase;

// What a writer remembers of the report (or child table) it read or saved.
struct ReportStamp
{
    int generation = 0;
    // Of the child table read; 0 for a parent report.
    int childGeneration = 0;
    int saves = 0;
    // The year's mark of changes by hand.
    int hand = 0;

    bool operator==(const ReportStamp &) const = default;
};

// What became of a report, or of a child table, since a writer read it.
struct ReportFate
{
    enum Kind {
        // still under its number
        Here,
        // now under `number` (a child table: under `subNo`)
        Renumbered,
        Deleted,
        // another report stands under its number in its place
        Replaced,
        // a report (a child table) loaded from a report-data file took its
        // place
        Loaded,
    };
    Kind kind = Here;
    int number = 0;
    // The fate is the child table's own, not its report's.
    bool child = false;
    QString subNo;
};

// What changed in a report or child table since a writer read it.
struct ReportAlteration
{
    enum Kind {
        None,
        // the store's writers wrote it, and it is still the one read
        Saved,
        // it was changed by hand (SQL maintenance, a restore): what it
        // holds now is to be compared with what was read
        ByHand,
        // it went: `fate` tells where
        Gone,
    };
    Kind kind = None;
    ReportFate fate;
};

// What a writer read: report nNo, its child table sSubNo (empty for the
// report itself), and the stamp they had then.
struct ReportClaim
{
    int nNo = -1;
    QString sSubNo;
    ReportStamp stamp;
    // The child table had its directory row when read; a new child
    // table's first save makes it.
    bool listed = true;
};

// How a claimed write went: written (`stamp` as the write left it), not
// written because the table changed since it was read (`stamp` as found,
// `alteration` what changed), or failed (the message was shown).
struct ReportWrite
{
    enum Outcome { Written, Changed, Failed };
    Outcome outcome = Failed;
    ReportStamp stamp;
    ReportAlteration alteration;
};

class ReportStamps
{
public:
    // `table` is SysCsTab as the connection's statements name it.
    ReportStamps(CDatabase *db, const QString &table);

    // The stamp of report nNo and of its child table `subNo` (empty for the
    // report itself); false when it could not be read.
    bool Read(int nNo, const QString &subNo, ReportStamp &stamp) const;
    // The same, as a select of rows (group, name, value) for a caller's
    // batch, each of which TakeRow puts into a stamp begun empty; TakeRow
    // answers false for a row of no stamp, which it leaves.
    BoundSql ReadStatement(int nNo, const QString &subNo) const;
    static bool TakeRow(int group, const QString &name, const QString &value, ReportStamp &stamp);
    // The report was written: its count moves.
    bool CountWrite(int nNo) const;
    // The statements of CountWrite, for a caller's batch.
    QList<BoundSql> CountWriteStatements(int nNo) const;
    // Another report takes the number (a copy, a save as a new report).
    bool NewReport(int nNo) const;
    // A report, or child table, loaded from a report-data file takes the
    // place of the one there.
    bool Loaded(int nNo, const QString &subNo) const;
    // Report `from` moved to the free number `to`.
    bool Renumbered(int from, int to) const;
    bool Deleted(int nNo) const;
    // Child tables of report nNo moved, each from the first sub-number of
    // its pair to the second.
    bool ChildrenRenumbered(int nNo, const QList<std::pair<QString, QString>> &moves) const;
    bool ChildrenDeleted(int nNo, const QStringList &subNos) const;
    // What became of the report of `generation` under `nNo`; false when
    // that could not be read.
    bool Fate(int nNo, int generation, ReportFate &fate) const;
    // What changed in report nNo (its child table `subNo`) from the stamp
    // read to the stamp now; false when that could not be read.
    bool Alteration(int nNo, const QString &subNo, const ReportStamp &read, const ReportStamp &now,
                    ReportAlteration &alteration) const;

private:
    // The generation of the number (of its child table), moved on by one;
    // `value` (if any) gets the new one.
    bool Move(int group, int nNo, const QString &subNo, int *value = nullptr) const;
    QList<BoundSql> MoveStatements(int group, int nNo, const QString &subNo) const;
    bool Note(int nNo, const QString &key, const QString &whereTo) const;
    // Where the child table of `generation` under `subNo` went.
    bool ChildFate(int nNo, const QString &subNo, int generation, ReportFate &fate) const;

    CDatabase *m_db;
    QString m_table;
};
