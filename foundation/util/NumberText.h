// Numbers as the program shows, rounds and reads them.
//
// Every number shown or printed as text goes through FormatNumber; every
// rounding through RoundTo (half away from zero with a bias of 1e-10). Texts
// read as numbers accept only an optional leading "-", digits and one point;
// anything else reads as 0. Formatting and reading never depend on the
// user's locale: the point is always ".". Stateless and thread-safe.
#pragma once

#include <QString>

// Display form of a number: "," between groups of three integer digits,
// trailing zeros of the decimals dropped down to `minDecimals`, blanks for a
// value that rounds to zero, asterisks when it does not fit in `width`
// (right-aligned in |width| characters; 0 means no padding).
QString FormatNumber(double value, int width, int minDecimals, int maxDecimals);
QString FormatInt(int value, int width, int minDecimals, int maxDecimals);

// Rounds half away from zero to `decimals` decimals; a negative count
// returns the value unchanged.
double RoundTo(double value, int decimals);
// Whether x lies exactly half way between two numbers of `decimals`
// decimals, where rounding half away from zero and half to even differ.
bool IsDecimalTie(double x, int decimals);

// Strict numeric check: optional leading "-", digits and at most one point.
// Leading zeros of the integer part and trailing zeros of the decimals are
// not counted against the limits; a limit of 0 or less is no limit. An
// empty text, "-", "." and "0." pass.
bool IsNumericText(const QString &text, int maxIntDigits, int maxDecimals);

// The number in a text that passes IsNumericText, else 0. The integer forms
// stop at the point (12.9 gives 12).
int StrToInt(const QString &text);
int StrToLong(const QString &text);
double StrToDouble(const QString &text);
// IsNumericText(text, 0, 0) and StrToDouble in one pass, without copies:
// false, and 0, for a text that is not numeric.
bool ReadNumericText(QStringView text, double &value);

// Reads the leading integer of a text the way "%d" does: leading white
// space, an optional sign, digits, stopping at the first other character.
// Without digits the result is 0 and `ok` (when given) false; beyond the
// range of int the value is clamped to it.
int ReadLeadingInt(QStringView text, bool *ok = nullptr);

// Writes |value| zero-padded to `width` digits into `out`. False when the
// value was negative, had more digits than `width` (only the right-most are
// kept) or was 0 without `keepZero` (then `out` is empty).
bool IntToZeroPad(int value, QString &out, int width, bool keepZero);
// IntToZeroPad of the text's leading integer (0 when it has none), in place.
bool TextToZeroPad(QString &text, int width, bool keepZero);

// 1, 0 or -1; values within 1e-7 of zero count as zero.
int SignOf(double value);
int SignOfInt(int value);
// |value|; the lowest int gives the highest.
int AbsInt(int value);
double AbsDouble(double value);
int MaxInt(int a, int b);
int MinInt(int a, int b);
