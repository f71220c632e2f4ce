// The report-data exchange between units: reports and child tables of a
// year database, each given a reporting number (the number of the table at
// the receiving unit: a report number, or a report number and a
// sub-number), written with the unit's name into a report data file
// ("*.bbdata"), and loaded from such a file into another unit's year
// database at their reporting numbers.
//
// A file is the backup archive of a work database of the exchange's own
// (WorkDatabase, "BbDataMDB" and a number) holding the report tables of the
// exported tables and the unit's name; a load reads it into such a
// database and keeps it until the file is closed. A file is read only when
// it is an archive of this program and of the open data year, and only
// after it was read whole: a damaged file changes nothing.
//
// Names, sub-numbers and reporting numbers from a file are checked before
// they are used and reach the year database through the report store
// only. Loading over a report or child table that exists asks first (with
// "all" and "none"); each target is replaced in one transaction, a parent
// report together with the child data that no longer fits its grid, and
// only while nobody wrote the target since the load looked at it. A read
// that decides what is written (whether the target is there, which grid it
// has) and fails stops the load after its box, with nothing more written
// and no word of a load done; so does a write that failed.
//
// Messages tell the operator every outcome. GUI thread only.
#pragma once

#include "CBbDirItem.h"
#include "CTqbbDataStore.h"
#include "ReportStamps.h"
#include "db/CBackupContext.h"
#include "db/WorkDatabase.h"

#include <QList>
#include <QString>

#include <functional>


// One table to exchange: its reporting number, its key in the database it
// comes from ("N" or "N\S") and its name: in the export list a child
// table's own (ExportRow), in a file its parent report's (FileRows), as
// other offices read it.
struct BbExchangeRow
{
    QString reportingNo;
    QString key;
    QString name;

    bool operator==(const BbExchangeRow &) const = default;
};

// Where a load puts each table: the targets in the year database with the
// tables they are read from (number 0 and no sub-number for a level made
// only to hold the tables below it), and the directory entries a preview
// shows: the targets and the levels above them that are there already.
// `read` is false, and the plan empty, when the year's directory could not
// be read (the statement box was shown).
struct BbLoadPlan
{
    CBbDirItemArray sources;
    CBbDirItemArray targets;
    CBbDirItemArray preview;
    bool read = true;
};

class BbDataExchange
{
public:
    static constexpr const char *kExtension = "bbdata";
    // Group 9010 of the parameter store: the reporting unit's name (item
    // 2, "上报表单位名称") in a file as in the local parameter file, which
    // also keeps the last export file (item 0) and load file (item 1).
    static constexpr int kSettingsGroup = 9010;
    static constexpr int kUnitItem = 2;
    static const QString kUnitItemName;

    // `context` names the program, the data year and the operator for the
    // files written and read, and makes the tables of a year database.
    BbDataExchange(CDatabase *yearDatabase, const CBackupContext &context);

    // The export row of table (number, sub-number) of the year database,
    // under the table's own name, a child table's too; false when the
    // directory lacks it or its parent report.
    bool ExportRow(int number, const QString &subNo, BbExchangeRow &row) const;
    // Writes the rows' tables and the unit name into the file, after
    // storing each row's reporting number in the year directory. A table
    // that could not be read writes no file (its box said why).
    bool Export(const QList<BbExchangeRow> &rows, const QString &unitName, const QString &path);

    // Reads a file into the work database, the file opened before (if
    // any) closed first; false, the work database gone, when it is no
    // file of this program and year or cannot be read whole.
    bool OpenFile(const QString &path);
    bool IsFileOpen() const { return m_work.IsOpen(); }
    // Drops the work database.
    void CloseFile();
    // One row per directory entry of the open file.
    QList<BbExchangeRow> FileRows();
    // The reporting unit's name the open file carries.
    QString FileUnitName() const { return m_strFileUnit; }

    // Whether a row of the open file can go to its reporting number: both
    // a report, or both a child table and the reporting number's report in
    // the year database. When it cannot, `why` says so for the operator
    // (empty after a read that failed, whose box was shown).
    bool IsLoadable(const BbExchangeRow &row, QString *why = nullptr) const;
    // The targets of the rows that can be loaded; a new child table gets
    // the unit's name, an existing one keeps its own.
    BbLoadPlan BuildLoadPlan(const QList<BbExchangeRow> &rows, const QString &unitName) const;
    // Stores the plan's tables (reports first); false when there was none
    // to load, a write failed or a read stopped the load.
    bool Load(const BbLoadPlan &plan);

    // The name of the work database made last; empty when none is open.
    QString WorkDatabaseName() const { return m_work.Name(); }

private:
    enum class Answer { Ask, All, None };
    // A load's answer to the question before a replacement so far, and
    // whether a read that failed stopped it.
    struct LoadState
    {
        Answer answer = Answer::Ask;
        bool stopped = false;
    };

    bool CreateWorkDatabase();
    void DropWorkDatabase();
    CBackupContext ArchiveContext() const;
    bool CheckFile(const QString &path);
    bool CopyRowOut(const BbExchangeRow &row, CDatabase *work);
    static bool MayReplace(const QString &question, LoadState &state);
    // Stops the load after a read that failed: false.
    static bool StopLoad(LoadState &state);
    // IsLoadable, telling a read that failed: none (the box shown).
    [[nodiscard]] std::optional<bool> Loadable(const BbExchangeRow &row, QString *why = nullptr) const;
    // Writes the target under its report's lock while the report's stamp is
    // `seen`, read before the load decided (and asked) what to write there;
    // a report that another workstation wrote, made or renumbered meanwhile
    // is left as it is, and a message says so; a write that failed stops
    // the load.
    bool WriteUnchanged(const CBbDirItem &target, const ReportStamp &seen, LoadState &state,
                        const CTqbbDataStore::Job &write);
    bool LoadReport(const CBbDirItem &target, const CBbDirItem &source, LoadState &state);
    bool LoadChildTable(const CBbDirItem &target, const CBbDirItem &source, LoadState &state);

    CDatabase *m_pYear;
    CBackupContext m_context;
    WorkDatabase m_work;
    QString m_strFileUnit;
};
