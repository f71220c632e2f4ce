// The evaluator's numbers as texts, and the numbers those texts read back
// as, without writing and reading the texts where the outcome is known.
//
// A computed number is written with at most 6 decimals, rounded half away
// from zero with a bias of 1e-10 the way FormatNumber rounds, without
// separators, and as the empty text when it rounds to zero. Function
// results are written with "%lf" (always 6 decimals). Every step of a
// formula works on the number its text reads back as, so the values
// computed here are exactly those of that text: up to 6 decimals, the
// decimal scaled by 10^decimals is found with integer arithmetic on the
// binary value (a tie rounds away from zero, as the program's "%f" always
// has), and turned into the double the text reads as by one correctly
// rounded division. Magnitudes whose scaled value reaches 9e15 (9e9 with 6
// decimals), and more decimals, go through the text. Stateless and
// thread-safe.
#pragma once

#include "DecimalDigits.h"

#include <QString>

class CaculateDecimal
{
public:
    // Room for the longest text: a sign, 309 digits, the point and 100
    // decimals.
    static constexpr int kLongest = 420;

    // The text of a computed number, and the number it reads back as.
    static QString numberText(double x);
    static int numberChars(double x, char *buffer);
    static double numberValue(double x);
    // x written with "%lf", and the number that text reads back as.
    static QString fixedText(double x);
    static int fixedChars(double x, char *buffer);
    // x written with "%.*lf".
    static QString fixedText(double x, int decimals);
    static int fixedChars(double x, int decimals, char *buffer);
    // The digits of |x| written with "%.*lf", without the point.
    static int fixedDigits(double x, int decimals, char *buffer);
    static double fixedValue(double x);
    // x with minDecimals to maxDecimals decimals (at most 100) as
    // FormatNumber writes it, without separators; `value` is the number it
    // reads back as.
    static QString roundedText(double x, int minDecimals, int maxDecimals, double &value);
    static int roundedChars(double x, int minDecimals, int maxDecimals, double &value, char *buffer);
    static int roundedChars(double x, int minDecimals, int maxDecimals, char *buffer);
    static double roundedValue(double x, int minDecimals, int maxDecimals);
    // The integer that roundedValue is 10^maxDecimals times, where integer
    // arithmetic serves (at most 6 decimals, scaled values below 9e15);
    // false otherwise.
    static bool roundedScaled(double x, int minDecimals, int maxDecimals, qint64 &scaled);
    // An integer written with "%lld".
    static int wholeChars(qint64 n, char *buffer);

    // x with `decimals` decimals, trailing zeros dropped down to `kept`,
    // written as roundedChars writes it (numberChars: 0 to 6) or, `fixed`,
    // as fixedChars does (wholeChars: no decimals), straight into the
    // characters that room(length) gives, where one multiplication scales
    // it (see quickScaled). False, with nothing written, otherwise. A
    // rounded number that rounds to zero is the empty text; a fixed one
    // keeps its sign.
    template <class Room>
    static bool writeQuick(double x, int decimals, int kept, bool fixed, Room &&room)
    {
        qint64 scaled = 0;
        if (!quickScaled(x, decimals, fixed, scaled))
            return false;
        if (scaled == 0 && !fixed) {
            room(0);
            return true;
        }
        const bool negative = scaled < 0 || (scaled == 0 && x < 0);
        const quint64 magnitude = scaled < 0 ? 0 - quint64(scaled) : quint64(scaled);
        DecimalDigits::writeScaled(magnitude, negative, decimals, kept, room);
        return true;
    }
    // x (or, not `fixed`, x nudged as FormatNumber rounds) times
    // 10^decimals rounded to an integer, where one multiplication serves:
    // magnitudes below 2^32, at most 6 decimals, no near tie.
    static bool quickScaled(double x, int decimals, bool fixed, qint64 &scaled);
};
