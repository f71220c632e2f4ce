#include "PostgresRows.h"

#include "SqlValueText.h"

#include <libpq-fe.h>

namespace {

// Type ids of the server's built-in types (fixed across versions).
const Oid kBoolOid = 16;
const Oid kByteaOid = 17;

} // namespace

PostgresRows::PostgresRows(PGresult *result) : m_result(result) {}

PostgresRows::~PostgresRows()
{
    PQclear(m_result);
}

bool PostgresRows::next()
{
    if (m_row < PQntuples(m_result))
        ++m_row;
    return m_row < PQntuples(m_result);
}

int PostgresRows::columnCount() const
{
    return PQnfields(m_result);
}

QString PostgresRows::columnName(int column) const
{
    return QString::fromUtf8(PQfname(m_result, column));
}

bool PostgresRows::hasValue(int column) const
{
    return m_row >= 0 && m_row < PQntuples(m_result) && column >= 0 && column < columnCount();
}

bool PostgresRows::isNull(int column) const
{
    return !hasValue(column) || PQgetisnull(m_result, m_row, column);
}

qint64 PostgresRows::integer(int column) const
{
    return isNull(column) ? 0 : SqlValueText::toInteger(text(column));
}

double PostgresRows::real(int column) const
{
    return isNull(column) ? 0.0 : SqlValueText::toReal(text(column));
}

QString PostgresRows::text(int column) const
{
    if (isNull(column))
        return {};
    const char *value = PQgetvalue(m_result, m_row, column);
    switch (PQftype(m_result, column)) {
    case kBoolOid:
        // Truth values read as the numbers the embedded engine stores.
        return value[0] == 't' ? QStringLiteral("1") : QStringLiteral("0");
    case kByteaOid: {
        // Bytes read as the text they hold, as on the embedded engine.
        size_t size = 0;
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(value), &size);
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(bytes), bytes ? qsizetype(size) : 0);
        PQfreemem(bytes);
        return text;
    }
    default:
        return QString::fromUtf8(value, PQgetlength(m_result, m_row, column));
    }
}
