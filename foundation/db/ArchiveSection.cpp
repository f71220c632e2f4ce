/*
 * Writes a table section of an archive and reads it back, with the values of a row grouped by
 * kind: 32-bit integers, then reals, then texts. ReadHeader() must succeed before ReadRow() or
 * SkipRow(), which know the layout of a row only from the counts it filled in. Rows carry no
 * marker of their own, so each must be read or skipped in full before the next.
 */
#include "ArchiveSection.h"

#include "ArchiveReader.h"
#include "ArchiveWriter.h"
#include "BatchInsert.h"

#include <QSet>

#include <cmath>

namespace {

// Bytes a row takes at least: a text takes one byte of length.
qint64 minimumRowBytes(const ArchiveSection &s)
{
    return 4 * qint64(s.nLongs) + 8 * qint64(s.nDoubles) + qint64(s.nTexts);
}

double restoredReal(double value)
{
    // NaN and both infinities fail isfinite(); 1e18 itself is kept, 2e18 becomes 0.0.
    return std::isfinite(value) && std::fabs(value) <= 1e18 ? value : 0.0;
}

} // namespace

QString ArchiveSection::TableText() const
{
    return table + u'(' + columns.join(u',') + u')';
}

qint64 ArchiveSection::WriteHeader(ArchiveWriter &writer) const
{
    writer.writeText(TableText());
    writer.writeInt32(ColumnCount());
    writer.writeInt32(nLongs);
    writer.writeInt32(nDoubles);
    writer.writeInt32(nTexts);
    // Taken before the count is written, so it is the offset that patchInt32() needs later.
    const qint64 rowCountAt = writer.pos();
    writer.writeInt32(nRows);
    return rowCountAt;
}

bool ArchiveSection::ReadHeader(ArchiveReader &reader)
{
    QString text;
    qint32 columnCount = 0;
    if (!reader.readText(text) || !reader.readInt32(columnCount) || !reader.readInt32(nLongs)
        || !reader.readInt32(nDoubles) || !reader.readInt32(nTexts) || !reader.readInt32(nRows))
        return false;
    if (!ParseTableText(text, table, columns) || nLongs < 0 || nDoubles < 0 || nTexts < 0 || nRows < 0)
        return false;
    // Summed in 64 bits, since three large counts from the file could overflow a qint32.
    const qint64 counted = qint64(nLongs) + nDoubles + nTexts;
    if (counted != columns.size() || counted != columnCount)
        return false;
    // The divisor is at least 1: a parsed list holds one column or more, and the counts add up to
    // it. With 2 integers, 1 real and 3 texts a row takes at least 19 bytes, so 100 bytes left
    // allow 5 rows at most.
    return nRows <= reader.remaining() / minimumRowBytes(*this);
}

bool ArchiveSection::ReadRow(ArchiveReader &reader, BatchInsert &insert) const
{
    for (qint32 i = 0; i < nLongs; ++i) {
        qint32 v = 0;
        if (!reader.readInt32(v))
            return false;
        insert.AddInteger(v);
    }
    for (qint32 i = 0; i < nDoubles; ++i) {
        double v = 0.0;
        if (!reader.readDouble(v))
            return false;
        insert.AddReal(restoredReal(v));
    }
    for (qint32 i = 0; i < nTexts; ++i) {
        // An empty text is stored as an empty text, not as a null.
        QByteArrayView v;
        if (!reader.readTextUtf8(v))
            return false;
        insert.AddText(v);
    }
    return true;
}

bool ArchiveSection::SkipRow(ArchiveReader &reader) const
{
    if (!reader.skip(4 * qint64(nLongs) + 8 * qint64(nDoubles)))
        return false;
    for (qint32 i = 0; i < nTexts; ++i) {
        if (!reader.skipText())
            return false;
    }
    return true;
}

bool ArchiveSection::ParseTableText(const QString &text, QString &table, QStringList &columns)
{
    const qsizetype open = text.indexOf(u'(');
    if (open < 0 || !text.endsWith(u')'))
        return false;
    table = text.left(open);
    // For "Ab(c,d)" open is 2 and the size 7, so mid(3, 3) gives "c,d". Empty parentheses give one
    // empty name, which IsIdentifier() refuses.
    columns = text.mid(open + 1, text.size() - open - 2).split(u',');
    if (!IsIdentifier(table))
        return false;
    QSet<QString> seen;
    for (const QString &column : columns) {
        // Compared in lower case, so "Code" and "CODE" count as the same column.
        if (!IsIdentifier(column) || seen.contains(column.toLower()))
            return false;
        seen.insert(column.toLower());
    }
    return true;
}

bool ArchiveSection::IsIdentifier(const QString &name)
{
    if (name.isEmpty() || name.size() > 128 || name[0].isDigit())
        return false;
    for (QChar c : name) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
        if (!plain)
            return false;
    }
    return true;
}
