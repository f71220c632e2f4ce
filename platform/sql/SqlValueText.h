// Conversions between the texts and numbers of result values, shared by the
// engines so that a value reads the same on both.
#pragma once

#include <QString>

class SqlValueText
{
public:
    // A text read as an integer: the integer it holds, or the integer part
    // of the real it holds; 0 for anything else.
    static qint64 toInteger(const QString &text);
    // A text read as a real; 0.0 when it holds no number.
    static double toReal(const QString &text);
    // A real truncated toward zero, clamped to the range of qint64.
    static qint64 realToInteger(double value);
    // A real as text: shortest form that reads back exactly, no exponent
    // for ordinary magnitudes.
    static QString fromReal(double value);
};
