// Report paths of the year database, as the report module's formula
// functions name the reports they read.
//
// A database report path is a database name followed by backslash-separated
// numbers, the report number first and then the sub-number: DB\12\3\4 is
// report 12 with sub-number 3\4 in database DB. A path with the extension
// KRZ (a full report) or KRD (a report's data) names a report file instead.
// "/" is read as "\". Stateless and thread-safe.
#pragma once

#include <QString>

// Splits a report path. 2 for a KRZ file and 3 for a KRD file (in any
// letter case), -2 for any other extension; the outputs are then left as
// they are. Otherwise 1: the trailing run of numeric components gives the
// number (its first) and the sub-number (the rest, joined by "\"), and what
// stands before it the database, in capitals (empty when the path is
// numbers only). A path that ends in no number gives the whole path as the
// database, number 0 and an empty sub-number; so does a number too large
// for an int, as number 0.
int MakeRelativePath(const QString &path, QString *database, int *number, QString *subNumber);

// Resolves, in place, a report path written relative to a base database
// report path. Its "/" become "\" first; unless both the base and the path
// are database report paths it stays so. A path that names a database
// becomes "DATABASE\number\sub-number" (in capitals, ending in "\" when it
// has no sub-number). A path of numbers only replaces as many trailing
// components of the base's number and sub-number as it has, keeping its own
// letter case: against DB\12\3\4, 5 gives DB\12\3\5, 7\8 gives DB\12\7\8 and
// 9\7\8 gives DB\9\7\8.
void MakeAbsolutePath(QString *path, const QString &base);
