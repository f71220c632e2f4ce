// The report tables of a year database: bbInfo (name, signature, passwords,
// grid size), bbInfo1 (page settings), bbInfo2 (page breaks), bbInfo3 (row
// heights and column widths), bbInfo4 (formats and the summary script),
// bbInfo5 (cell texts), bbInfo6 (child-table values) and bbInfo7 (the
// report directory), each keyed by the report number nNo.
//
// Text columns are varchar so that both engines keep values as written;
// their widths count GBK bytes. A cell text wider than its column lies in
// several rows of its cell, each shorter than the one before. The indexes
// of bbInfo4 to bbInfo6 hold the values too, so that a report's rows are
// read from them alone.
#pragma once

class CDatabase;
class QString;

namespace ReportTables {

// Widths of the text columns in GBK bytes.
constexpr int NameWidth = 60;        // bbInfo.sNa, bbInfo7.sNa
constexpr int SignatureWidth = 10;   // bbInfo.sCopyRight
constexpr int PasswordWidth = 20;    // bbInfo.sWritePsd, bbInfo.sReadPsd
constexpr int SubNumberWidth = 15;   // bbInfo6.sSubNo, bbInfo7.sSubNo
constexpr int ReportNumberWidth = 20; // bbInfo7.srptNo
constexpr int CellValueWidth = 250;  // bbInfo5.sValue, bbInfo6.sValue

// Creates those of the eight tables (with their indexes) that the
// connection's database lacks. False when a statement failed (the
// statement box was shown); a table whose presence could not be read
// stops it there, after the read's box.
bool Create(CDatabase *db);
// Creates one of the eight tables with its index, whether or not it
// exists; false for a name that is none of them or a failed statement.
bool CreateTable(CDatabase *db, const QString &table);
// Gives the tables of a row per cell of an earlier layout (bbInfo4 to
// bbInfo6) the indexes that hold their values, in place of those of their
// keys alone; nothing changes where they have them, or lack the table.
// False when a statement failed (the statement box was shown), or a
// table's presence could not be read (it stops there).
bool ReplaceCellIndexes(CDatabase *db);

} // namespace ReportTables
