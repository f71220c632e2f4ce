// The lines of a text file read in pieces, so that a reader of a large file
// holds one line at a time rather than the file: a line ends at "\n" or at
// "\r" (so "\r\n" ends a line and gives an empty one after it), the last one
// at the end of the file whether or not a break follows it.
//
// More than `limit` bytes in all ends the reading as a failed read does:
// tooLarge() then tells which. One thread.
#pragma once

#include <QByteArray>

class QIODevice;

class LineReader
{
public:
    LineReader(QIODevice *device, qint64 limit);

    // The next line without its break; false at the end of the file and
    // once reading has failed.
    bool next(QByteArray &line);
    bool failed() const { return m_failed; }
    bool tooLarge() const { return m_tooLarge; }

private:
    // The next piece of the file into the buffer; false at the end or on a
    // failure.
    bool fill();

    QIODevice *m_device;
    qint64 m_limit;
    qint64 m_read = 0;
    QByteArray m_buffer;
    qsizetype m_at = 0;
    bool m_failed = false;
    bool m_tooLarge = false;
};
