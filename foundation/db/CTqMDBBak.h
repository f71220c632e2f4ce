// The backup archive: every user table of one database in a single file,
// with a header naming the program, the account set, the operator and the
// time it was written. The program writes and reads it for backups of year
// databases and for the report-data, summary-upload and document-structure
// files of its modules.
//
// Reading has four modes: 0 tells whether a file is such an archive; 1
// reads its header and checks it against the open account set (program
// number, data code and set number of the database name unless the
// context takes any account set, data year); 2
// replaces the database by the file's contents after those checks; 3
// replaces it without them. ReadHeaderOf reads a header alone, unchecked
// and without a message. A backup of a year names the data source it was
// written from (CBackupContext::strDataSource) in a field after the time,
// which its kind mark announces by a byte more; the other archives, and
// those of earlier versions, name none. A replacement reads and checks the
// whole file first, fills a fresh database and puts it in place only when
// all rows are in: a failure leaves the database as it was. A work database just made
// for the file is filled where it is instead (FillInPlace), in one
// transaction. The restore learns the tables' structure once, all tables
// at a time (SqlEngine::schema). A text wider than its
// column or holding NUL, as archives of earlier versions may hold, goes in
// made to fit (TextCuts), told once the database is in place. Errors are
// told in message boxes; a header that does not match is not (the caller
// tells it).
//
// A write or a replacement tells each table to a progress (SetProgress),
// and stops, failing without a message, when the progress asks it to: the
// file or the database stays as it was.
//
// One object serves one write or one read, created on the stack on the
// database concerned. GUI thread only (message boxes, the wait cursor).
#pragma once

#include "ArchiveSection.h"
#include "CBackupContext.h"
#include "core/JobProgress.h"
#include "sql/SqlEngine.h"

#include <QList>
#include <QStringList>

class ArchiveReader;
class ArchiveWriter;
class CDatabase;
class TextCuts;

class CTqMDBBak
{
public:
    // Texts empty, no database.
    CTqMDBBak();
    // Ready to write or read `db` for the application described by
    // `context`: the header fields hold what a write puts into the file.
    CTqMDBBak(CDatabase *db, const CBackupContext &context);

    // Writes the archive to the file, replacing it only when the whole
    // archive was written; the file is readable by its owner only.
    bool SaveBackup(const QString &path);
    bool LoadBackup(const QString &path, int mode);
    // Reads the file's header into the fields, checking it against nothing:
    // false, without a message, when the file cannot be read or holds no
    // archive of this kind.
    bool ReadHeaderOf(const QString &path);
    // One step per table written or restored; null: no progress shown.
    void SetProgress(JobProgress *progress);
    // The database is one the caller has just made with the context's
    // tables (createTables) and that holds no row yet, a work database: a
    // replacement fills it where it is, in its one transaction, with no
    // fresh database made beside it; a failure rolls it back to its empty
    // tables.
    void FillInPlace() { m_bInPlace = true; }

    // The tables to write: "SysTab" and "SysCsTab" first where present,
    // then the others in the catalogue's order; false when there is none.
    bool GetTableList(QStringList &tables);

    bool WriteArchive(ArchiveWriter &writer);
    bool WriteTable(ArchiveWriter &writer, const QString &table);
    // Modes 1 to 3, from the start of the file.
    bool ReadArchive(ArchiveReader &reader, int mode);
    // A section of the file and the table of the database it goes into:
    // the section with the names of the catalogue, and the table as the
    // catalogue gave it.
    struct Target
    {
        ArchiveSection section;
        SqlTable table;
    };
    // Reads one section and inserts its rows into the target; texts its
    // columns cannot keep whole are made to fit and noted in `cuts`.
    bool RestoreRows(ArchiveReader &reader, const Target &target, TextCuts &cuts);
    // The restored tables hold the parameter table, and with it the
    // year's mark of changes by hand (HandChangeMark), which a restore moves.
    static bool HoldsParameters(const QList<Target> &targets);

    QString m_strKind;
    QString m_strKindRead;
    QString m_strDatabase;
    int m_nProgram = 0;
    int m_nYear = 0;
    QString m_strUnit;
    QString m_strOperator;
    QString m_strTime;
    // The data source of a backup of a year; empty when the archive names
    // none.
    QString m_strDataSource;
    CDatabase *m_pDatabase = nullptr;

private:
    enum class Header { Damaged, Mismatch, Matches };

    void WriteHeader(ArchiveWriter &writer, int tableCount) const;
    bool WriteRows(ArchiveWriter &writer, ArchiveSection &section);
    // `checked`: against the program, account set and year of the context.
    Header ReadHeader(ArchiveReader &reader, bool checked);
    bool ScanSections(ArchiveReader &reader, QList<ArchiveSection> &sections) const;
    // The tables of the database, read once for the whole restore, that the
    // sections go into; false after the message when one has none.
    bool MatchSchema(const QList<ArchiveSection> &sections, QList<Target> &targets) const;
    // The rows of the sections into the targets in one transaction, the
    // tables' unique keys made again after them; texts made to fit go into
    // `cuts`.
    bool FillTables(ArchiveReader &reader, qint64 sectionsAt, const QList<Target> &targets, TextCuts &cuts);
    bool Restore(ArchiveReader &reader, qint64 sectionsAt, const QList<ArchiveSection> &sections);
    // The context's tables in the fresh database. A fresh database takes
    // them without a word; on a full disk each statement would tell its own
    // failure, one after another: the first is told, and ends the restore.
    bool MakeTables();

    CBackupContext m_context;
    bool m_bInPlace = false;
    JobProgress *m_pProgress = &JobProgress::none();
};
