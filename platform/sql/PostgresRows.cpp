/*
 * Walks a libpq result held in memory and converts its printed values by column type. The public
 * readers check row and column through hasValue() and then call the ...At() methods, which check
 * nothing themselves; nextRow() and readPlainRow() check the row once and pass those methods
 * straight to the target. Numbers are parsed in place where possible and otherwise go through
 * textAt() and SqlValueText.
 */
#include "PostgresRows.h"

#include "SqlValueText.h"

#include <libpq-fe.h>

#include <charconv>
#include <cmath>

namespace {

// Type ids of the server's built-in types (fixed across versions).
const Oid kBoolOid = 16;
const Oid kByteaOid = 17;
const Oid kInt8Oid = 20;
const Oid kInt2Oid = 21;
const Oid kInt4Oid = 23;
const Oid kFloat4Oid = 700;
const Oid kFloat8Oid = 701;
const Oid kNumericOid = 1700;

bool isIntegerType(Oid type)
{
    return type == kInt2Oid || type == kInt4Oid || type == kInt8Oid;
}

bool isNumberType(Oid type)
{
    return isIntegerType(type) || type == kFloat4Oid || type == kFloat8Oid || type == kNumericOid;
}

} // namespace

// Takes over the result, which the destructor clears; types are copied once because every
// conversion looks at them.
PostgresRows::PostgresRows(PGresult *result) : m_result(result), m_rowCount(PQntuples(result))
{
    for (int i = 0; i < PQnfields(result); ++i)
        m_types.append(PQftype(result, i));
}

PostgresRows::~PostgresRows()
{
    PQclear(m_result);
}

bool PostgresRows::next()
{
    // Stops at m_rowCount, so further calls past the last row keep returning false and hasValue()
    // refuses to read there.
    if (m_row < m_rowCount)
        ++m_row;
    return m_row < m_rowCount;
}

int PostgresRows::columnCount() const
{
    return int(m_types.size());
}

QString PostgresRows::columnName(int column) const
{
    return QString::fromUtf8(PQfname(m_result, column));
}

bool PostgresRows::hasValue(int column) const
{
    return m_row >= 0 && m_row < m_rowCount && column >= 0 && column < columnCount();
}

bool PostgresRows::isNull(int column) const
{
    // A place outside the result counts as null, in line with the 0 and empty text that the other
    // readers give for it.
    return !hasValue(column) || PQgetisnull(m_result, m_row, column);
}

qint64 PostgresRows::integer(int column) const
{
    return hasValue(column) ? integerAt(column) : 0;
}

double PostgresRows::real(int column) const
{
    return hasValue(column) ? realAt(column) : 0.0;
}

QString PostgresRows::text(int column) const
{
    return hasValue(column) ? textAt(column) : QString();
}

bool PostgresRows::nextRow(const SqlRowTarget &target)
{
    if (!next())
        return false;
    target.fill([this](int c) { return integerAt(c); }, [this](int c) { return realAt(c); },
                [this](int c) { return textAt(c); });
    return true;
}

// The view points into the result and must not outlive this object. In a column of a plain type a
// null gives true with an empty view; isNull() tells it from an empty text.
bool PostgresRows::plainText(int column, QByteArrayView *utf8) const
{
    return hasValue(column) && plainTextAt(column, utf8);
}

bool PostgresRows::readPlainRow(const SqlPlainRowTarget &target) const
{
    return m_row >= 0 && m_row < m_rowCount
        && target.fill([this](int c) { return integerAt(c); },
                       [this](int c, QByteArrayView *utf8) { return plainTextAt(c, utf8); });
}

bool PostgresRows::plainTextAt(int column, QByteArrayView *utf8) const
{
    // For these two types the printed form differs from what textAt() gives, so the caller has to
    // take the converted text instead.
    if (m_types[column] == kBoolOid || m_types[column] == kByteaOid)
        return false;
    *utf8 = QByteArrayView(PQgetvalue(m_result, m_row, column), PQgetlength(m_result, m_row, column));
    return true;
}

qint64 PostgresRows::integerAt(int column) const
{
    // The server prints integers plainly: read them without a text between.
    // A null prints as an empty text, which is no number.
    if (isIntegerType(m_types[column])) {
        const char *value = PQgetvalue(m_result, m_row, column);
        qint64 n = 0;
        const auto [end, error] = std::from_chars(value, value + PQgetlength(m_result, m_row, column), n);
        // The number must fill the whole value; libpq ends each value with a zero byte, so looking
        // at *end is within bounds.
        if (error == std::errc() && *end == '\0')
            return n;
    }
    // Tested only after the integer path, which spares integer values this call.
    if (PQgetisnull(m_result, m_row, column))
        return 0;
    return SqlValueText::toInteger(textAt(column));
}

double PostgresRows::realAt(int column) const
{
    if (PQgetisnull(m_result, m_row, column))
        return 0.0;
    if (isNumberType(m_types[column])) {
        const char *value = PQgetvalue(m_result, m_row, column);
        double d = 0.0;
        const auto [end, error] = std::from_chars(value, value + PQgetlength(m_result, m_row, column), d);
        // The server prints NaN and Infinity for such floats; from_chars accepts both, and they
        // become 0.0 here. A numeric too large for a double gives a range error instead and goes
        // on to toReal().
        if (error == std::errc() && *end == '\0')
            return std::isfinite(d) ? d : 0.0;
    }
    return SqlValueText::toReal(textAt(column));
}

QString PostgresRows::textAt(int column) const
{
    if (PQgetisnull(m_result, m_row, column))
        return {};
    const char *value = PQgetvalue(m_result, m_row, column);
    switch (m_types[column]) {
    // The server prints t or f. integerAt() and realAt() come through here too, so a true value
    // reaches their parsers as "1".
    case kBoolOid:
        // Truth values read as the numbers the embedded engine stores.
        return value[0] == 't' ? QStringLiteral("1") : QStringLiteral("0");
    case kByteaOid: {
        // Bytes read as the text they hold, as on the embedded engine.
        size_t size = 0;
        // Undoes the printed escaping, so \x4869 becomes "Hi". The buffer belongs to libpq's
        // allocator and needs PQfreemem; if it could not be allocated, bytes is null and the
        // length 0 is used.
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(value), &size);
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(bytes), bytes ? qsizetype(size) : 0);
        PQfreemem(bytes);
        return text;
    }
    default:
        return QString::fromUtf8(value, PQgetlength(m_result, m_row, column));
    }
}
