// Byte positions and byte order of a text as its GBK form counts them: a
// Chinese character takes two bytes and is never split; a character
// outside the basic plane (a surrogate pair) is one "?", one byte.
//
// The evaluator's positions, lengths and text comparisons are in GBK bytes,
// because stored formulas and their results were written against them.
// Texts that are plain ASCII take a fast path; the width of any other
// character is asked of the converter once and kept. Nothing is allocated
// but for comparing texts that are not plain ASCII. Stateless and
// thread-safe.
#pragma once

#include <QString>
#include <QStringView>

class GbkText
{
public:
    // The text's GBK byte length.
    static int width(QStringView text);
    // Byte offset at which the character at `index` starts (the width for
    // the end of the text).
    static int offsetOf(QStringView text, qsizetype index);
    // The characters that lie wholly inside the bytes [start, start + count);
    // the range is clipped to the text.
    static QStringView mid(QStringView text, qint64 start, qint64 count);
    // Byte-wise comparison of the GBK forms as unsigned bytes: negative,
    // zero or positive.
    static int compare(QStringView a, QStringView b);
};
