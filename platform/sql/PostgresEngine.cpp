#include "PostgresEngine.h"

#include "PostgresConfinedRole.h"
#include "PostgresFunctions.h"
#include "PostgresLockWatch.h"
#include "PostgresLogin.h"
#include "PostgresRoundTrip.h"
#include "PostgresRows.h"
#include "PostgresStatement.h"
#include "SqlDeclaredNames.h"
#include "SqlTokenizer.h"
#include "core/FaultHook.h"

#include <libpq-fe.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScopedValueRollback>

#include <sys/socket.h>

#include <utility>
#include <vector>

namespace {

const char *const kBegin = "BEGIN";
// A database, role or client setting may have turned it off; the
// statements of the system write backslashes as plain characters.
const char *const kStandardStrings = "SET standard_conforming_strings = on";
// The server looks every few seconds whether the client of a running
// statement is still there: a program that was killed, or whose machine
// went, leaves no statement running with its locks. A server before
// version 14, or on a system that cannot tell, refuses the setting: the
// session goes on without it.
const char *const kEndGoneClients = "SET client_connection_check_interval = 2000";
const char *const kNoDiskWait = "SET synchronous_commit = off";
const char *const kRelease = "RELEASE SAVEPOINT tq_statement";
const char *const kRollback = "ROLLBACK";
const char *const kSavepoint = "SAVEPOINT tq_statement";
const char *const kUndoStatement = "ROLLBACK TO SAVEPOINT tq_statement";
constexpr qsizetype kServerTextsKept = 512;
const char *const kLockForWriting = "SELECT pg_advisory_xact_lock(hashtextextended($1, 0))";

bool succeeded(const PGresult *result)
{
    switch (PQresultStatus(result)) {
    case PGRES_COMMAND_OK:
    case PGRES_TUPLES_OK:
    case PGRES_EMPTY_QUERY:
        return true;
    default:
        return false;
    }
}

QString quoted(const QString &name)
{
    QString q = name;
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

bool isMaster(const QString &name)
{
    return name.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0;
}

// Schemas of the server and of this layer, which are no databases of the
// data source.
bool isReserved(const QString &name)
{
    static const QStringList reserved{QStringLiteral("master"), QStringLiteral("public"),
                                      QStringLiteral("information_schema"), PostgresFunctions::schema()};
    return name.startsWith(QLatin1String("pg_"), Qt::CaseInsensitive) || reserved.contains(name, Qt::CaseInsensitive);
}

bool isUserSchema(const QString &name)
{
    return SqlEngine::isPlainName(name) && !isReserved(name);
}

// A table that a disposable connection makes keeps no log: the server
// neither writes nor flushes one for its rows and indexes, and a crash
// empties it, which costs nothing for data that goes with the run.
QString unlogged(const QString &sql)
{
    static const QRegularExpression createTable(QStringLiteral("^\\s*CREATE\\s+TABLE\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    QString text = sql;
    return text.replace(createTable, QStringLiteral("CREATE UNLOGGED TABLE"));
}

// A name as the creating statement declared it, when its comment holds
// that name; else the name of the catalogue.
QString declared(const QString &catalogueName, const QString &comment)
{
    return comment.compare(catalogueName, Qt::CaseInsensitive) == 0 ? comment : catalogueName;
}

SqlColumnKind kindOf(const QString &type)
{
    static const QStringList integers{"int2", "int4", "int8"};
    static const QStringList numerics{"numeric", "float4", "float8", "money"};
    static const QStringList characters{"bpchar", "varchar", "text"};
    if (integers.contains(type))
        return SqlColumnKind::Integer;
    if (numerics.contains(type))
        return SqlColumnKind::Numeric;
    if (characters.contains(type))
        return SqlColumnKind::Character;
    return SqlColumnKind::Other;
}

// The tables whose oids the catalogue reads below select, by the schema's
// name: the one a name means (of tables whose names differ only in case,
// the one named exactly wins; the name is bound twice after the schema),
// or all of them.
const QString kNamedTable = QStringLiteral("SELECT c.oid FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                           "WHERE n.nspname = ? AND lower(c.relname) = lower(?) "
                                           "AND c.relkind IN ('r', 'p') ORDER BY c.relname = ? DESC, c.oid LIMIT 1");
const QString kSchemaTables = QStringLiteral("SELECT c.oid FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                             "WHERE n.nspname = ? AND c.relkind IN ('r', 'p')");

// The columns of the tables `relations` selects, by table and place: the
// table's oid, then what columnAt() reads.
QString columnsSelect(const QString &relations)
{
    return QStringLiteral("SELECT a.attrelid, a.attname, t.typname, col_description(a.attrelid, a.attnum), "
                          "CASE WHEN t.typname IN ('varchar', 'bpchar') AND a.atttypmod > 4 "
                          "THEN a.atttypmod - 4 ELSE 0 END "
                          "FROM pg_attribute a JOIN pg_type t ON t.oid = a.atttypid "
                          "WHERE a.attnum > 0 AND NOT a.attisdropped AND a.attrelid IN (%1) "
                          "ORDER BY a.attrelid, a.attnum")
        .arg(relations);
}

SqlColumn columnAt(const SqlRows &rows)
{
    return {declared(rows.text(1), rows.text(3)), kindOf(rows.text(2)), int(rows.integer(4))};
}

// The indexes of the tables `relations` selects, constraint indexes left
// out, a row per column in the index's order: the table's oid, then what
// addIndexColumn() reads.
QString indexesSelect(const QString &relations)
{
    return QStringLiteral("SELECT x.indrelid, i.relname, a.attname, col_description(a.attrelid, a.attnum), "
                          "x.indisunique "
                          "FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
                          "JOIN LATERAL unnest(x.indkey) WITH ORDINALITY k(attnum, ord) ON true "
                          "JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = k.attnum "
                          "WHERE NOT x.indisprimary AND NOT EXISTS "
                          "(SELECT 1 FROM pg_constraint o WHERE o.conindid = x.indexrelid) "
                          "AND x.indrelid IN (%1) "
                          "ORDER BY x.indrelid, i.relname, k.ord")
        .arg(relations);
}

void addIndexColumn(QList<SqlIndex> &indexes, const SqlRows &rows)
{
    if (indexes.isEmpty() || indexes.last().name != rows.text(1))
        indexes.append({rows.text(1), {}, rows.integer(4) != 0});
    indexes.last().columns.append(declared(rows.text(2), rows.text(3)));
}

void ignoreNotice(void *, const char *) {}

QString searchPath(const QString &schema)
{
    return QStringLiteral("SET search_path = %1, %2").arg(quoted(schema), PostgresFunctions::schema());
}

QByteArray tagOf(const PGresult *result)
{
    return PQcmdStatus(const_cast<PGresult *>(result));
}

// The rows the command wrote by its tag: INSERT, UPDATE, DELETE or MERGE,
// whether it returns them or not (not a SELECT, whose tag counts the rows
// it gave).
qint64 changedRows(const PGresult *result)
{
    const QByteArray tag = tagOf(result);
    const bool changes = tag.startsWith("INSERT ") || tag.startsWith("UPDATE ") || tag.startsWith("DELETE ")
                         || tag.startsWith("MERGE ");
    return changes ? QByteArray(PQcmdTuples(const_cast<PGresult *>(result))).toLongLong() : 0;
}

// The rows CREATE TABLE ... AS or SELECT ... INTO put into the table it
// made: its tag is a SELECT's, but it gives no rows.
qint64 createdRows(const PGresult *result)
{
    const bool creates = PQresultStatus(result) == PGRES_COMMAND_OK && tagOf(result).startsWith("SELECT ");
    return creates ? QByteArray(PQcmdTuples(const_cast<PGresult *>(result))).toLongLong() : 0;
}

// The bytes of the values of a result's one row (single-row mode).
qint64 rowBytes(const PGresult *result)
{
    qint64 bytes = 0;
    for (int column = 0; column < PQnfields(result); ++column)
        bytes += PQgetlength(result, 0, column);
    return bytes;
}

// How long a stop waits for the server to end the statement before it cuts
// the session off.
constexpr qint64 kStopGraceMs = 500;

} // namespace

PostgresEngine::PostgresEngine(const SqlDataSource &source) : SqlEngine(source), m_watchLogin(source) {}

PostgresEngine::~PostgresEngine()
{
    if (m_conn)
        PQfinish(m_conn);
}

bool PostgresEngine::start()
{
    const PostgresLogin login(dataSource());
    m_conn = PQconnectdbParams(login.keys(), login.values(), 1);
    if (PQstatus(m_conn) != CONNECTION_OK) {
        failWith(nullptr);
        PQfinish(m_conn);
        m_conn = nullptr;
        return false;
    }
    PQsetNoticeProcessor(m_conn, ignoreNotice, nullptr);
    if (!command(kStandardStrings))
        return false;
    endGoneClients();
    QString error;
    if (!PostgresFunctions::install(m_conn, &error))
        return fail(error);
    if (!useDatabase(QStringLiteral("master")))
        return false;
    // The connection's own database is the first one its user makes
    // current.
    m_home.clear();
    m_homeSchemas.clear();
    return true;
}

bool PostgresEngine::failWith(PGresult *result, bool lookFailed)
{
    const char *message = result ? PQresultErrorMessage(result) : "";
    if (!*message)
        message = m_conn ? PQerrorMessage(m_conn) : "The database is not open.";
    const QString text = QString::fromUtf8(message).trimmed();
    if (m_conn && sessionGone(result))
        return lose(text);
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    // The look ahead of the statement found the database replaced.
    if (lookFailed && qstrcmp(state, PostgresFunctions::sameDatabaseState()) == 0) {
        m_replaced = true;
        return failReplaced();
    }
    // The statement that waited for another session's lock was cancelled.
    if (m_lockWaitGivenUp && qstrcmp(state, "57014") == 0)
        return fail(QStringLiteral("The statement waited for a lock that another connection holds; "
                                   "the wait was given up."),
                    SqlFailure::Busy);
    // A denial names what was refused in the server's one line, without
    // the excerpt of the text sent, which holds the statement savepoint's
    // commands beside what the caller wrote. A confined connection's
    // statements run in its caller's transaction: one that cannot run
    // inside a transaction (VACUUM, CREATE DATABASE, ...) asks for more
    // than it may do.
    const bool permission = qstrcmp(state, "42501") == 0;
    if (permission || (m_confined && qstrcmp(state, "25001") == 0)) {
        const char *primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        return deny(primary ? QString::fromUtf8(primary) : text,
                    permission ? SqlDenial::Permission : SqlDenial::OutsideTransaction);
    }
    return fail(text);
}

bool PostgresEngine::sessionGone(const PGresult *result)
{
    // A round trip always ends out of pipeline mode: one that could not
    // leave it lost its answers with the connection.
    if (PQstatus(m_conn) == CONNECTION_BAD || PQpipelineStatus(m_conn) != PQ_PIPELINE_OFF)
        return true;
    // The server's own word that it ends the session: a connection
    // failure, an administrator's or a shutdown's end.
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    if (state && *state) {
        const QByteArray code(state);
        return code.startsWith("08") || code.startsWith("57P");
    }
    // An error of the client library's own, as a server that vanished
    // without a word leaves it (a send that broke, the end of the stream,
    // a reset): the socket tells, once read, whether it is still there.
    return !PQconsumeInput(m_conn) || PQstatus(m_conn) == CONNECTION_BAD;
}

bool PostgresEngine::lose(const QString &message)
{
    if (m_lost)
        return fail(message, SqlFailure::Refused);
    dropSession(m_sentInTransaction);
    // Telling the loss is this action's try: the next action reconnects.
    m_retry.take();
    return fail(message, SqlFailure::ConnectionLost);
}

void PostgresEngine::dropSession(bool cut)
{
    m_lost = true;
    m_cut = cut;
    // Nothing more of the session is sent: a new one is made, on the
    // connection's own database.
    m_beginPending = false;
    m_locks.clear();
    if (!m_home.isEmpty()) {
        m_current = m_home;
        setSchemas(m_homeSchemas);
    }
}

bool PostgresEngine::endedWhileIdle()
{
    // The first read takes what the server said as it went (told as a
    // notice to a connection that waits for nothing), the next one meets
    // the end of the stream.
    for (int read = 0; read < 2; ++read) {
        if (!PQconsumeInput(m_conn))
            return true;
    }
    return PQstatus(m_conn) == CONNECTION_BAD;
}

bool PostgresEngine::ready()
{
    if (!admitted())
        return false;
    // A session the server ended between two actions is found before the
    // action sends anything, and made again without a word.
    if (!m_lost && !inTransaction() && m_idleCheck.take() && endedWhileIdle())
        dropSession(false);
    if (!m_lost)
        return true;
    if (m_cut || !m_retry.take())
        return fail(QStringLiteral("The connection to the server was lost."), SqlFailure::Refused);
    return reconnect();
}

bool PostgresEngine::reconnect()
{
    PQreset(m_conn);
    if (PQstatus(m_conn) != CONNECTION_OK)
        return fail(QString::fromUtf8(PQerrorMessage(m_conn)).trimmed(), SqlFailure::ConnectionLost);
    m_lost = false;
    m_savepoint = false;
    m_beginPending = false;
    m_locks.clear();
    m_kept.clear();
    m_looksPrepared.clear();
    m_readOnly = ReadOnly::Off;
    ++m_session;
    return resumeSession();
}

// The server forgot the session's settings and its locks; a database held
// by another connection meanwhile is no longer held.
bool PostgresEngine::resumeSession()
{
    const QScopedValueRollback<bool> settingUp(m_settingUp, true);
    const QSet<QString> held = std::exchange(m_held, {});
    if (!command(kStandardStrings))
        return false;
    endGoneClients();
    if (!command(searchPath(currentSchema()).toUtf8().constData())
        || (!isMaster(m_current) && (!lockAsUsed(m_current) || !prepareLook()))
        || (m_disposable && !command(kNoDiskWait)))
        return false;
    for (const QString &name : held)
        holdDatabase(name);
    succeed();
    return true;
}

void PostgresEngine::endGoneClients()
{
    if (!command(kEndGoneClients) && !m_lost)
        succeed();
}

bool PostgresEngine::command(const char *sql)
{
    if (!m_conn)
        return failWith(nullptr);
    if (!ready())
        return false;
    m_sentInTransaction = inTransaction();
    QList<const char *> guard;
    if (std::exchange(m_beginPending, false))
        guard << kBegin;
    int failedStep = -1;
    PGresult *result = runText(sql, guard, &failedStep);
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    if (ok)
        succeed();
    else
        failWith(result);
    PQclear(result);
    return ok;
}

PGresult *PostgresEngine::run(const QString &sql, const QVariantList &params, int *failed)
{
    // Should a statement have turned the option off again, the literals
    // still mean what they say.
    if (!acceptsTexts(sql, params))
        return nullptr;
    if (params.isEmpty())
        return runGuarded(SqlTokenizer::escapeBackslashLiterals(sql).toUtf8(), {}, failed);
    PostgresStatement statement(this, serverText(sql));
    statement.bindAll(params);
    PGresult *result = runKept(statement);
    // A kept statement whose table changed its columns since is prepared
    // again.
    if (!result && lastError().contains(QLatin1String("cached plan must not change result type"))) {
        m_kept.forget(statement.key());
        statement.setName({});
        result = runKept(statement);
    }
    return result;
}

const PostgresStatement::ServerText &PostgresEngine::serverText(const QString &sql)
{
    auto text = m_serverTexts.constFind(sql);
    if (text == m_serverTexts.cend()) {
        if (m_serverTexts.size() >= kServerTextsKept)
            m_serverTexts.clear();
        text = m_serverTexts.insert(sql, PostgresStatement::serverText(SqlTokenizer::escapeBackslashLiterals(sql)));
    }
    return *text;
}

PGresult *PostgresEngine::runKept(PostgresStatement &statement)
{
    // A lost connection is made again first: the statements kept on the
    // old one are gone with it.
    if (!m_conn) {
        failWith(nullptr);
        return nullptr;
    }
    if (!ready())
        return nullptr;
    const QByteArray key = statement.key();
    const PostgresKeptStatements::Use use = keptUse(statement);
    PGresult *result = runGuarded({}, [&] {
        if (use.prepare && !statement.queuePrepare(m_conn, use.name))
            return 0;
        statement.setName(use.name);
        return statement.queue(m_conn) ? (use.prepare ? 2 : 1) : 0;
    });
    if (result && use.prepare)
        m_kept.prepared(key, use.name);
    // The statement goes out of scope without dropping the kept one.
    statement.setName({});
    return result;
}

PostgresKeptStatements::Use PostgresEngine::keptUse(const PostgresStatement &statement)
{
    if (m_readOnly != ReadOnly::Off || statement.planEach())
        return {};
    return m_kept.use(statement.key());
}

PGresult *PostgresEngine::runGuarded(const QByteArray &text, const std::function<int()> &queue, int *queueFailed)
{
    if (!m_conn) {
        failWith(nullptr);
        return nullptr;
    }
    if (!ready())
        return nullptr;
    if (m_replaced && !m_settingUp) {
        failReplaced();
        return nullptr;
    }
    // Read-only statements run without one: the read-only savepoint undoes
    // a failure, and a statement savepoint released above it would keep the
    // transaction read-only.
    const bool guarded = inTransaction() && m_readOnly == ReadOnly::Off;
    // The locks for writing go with a statement that a writable transaction
    // sends in a pipeline, ahead of any other alone.
    QStringList locks;
    if (guarded && queue)
        locks = std::exchange(m_locks, {});
    else if (!m_locks.isEmpty() && !sendLocks())
        return nullptr;
    m_sentInTransaction = inTransaction();
    // The round trip that begins the transaction takes no savepoint: what
    // fails in it is undone by rolling back the transaction, which had done
    // nothing else, to begin again with the next statement.
    const bool beginning = std::exchange(m_beginPending, false);
    const bool savepoint = guarded && !beginning;
    QList<const char *> guard;
    if (beginning)
        guard << kBegin;
    // The action's first round trip looks whether the database is still the
    // one opened, ahead of anything that reads or writes it.
    QByteArray look;
    if (!m_settingUp && !m_looked.taken())
        look = preparedLook();
    // Where the look sits among the steps sent: only its failure tells that
    // the database was replaced, as a statement of the caller's may raise
    // the same code.
    int lookStep = -1;
    if (!look.isEmpty() && m_looked.take()) {
        lookStep = int(guard.size());
        guard << look.constData();
    }
    if (savepoint && m_savepoint)
        guard << kRelease;
    if (savepoint)
        guard << kSavepoint;
    // The text is the look itself when it is sent alone (databaseReplaced()).
    if (!queue && !text.isEmpty() && text == preparedLook())
        lookStep = int(guard.size());
    // A failing statement is undone back to after the locks, which stay.
    QList<const char *> afterLocks;
    if (savepoint)
        afterLocks << kRelease << kSavepoint;
    const auto lockedQueue = [&] {
        const int steps = queueLocks(locks);
        bool queued = steps > 0;
        for (const char *step : afterLocks)
            queued = queued && PQsendQueryParams(m_conn, step, 0, nullptr, nullptr, nullptr, nullptr, 0);
        const int statements = queued ? queue() : 0;
        return statements > 0 ? steps + int(afterLocks.size()) + statements : 0;
    };
    int failedStep = -1;
    PGresult *result = !queue           ? runText(text, guard, &failedStep)
                       : locks.isEmpty() ? runPipeline(guard, queue, &failedStep)
                                         : runPipeline(guard, lockedQueue, &failedStep);
    const int lockSteps = locks.isEmpty() ? 0 : int(locks.size() + afterLocks.size());
    if (queueFailed) {
        const int ahead = int(guard.size()) + lockSteps;
        *queueFailed = failedStep < ahead ? -1 : failedStep - ahead;
    }
    // The savepoint stands when its step went through.
    if (savepoint)
        m_savepoint = failedStep < 0 || failedStep >= int(guard.size());
    if (std::exchange(m_overBound, false)) {
        // The session is cut off: the transaction goes with it.
        dropSession(m_sentInTransaction);
        m_retry.take();
        deny(QStringLiteral("The rows of the statement add up to more than %1 MiB, the most a confined connection "
                            "fetches; the session was ended to refuse them.")
                 .arg(kConfinedValueBytes >> 20),
             SqlDenial::TooLarge);
        return nullptr;
    }
    if (result && succeeded(result))
        return result;
    failWith(result, lookStep >= 0 && failedStep == lookStep);
    PQclear(result);
    if (m_lost)
        return nullptr;
    int undoFailed = -1;
    if (savepoint && m_savepoint)
        PQclear(runText(kUndoStatement, {}, &undoFailed));
    if (guarded && beginning) {
        PQclear(runText(kRollback, {}, &undoFailed));
        m_beginPending = true;
    }
    // The locks go with the next statement again when the failure undid
    // them, or came before they were had: no statement of the transaction
    // runs without the locks taken before it.
    if (guarded && (beginning || failedStep < int(guard.size()) + lockSteps))
        m_locks = locks + m_locks;
    return nullptr;
}

PGresult *PostgresEngine::runText(const QByteArray &text, const QList<const char *> &guard, int *failedStep)
{
    m_lockWaitGivenUp = false;
    // The guard's commands go ahead of the text in the same round trip.
    QByteArray sent;
    for (const char *step : guard)
        sent += QByteArray(step) + "; ";
    sent += text;
    if (!PQsendQuery(m_conn, sent.constData()))
        return nullptr;
    // Rows that are dropped come one by one, each measured as it comes.
    const bool dropRows = m_dropRows && PQsetSingleRowMode(m_conn);
    PostgresRoundTrip trip(m_conn, m_lockWatch, m_watchLogin, m_lockWaitAction);
    // The server runs no statement after a failing one: the last result is
    // the failure then.
    PGresult *last = nullptr;
    int step = 0;
    qint64 statementBytes = 0; // of the rows of the statement that runs
    while (PGresult *result = trip.next()) {
        const ExecStatusType status = PQresultStatus(result);
        if (dropRows && status == PGRES_SINGLE_TUPLE) {
            statementBytes += rowBytes(result);
            PQclear(result);
            // Nothing more of the statement is taken: the session is cut
            // off at once, for the server to roll back.
            if (statementBytes > kConfinedValueBytes) {
                *failedStep = step;
                m_overBound = true;
                ::shutdown(PQsocket(m_conn), SHUT_RDWR);
                break;
            }
            continue;
        }
        statementBytes = 0;
        if (step >= guard.size()) {
            const qint64 changed = changedRows(result);
            m_changes += changed;
            m_rowsTagged += changed + createdRows(result);
            m_truncated = m_truncated || tagOf(result).startsWith("TRUNCATE");
        }
        if (!succeeded(result) && *failedStep < 0)
            *failedStep = step;
        PQclear(last);
        last = result;
        ++step;
        // A copy waits for data that is never sent; the connection is left
        // to it, as PQexec leaves it.
        if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH)
            break;
    }
    m_lockWaitGivenUp = trip.givenUp();
    if (m_overBound) {
        PQclear(last);
        return nullptr;
    }
    // A text of no statement answers for itself, not by the guard's last.
    if (last && step == guard.size() && *failedStep < 0) {
        PQclear(last);
        return PQmakeEmptyPGresult(m_conn, PGRES_EMPTY_QUERY);
    }
    return last;
}

PGresult *PostgresEngine::runPipeline(const QList<const char *> &guard, const std::function<int()> &queue,
                                      int *failedStep)
{
    m_lockWaitGivenUp = false;
    m_stepChanges.clear();
    if (!PQenterPipelineMode(m_conn))
        return nullptr;
    bool queued = true;
    for (const char *step : guard)
        queued = queued && sendStep(step);
    const int statements = queued ? queue() : 0;
    queued = statements > 0 && PQpipelineSync(m_conn);
    PostgresRoundTrip trip(m_conn, m_lockWatch, m_watchLogin, m_lockWaitAction);
    // Each query's result is followed by a null; the sync ends the round
    // trip. A failure turns the queries after it into aborted ones: the
    // first failure is the one that counts.
    PGresult *answer = nullptr;
    for (int step = 0; queued && step < guard.size() + statements; ++step) {
        PGresult *result = trip.next();
        if (!result) {
            queued = false;
            break;
        }
        while (PGresult *more = trip.next())
            PQclear(more);
        m_stepChanges.append(changedRows(result));
        if (answer && succeeded(answer)) {
            PQclear(answer);
            answer = nullptr;
        }
        if (!answer) {
            answer = result;
            if (!succeeded(result))
                *failedStep = step;
        } else {
            PQclear(result);
        }
    }
    endPipeline(trip);
    m_lockWaitGivenUp = trip.givenUp();
    if (!queued && !answer)
        return nullptr;
    return answer;
}

bool PostgresEngine::sendStep(const char *step)
{
    // A statement prepared in the session goes by its name, unparsed.
    static constexpr char kExecute[] = "EXECUTE ";
    if (qstrncmp(step, kExecute, sizeof kExecute - 1) == 0)
        return PQsendQueryPrepared(m_conn, step + sizeof kExecute - 1, 0, nullptr, nullptr, nullptr, 0);
    return PQsendQueryParams(m_conn, step, 0, nullptr, nullptr, nullptr, nullptr, 0);
}

int PostgresEngine::queueLocks(const QStringList &locks)
{
    for (const QString &name : locks) {
        const QByteArray value = name.toUtf8();
        const char *values[] = {value.constData()};
        if (!PQsendQueryParams(m_conn, kLockForWriting, 1, nullptr, values, nullptr, nullptr, 0))
            return 0;
    }
    return int(locks.size());
}

bool PostgresEngine::sendLocks()
{
    const QStringList locks = std::exchange(m_locks, {});
    if (locks.isEmpty())
        return true;
    PGresult *result = runGuarded({}, [&] { return queueLocks(locks); });
    PQclear(result);
    // Locks not had go with the next statement again, as runGuarded()
    // sends them.
    if (!result && !m_lost && inTransaction())
        m_locks = locks + m_locks;
    return result != nullptr;
}

void PostgresEngine::endPipeline(PostgresRoundTrip &trip)
{
    // The sync's result, then whatever a broken round trip left.
    for (int tries = 0; !PQexitPipelineMode(m_conn) && tries < 1000; ++tries) {
        PGresult *result = trip.next();
        if (!result && PQstatus(m_conn) == CONNECTION_BAD)
            break;
        PQclear(result);
    }
}

bool PostgresEngine::exec(const QString &sql, const QVariantList &params)
{
    m_changes = 0;
    m_rowsTagged = 0;
    m_truncated = false;
    m_changesCounted = true;
    setFailedStatement(-1);
    if (!starting(sql, params))
        return false;
    // A text from outside: its rows are dropped as they come, and what its
    // statements' tags count is held against what the server counted.
    const bool outside = m_confined && params.isEmpty();
    qint64 writtenBefore = 0;
    if (outside && !rowsWritten(&writtenBefore))
        return false;
    const QString text = m_disposable ? unlogged(sql) : sql;
    // The declared names are recorded in the same text, so that they come
    // and go with the statement.
    QList<int> owners;
    int failed = 0;
    m_dropRows = outside;
    PGresult *result = run(params.isEmpty() ? withDeclaredNames(text, owners) : text, params, &failed);
    m_dropRows = false;
    if (!result) {
        m_changes = 0;
        setFailedStatement(failed >= 0 && failed < owners.size() ? owners[failed] : failed);
        return false;
    }
    if (!params.isEmpty())
        m_changes = changedRows(result);
    PQclear(result);
    qint64 writtenAfter = 0;
    if (outside && !rowsWritten(&writtenAfter))
        return false;
    // A temporary table dropped takes its rows out of the server's count.
    m_changesCounted = !outside || (!m_truncated && writtenAfter - writtenBefore <= m_rowsTagged);
    succeed();
    return true;
}

bool PostgresEngine::selectInteger(const QString &sql, qint64 *value)
{
    const std::unique_ptr<SqlRows> answer = query(sql);
    if (!answer)
        return false;
    if (!answer->next())
        return fail(answer->error().isEmpty() ? QStringLiteral("The server gave no answer to: %1").arg(sql)
                                              : answer->error());
    *value = answer->integer(0);
    return true;
}

bool PostgresEngine::rowsWritten(qint64 *rows)
{
    return selectInteger(
        QStringLiteral("SELECT coalesce(sum(n_tup_ins + n_tup_upd + n_tup_del), 0) FROM pg_stat_xact_user_tables"),
        rows);
}

bool PostgresEngine::transactionWrote(bool *wrote)
{
    *wrote = false;
    // A transaction that sent nothing yet wrote nothing.
    if (!inTransaction() || m_beginPending) {
        succeed();
        return true;
    }
    qint64 assigned = 0;
    if (!selectInteger(QStringLiteral("SELECT txid_current_if_assigned() IS NOT NULL"), &assigned))
        return false;
    *wrote = assigned != 0;
    return true;
}

QStringList PostgresEngine::declaredNameComments(const QString &sql) const
{
    if (!sql.contains(QLatin1String("TABLE"), Qt::CaseInsensitive))
        return {};
    QStringList comments;
    for (const SqlDeclaredNames::Table &table : SqlDeclaredNames::parse(sql)) {
        if (!table.name.isEmpty())
            comments << QStringLiteral("COMMENT ON TABLE %1 IS %2").arg(table.reference, literal(table.name));
        for (const SqlDeclaredNames::Column &column : table.columns)
            comments << QStringLiteral("COMMENT ON COLUMN %1.%2 IS %3")
                            .arg(table.reference, column.reference, literal(column.name));
    }
    return comments;
}

QString PostgresEngine::withDeclaredNames(const QString &sql, QList<int> &owners) const
{
    if (!sql.contains(QLatin1String("TABLE"), Qt::CaseInsensitive))
        return sql;
    // Each statement's names follow it before the next statement runs: a
    // later one may drop or rename the table.
    const QList<SqlToken> tokens = SqlTokenizer::tokenize(sql);
    const QList<SqlTokenSpan> statements = SqlTokenizer::statements(tokens);
    QString text;
    qsizetype done = 0;
    bool named = false;
    for (qsizetype i = 0; i < statements.size(); ++i) {
        const SqlTokenSpan &statement = statements[i];
        const QStringList comments = declaredNameComments(
            SqlTokenizer::join(tokens.mid(statement.first, statement.end - statement.first)));
        named = named || !comments.isEmpty();
        text += SqlTokenizer::join(tokens.mid(done, statement.end - done));
        for (const QString &comment : comments)
            text += QStringLiteral("\n;") + comment;
        done = statement.end;
        owners.insert(owners.size(), comments.size() + 1, int(i));
    }
    if (!named) {
        owners.clear();
        return sql;
    }
    return text + SqlTokenizer::join(tokens.mid(done));
}

QString PostgresEngine::literal(const QString &text) const
{
    const QByteArray utf8 = text.toUtf8();
    char *escaped = PQescapeLiteral(m_conn, utf8.constData(), size_t(utf8.size()));
    if (!escaped)
        return QStringLiteral("NULL");
    const QString result = QString::fromUtf8(escaped);
    PQfreemem(escaped);
    return result;
}

std::unique_ptr<SqlStatement> PostgresEngine::prepare(const QString &sql)
{
    if (!acceptsTexts(sql, {}))
        return nullptr;
    auto statement = std::make_unique<PostgresStatement>(this, SqlTokenizer::escapeBackslashLiterals(sql));
    const QByteArray name = "tq_statement_" + QByteArray::number(++m_statements);
    PGresult *result = runGuarded({}, [&] { return statement->queuePrepare(m_conn, name) ? 1 : 0; });
    if (!result)
        return nullptr;
    PQclear(result);
    statement->setName(name);
    succeed();
    return statement;
}

void PostgresEngine::forgetStatement(const QByteArray &name, int session)
{
    if (session != m_session)
        return;
    const QByteArray sql = "DEALLOCATE " + name;
    if (PGresult *result = runGuarded(sql, {}))
        PQclear(result);
}

bool PostgresEngine::execStatement(const PostgresStatement &statement)
{
    if (!admitted())
        return false;
    FaultHook::step("statement");
    m_changes = 0;
    if (statement.session() != m_session)
        return fail(QStringLiteral("The statement was prepared on a connection that has since been lost."));
    PGresult *result = runGuarded({}, [&] { return statement.queue(m_conn) ? 1 : 0; });
    if (!result)
        return false;
    m_changes = changedRows(result);
    PQclear(result);
    succeed();
    return true;
}

bool PostgresEngine::execBatch(const QList<SqlBoundStatement> &statements, std::unique_ptr<SqlRows> *rows,
                               qsizetype *failed, QList<qint64> *changes)
{
    m_changes = 0;
    if (rows && cancelledRead(statements.constLast().sql)) {
        if (failed)
            *failed = statements.size() - 1;
        return false;
    }
    for (qsizetype i = 0; i < statements.size(); ++i) {
        if (!starting(statements[i].sql, statements[i].params)) {
            if (failed)
                *failed = i;
            return false;
        }
    }
    // A kept statement whose table changed its columns since is prepared
    // again; the failure undid the batch whole.
    bool stale = false;
    qsizetype failing = 0;
    PGresult *result = runBatch(statements, &failing, &stale, changes);
    if (!result && stale)
        result = runBatch(statements, &failing, &stale, changes);
    if (!result) {
        if (failed)
            *failed = failing;
        return false;
    }
    if (rows)
        *rows = std::make_unique<PostgresRows>(result);
    else
        PQclear(result);
    succeed();
    return true;
}

PGresult *PostgresEngine::runBatch(const QList<SqlBoundStatement> &statements, qsizetype *failed, bool *stale,
                                   QList<qint64> *changes)
{
    if (!m_conn) {
        failWith(nullptr);
        return nullptr;
    }
    if (!ready())
        return nullptr;
    std::vector<std::unique_ptr<PostgresStatement>> sent;
    std::vector<PostgresKeptStatements::Use> uses;
    // A statement that comes again in the batch runs as prepared ahead.
    QHash<QByteArray, QByteArray> names;
    for (const SqlBoundStatement &statement : statements) {
        sent.push_back(std::make_unique<PostgresStatement>(this, serverText(statement.sql)));
        sent.back()->bindAll(statement.params);
        const QByteArray key = sent.back()->key();
        if (names.contains(key))
            uses.push_back({names.value(key), false});
        else
            uses.push_back(keptUse(*sent.back()));
        names.insert(key, uses.back().name);
    }
    // The steps each statement ends at, counted from the first of them.
    std::vector<int> ends;
    int queueFailed = -1;
    PGresult *result = runGuarded(
        {},
        [&] {
            int steps = 0;
            for (size_t i = 0; i < sent.size(); ++i) {
                if (uses[i].prepare && !sent[i]->queuePrepare(m_conn, uses[i].name))
                    return 0;
                sent[i]->setName(uses[i].name);
                if (!sent[i]->queue(m_conn))
                    return 0;
                steps += uses[i].prepare ? 2 : 1;
                ends.push_back(steps);
            }
            return steps;
        },
        &queueFailed);
    *failed = 0;
    for (size_t i = 0; i < ends.size(); ++i) {
        const int first = i == 0 ? 0 : ends[i - 1];
        // A statement is prepared once its preparing step went through.
        if (uses[i].prepare && (queueFailed < 0 || first < queueFailed))
            m_kept.prepared(sent[i]->key(), uses[i].name);
        if (queueFailed >= first && queueFailed < ends[i]) {
            *failed = qsizetype(i);
            *stale = lastError().contains(QLatin1String("cached plan must not change result type"))
                     && !uses[i].name.isEmpty();
            if (*stale)
                m_kept.forget(sent[i]->key());
        }
        // The statement goes out of scope without dropping the kept one.
        sent[i]->setName({});
    }
    if (changes && result) {
        // The statements' steps come last in the pipeline, after the
        // guard's and the locks'.
        changes->clear();
        const qsizetype ahead = m_stepChanges.size() - (ends.empty() ? 0 : ends.back());
        for (const int end : ends)
            changes->append(m_stepChanges.value(ahead + end - 1));
    }
    return result;
}

std::unique_ptr<SqlRows> PostgresEngine::query(const QString &sql, const QVariantList &params)
{
    if (cancelledRead(sql))
        return nullptr;
    PGresult *result = run(sql, params);
    if (!result)
        return nullptr;
    if (PQresultStatus(result) == PGRES_EMPTY_QUERY) {
        PQclear(result);
        fail(QStringLiteral("The statement is empty."));
        return nullptr;
    }
    succeed();
    return std::make_unique<PostgresRows>(result);
}

bool PostgresEngine::cancelledRead(const QString &sql)
{
    // Cancelled before it is sent: the server would have undone it alone,
    // back to its statement savepoint, and left the session as it was.
    if (FaultHook::read(static_cast<const SqlEngine *>(this), sql) != FaultHook::FailStep || m_lost || !admitted())
        return false;
    fail(QStringLiteral("ERROR:  canceling statement due to user request"));
    return true;
}

bool PostgresEngine::begin()
{
    if (inTransaction())
        return fail(QStringLiteral("A transaction is already open."));
    if (m_replaced)
        return failReplaced();
    if (!m_conn)
        return failWith(nullptr);
    if (!ready())
        return false;
    m_savepoint = false;
    m_beginPending = true;
    succeed();
    return true;
}

bool PostgresEngine::commit()
{
    if (!inTransaction())
        return fail(QStringLiteral("No transaction is open."));
    // Nothing was read or written under a lock not yet sent.
    m_locks.clear();
    if (std::exchange(m_cut, false))
        return fail(QStringLiteral("The connection to the server was lost; the transaction was rolled back."),
                    SqlFailure::Refused);
    // The server ends a failed transaction with a rollback and still
    // reports the COMMIT as done.
    const bool failed = PQtransactionStatus(m_conn) == PQTRANS_INERROR;
    FaultHook::step("commit");
    // A transaction that sent nothing has nothing to commit.
    if (std::exchange(m_beginPending, false))
        succeed();
    else if (!command("COMMIT"))
        return false;
    if (failed)
        return fail(QStringLiteral("The transaction failed and was rolled back."));
    FaultHook::step("committed");
    return true;
}

bool PostgresEngine::rollback()
{
    if (!inTransaction())
        return fail(QStringLiteral("No transaction is open."));
    m_locks.clear();
    // The server rolled back what the lost session left open; a
    // transaction that sent nothing has nothing to roll back.
    if (std::exchange(m_cut, false) || std::exchange(m_beginPending, false)) {
        succeed();
        return true;
    }
    const bool rolledBack = command(kRollback);
    m_cut = false;
    return rolledBack;
}

bool PostgresEngine::inTransaction() const
{
    // What the client library still says of a session that is gone is
    // stale: only a transaction the loss cut waits for the caller's end.
    if (m_lost)
        return m_cut;
    const PGTransactionStatusType status = m_conn ? PQtransactionStatus(m_conn) : PQTRANS_UNKNOWN;
    return m_cut || m_beginPending || status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

bool PostgresEngine::beginReadOnly()
{
    if (m_readOnly != ReadOnly::Off)
        return fail(QStringLiteral("The connection is read-only already."));
    if (!inTransaction()) {
        if (!command("BEGIN READ ONLY"))
            return false;
        m_readOnly = ReadOnly::OwnTransaction;
        return true;
    }
    // The read-only savepoint, rolled back at its end, would let go of a
    // lock taken under it.
    if (!sendLocks() || !command("SAVEPOINT tq_read_only; SET TRANSACTION READ ONLY"))
        return false;
    m_readOnly = ReadOnly::Savepoint;
    return true;
}

void PostgresEngine::endReadOnly()
{
    const ReadOnly mode = std::exchange(m_readOnly, ReadOnly::Off);
    if (m_lost) {
        // The read-only transaction went with the session; a savepoint in
        // the caller's transaction leaves that one cut.
        if (mode == ReadOnly::OwnTransaction)
            m_cut = false;
        return;
    }
    if (mode == ReadOnly::OwnTransaction)
        command(kRollback);
    else if (mode == ReadOnly::Savepoint)
        command("ROLLBACK TO SAVEPOINT tq_read_only; RELEASE SAVEPOINT tq_read_only");
}

bool PostgresEngine::setDisposable()
{
    m_disposable = true;
    return command(kNoDiskWait);
}

bool PostgresEngine::lockForWriting(const QString &database, const QString &key)
{
    if (!inTransaction())
        return fail(QStringLiteral("No transaction is open."));
    // A transaction that the server ended, or that never began, writes
    // nothing more.
    if (m_cut)
        return fail(QStringLiteral("The connection to the server was lost."), SqlFailure::Refused);
    QString schema;
    if (!schemaOf(database, &schema))
        return false;
    m_locks << QStringLiteral("tq rows of %1: %2").arg(schema.toLower(), key);
    succeed();
    return true;
}

bool PostgresEngine::isCurrent(const QString &database) const
{
    return database.isEmpty() || database.compare(m_current, Qt::CaseInsensitive) == 0;
}

QString PostgresEngine::currentSchema() const
{
    return isMaster(m_current) ? QStringLiteral("public") : m_current;
}

QString PostgresEngine::findSchema(const QString &database, qint64 *oid)
{
    succeed();
    if (!isUserSchema(database))
        return {};
    auto rows = query(QStringLiteral("SELECT nspname, oid FROM pg_namespace WHERE lower(nspname) = lower(?) "
                                     "ORDER BY nspname = ? DESC, nspname"),
                      {database, database});
    while (rows && rows->next()) {
        if (isUserSchema(rows->text(0))) {
            if (oid)
                *oid = rows->integer(1);
            return rows->text(0);
        }
    }
    return {};
}

void PostgresEngine::setSchemas(const QList<qint64> &schemas)
{
    m_schemas = schemas;
    m_look.clear();
    if (schemas.isEmpty())
        return;
    QStringList oids;
    for (const qint64 oid : schemas)
        oids << QString::number(oid);
    m_look = QStringLiteral("SELECT %1.same_database(%2, '{%3}')")
                 .arg(PostgresFunctions::schema(), literal(m_current), oids.join(u','))
                 .toUtf8();
}

bool PostgresEngine::prepareLook()
{
    if (m_look.isEmpty() || m_looksPrepared.contains(m_look))
        return true;
    const QByteArray name = "tq_same_database_" + QByteArray::number(m_looksPrepared.size() + 1);
    const QByteArray prepare = "PREPARE " + name + " AS " + m_look;
    if (!command(prepare.constData()))
        return false;
    m_looksPrepared.insert(m_look, "EXECUTE " + name);
    return true;
}

QByteArray PostgresEngine::preparedLook() const
{
    return m_looksPrepared.value(m_look);
}

bool PostgresEngine::failReplaced()
{
    return fail(QStringLiteral("Database '%1' was replaced by another connection; it must be opened again.")
                    .arg(m_current),
                SqlFailure::Replaced);
}

bool PostgresEngine::databaseReplaced()
{
    const QByteArray look = preparedLook();
    if (m_replaced || look.isEmpty() || !m_conn || inTransaction())
        return m_replaced;
    // The look of its own, in place of the one of the action's next round
    // trip.
    m_looked.take();
    if (PGresult *result = runGuarded(look, {})) {
        PQclear(result);
        succeed();
    }
    return m_replaced;
}

bool PostgresEngine::schemaOf(const QString &database, QString *schema)
{
    *schema = isCurrent(database) ? currentSchema() : findSchema(database);
    return !schema->isEmpty() || noSuchDatabase(database);
}

bool PostgresEngine::noSuchDatabase(const QString &database)
{
    return lastFailure() == SqlFailure::None && fail(QStringLiteral("Database '%1' does not exist.").arg(database));
}

bool PostgresEngine::useDatabase(const QString &name)
{
    if (inTransaction())
        return fail(QStringLiteral("The database cannot be changed inside a transaction."));
    // Opening the database again is the way out of one that was replaced.
    const QScopedValueRollback<bool> settingUp(m_settingUp, true);
    qint64 oid = 0;
    const QString schema = isMaster(name) ? QStringLiteral("public") : findSchema(name, &oid);
    if (schema.isEmpty())
        return noSuchDatabase(name);
    if (!command(searchPath(schema).toUtf8().constData()))
        return false;
    const QString former = m_current;
    m_current = isMaster(name) ? QStringLiteral("master") : schema;
    m_replaced = false;
    setSchemas(isMaster(name) ? QList<qint64>() : QList<qint64>{oid});
    if (!isMaster(m_current) && (!lockAsUsed(m_current) || !prepareLook()))
        return false;
    if (!former.isEmpty() && !isMaster(former))
        unlockAsUsed(former);
    // The lock went with the session, if it went meanwhile.
    if (m_lost)
        return false;
    if (m_home.isEmpty()) {
        m_home = m_current;
        m_homeSchemas = m_schemas;
    }
    succeed();
    return true;
}

namespace {

// The key of the advisory lock that marks a database as used; names are
// matched without regard to case.
QString useLockKey(const QString &schema)
{
    return QStringLiteral("tq database in use: ") + schema.toLower();
}

// The key of the advisory lock that holds a database for a run.
QString holdLockKey(const QString &name)
{
    return QStringLiteral("tq database held: ") + name.toLower();
}

} // namespace

bool PostgresEngine::holdDatabase(const QString &name)
{
    if (m_held.contains(name.toLower()))
        return true;
    auto rows = query(QStringLiteral("SELECT CASE WHEN pg_try_advisory_lock(hashtextextended(?, 0)) THEN 1 ELSE 0 END"),
                      {holdLockKey(name)});
    if (!rows || !rows->next())
        return false;
    if (rows->integer(0) != 1)
        return fail(QStringLiteral("Database '%1' is held by another connection.").arg(name));
    m_held.insert(name.toLower());
    succeed();
    return true;
}

void PostgresEngine::releaseDatabase(const QString &name)
{
    if (m_held.remove(name.toLower()))
        exec(QStringLiteral("SELECT pg_advisory_unlock(hashtextextended(?, 0))"), {holdLockKey(name)});
}

bool PostgresEngine::lockAsUsed(const QString &schema)
{
    return exec(QStringLiteral("SELECT pg_advisory_lock_shared(hashtextextended(?, 0))"), {useLockKey(schema)});
}

void PostgresEngine::unlockAsUsed(const QString &schema)
{
    exec(QStringLiteral("SELECT pg_advisory_unlock_shared(hashtextextended(?, 0))"), {useLockKey(schema)});
}

// Within a transaction: no other connection has the database current, and
// none may open it before the transaction ends. The wait is short, for a
// connection that is closing, as is the wait for a transaction of another
// connection on its tables.
bool PostgresEngine::lockAsUnused(const QString &schema)
{
    if (!exec(QStringLiteral("SELECT set_config('lock_timeout', '2s', true)")))
        return false;
    return exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtextextended(?, 0))"), {useLockKey(schema)})
        || fail(QStringLiteral("Database '%1' is in use by another connection.").arg(schema));
}

bool PostgresEngine::runInTransaction(const std::function<bool()> &work)
{
    if (inTransaction())
        return work();
    if (!begin())
        return false;
    if (work())
        return commit();
    // The failure as the work met it: a lost connection stays one.
    const QString error = lastError();
    const SqlFailure failure = lastFailure();
    rollback();
    return fail(error, failure);
}

QStringList PostgresEngine::databases()
{
    QStringList names{QStringLiteral("master")};
    auto rows = query(QStringLiteral("SELECT nspname FROM pg_namespace ORDER BY nspname"));
    while (rows && rows->next()) {
        if (isUserSchema(rows->text(0)))
            names.append(rows->text(0));
    }
    return names;
}

bool PostgresEngine::databaseExists(const QString &name)
{
    succeed();
    return isMaster(name) || !findSchema(name).isEmpty();
}

bool PostgresEngine::createDatabase(const QString &name)
{
    if (!isPlainName(name))
        return fail(QStringLiteral("'%1' is not a valid database name.").arg(name));
    if (databaseExists(name))
        return fail(QStringLiteral("Database '%1' already exists.").arg(name));
    if (isReserved(name))
        return fail(QStringLiteral("'%1' is not a valid database name.").arg(name));
    if (FaultHook::step("create database") == FaultHook::FailStep)
        return fail(QStringLiteral("Database '%1' cannot be created.").arg(name));
    return exec(QStringLiteral("CREATE SCHEMA %1").arg(quoted(name)));
}

bool PostgresEngine::dropDatabase(const QString &name)
{
    if (isMaster(name))
        return fail(QStringLiteral("Database '%1' cannot be dropped.").arg(name));
    const QString schema = findSchema(name);
    if (schema.isEmpty())
        return noSuchDatabase(name);
    if (isCurrent(schema))
        return fail(QStringLiteral("Database '%1' is in use.").arg(name));
    if (FaultHook::step("drop database") == FaultHook::FailStep)
        return fail(QStringLiteral("Database '%1' cannot be dropped.").arg(name));
    return runInTransaction(
        [&] { return lockAsUnused(schema) && exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(quoted(schema))); });
}

bool PostgresEngine::renameDatabase(const QString &oldName, const QString &newName)
{
    if (!isPlainName(newName) || isReserved(newName))
        return fail(QStringLiteral("'%1' is not a valid database name.").arg(newName));
    // No schema is "master", which is none.
    const QString schema = findSchema(oldName);
    if (schema.isEmpty())
        return noSuchDatabase(oldName);
    if (!findSchema(newName).isEmpty())
        return fail(QStringLiteral("Database '%1' already exists.").arg(newName));
    if (lastFailure() != SqlFailure::None)
        return false;
    // The search path names the current schema: renaming it would lose it.
    if (isCurrent(schema))
        return fail(QStringLiteral("Database '%1' is in use.").arg(oldName));
    return exec(QStringLiteral("ALTER SCHEMA %1 RENAME TO %2").arg(quoted(schema), quoted(newName)));
}

bool PostgresEngine::replaceDatabase(const QString &name, const QString &replacement)
{
    const QString schema = findSchema(name);
    if (schema.isEmpty())
        return noSuchDatabase(name);
    qint64 freshOid = 0;
    const QString fresh = findSchema(replacement, &freshOid);
    if (fresh.isEmpty())
        return noSuchDatabase(replacement);
    if (schema == fresh)
        return fail(QStringLiteral("A database cannot replace itself."));
    if (isCurrent(schema) || isCurrent(fresh))
        return fail(QStringLiteral("Database '%1' is in use.").arg(isCurrent(schema) ? name : replacement));
    // A transaction of its own: a kill anywhere before its commit leaves
    // both databases as they were.
    if (inTransaction())
        return fail(QStringLiteral("A database cannot be replaced inside a transaction."));
    QString aside;
    for (int n = 1; aside.isEmpty() || !findSchema(aside).isEmpty(); ++n)
        aside = schema + QStringLiteral("_old") + QString::number(n);
    if (lastFailure() != SqlFailure::None)
        return false;
    // The connection's own database, to which a loss brings it back, is the
    // one put in place from now on, or still the one before should the
    // loss leave untold which.
    const bool home = schema.compare(m_home, Qt::CaseInsensitive) == 0;
    const QList<qint64> homeSchemas = m_homeSchemas;
    if (home)
        m_homeSchemas.append(freshOid);
    const bool replaced = runInTransaction([&] {
        return exec(QStringLiteral("ALTER SCHEMA %1 RENAME TO %2").arg(quoted(schema), quoted(aside)))
            && (FaultHook::step("replace: old schema aside") == FaultHook::TakeStep
                || fail(QStringLiteral("Database '%1' cannot be replaced.").arg(name)))
            && exec(QStringLiteral("ALTER SCHEMA %1 RENAME TO %2").arg(quoted(fresh), quoted(schema)))
            && exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(quoted(aside)));
    });
    if (home && replaced)
        m_homeSchemas = {freshOid};
    else if (home && lastFailure() == SqlFailure::Statement)
        m_homeSchemas = homeSchemas;
    return replaced;
}

QStringList PostgresEngine::tables(const QString &database)
{
    QString schema;
    if (!schemaOf(database, &schema))
        return {};
    auto rows = query(QStringLiteral("SELECT c.relname, obj_description(c.oid, 'pg_class') FROM pg_class c "
                                     "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                     "WHERE n.nspname = ? AND c.relkind IN ('r', 'p') ORDER BY c.oid"),
                      {schema});
    QStringList names;
    while (rows && rows->next())
        names.append(declared(rows->text(0), rows->text(1)));
    return names;
}

bool PostgresEngine::tableExists(const QString &table, const QString &database)
{
    QString schema;
    if (!schemaOf(database, &schema))
        return false;
    // A declared name differs from the catalogue's in case alone: the
    // question needs neither the comments nor the other tables.
    auto rows = query(QStringLiteral("SELECT 1 FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                     "WHERE n.nspname = ? AND lower(c.relname) = lower(?) AND c.relkind IN ('r', 'p') "
                                     "LIMIT 1"),
                      {schema, table});
    return rows && rows->next();
}

QList<SqlColumn> PostgresEngine::columns(const QString &table, const QString &database)
{
    QString schema;
    if (!schemaOf(database, &schema))
        return {};
    auto rows = query(columnsSelect(kNamedTable), {schema, table, table});
    QList<SqlColumn> result;
    while (rows && rows->next())
        result.append(columnAt(*rows));
    return result;
}

bool PostgresEngine::widenTextColumn(const QString &table, const QString &column, int width)
{
    const QString schema = currentSchema();
    auto rows = query(QStringLiteral("SELECT c.relname, a.attname, t.typname, a.atttypmod FROM pg_attribute a "
                                     "JOIN pg_class c ON c.oid = a.attrelid "
                                     "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                     "JOIN pg_type t ON t.oid = a.atttypid "
                                     "WHERE n.nspname = ? AND lower(c.relname) = lower(?) AND c.relkind IN ('r', 'p') "
                                     "AND lower(a.attname) = lower(?) AND a.attnum > 0 AND NOT a.attisdropped "
                                     "ORDER BY c.relname = ? DESC, a.attname = ? DESC LIMIT 1"),
                      {schema, table, column, table, column});
    if (!rows)
        return false;
    if (!rows->next())
        return fail(QStringLiteral("Column '%1' of table '%2' does not exist.").arg(column, table));
    const QString relation = rows->text(0);
    const QString attribute = rows->text(1);
    const QString type = rows->text(2);
    // A text of limited width keeps its width plus 4 in atttypmod; -1 is
    // no limit.
    const qint64 declared = rows->integer(3);
    rows.reset();
    const bool limited = type == QLatin1String("varchar") || type == QLatin1String("bpchar");
    if (!limited || declared < 0 || declared - 4 >= width) {
        succeed();
        return true;
    }
    return exec(QStringLiteral("ALTER TABLE %1.%2 ALTER COLUMN %3 TYPE varchar(%4)")
                    .arg(quoted(schema), quoted(relation), quoted(attribute), QString::number(width)));
}

QList<SqlIndex> PostgresEngine::indexes(const QString &table, const QString &database)
{
    QString schema;
    if (!schemaOf(database, &schema))
        return {};
    auto rows = query(indexesSelect(kNamedTable), {schema, table, table});
    QList<SqlIndex> result;
    while (rows && rows->next())
        addIndexColumn(result, *rows);
    return result;
}

QList<SqlTable> PostgresEngine::schema(const QString &database)
{
    QString schema;
    if (!schemaOf(database, &schema))
        return {};
    auto rows = query(QStringLiteral("SELECT c.oid, c.relname, obj_description(c.oid, 'pg_class') FROM pg_class c "
                                     "WHERE c.oid IN (%1) ORDER BY c.oid")
                          .arg(kSchemaTables),
                      {schema});
    QList<SqlTable> found;
    QHash<qint64, qsizetype> at;
    while (rows && rows->next()) {
        at.insert(rows->integer(0), found.size());
        found.append({declared(rows->text(1), rows->text(2)), {}, {}});
    }
    if (broken(rows.get()))
        return {};
    rows = query(columnsSelect(kSchemaTables), {schema});
    while (rows && rows->next())
        found[at.value(rows->integer(0))].columns.append(columnAt(*rows));
    if (broken(rows.get()))
        return {};
    rows = query(indexesSelect(kSchemaTables), {schema});
    while (rows && rows->next())
        addIndexColumn(found[at.value(rows->integer(0))].indexes, *rows);
    if (broken(rows.get()))
        return {};
    succeed();
    return found;
}

// A select that failed part-way has told why.
bool PostgresEngine::broken(const SqlRows *rows)
{
    if (rows && !rows->error().isEmpty())
        fail(rows->error());
    return !rows || !rows->error().isEmpty();
}

bool PostgresEngine::lockTables(const QStringList &tables, const QString &database)
{
    if (!canLock(tables) || tables.isEmpty())
        return lastError().isEmpty();
    QString schema;
    if (!schemaOf(database, &schema))
        return false;
    QStringList names;
    // The tables unquoted, so that the names fold as the creating
    // statements' did.
    for (const QString &table : tables)
        names.append(quoted(schema) + u'.' + table);
    return exec(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(names.join(QStringLiteral(", "))));
}

bool PostgresEngine::loginRole(SqlLoginRole *role)
{
    auto rows = query(QStringLiteral("SELECT session_user, CASE WHEN EXISTS (SELECT 1 FROM pg_roles "
                                     "WHERE rolsuper AND pg_has_role(session_user, oid, 'MEMBER')) THEN 1 ELSE 0 END, "
                                     "(SELECT r.rolname FROM pg_database d JOIN pg_roles r ON r.oid = d.datdba "
                                     "WHERE d.datname = current_database() AND NOT EXISTS (SELECT 1 FROM pg_roles s "
                                     "WHERE s.rolsuper AND pg_has_role(r.oid, s.oid, 'MEMBER')))"));
    if (!rows)
        return false;
    if (!rows->next())
        return fail(rows->error().isEmpty() ? QStringLiteral("The server did not tell the role.") : rows->error());
    *role = {rows->text(0), rows->integer(1) != 0, rows->text(2)};
    succeed();
    return true;
}

std::unique_ptr<SqlEngine> PostgresEngine::openConfined()
{
    PostgresConfinedRole role(*this, m_conn);
    std::unique_ptr<PostgresEngine> confined = role.connect();
    if (confined) {
        confined->m_confined = true;
        // The role's password went with its login.
        confined->m_watchLogin = m_watchLogin;
        succeed();
    }
    else
        fail(role.error(), role.failure());
    return confined;
}

std::function<void()> PostgresEngine::stopper()
{
    // The cancel request goes to the server on a connection of its own,
    // and its data is taken here, on the connection's thread. The server
    // hears it between the steps of its work, not while one function call
    // runs or while it sends a value it built (a length of a gigabyte, a
    // block that catches the cancel): a statement still running a moment
    // after the first request has its session cut off, which the server
    // rolls back as it finds the program gone.
    struct Stop
    {
        std::shared_ptr<PGcancel> cancel;
        int socket = -1;
        QElapsedTimer since;
        bool cut = false;
    };
    const auto stop = std::make_shared<Stop>();
    stop->cancel.reset(m_conn ? PQgetCancel(m_conn) : nullptr, PQfreeCancel);
    stop->socket = m_conn ? PQsocket(m_conn) : -1;
    return [stop] {
        if (!stop->since.isValid())
            stop->since.start();
        char error[256];
        if (stop->cancel)
            PQcancel(stop->cancel.get(), error, int(sizeof error));
        if (!stop->cut && stop->socket >= 0 && stop->since.elapsed() >= kStopGraceMs) {
            ::shutdown(stop->socket, SHUT_RDWR);
            stop->cut = true;
        }
    };
}

QString PostgresEngine::serverMachineName() const
{
    static const QStringList local{QStringLiteral("localhost"), QStringLiteral("127.0.0.1"), QStringLiteral("::1")};
    const QString host = m_conn ? QString::fromUtf8(PQhost(m_conn)) : QString();
    if (host.isEmpty() || host.startsWith(u'/') || local.contains(host, Qt::CaseInsensitive))
        return SqlEngine::serverMachineName();
    return host;
}

QString PostgresEngine::tableName(const QString &database, const QString &table)
{
    QString schema;
    if (isCurrent(database)) {
        succeed();
        return table;
    }
    // A database that is not there still gives a quoted name, on which the
    // statement fails.
    if (!schemaOf(database, &schema))
        return quoted(database) + u'.' + table;
    return quoted(schema) + u'.' + table;
}

// The entry of the engine library, which SqlEngineFactory loads; of its
// Connect type.
extern "C" Q_DECL_EXPORT SqlEngine *tqConnectPostgres(const SqlDataSource &source, QString *error)
{
    auto engine = std::make_unique<PostgresEngine>(source);
    if (!engine->start()) {
        if (error)
            *error = engine->lastError();
        return nullptr;
    }
    return engine.release();
}
