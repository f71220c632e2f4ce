// The readers of a report's rows in the report tables of one database
// (ReportTables.h): one report number spread over bbInfo to bbInfo7, its
// variables in TQVAR. A reader names a connection and the database it
// reads (`database` another database of the same data source, empty for
// the connection's own); a name that is no plain database name reads
// nothing.
//
// A reader of a group takes its rows as a select reads them; for a whole
// write that is to meet what was read, the writer (ReportRowWriter) has
// them deleted and reads what the delete took away: the stored rows it
// compares are then exactly those it replaces, whoever wrote them.
//
// Nothing is cut: a cell part or child value wider than its column lies in
// several rows, which the readers join. Readers skip rows that lie outside
// the grid, so a load always leaves a sound layout. A failed select shows
// the statement box. The connection must outlive the reader. GUI thread
// only.
#pragma once

#include "db/BoundSql.h"

#include <QString>
#include <QStringList>

#include <optional>

class CDatabase;
class CTqbbData;

class ReportRows
{
public:
    explicit ReportRows(CDatabase *db, const QString &database = QString());

    // The bbInfo row: grid size, name (also the title), signature and
    // passwords; the cell texts are not resized. False when there is no
    // row, the select failed or the counts are unusable (with a message);
    // the image is then unchanged.
    bool ReadBbInfo(CTqbbData &image, int nNo) const;
    // The same, telling why: whether there is the row (then read); none
    // when the select failed or the counts are unusable (with a message).
    [[nodiscard]] std::optional<bool> ReadBbInfoRow(CTqbbData &image, int nNo) const;
    // The readers of bbInfo1 to bbInfo4 return the rows read, none when the
    // select failed (the statement box was shown).
    // Page settings; a row found also resets the view state.
    [[nodiscard]] std::optional<int> ReadBbInfo1(CTqbbData &image, int nNo) const;
    // Page breaks, each list in ascending order; empties the extra regions.
    [[nodiscard]] std::optional<int> ReadBbInfo2(CTqbbData &image, int nNo) const;
    // Row heights and column widths, sized to the grid (0 where no row).
    [[nodiscard]] std::optional<int> ReadBbInfo3(CTqbbData &image, int nNo) const;
    // Line, cell and number formats over the stored defaults, and the
    // summary script.
    [[nodiscard]] std::optional<int> ReadBbInfo4(CTqbbData &image, int nNo) const;
    // Cell-text parts 0 to 2 (parent text, fetch and audit formulas).
    bool ReadBbInfo5(CTqbbData &image, int nNo) const;
    // The child texts of one child table and its directory row; in
    // data-only mode the child text is the whole cell text.
    bool ReadBbInfo6(CTqbbData &image, int nNo, const QString &sSubNo, bool dataOnly) const;
    // A directory row: the title (for a child) and srptNo.
    bool ReadBbInfo7(CTqbbData &image, int nNo, const QString &sSubNo) const;

    // The whole report (parent, or a child table with `sSubNo`), into a
    // newly constructed image. Data-only reads the grid size and the child
    // values alone, the formats taking their stored defaults. False when
    // the report has no bbInfo row or a select failed.
    bool LoadFromDb(CTqbbData &image, int nNo, const QString &sSubNo, bool dataOnly) const;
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
    // The number of a report other than `except` with the name, signature
    // and grid of `image`, where rows moved past the store may have taken
    // it; 0 for none, none when it could not be read.
    [[nodiscard]] std::optional<int> FindReport(const CTqbbData &image, int except) const;
    // The directory's child table `subNo` of report nNo and those below
    // it; false when they could not be read.
    bool SubTreeEntries(int nNo, const QString &subNo, QStringList &subs) const;

    // The table's name as a statement gives it; false for a closed
    // connection or a database name that is not plain.
    bool Table(const char *table, QString *name) const;

protected:
    // Whether a reader reads the rows, or takes them: deletes them and
    // reads what it deleted, which the writers alone may.
    enum class Access { Read, Take };

    // The statement that reads the rows `where` picks of `table`, giving
    // `columns`, or takes them.
    static BoundSql RowsOf(const QString &table, const QString &columns, const BoundSql &where, Access access);
    // The readers of each group as the public ones read them, or taking
    // the rows; those of bbInfo3 to bbInfo5 over the rows `where` picks.
    [[nodiscard]] std::optional<bool> ReadHeader(CTqbbData &image, int nNo, Access access) const;
    [[nodiscard]] std::optional<int> ReadPage(CTqbbData &image, int nNo, Access access) const;
    [[nodiscard]] std::optional<int> ReadBreaks(CTqbbData &image, int nNo, Access access) const;
    [[nodiscard]] std::optional<int> ReadSizes(CTqbbData &image, const BoundSql &where, Access access) const;
    [[nodiscard]] std::optional<int> ReadFormats(CTqbbData &image, const BoundSql &where, Access access) const;
    bool ReadCells(CTqbbData &image, const BoundSql &where, Access access) const;
    bool ReadChildValues(CTqbbData &image, int nNo, const QString &sSubNo, bool dataOnly, Access access) const;
    bool ReadEntry(CTqbbData &image, int nNo, const QString &sSubNo, Access access) const;

    CDatabase *m_db;
    QString m_database;

private:
    static bool IsOwnDatabase(const QString &database, CDatabase *db);
    // Report nNo has child table sSubNo in the directory.
    bool HasChild(int nNo, const QString &sSubNo) const;
};
