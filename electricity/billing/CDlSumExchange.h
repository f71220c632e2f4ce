// The summary upload file: an office writes its summary data into one file
// (command "生成上报汇总数据"), and the office above accepts the files of
// its offices into its summary tables (command "接受上报汇总数据").
//
// The file is the backup archive (CTqMDBBak) of a work database that holds
// the tables of a year database and, of the open account set: SysTab, the
// electricity parameters (SysCsTab group 9130), the table periods
// (DirSheet), the supply network of every period (Elnet), the branch
// companies, offices, industries and tariff categories, and the summary
// tables Dlrpt0 to Dlrpt3: the rows of the offices whose fee records the
// set keeps computed from those records (CDlSumRow), the set's other
// summary rows copied as they stand. The archive names
// the database "TqReportMDB" and carries program number 16 and the set's
// year.
//
// Each run, writing or accepting a file, has a work database of its own
// (WorkDatabase) and drops only that one. Accepting reads and checks a file
// (archive, program, year, code lengths) before it changes anything, asks
// the operator before it adds the codes the file brings, and then, in one
// transaction that locks the tables first, adds those of the industries,
// tariff categories, network periods and nodes, branch companies and
// offices that are still missing under the lock (another workstation may
// have accepted the same file meanwhile), deletes every summary row of the
// file's offices and copies the file's rows: a file takes effect whole or
// not at all. Codes and names from a file reach the statements bound.
//
// The work is handed the account set it works in (Account) and reaches no
// application object: its commands (DlSummaryUploadCommands) take the set
// from the application. Writing or accepting a file could run on a
// connection of its own, opened on the set's year database and handed in as
// Account::db: the work database of a run has its own connection already.
// Its messages and wait box need the GUI thread today.
#pragma once

#include "db/CBackupContext.h"
#include "db/WorkDatabase.h"

#include <QStringList>

#include <functional>
#include <optional>

class CDatabase;

class CDlSumExchange
{
public:
    // The account set a run works in: the connection to its year database,
    // its identity as the archives carry and check it (program, year,
    // unit, operator), and what makes the tables of a year database (the
    // system tables and every module's), which a run's work database gets.
    struct Account
    {
        CDatabase *db = nullptr;
        CBackupContext archive;
        std::function<bool(CDatabase *)> createTables;
    };

    // Writes the upload file of the account set to the path; false (after
    // a message) when it was not written. `checked` tells whether the fee
    // records passed their check (false: they could not be read, or the
    // operator declined the repair or a file over records it left wrong;
    // nothing happens).
    bool GenerateUploadFile(const Account &account, const QString &path, bool &checked);
    // Accepts the files in order into the account set; the files that took
    // effect.
    QStringList AcceptUploadFiles(const Account &account, const QStringList &paths);

    // Computes the rows of Dlrpt<table> of the year from the source's
    // customer versions and fee records and inserts them into the target's,
    // those of the offices given only (all when none is given); false when
    // a statement failed (the statement box was shown).
    static bool BuildDlrptFromFees(int table, int year, CDatabase *source, CDatabase *target,
                                   const QStringList &offices = {});
    // Fills the work database (target) from the year database of the year.
    static bool CopyTablesToReportDb(int year, CDatabase *source, CDatabase *target);

    // Code lengths, questions and the changes of one file restored into
    // `upload`, in one transaction on `open`, new network periods made by
    // the operator; false, nothing changed, when the file is refused or a
    // statement failed.
    bool CheckAndMergeCodes(CDatabase *upload, CDatabase *open, const QString &operatorCode);
    // The distinct grouping codes of Dlrpt<table> in the upload, cut to
    // `length` when it is at least 1, appended in code order; false when
    // they could not all be read (its box has shown).
    [[nodiscard]] static bool ListUploadCodes(int table, QStringList &codes, CDatabase *upload, int length);

private:
    // What a file brings that the open set lacks.
    struct UploadCodes
    {
        QStringList userClasses;
        QStringList priceClasses;
        QStringList periods;
        QStringList branches;
        QStringList offices;
        // Every office whose summary rows the file replaces.
        QStringList officeRows;
    };

    // Creates the work database beside the account set's, with the tables
    // of a year database, open on its own connection, which fills it and
    // reads it; false after "建立临时数据库失败！", or after the notice of a
    // connection that failed (a server gone is told as such).
    static bool CreateReportDb(const Account &account, WorkDatabase &db);
    // Drops the work database of this run, closing its connection; one
    // that a failure of the connection keeps is left, untold, to the next
    // run's sweep.
    static void DropReportDb(WorkDatabase &db);
    // The failure of the work database's making, told; false.
    static bool ReportDbNotMade(const WorkDatabase &db);
    // The fee records agree with their per-category rows, or the operator
    // has them repaired, and writes the file over those the repair could
    // not mend only when he says so; false also when they could not be
    // read whole.
    static bool CheckFeeRecords(CDatabase &db);
    // The offices whose fee records the set keeps; nothing when they could
    // not be read.
    static std::optional<QStringList> FeeRecordOffices(CDatabase *db);

    // One file; `stopped` when no work database could be had for it, as
    // none will be for the files after it (a full disk).
    bool AcceptFile(const Account &account, const QString &path, bool &stopped);
    // CreateReportDb, its first failure alone told.
    static bool CreateReportDbOnce(const Account &account, WorkDatabase &upload);
    // The file's code lengths are the open set's; else a message.
    static bool CheckCodeLengths(CDatabase *upload, CDatabase *open);
    // Lists the codes the file brings and asks the operator to add them;
    // false when the operator declines or a select failed.
    static bool AskForCodes(CDatabase *upload, CDatabase *open, UploadCodes &codes);
    // The grouping codes of Dlrpt<table> in the upload that the open set's
    // code table lacks.
    static bool MissingCodes(CDatabase *upload, CDatabase *open, int table, int length, const QString &codeTable,
                             QStringList &missing);
    static bool MissingPeriods(CDatabase *upload, CDatabase *open, QStringList &missing);
    // Removes from `codes` those that the first column of `known` holds in
    // the open set; false when the select failed.
    static bool KeepMissing(CDatabase *open, const QString &known, QStringList &codes);
    // The codes asked about that the open set still lacks, read under the
    // transaction's lock.
    static bool KeepStillMissing(CDatabase *open, UploadCodes &codes);
    static bool MergeCodes(CDatabase *upload, CDatabase *open, const UploadCodes &codes,
                           const QString &operatorCode);
    static bool MergeUserClasses(CDatabase *upload, CDatabase *open, const QStringList &codes);
    static bool MergePriceClasses(CDatabase *upload, CDatabase *open, const QStringList &codes);
    static bool MergeNetwork(CDatabase *upload, CDatabase *open, const QStringList &periods,
                             const QString &operatorCode);
    static bool MergeBranchCompanies(CDatabase *upload, CDatabase *open, const QStringList &codes);
    static bool MergeOffices(CDatabase *upload, CDatabase *open, const QStringList &codes);
    // Inserts the rows of the codes into the open set's code table, each
    // read from the upload's (code and name alone when it lacks the row);
    // `accepts` passes over a code the table refuses, and stops the
    // inserts (nothing) when what decides it could not be read.
    static bool InsertCodes(CDatabase *upload, CDatabase *open, const QString &table, const QStringList &columns,
                            const QStringList &codes,
                            const std::function<std::optional<bool>(const QString &)> &accepts);
    // Deletes every summary row of the offices, then copies the upload's.
    static bool CopyDlrptRows(CDatabase *upload, CDatabase *open, const QStringList &offices);
};
