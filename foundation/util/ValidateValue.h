// Whether a text may stand in an input field of a given kind: the
// input-checking edit asks at every keystroke, form grids before they take
// a typed or pasted cell, and master-data records check their fields.
//
// A kind is a type word followed by parameters separated by blanks, with
// two integers p1 and p2 whose meaning depends on the word:
//   "NUMBER [minimum [maximum]]"   p1 integer digits, p2 decimals (<= 0: no
//                                  limit); "-" for a bound means none
//   "TIMESTRING"                   p1 date layout: hundreds digit a 4-digit
//                                  year, tens a 2-digit month, units a
//                                  2-digit day (111, 110, 11)
//   "CLASSNOSTRING [separator]"    a numbering such as 1-2-10; p1 maximum
//                                  separators (negative: any), p2 maximum
//                                  length (<= 0: no limit)
//   "STRING [allowed [forbidden]]" p1 maximum length (<= 0: no limit)
//   "MDBSTRING"                    "STRING NOT |[]'"
// Any other kind, the empty one included, accepts every text. Lengths count
// GBK bytes. Stateless and thread-safe.
#pragma once

#include <QString>

// The value is `before` with `typed` inserted at the byte `position`
// (callers pass the whole new value as `typed`, an empty `before` and 0).
// An empty typed text is always valid.
bool ValidateValue(const QString &typed, const QString &before, int position, const QString &kind, int p1,
                   int p2);

// A character class is one of the words NOT (every character), UPPERCHAR,
// LOWERCHAR, SPACE, DIGIT, ASCII, CHAR_DIGIT, CHAR (recognised by prefix in
// that order), or else a literal set of characters. A Chinese character
// belongs to NOT and to a literal set that holds it, to no other word.
//
// 1 when every character of the text belongs to the class (also for an
// empty text), -1 when none does, 0 when some do.
int MatchCharClasses(const QString &charClass, const QString &text);
bool CheckCharClass(const QString &charClass, char32_t c);
