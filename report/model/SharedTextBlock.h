// Texts written one after another into one block of memory that they
// share, for readers that make a great many small texts at once (the cell
// texts of a stored report): each text is a QString of its own, made
// without an allocation, ended by a null as every QString is, and a change
// to it detaches it as a change to any shared QString does. The block
// lives as long as one of its texts does, so a reader makes one block for a
// small group of texts (a row of a grid), lest a text kept alone keep
// everything read with it.
#pragma once

#include <QString>
#include <QStringView>

class SharedTextBlock
{
public:
    // Room for texts of `characters` characters in all, `texts` of them;
    // a text that outgrows the room moves on to a block of its own.
    SharedTextBlock(qsizetype characters, qsizetype texts);

    // Appends to the text being written.
    SharedTextBlock &Append(QStringView text);
    SharedTextBlock &Append(QChar c) { return Append(QStringView(&c, 1)); }
    // The text written since the last one taken.
    QString Take();

private:
    // Makes room for `n` more characters of the text and its end.
    void Reserve(qsizetype n);

    QString::DataPointer m_block;
    qsizetype m_start = 0;
    qsizetype m_end = 0;
};
