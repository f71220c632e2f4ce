// One table section of a backup archive: its table text "Name(a,b,c)", the
// counts of integer, real and text columns (in that order in the text) and
// the number of rows that follow.
//
// Reading checks the section against itself and the file: names are plain
// identifiers, the column list and the counts agree, and the rows can fit
// into what is left of the file. Rows are read straight into the bound
// values of an insert, in column order, or gone over by their lengths.
// Plain value type.
#pragma once

#include <QStringList>

class ArchiveReader;
class ArchiveWriter;
class BatchInsert;

struct ArchiveSection
{
    QString table;
    QStringList columns;
    qint32 nLongs = 0;
    qint32 nDoubles = 0;
    qint32 nTexts = 0;
    qint32 nRows = 0;

    // "Name(a,b,c)".
    QString TableText() const;
    qint32 ColumnCount() const { return nLongs + nDoubles + nTexts; }

    // Writes the table text and the counts; the row count goes at the
    // returned offset, so that it can be put right after the rows.
    qint64 WriteHeader(ArchiveWriter &writer) const;
    // False when the file ends early or the section does not hold together.
    bool ReadHeader(ArchiveReader &reader);
    // Adds one row's values to the insert: integers, reals (a real beyond
    // 1e18 in size, or not a number, reads as 0) and texts (never null);
    // false when the file ends early. The row is not ended.
    bool ReadRow(ArchiveReader &reader, BatchInsert &insert) const;
    // Goes over one row; false when the file ends early.
    bool SkipRow(ArchiveReader &reader) const;

    // Splits "Name(a,b,c)"; false unless every name is a plain identifier
    // and no column is named twice.
    static bool ParseTableText(const QString &text, QString &table, QStringList &columns);
    // Letters, digits and '_', not beginning with a digit.
    static bool IsIdentifier(const QString &name);
};
