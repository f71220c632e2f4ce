/*
 * Runs SQL straight through sqlite3 or libpq behind one interface. The constructor leaves at most
 * one of the two connections set; Select, Exec and Insert choose their path by it and return false
 * when there is none. Statements are written with ? marks and values are passed as texts, a null
 * QByteArray standing for NULL. Errors of statements are printed to stderr, and the caller learns
 * only success or failure.
 */
#include "RawClient.h"

#include "support/OurSqliteCache.h"

#include <QDir>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

// As long as our engine waits for another connection's write.
constexpr int kBusyMs = 10000;

// PostgreSQL numbers its marks.
QByteArray NumberedMarks(const QByteArray &sql)
{
    // "a=? AND b=?" becomes "a=$1 AND b=$2". Quotes are not looked at, so a ? inside a literal is
    // numbered as well.
    QByteArray numbered;
    int mark = 0;
    for (char c : sql)
        numbered += c == '?' ? '$' + QByteArray::number(++mark) : QByteArray(1, c);
    return numbered;
}

// The values to the statement's marks, as texts (null for a null one's);
// they must outlive its steps.
void BindSqlite(sqlite3_stmt *statement, const std::vector<QByteArray> &values)
{
    // SQLite counts its marks from 1, hence i + 1. An empty value that is not null is bound as
    // empty text, not as NULL. SQLITE_STATIC makes SQLite read the caller's bytes in place instead
    // of copying them.
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i].isNull())
            sqlite3_bind_null(statement, int(i + 1));
        else
            sqlite3_bind_text(statement, int(i + 1), values[i].constData(), int(values[i].size()), SQLITE_STATIC);
    }
}

} // namespace

RawClient::RawClient(const SqlDataSource &source, const QString &database, Access access)
{
    if (source.kind != SqlEngineKind::Postgres) {
        const QByteArray file = QDir(source.location).filePath(database + QStringLiteral(".db")).toUtf8();
        // Neither flag includes SQLITE_OPEN_CREATE, so a missing file is an error and no empty
        // database is made in its place.
        const int flags = access == Access::Write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
        if (sqlite3_open_v2(file.constData(), &m_sqlite, flags, nullptr) != SQLITE_OK) {
            // A failed open can still hand back a connection that has to be closed.
            sqlite3_close(m_sqlite);
            m_sqlite = nullptr;
            return;
        }
        sqlite3_exec(m_sqlite, OurSqliteCachePragma().constData(), nullptr, nullptr, nullptr);
        // SQLite's LIKE ignores the case of ASCII letters by default; with this it tells them
        // apart, as PostgreSQL's does.
        sqlite3_exec(m_sqlite, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
        sqlite3_busy_timeout(m_sqlite, kBusyMs);
        return;
    }
    // The database is the schema of its name in any case.
    m_pg = PQconnectdb(source.location.toUtf8().constData());
    // Setting search_path for the session (the false) lets later statements name tables without
    // their schema. quote_ident keeps a schema such as Year2024 in its own spelling, although
    // year2024 finds it too.
    const QByteArray name = database.toUtf8();
    const char *const values[] = {name.constData()};
    PGresult *found = PQstatus(m_pg) != CONNECTION_OK
        ? nullptr
        : PQexecParams(m_pg,
                       "SELECT set_config('search_path', quote_ident(nspname), false) FROM pg_namespace "
                       "WHERE lower(nspname) = lower($1)",
                       1, nullptr, values, nullptr, nullptr, 0);
    // Exactly one row is needed: none means no such schema, and two mean schemas that differ only
    // in case, where the choice would be open.
    const bool ok = found && PQresultStatus(found) == PGRES_TUPLES_OK && PQntuples(found) == 1;
    PQclear(found);
    if (!ok) {
        std::fprintf(stderr, "%s", PQerrorMessage(m_pg));
        PQfinish(m_pg);
        m_pg = nullptr;
    }
}

RawClient::~RawClient()
{
    // Closing a null connection does nothing in sqlite3. The methods that step a statement
    // finalize it before they return, so none is left open here.
    sqlite3_close(m_sqlite);
    if (m_pg)
        PQfinish(m_pg);
}

bool RawClient::Select(const QString &sql, const Row &row, const std::vector<QByteArray> &values)
{
    const QByteArray text = sql.toUtf8();
    return m_sqlite ? SelectSqlite(text, row, values) : m_pg && SelectPostgres(text, row, values);
}

// The caller must finalize the statement it gets, and keep the values alive until its last step;
// null means the error is already printed.
sqlite3_stmt *RawClient::PrepareSqlite(const QByteArray &sql, const std::vector<QByteArray> &values)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_sqlite, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(m_sqlite));
        sqlite3_finalize(statement);
        return nullptr;
    }
    BindSqlite(statement, values);
    return statement;
}

// The caller clears the result. Parameter types are left to the server to infer, and the final 0
// asks for the results as text. Text parameters carry no length, so a value ends at its first zero
// byte.
PGresult *RawClient::RunPostgres(const QByteArray &sql, const std::vector<QByteArray> &values)
{
    const QByteArray numbered = NumberedMarks(sql);
    std::vector<const char *> texts;
    for (const QByteArray &value : values)
        texts.push_back(value.isNull() ? nullptr : value.constData());
    return PQexecParams(m_pg, numbered.constData(), int(texts.size()), nullptr, texts.data(), nullptr, nullptr, 0);
}

bool RawClient::SelectSqlite(const QByteArray &sql, const Row &row, const std::vector<QByteArray> &values)
{
    sqlite3_stmt *statement = PrepareSqlite(sql, values);
    if (!statement)
        return false;
    std::vector<const char *> texts(size_t(sqlite3_column_count(statement)));
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        // The pointers are null for NULL and hold only until the next step, so the callback must
        // copy what it keeps. The same vector serves all rows.
        for (size_t i = 0; i < texts.size(); ++i)
            texts[i] = reinterpret_cast<const char *>(sqlite3_column_text(statement, int(i)));
        row(texts);
    }
    // The loop also ends on an error, perhaps after some rows were handed over; false does not
    // mean that the callback was never called.
    if (step != SQLITE_DONE)
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(m_sqlite));
    sqlite3_finalize(statement);
    return step == SQLITE_DONE;
}

bool RawClient::SelectPostgres(const QByteArray &sql, const Row &row, const std::vector<QByteArray> &values)
{
    // Without values the text goes as it is, as a plain client sends it.
    PGresult *result = values.empty() ? PQexec(m_pg, sql.constData()) : RunPostgres(sql, values);
    const bool ok = PQresultStatus(result) == PGRES_TUPLES_OK;
    if (!ok)
        std::fprintf(stderr, "%s", PQresultErrorMessage(result));
    // A failed result gets no columns and no rows. Unlike with SQLite, the whole result is in
    // memory before the first callback.
    std::vector<const char *> texts(size_t(ok ? PQnfields(result) : 0));
    for (int r = 0; ok && r < PQntuples(result); ++r) {
        // PQgetvalue gives an empty text for NULL too, so PQgetisnull must tell the two apart. The
        // pointers hold until PQclear.
        for (size_t i = 0; i < texts.size(); ++i)
            texts[i] = PQgetisnull(result, r, int(i)) ? nullptr : PQgetvalue(result, r, int(i));
        row(texts);
    }
    PQclear(result);
    return ok;
}

bool RawClient::Exec(const QString &sql, const std::vector<QByteArray> &values, int *changed)
{
    const QByteArray text = sql.toUtf8();
    return m_sqlite ? ExecSqlite(text, values, changed) : m_pg && ExecPostgres(text, values, changed);
}

bool RawClient::ExecSqlite(const QByteArray &sql, const std::vector<QByteArray> &values, int *changed)
{
    sqlite3_stmt *statement = PrepareSqlite(sql, values);
    if (!statement)
        return false;
    // One step runs the whole statement only if it returns no rows; SQLITE_ROW counts as failure.
    // The count is written on success alone.
    const int step = sqlite3_step(statement);
    if (step != SQLITE_DONE)
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(m_sqlite));
    else if (changed)
        *changed = sqlite3_changes(m_sqlite);
    sqlite3_finalize(statement);
    return step == SQLITE_DONE;
}

bool RawClient::ExecPostgres(const QByteArray &sql, const std::vector<QByteArray> &values, int *changed)
{
    PGresult *result = RunPostgres(sql, values);
    // PQcmdTuples gives the count as text, "3" for three rows, and an empty text for a command
    // that counts none, which toInt turns into 0.
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!ok)
        std::fprintf(stderr, "%s", PQresultErrorMessage(result));
    else if (changed)
        *changed = QByteArray(PQcmdTuples(result)).toInt();
    PQclear(result);
    return ok;
}

// No transaction is begun here. Outside one of the caller's, SQLite commits row by row and keeps
// those before a failed one, while COPY is a single statement that keeps all rows or none.
bool RawClient::Insert(const QString &table, const QStringList &columns, const std::vector<std::vector<QByteArray>> &rows)
{
    if (m_pg)
        return CopyPostgres(table, columns, rows);
    if (!m_sqlite)
        return false;
    // Two columns a and b give "INSERT INTO t(a,b) VALUES(?,?)"; the names go in unquoted.
    const QByteArray sql = QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                               .arg(table, columns.join(u','), QStringList(columns.size(), QStringLiteral("?")).join(u','))
                               .toUtf8();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_sqlite, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(m_sqlite));
        return false;
    }
    bool ok = true;
    for (size_t r = 0; ok && r < rows.size(); ++r) {
        BindSqlite(statement, rows[r]);
        ok = sqlite3_step(statement) == SQLITE_DONE;
        // A statement must be reset before it can be bound again. Reset keeps the old bindings, so
        // a row shorter than the columns would repeat values of the row before.
        sqlite3_reset(statement);
    }
    if (!ok)
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(m_sqlite));
    sqlite3_finalize(statement);
    return ok;
}

// COPY's text format: a tab between values, \N for null, and the
// backslash, tab, line feed and carriage return of a value escaped.
bool RawClient::CopyPostgres(const QString &table, const QStringList &columns,
                             const std::vector<std::vector<QByteArray>> &rows)
{
    const QByteArray copy = QStringLiteral("COPY %1(%2) FROM STDIN").arg(table, columns.join(u',')).toUtf8();
    PGresult *started = PQexec(m_pg, copy.constData());
    const bool copying = PQresultStatus(started) == PGRES_COPY_IN;
    if (!copying)
        std::fprintf(stderr, "%s", PQresultErrorMessage(started));
    PQclear(started);
    if (!copying)
        return false;
    QByteArray data;
    for (const std::vector<QByteArray> &row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                data += '\t';
            // Only this bare \N is null: a value of those two characters gets its backslash
            // doubled below and arrives as text.
            if (row[i].isNull()) {
                data += "\\N";
                continue;
            }
            for (char c : row[i]) {
                switch (c) {
                case '\\':
                    data += "\\\\";
                    break;
                case '\t':
                    data += "\\t";
                    break;
                case '\n':
                    data += "\\n";
                    break;
                case '\r':
                    data += "\\r";
                    break;
                default:
                    data += c;
                }
            }
        }
        data += '\n';
    }
    // Success here means only that the data was passed on; the server's verdict on the rows comes
    // with the results.
    bool ok = PQputCopyData(m_pg, data.constData(), int(data.size())) == 1 && PQputCopyEnd(m_pg, nullptr) == 1;
    // Results are read until there are no more, even after an error, because the connection takes
    // no new command before that.
    while (PGresult *result = PQgetResult(m_pg)) {
        if (PQresultStatus(result) != PGRES_COMMAND_OK) {
            std::fprintf(stderr, "%s", PQresultErrorMessage(result));
            ok = false;
        }
        PQclear(result);
    }
    return ok;
}
