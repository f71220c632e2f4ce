// The report module's part of the standard interface, the plain-text
// exchange of a whole year with other systems: the section "[报表]" of the
// format file, and one data file "报表<n>.txt" per parent report holding
// the cells of its first-level child tables (the monthly tables), one GBK
// line per cell: year, period, row, column, type (1 number, 2 text) and
// value, separated by TAB.
//
// The import rebuilds each parent report the section lists as a plain grid
// (name, size, row heights and column widths) numbered by its place in the
// section, with a child table "月" per child-table number that has values;
// formats, formulas and deeper child tables do not travel. A report goes in
// whole or not at all. GUI thread only (message boxes).
#pragma once

#include <QString>

#include <optional>

class AtomicFileSet;
class CDatabase;

class BbStdInterface
{
public:
    // The section for the format file, lines ended by "\n"; none after the
    // box of a read that failed.
    static std::optional<QString> FormatSection(CDatabase *db);
    // Writes the data files into `folder` as files of `files`, which the
    // caller puts in place. False, after its box, when a read fails or a
    // file cannot be made: the files are then not whole. A child table
    // deleted since its report's list was read is left out.
    static bool Export(CDatabase *db, int year, const QString &folder, AtomicFileSet &files);
    // Reads the section from the format file's text and the data files it
    // names from `folder` into the year database (just made by the shell).
    // Every line the export writes is read whole; lines of another year,
    // another field count or no place in a report are skipped and counted
    // in a message. The files are read a line at a time, each twice: once
    // through all of them before anything is written, and once into room
    // made to that measure, so that a report holds about what its file
    // does; of a line no more is kept than a cell holds. False, after
    // telling why, when a file that is there cannot be read (or is far
    // larger than any export), holds a value longer than a cell holds,
    // would make more child tables than a report holds (1000), or a report
    // cannot be stored: the shell then keeps the year as it was.
    static bool Import(CDatabase *db, int year, const QString &formatText, const QString &folder);
};
