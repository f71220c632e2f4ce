// Byte positions and byte order of a text as its GBK form counts them: a
// Chinese character takes two bytes and is never split.
//
// The evaluator's positions, lengths and text comparisons are in GBK bytes,
// because stored formulas and their results were written against them.
// Texts that are plain ASCII take a fast path; the width of any other
// character is asked of the converter once and kept. Not thread-bound; an
// object only reads the text it was given.
#pragma once

#include <QList>
#include <QString>

class GbkText
{
public:
    explicit GbkText(const QString &text);

    // The text's GBK byte length.
    int size() const { return m_size; }
    // Byte offset at which the character at `index` starts (the size for
    // the end of the text).
    int offsetOf(qsizetype index) const;
    // The characters that lie wholly inside the bytes [start, start + count);
    // the range is clipped to the text.
    QString mid(int start, int count) const;

    static int width(const QString &text);
    // Byte-wise comparison of the GBK forms as unsigned bytes: negative,
    // zero or positive.
    static int compare(const QString &a, const QString &b);

private:
    // 2 for a surrogate pair, else 1.
    qsizetype unitLength(qsizetype index) const;

    QString m_text;
    // Offsets of every character and of the end; empty for plain ASCII.
    QList<int> m_offsets;
    int m_size = 0;
};
