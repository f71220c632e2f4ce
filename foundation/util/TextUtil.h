// Small text operations shared by the whole program: replacing, trimming,
// character-set tests, delimited fields, numbering and code stepping, and
// the letter names of report columns.
//
// Delimiters, quote characters and character sets are single ASCII
// characters; positions count characters. Stateless and thread-safe.
#pragma once

#include <QChar>
#include <QString>

// Every occurrence of `search`, left to right and non-overlapping; replaced
// parts are not searched again. An empty search text leaves the text as is.
QString ReplaceAll(const QString &text, const QString &search, const QString &replacement);

// Drops leading, then trailing characters that occur in `set`.
QString TrimChars(const QString &text, const QString &set);
// Removes every character that occurs in `set`.
QString RemoveChars(const QString &text, const QString &set);

// Mode 1 trims white space on the left, 2 on the right, 3 removes every
// blank; any other mode leaves the text. True when the text holds nothing
// but white space (or nothing at all).
bool TrimMode(QString &text, int mode);

// The part before the last occurrence of `c`; empty when it does not occur.
QString LeftOfLast(const QString &text, QChar c);

// True when every character of the text occurs in `set` (true when empty).
bool AllCharsInSet(const QString &text, const QString &set);
// True when every character is a decimal digit 0-9 (true when empty).
bool IsAllDigits(const QString &text);

// Field `index` (from 0) of a delimited text. A quote character toggles a
// quoted state in which delimiters do not count; a null `quote` means no
// quoting. Quote characters stay part of the field. Empty when the text has
// fewer fields.
QString GetDelimitedField(const QString &text, int index, QChar delimiter, QChar quote);
// Number of fields by the same rule; 1 for an empty text.
int CountDelimitedFields(const QString &text, QChar delimiter, QChar quote);

// A hierarchical numbering such as "1.2.10": digits in levels joined by
// `separator`, no empty level, no level after the first beginning with 0,
// at most `maxSeparators` separators (negative: any number). Empty passes.
bool CheckNumbering(const QString &text, int maxSeparators, QChar separator);

// Steps the run of digits at the end of a code up or down by one, keeping
// its width (A009 -> A010, B10 -> B09). False, with the code unchanged, when
// there is no such run or the step would leave it (A99 up, A00 down).
bool NextCode(QString &code, bool up);

// Report column letters and numbers from 0: A is 0, Z 25, AA 26, ZZ 701.
// ColumnNumber gives -1 for an empty text or one beyond the range of int;
// ColumnLetters gives an empty text for a negative number.
int ColumnNumber(const QString &letters);
QString ColumnLetters(int column);
