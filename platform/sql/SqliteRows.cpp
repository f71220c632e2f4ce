#include "SqliteRows.h"

#include "SqlValueText.h"

#include <sqlite3.h>

SqliteRows::SqliteRows(sqlite3 *db, sqlite3_stmt *stmt) : m_db(db), m_stmt(stmt) {}

SqliteRows::~SqliteRows()
{
    sqlite3_finalize(m_stmt);
}

bool SqliteRows::next()
{
    const int rc = sqlite3_step(m_stmt);
    m_onRow = rc == SQLITE_ROW;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        setError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    return m_onRow;
}

int SqliteRows::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString SqliteRows::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

bool SqliteRows::hasValue(int column) const
{
    return m_onRow && column >= 0 && column < columnCount();
}

bool SqliteRows::isNull(int column) const
{
    return !hasValue(column) || sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 SqliteRows::integer(int column) const
{
    if (!hasValue(column))
        return 0;
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(m_stmt, column);
    case SQLITE_FLOAT:
        return SqlValueText::realToInteger(sqlite3_column_double(m_stmt, column));
    case SQLITE_NULL:
        return 0;
    default:
        return SqlValueText::toInteger(text(column));
    }
}

double SqliteRows::real(int column) const
{
    if (!hasValue(column))
        return 0.0;
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, column);
    case SQLITE_NULL:
        return 0.0;
    default:
        return SqlValueText::toReal(text(column));
    }
}

QString SqliteRows::text(int column) const
{
    if (!hasValue(column))
        return {};
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_FLOAT:
        return SqlValueText::fromReal(sqlite3_column_double(m_stmt, column));
    default: {
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
    }
    }
}
