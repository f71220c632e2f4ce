/*
 * Steps a prepared statement and converts the columns of its current row. next() sets m_onRow and
 * m_columnCount, which hasValue() tests for the public readers; the private ...At() readers
 * convert without that test. On destruction the statement goes back to the engine, or is finalized
 * here once cutOff() has taken the engine away.
 */
#include "SqliteRows.h"

#include "SqlValueText.h"
#include "SqliteEngine.h"

#include <sqlite3.h>

SqliteRows::SqliteRows(SqliteEngine *engine, sqlite3_stmt *stmt, const QString &keptAs)
    : m_engine(engine), m_stmt(stmt), m_keptAs(keptAs), m_columnCount(sqlite3_column_count(stmt))
{
}

SqliteRows::~SqliteRows()
{
    if (m_engine)
        m_engine->release(this, m_keptAs, m_stmt);
    else
        sqlite3_finalize(m_stmt);
}

bool SqliteRows::next()
{
    // Without an engine there is nobody to ask for an error text, so the rows give their own and
    // the statement is not stepped.
    if (!m_engine) {
        m_onRow = false;
        setError(QStringLiteral("The statement's connection was closed."));
        return false;
    }
    // SQLITE_DONE also makes next() return false, but sets no error here: that is how the end of
    // the rows differs from a failure.
    const int rc = sqlite3_step(m_stmt);
    m_onRow = rc == SQLITE_ROW;
    // A kept statement is prepared again at its first step when another
    // connection changed the table's columns.
    m_columnCount = sqlite3_column_count(m_stmt);
    // The engine tells why, the database being busy included.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        m_engine->failWithHandle();
        setError(m_engine->lastError());
    }
    m_engine->waitOver();
    return m_onRow;
}

int SqliteRows::columnCount() const
{
    return m_columnCount;
}

QString SqliteRows::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

bool SqliteRows::hasValue(int column) const
{
    return m_onRow && column >= 0 && column < m_columnCount;
}

bool SqliteRows::isNull(int column) const
{
    // Off a row, or for a column out of range, the answer is null, in line with the 0, 0.0 and
    // empty text of the other readers.
    return !hasValue(column) || sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 SqliteRows::integer(int column) const
{
    return hasValue(column) ? integerAt(column) : 0;
}

double SqliteRows::real(int column) const
{
    return hasValue(column) ? realAt(column) : 0.0;
}

QString SqliteRows::text(int column) const
{
    return hasValue(column) ? textAt(column) : QString();
}

bool SqliteRows::nextRow(const SqlRowTarget &target)
{
    if (!next())
        return false;
    // The readers passed here do not check the column, since next() has just reached a row; the
    // target must ask for columns below columnCount().
    target.fill([this](int c) { return integerAt(c); }, [this](int c) { return realAt(c); },
                [this](int c) { return textAt(c); });
    return true;
}

bool SqliteRows::plainText(int column, QByteArrayView *utf8) const
{
    if (!hasValue(column))
        return false;
    sqlite3_value *value = sqlite3_column_value(m_stmt, column);
    const int type = sqlite3_value_type(value);
    // A real is refused because textAt() formats it through SqlValueText, and SQLite's own text
    // for it could differ. `utf8` is then left unchanged.
    if (type == SQLITE_FLOAT)
        return false;
    if (type == SQLITE_NULL) {
        *utf8 = QByteArrayView();
        return true;
    }
    // The view points into the statement's memory and holds only until the next step or another
    // conversion of the value; a caller that needs it longer must copy it.
    const auto *data = reinterpret_cast<const char *>(sqlite3_value_text(value));
    *utf8 = QByteArrayView(data, sqlite3_value_bytes(value));
    return true;
}

bool SqliteRows::readPlainRow(const SqlPlainRowTarget &target) const
{
    // Unlike nextRow(), this reads the current row without stepping, so next() must have returned
    // true before.
    return m_onRow
        && target.fill([this](int c) { return integerAt(c); },
                       [this](int c, QByteArrayView *utf8) { return plainText(c, utf8); });
}

// The values are read through sqlite3_value: one call into the statement
// per value, as the plain column readers take, whatever the conversion.
qint64 SqliteRows::integerAt(int column) const
{
    sqlite3_value *value = sqlite3_column_value(m_stmt, column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return sqlite3_value_int64(value);
    case SQLITE_FLOAT:
        // Reals and texts go through SqlValueText instead of SQLite's own casts, so its rules
        // decide how they become integers.
        return SqlValueText::realToInteger(sqlite3_value_double(value));
    case SQLITE_NULL:
        return 0;
    default:
        return SqlValueText::toInteger(textOf(value));
    }
}

double SqliteRows::realAt(int column) const
{
    sqlite3_value *value = sqlite3_column_value(m_stmt, column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    case SQLITE_NULL:
        return 0.0;
    // Texts and blobs both come here and are parsed from their bytes read as UTF-8.
    default:
        return SqlValueText::toReal(textOf(value));
    }
}

QString SqliteRows::textAt(int column) const
{
    sqlite3_value *value = sqlite3_column_value(m_stmt, column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_FLOAT:
        return SqlValueText::fromReal(sqlite3_value_double(value));
    default:
        return textOf(value);
    }
}

QString SqliteRows::textOf(sqlite3_value *value)
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return QString::fromUtf8(data, sqlite3_value_bytes(value));
}
