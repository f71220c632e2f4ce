// The stamps of the reports of a year database, kept per report number in
// the parameter table SysCsTab: how often the report under the number was
// written (group 9304, the save counter), which report stands under it
// (group 9305, a generation that moves whenever the number's report goes
// and another may take its place: a deletion, a renumbering, a report
// copied or saved as a new one under the number), and where the report of
// an earlier generation went (group 9306: item its old number, name its
// generation there, value its new number and its generation there, empty
// when it was deleted). A number that never had a stamp stands at
// generation 0 and count 0, so the reports stored before the stamps need
// none until they are written.
//
// A window remembers the stamp of the report it read; at its save, under
// the report's lock, another generation tells that the report is no longer
// its own (and what became of it), another count that someone wrote it
// meanwhile. The writers change the stamps in the caller's transaction,
// under the report's lock (CTqbbDataStore); a failing statement shows the
// statement box. GUI thread only.
#pragma once

#include <QString>

class CDatabase;

// What a window remembers of the report it read or saved.
struct ReportStamp
{
    int generation = 0;
    int saves = 0;

    bool operator==(const ReportStamp &) const = default;
};

// What became of a report since a window read it.
struct ReportFate
{
    enum Kind {
        // still under its number
        Here,
        // now under `number`
        Renumbered,
        Deleted,
        // another report stands under its number in its place
        Replaced,
    };
    Kind kind = Here;
    int number = 0;
};

class ReportStamps
{
public:
    // `table` is SysCsTab as the connection's statements name it.
    ReportStamps(CDatabase *db, const QString &table);

    // False when the stamp could not be read.
    bool Read(int nNo, ReportStamp &stamp) const;
    // The report was written: its count moves.
    bool CountWrite(int nNo) const;
    // Another report takes the number (a copy, a save as a new report).
    bool NewReport(int nNo) const;
    // Report `from` moved to the free number `to`.
    bool Renumbered(int from, int to) const;
    bool Deleted(int nNo) const;
    // What became of the report of `generation` under `nNo`; false when
    // that could not be read.
    bool Fate(int nNo, int generation, ReportFate &fate) const;

private:
    // The value of the group's item, moved on by one; `value` (if any)
    // gets the new one.
    bool Move(int group, int nNo, int *value = nullptr) const;
    bool Note(int nNo, int generation, const QString &whereTo) const;

    CDatabase *m_db;
    QString m_table;
};
