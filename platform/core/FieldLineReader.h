// The lines of a text file read in pieces and split into their fields at
// TAB, so that a reader of a large file holds no more of a line than it
// keeps: a line ends at "\n" or at "\r" (so "\r\n" ends a line and gives an
// empty one after it), the last one at the end of the file whether or not
// a break follows it.
//
// Each field is kept up to a limit of its own, given by its place in the
// line. A longer field is kept cut to its limit and marked as cut; the
// bytes past the limit are read over without being kept, so that a line
// of any length costs no more memory than the limits. Fields past the
// places given are counted and not kept.
//
// More than `limit` bytes in all ends the reading as a failed read does:
// tooLarge() then tells which. One thread.
#pragma once

#include <QByteArray>
#include <QList>

class QIODevice;

class FieldLineReader
{
public:
    FieldLineReader(QIODevice *device, qint64 limit, const QList<qsizetype> &fieldLimits);

    // Reads the next line; false at the end of the file and once reading
    // has failed.
    bool next();

    // The fields of the line (one for a line without a TAB).
    qsizetype fieldCount() const { return m_count; }
    // What is kept of the field at that place: empty past the places given.
    QByteArray field(qsizetype index) const { return m_fields.value(index); }
    // The field at that place is longer than its limit.
    bool cut(qsizetype index) const { return m_cut.value(index); }
    // The line holds nothing but blanks and TABs.
    bool blank() const { return m_blank; }

    bool failed() const { return m_failed; }
    bool tooLarge() const { return m_tooLarge; }

private:
    // The next piece of the file into the buffer; false at the end or on a
    // failure.
    bool fill();
    // Appends the bytes to the line's last field, as far as its limit allows.
    void keep(const char *from, const char *to);

    QIODevice *m_device;
    qint64 m_limit;
    QList<qsizetype> m_fieldLimits;
    qint64 m_read = 0;
    QByteArray m_buffer;
    qsizetype m_at = 0;
    QList<QByteArray> m_fields;
    QList<bool> m_cut;
    qsizetype m_count = 0;
    bool m_blank = true;
    bool m_failed = false;
    bool m_tooLarge = false;
};
