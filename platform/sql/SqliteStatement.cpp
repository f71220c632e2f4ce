/*
 * Binds values to a prepared statement and runs it to its end. A failed bind is only remembered,
 * and exec() reports it before anything is stepped. The engine supplies the checks before a run
 * and the error texts after it; close() cuts that link.
 */
#include "SqliteStatement.h"

#include "SqliteEngine.h"
#include "core/FaultHook.h"

#include <sqlite3.h>

SqliteStatement::SqliteStatement(SqliteEngine *engine, sqlite3_stmt *stmt) : m_engine(engine), m_stmt(stmt) {}

SqliteStatement::~SqliteStatement()
{
    // The engine must forget the statement first: close() clears m_engine.
    if (m_engine)
        m_engine->forget(this);
    close();
}

void SqliteStatement::close()
{
    // Finalizing null does nothing, so the destructor may call this again after the engine has.
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_engine = nullptr;
}

void SqliteStatement::check(int rc)
{
    // A mark beyond the statement's is the caller's mistake, told by exec().
    if (rc != SQLITE_OK)
        m_bindFailed = true;
}

void SqliteStatement::bindNull(int index)
{
    // Callers count parameters from 0, SQLite from 1.
    check(sqlite3_bind_null(m_stmt, index + 1));
}

void SqliteStatement::bindInteger(int index, qint64 value)
{
    check(sqlite3_bind_int64(m_stmt, index + 1, value));
}

void SqliteStatement::bindReal(int index, double value)
{
    check(sqlite3_bind_double(m_stmt, index + 1, value));
}

void SqliteStatement::bindText(int index, QByteArrayView utf8)
{
    noteText(utf8);
    // SQLite binds NULL for a null pointer, so an empty view gets "" and stays an empty text.
    const char *data = utf8.data() ? utf8.data() : "";
    check(sqlite3_bind_text64(m_stmt, index + 1, data, sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8));
}

void SqliteStatement::bindBytes(int index, QByteArrayView bytes)
{
    const char *data = bytes.data() ? bytes.data() : "";
    check(sqlite3_bind_blob64(m_stmt, index + 1, data, sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT));
}

bool SqliteStatement::exec()
{
    if (m_engine && (!m_engine->admitted() || !m_engine->onItsFiles()))
        return fail(m_engine->lastError());
    FaultHook::step("statement");
    if (!m_stmt)
        return fail(QStringLiteral("The statement's connection was closed."));
    if (m_bindFailed) {
        // The mark is cleared so that one bad bind fails one run only.
        m_bindFailed = false;
        return fail(QStringLiteral("A value was bound to a parameter the statement does not have."));
    }
    if (refusesText())
        return false;
    int rc;
    // Rows that the statement returns are discarded; stepping on completes it.
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
    }
    // The reset allows new binds and another run; values already bound stay.
    sqlite3_reset(m_stmt);
    if (rc != SQLITE_DONE)
        m_engine->failWithHandle();
    m_engine->waitOver();
    if (rc != SQLITE_DONE)
        return fail(m_engine->lastError());
    succeed();
    return true;
}
