#include "SqliteEngine.h"

#include "SqlTokenizer.h"
#include "SqliteBoundedPrintf.h"
#include "SqliteConfinement.h"
#include "SqliteFileLock.h"
#include "SqliteFunctions.h"
#include "SqliteReplaceMarker.h"
#include "SqliteRows.h"
#include "SqliteStatement.h"
#include "core/FaultHook.h"
#include "core/RunMarker.h"
#include "store/FolderEntries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <unistd.h>

namespace {

// Statements kept prepared per connection: a fee calculation repeats about
// twenty, a report's cells many more.
const int kCacheSize = 64;
// The page cache's default share of the machine's memory, and its bounds.
constexpr qint64 kCacheShareOfMemory = 8;
constexpr qint64 kLeastCacheBytes = qint64(64) << 20;
constexpr qint64 kMostCacheBytes = qint64(2) << 30;
// A confined connection's page cache leaves a batch's sorts and temporary
// tables a few tens of megabytes of memory before they go to files.
constexpr qint64 kConfinedCacheBytes = qint64(32) << 20;
// How long dropping or replacing a file waits for other connections'
// transactions.
const int kFileLockTimeoutMs = 2000;
const char *const kJournalSuffixes[] = {"-journal", "-wal", "-shm"};

QString quoted(const QString &name)
{
    QString q = name;
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

// The first word of a prepared statement's text, after the spaces and
// comments ahead of it.
QByteArrayView firstWord(sqlite3_stmt *stmt)
{
    const char *text = sqlite3_sql(stmt);
    for (;;) {
        while (*text && std::isspace(uchar(*text)))
            ++text;
        if (text[0] == '-' && text[1] == '-') {
            text += std::strcspn(text, "\n");
        } else if (text[0] == '/' && text[1] == '*') {
            const char *end = std::strstr(text + 2, "*/");
            text = end ? end + 2 : text + std::strlen(text);
        } else {
            break;
        }
    }
    qsizetype length = 0;
    while (std::isalpha(uchar(text[length])))
        ++length;
    return QByteArrayView(text, length);
}

// Whether the first word of a prepared statement is one of the words, in
// any case.
bool startsWithWord(sqlite3_stmt *stmt, std::initializer_list<const char *> words)
{
    const QByteArrayView word = firstWord(stmt);
    return std::any_of(words.begin(), words.end(),
                       [&](const char *w) { return word.compare(w, Qt::CaseInsensitive) == 0; });
}

// The length of the statement that begins a text: up to the first
// separator that completes it, as SQLite reads it (a trigger's body holds
// separators of its own); the whole text when none does.
qsizetype statementLength(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    for (qsizetype i = bytes.indexOf(';'); i >= 0; i = bytes.indexOf(';', i + 1)) {
        const QByteArray statement = bytes.first(i + 1);
        if (sqlite3_complete(statement.constData()))
            return QString::fromUtf8(statement).size();
    }
    return text.size();
}

bool bindParams(sqlite3_stmt *stmt, const QVariantList &params)
{
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params[i];
        int rc = SQLITE_OK;
        switch (SqlStatement::kindOf(v)) {
        case SqlStatement::ValueKind::Null:
            rc = sqlite3_bind_null(stmt, i + 1);
            break;
        case SqlStatement::ValueKind::Integer:
            rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
            break;
        case SqlStatement::ValueKind::Real:
            rc = sqlite3_bind_double(stmt, i + 1, v.toDouble());
            break;
        case SqlStatement::ValueKind::Bytes: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob64(stmt, i + 1, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case SqlStatement::ValueKind::Text: {
            const QByteArray b = v.toString().toUtf8();
            rc = sqlite3_bind_text64(stmt, i + 1, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
            break;
        }
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

} // namespace

SqliteEngine::SqliteEngine(const SqlDataSource &source) : SqlEngine(source), m_cache(kCacheSize) {}

SqliteEngine::~SqliteEngine()
{
    for (SqliteRows *rows : std::as_const(m_rows))
        rows->cutOff();
    closeHandle();
    for (auto &[name, marker] : m_held)
        marker->remove();
}

bool SqliteEngine::start()
{
    if (isFolder()) {
        if (!QFileInfo(dataSource().location).isDir())
            return fail(QStringLiteral("The data folder %1 does not exist.").arg(dataSource().location));
        SqliteReplaceMarker::recoverAll(dataSource().location);
        return useDatabase(QStringLiteral("master"));
    }
    if (!openMain(dataSource().location))
        return false;
    m_current = fileDatabaseName();
    return true;
}

QString SqliteEngine::filePath(const QString &database) const
{
    if (!isFolder())
        return dataSource().location;
    // File names keep the case they were created with; a name is found
    // whatever its case, as the server engine does.
    const QDir dir(dataSource().location);
    const QString wanted = database + QStringLiteral(".db");
    const QStringList files = FolderEntries::endingWith(dir.path(), QStringLiteral(".db"), QDir::Files);
    for (const QString &f : files) {
        if (f.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    }
    return dir.filePath(wanted);
}

QString SqliteEngine::fileDatabaseName() const
{
    return QFileInfo(dataSource().location).completeBaseName();
}

bool SqliteEngine::openMain(const QString &path)
{
    closeHandle();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const QByteArray file = path.isEmpty() ? QByteArray(":memory:") : QFile::encodeName(path);
    if (sqlite3_open_v2(file.constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
        closeHandle();
        return fail(message);
    }
    m_busy.install(m_db);
    // No statement loads a program into the process, nor has it call
    // through a pointer it wrote (the two-argument fts3_tokenizer),
    // whatever the library was built to allow.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
    sqlite3_exec(m_db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
    sizeCache(QStringLiteral("main"));
    if (!SqliteFunctions::registerAll(m_db)) {
        closeHandle();
        return fail(QStringLiteral("The compatibility functions could not be registered."));
    }
    if (m_confined && !confine()) {
        closeHandle();
        return fail(QStringLiteral("The connection could not be confined to its database."));
    }
    m_replaced = false;
    succeed();
    return true;
}

bool SqliteEngine::confine()
{
    // Defensive: no statement writes the file's pages or the schema's
    // table by hand. An untrusted schema: the functions that views and
    // triggers of the file call are the harmless ones only.
    const auto set = [this](int option, int value) {
        int now = -1;
        return sqlite3_db_config(m_db, option, value, &now) == SQLITE_OK && now == value;
    };
    if (!set(SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0) || !set(SQLITE_DBCONFIG_DEFENSIVE, 1)
        || !set(SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0))
        return false;
    // A longer text or blob fails its statement as too big, however it is
    // built (printf, replace, group_concat, the compatibility functions);
    // sqlite3_interrupt is heard between the steps of a statement, not
    // inside one call, so printf's width is measured before it runs.
    sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, int(kConfinedValueBytes));
    return SqliteBoundedPrintf::install(m_db) && sqlite3_set_authorizer(m_db, authorize, this) == SQLITE_OK;
}

std::unique_ptr<SqlEngine> SqliteEngine::openConfined()
{
    if (inTransaction()) {
        fail(QStringLiteral("A confined connection is not opened inside a transaction."));
        return nullptr;
    }
    auto confined = std::make_unique<SqliteEngine>(dataSource());
    confined->m_confined = true;
    if (!confined->start() || !confined->useDatabase(m_current)) {
        fail(confined->lastError());
        return nullptr;
    }
    succeed();
    return confined;
}

int SqliteEngine::authorize(void *data, int action, const char *first, const char *second, const char *database,
                            const char *)
{
    auto *engine = static_cast<SqliteEngine *>(data);
    const bool control = SqliteConfinement::controlsTransaction(action);
    if (control && engine->m_ownControl)
        return SQLITE_OK;
    const QString refused = SqliteConfinement::refusal(action, first, second, database);
    if (refused.isEmpty())
        return SQLITE_OK;
    // The statement's last refusal names it best: ANALYZE asks to create
    // its table first.
    engine->m_refused = refused;
    engine->m_refusedAs = control ? SqlDenial::TransactionControl : SqlDenial::Confinement;
    return SQLITE_DENY;
}

void SqliteEngine::closeHandle()
{
    for (SqliteStatement *statement : std::as_const(m_statements))
        statement->close();
    m_statements.clear();
    m_cache.clear();
    m_attached.clear();
    m_attachOrder.clear();
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool SqliteEngine::failWithHandle()
{
    if (!m_db)
        return fail(QStringLiteral("The database is not open."));
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    const int code = sqlite3_extended_errcode(m_db) & 0xff;
    if (code == SQLITE_BUSY)
        return fail(message, m_busy.failure());
    // A write to a file that was replaced after its transaction began.
    if (sqlite3_extended_errcode(m_db) == SQLITE_READONLY_DBMOVED)
        return fail(message, SqlFailure::Replaced);
    if (m_confined && code == SQLITE_TOOBIG)
        return deny(message, SqlDenial::TooLarge);
    // What the authorizer refused fails the preparation (as SQLITE_AUTH,
    // or for a function as SQLITE_ERROR).
    if (!m_refused.isEmpty())
        return deny(std::exchange(m_refused, {}), m_refusedAs);
    return fail(message);
}

bool SqliteEngine::isCurrent(const QString &database) const
{
    return database.isEmpty() || database.compare(m_current, Qt::CaseInsensitive) == 0;
}

bool SqliteEngine::useDatabase(const QString &name)
{
    if (!isFolder()) {
        if (!isCurrent(name))
            return fail(QStringLiteral("Database '%1' does not exist.").arg(name));
        succeed();
        return true;
    }
    if (inTransaction())
        return fail(QStringLiteral("The database cannot be changed inside a transaction."));
    const bool master = name.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0;
    if (!master && (!isPlainName(name) || !QFileInfo::exists(filePath(name))))
        return fail(QStringLiteral("Database '%1' does not exist.").arg(name));
    if (!openMain(master ? QString() : filePath(name)))
        return false;
    m_current = master ? QStringLiteral("master") : QFileInfo(filePath(name)).completeBaseName();
    return true;
}

bool SqliteEngine::databaseReplaced()
{
    int moved = 0;
    if (!m_replaced && m_db && sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK)
        m_replaced = moved != 0;
    return m_replaced;
}

bool SqliteEngine::onItsFiles()
{
    if (inTransaction())
        return true;
    if (databaseReplaced())
        return fail(QStringLiteral("The file of database '%1' was replaced by another connection; the database must "
                                   "be opened again.")
                        .arg(m_current),
                    SqlFailure::Replaced);
    const QStringList attached = m_attachOrder;
    for (const QString &key : attached) {
        int moved = 0;
        const QByteArray schema = m_attached.value(key).toUtf8();
        if (sqlite3_file_control(m_db, schema.constData(), SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || !moved)
            continue;
        // A database dropped meanwhile is not made again by attaching it.
        const QString name = m_attached.value(key);
        if (!detach(key) || (QFileInfo::exists(filePath(name)) && !attach(name)))
            return false;
    }
    return true;
}

sqlite3_stmt *SqliteEngine::compile(const QString &sql, const QVariantList &params, bool kept)
{
    if (!m_db) {
        failWithHandle();
        return nullptr;
    }
    if (!admitted() || !onItsFiles() || !acceptsTexts(sql, params))
        return nullptr;
    if (sqlite3_stmt *stmt = kept ? m_cache.take(sql) : nullptr) {
        if (bindParams(stmt, params))
            return stmt;
        failWithHandle();
        sqlite3_finalize(stmt);
        return nullptr;
    }
    const QByteArray text = SqlTokenizer::renameFunctions(sql, SqliteFunctions::renamedCalls()).toUtf8();
    sqlite3_stmt *stmt = nullptr;
    // Reading the schema may wait for another connection's write.
    const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr);
    if (rc != SQLITE_OK)
        failWithHandle();
    waitOver();
    if (rc != SQLITE_OK)
        return nullptr;
    if (!stmt) {
        fail(QStringLiteral("The statement is empty."));
        return nullptr;
    }
    if (!admits(stmt)) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    if (!bindParams(stmt, params)) {
        failWithHandle();
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return stmt;
}

bool SqliteEngine::step(sqlite3_stmt *stmt)
{
    // The connection's count of changed rows moves only for the rows this
    // statement writes; the count of the last writing statement stays put
    // through a SELECT or a CREATE.
    const qint64 before = sqlite3_total_changes64(m_db);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE)
        failWithHandle();
    waitOver();
    if (rc != SQLITE_DONE)
        return false;
    m_changes += sqlite3_total_changes64(m_db) - before;
    return true;
}

bool SqliteEngine::exec(const QString &sql, const QVariantList &params)
{
    m_changes = 0;
    setFailedStatement(-1);
    if (!starting(sql, params) || !onItsFiles())
        return false;
    if (sqlite3_stmt *stmt = m_cache.take(sql)) {
        setFailedStatement(0);
        m_failedFrom = 0;
        m_failedTo = -1;
        const bool ok = bindParams(stmt, params) ? step(stmt) : failWithHandle();
        m_cache.give(sql, stmt);
        if (!ok)
            return false;
        succeed();
        return true;
    }
    if (!m_db)
        return failWithHandle();
    // A text may hold several statements; they run one after the other
    // and the first failure ends the run.
    const QByteArray text = SqlTokenizer::renameFunctions(sql, SqliteFunctions::renamedCalls()).toUtf8();
    const char *head = text.constData();
    const char *const end = head + text.size();
    qsizetype place = 0;
    while (head < end) {
        setFailedStatement(place);
        m_failedFrom = head - text.constData();
        m_failedTo = -1;
        sqlite3_stmt *stmt = nullptr;
        const char *tail = nullptr;
        const int rc = sqlite3_prepare_v2(m_db, head, int(end - head), &stmt, &tail);
        if (rc != SQLITE_OK)
            failWithHandle();
        waitOver();
        if (rc != SQLITE_OK)
            return false;
        head = tail;
        if (!stmt)
            continue;
        m_failedTo = tail - text.constData();
        const bool first = place == 0;
        if (!admits(stmt)) {
            sqlite3_finalize(stmt);
            return false;
        }
        if (first && !bindParams(stmt, params)) {
            sqlite3_finalize(stmt);
            return failWithHandle();
        }
        const bool ok = step(stmt);
        // The kept statements of a changed table would learn its columns
        // only when they next run.
        if (ok && startsWithWord(stmt, {"create", "alter", "drop"}))
            m_cache.clear();
        if (ok && first && isKeptWrite(stmt, QByteArray(tail, int(end - tail))))
            m_cache.give(sql, stmt);
        else
            sqlite3_finalize(stmt);
        if (!ok)
            return false;
        ++place;
    }
    succeed();
    return true;
}

bool SqliteEngine::admits(sqlite3_stmt *stmt)
{
    if (!m_confined || m_ownControl)
        return true;
    const QByteArrayView word = firstWord(stmt);
    if (SqliteConfinement::admitsStatement(word))
        return true;
    return deny(QString::fromLatin1(word).toUpper(), SqlDenial::Confinement);
}

QString SqliteEngine::failedStatementText(const QString &sql) const
{
    QList<SqlRenaming> renamed;
    const QByteArray text = SqlTokenizer::renameFunctions(sql, SqliteFunctions::renamedCalls(), &renamed).toUtf8();
    if (failedStatement() < 0 || m_failedFrom < 0 || m_failedFrom > text.size())
        return sql;
    // A place in the text prepared is one in the caller's text less what
    // the renamed words before it grew.
    const auto placeInSql = [&](qsizetype byte) {
        const qsizetype place = QString::fromUtf8(text.first(byte)).size();
        qsizetype growth = 0;
        for (const SqlRenaming &r : renamed)
            growth += r.end <= place ? r.growth : 0;
        return place - growth;
    };
    // SQLite's parser passes the separators of empty statements ahead of
    // the statement.
    qsizetype from = placeInSql(m_failedFrom);
    for (const SqlToken &token : SqlTokenizer::tokenize(sql.mid(from))) {
        if (token.kind != SqlToken::Space && token.kind != SqlToken::Comment && !token.isSymbol(u';'))
            break;
        from += token.text.size();
    }
    const QString rest = sql.mid(from);
    QString statement = rest.left(m_failedTo >= 0 ? placeInSql(m_failedTo) - from : statementLength(rest)).trimmed();
    if (statement.endsWith(u';'))
        statement.chop(1);
    return statement.trimmed();
}

bool SqliteEngine::isKeptWrite(sqlite3_stmt *stmt, const QByteArray &rest)
{
    // Of what exec() runs, single statements that write rows are kept: they
    // are the ones a caller repeats with new parameters.
    if (!rest.trimmed().isEmpty() || sqlite3_stmt_readonly(stmt))
        return false;
    return startsWithWord(stmt, {"insert", "update", "delete"});
}

bool SqliteEngine::isKeptRead(sqlite3_stmt *stmt)
{
    // Pragmas and the like answer from the state of their preparation.
    return sqlite3_stmt_readonly(stmt) && startsWithWord(stmt, {"select", "with"});
}

std::unique_ptr<SqlRows> SqliteEngine::query(const QString &sql, const QVariantList &params)
{
    // The file decides whether the read can be had: the answer is not
    // taken.
    FaultHook::read(static_cast<const SqlEngine *>(this), sql);
    sqlite3_stmt *stmt = compile(sql, params, true);
    if (!stmt)
        return nullptr;
    succeed();
    auto rows = std::make_unique<SqliteRows>(this, stmt, isKeptRead(stmt) ? sql : QString());
    m_rows.insert(rows.get());
    return rows;
}

void SqliteEngine::release(SqliteRows *rows, const QString &sql, sqlite3_stmt *stmt)
{
    m_rows.remove(rows);
    // After a change of file the statement is the old connection's.
    if (!sql.isEmpty() && m_db && sqlite3_db_handle(stmt) == m_db)
        m_cache.give(sql, stmt);
    else
        sqlite3_finalize(stmt);
}

std::unique_ptr<SqlStatement> SqliteEngine::prepare(const QString &sql)
{
    sqlite3_stmt *stmt = compile(sql, {});
    if (!stmt)
        return nullptr;
    succeed();
    auto statement = std::make_unique<SqliteStatement>(this, stmt);
    m_statements.insert(statement.get());
    return statement;
}

bool SqliteEngine::control(const QString &sql)
{
    m_ownControl = true;
    const bool done = exec(sql);
    m_ownControl = false;
    return done;
}

// Asked again once the transaction holds the file's lock: a restore cannot
// replace the file from then on until the transaction ends.
bool SqliteEngine::begin()
{
    if (!control(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    m_changesAtBegin = sqlite3_total_changes64(m_db);
    if (!databaseReplaced())
        return true;
    control(QStringLiteral("ROLLBACK"));
    return onItsFiles();
}

bool SqliteEngine::commit()
{
    FaultHook::step("commit");
    const bool committed = control(QStringLiteral("COMMIT"));
    if (committed)
        FaultHook::step("committed");
    return committed;
}

bool SqliteEngine::rollback()
{
    return control(QStringLiteral("ROLLBACK"));
}

std::function<void()> SqliteEngine::stopper()
{
    sqlite3 *db = m_db;
    return [db] {
        if (db)
            sqlite3_interrupt(db);
    };
}

bool SqliteEngine::transactionWrote(bool *wrote)
{
    *wrote = inTransaction() && sqlite3_total_changes64(m_db) != m_changesAtBegin;
    succeed();
    return true;
}

bool SqliteEngine::inTransaction() const
{
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

bool SqliteEngine::beginReadOnly()
{
    return exec(QStringLiteral("PRAGMA query_only = 1"));
}

void SqliteEngine::endReadOnly()
{
    exec(QStringLiteral("PRAGMA query_only = 0"));
}

// The marker of a held database lies beside its file, named after it in
// lower case: names match without regard to case.
bool SqliteEngine::holdDatabase(const QString &name)
{
    if (!isFolder() || !isPlainName(name))
        return fail(QStringLiteral("'%1' is not a valid database name.").arg(name));
    const QString key = name.toLower();
    if (!m_held.contains(key)) {
        auto marker = std::make_unique<RunMarker>(QDir(dataSource().location).filePath(key + QStringLiteral(".db-held")));
        if (!marker->create() && !marker->takeLeftOver())
            return fail(QStringLiteral("Database '%1' is held by another connection.").arg(name));
        m_held.emplace(key, std::move(marker));
    }
    succeed();
    return true;
}

void SqliteEngine::releaseDatabase(const QString &name)
{
    const auto held = m_held.find(name.toLower());
    if (held == m_held.end())
        return;
    held->second->remove();
    m_held.erase(held);
}

bool SqliteEngine::lockForWriting(const QString &, const QString &)
{
    if (!inTransaction())
        return fail(QStringLiteral("No transaction is open."));
    succeed();
    return true;
}

QStringList SqliteEngine::databases()
{
    if (!isFolder())
        return {fileDatabaseName()};
    QStringList names{QStringLiteral("master")};
    const QStringList files = FolderEntries::endingWith(dataSource().location, QStringLiteral(".db"), QDir::Files);
    for (const QString &f : files) {
        const QString name = QFileInfo(f).completeBaseName();
        if (isPlainName(name) && name.compare(QLatin1String("master"), Qt::CaseInsensitive) != 0)
            names.append(name);
    }
    // The question is answered: an earlier statement's failure is not its.
    succeed();
    return names;
}

bool SqliteEngine::databaseExists(const QString &name)
{
    for (const QString &d : databases()) {
        if (d.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool SqliteEngine::createDatabase(const QString &name)
{
    if (!isFolder())
        return fail(QStringLiteral("A database file holds no other databases."));
    if (!isPlainName(name))
        return fail(QStringLiteral("'%1' is not a valid database name.").arg(name));
    if (databaseExists(name))
        return fail(QStringLiteral("Database '%1' already exists.").arg(name));
    // An empty file is an empty SQLite database.
    QFile file(filePath(name));
    if (FaultHook::step("create database") == FaultHook::FailStep
        || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fail(QStringLiteral("Database '%1' cannot be created: %2").arg(name, file.errorString()));
    succeed();
    return true;
}

bool SqliteEngine::releaseFile(const QString &name)
{
    if (!isFolder() || !isPlainName(name) || name.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0
        || !databaseExists(name))
        return fail(QStringLiteral("Database '%1' does not exist.").arg(name));
    const QString key = name.toLower();
    if (isCurrent(name) || (m_attached.contains(key) && (inTransaction() || !detach(key))))
        return fail(QStringLiteral("Database '%1' is in use.").arg(name));
    return true;
}

bool SqliteEngine::lockFile(SqliteFileLock &lock, const QString &name)
{
    return lock.acquire(kFileLockTimeoutMs)
        || fail(QStringLiteral("Database '%1' is in use by another connection: %2").arg(name, lock.error()));
}

bool SqliteEngine::dropDatabase(const QString &name)
{
    if (!releaseFile(name))
        return false;
    const QString path = filePath(name);
    SqliteFileLock lock(path);
    if (!lockFile(lock, name))
        return false;
    // Under the lock no connection has a write in progress: the journal is
    // nobody's any more, and must not outlive the file.
    removeJournals(path);
    if (FaultHook::step("drop database") == FaultHook::FailStep || !QFile::remove(path))
        return fail(QStringLiteral("Database '%1' cannot be dropped.").arg(name));
    succeed();
    return true;
}

bool SqliteEngine::renameDatabase(const QString &oldName, const QString &newName)
{
    if (!isFolder() || !isPlainName(newName) || newName.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0)
        return fail(QStringLiteral("'%1' is not a valid database name.").arg(newName));
    if (!releaseFile(oldName))
        return false;
    if (databaseExists(newName))
        return fail(QStringLiteral("Database '%1' already exists.").arg(newName));
    const QString from = filePath(oldName);
    const QString to = QDir(dataSource().location).filePath(newName + QStringLiteral(".db"));
    if (!QFile::rename(from, to))
        return fail(QStringLiteral("Database '%1' cannot be renamed.").arg(oldName));
    // A journal left by an interrupted write belongs to the file and moves
    // with it, so that the next open can still roll the write back.
    for (const char *suffix : kJournalSuffixes) {
        if (QFileInfo::exists(from + QLatin1String(suffix)))
            QFile::rename(from + QLatin1String(suffix), to + QLatin1String(suffix));
    }
    succeed();
    return true;
}

bool SqliteEngine::replaceDatabase(const QString &name, const QString &replacement)
{
    if (name.compare(replacement, Qt::CaseInsensitive) == 0)
        return fail(QStringLiteral("A database cannot replace itself."));
    if (!releaseFile(name) || !releaseFile(replacement))
        return false;
    const QString target = filePath(name);
    const QString source = filePath(replacement);
    SqliteFileLock targetLock(target);
    SqliteFileLock sourceLock(source);
    if (!lockFile(targetLock, name) || !lockFile(sourceLock, replacement))
        return false;
    // Held, both files are whole without their journals, which would
    // otherwise stay beside the wrong file.
    removeJournals(target);
    removeJournals(source);
    if (!exchangeFiles(target, source) && !renameIntoPlace(target, source))
        return fail(QStringLiteral("Database '%1' cannot be replaced.").arg(name));
    // The new data is in place. A run that ends here leaves the old data
    // under the replacement's name, for the caller's next run to remove.
    FaultHook::step("replace: old data under the replacement's name");
    QFile::remove(source);
    succeed();
    return true;
}

bool SqliteEngine::exchangeFiles(const QString &first, const QString &second)
{
    if (FaultHook::step("replace: exchange") == FaultHook::FailStep)
        return false;
    const QByteArray a = QFile::encodeName(first);
    const QByteArray b = QFile::encodeName(second);
    return ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0;
}

// Where the file system cannot exchange, the old file goes aside and the new
// one takes its name under a marker that the next start completes or rolls
// back.
bool SqliteEngine::renameIntoPlace(const QString &target, const QString &source)
{
    SqliteReplaceMarker marker(target);
    if (!marker.create())
        return false;
    const QString aside = marker.asidePath();
    bool placed = QFile::rename(target, aside);
    if (placed && (FaultHook::step("replace: old file aside") == FaultHook::FailStep
                   || !QFile::rename(source, target))) {
        placed = false;
        // Should the old file not go back, the marker stays for the next
        // start to try again.
        if (!QFile::rename(aside, target))
            return false;
    }
    if (placed)
        QFile::remove(aside);
    marker.remove();
    return placed;
}

void SqliteEngine::removeJournals(const QString &path)
{
    for (const char *suffix : kJournalSuffixes)
        QFile::remove(path + QLatin1String(suffix));
}

bool SqliteEngine::attach(const QString &database)
{
    const int limit = sqlite3_limit(m_db, SQLITE_LIMIT_ATTACHED, -1);
    while (m_attachOrder.size() >= limit) {
        if (inTransaction() || !detach(m_attachOrder.first()))
            break;
    }
    const QString path = filePath(database);
    const QString schema = QFileInfo(path).completeBaseName();
    if (!exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(quoted(schema)), {path}))
        return false;
    sizeCache(schema);
    m_attached.insert(database.toLower(), schema);
    m_attachOrder.append(database.toLower());
    return true;
}

qint64 SqliteEngine::cacheKiB() const
{
    if (m_confined)
        return kConfinedCacheBytes / 1024;
    if (dataSource().cacheMiB > 0)
        return qint64(dataSource().cacheMiB) * 1024;
    const qint64 memory = qint64(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
    return std::clamp(memory / kCacheShareOfMemory, kLeastCacheBytes, kMostCacheBytes) / 1024;
}

// The cache fills only as pages are read; sorts of grouped statements take
// as much memory before they spill to files.
void SqliteEngine::sizeCache(const QString &schema)
{
    const QByteArray sql = QStringLiteral("PRAGMA %1.cache_size = -%2").arg(quoted(schema)).arg(cacheKiB()).toUtf8();
    sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr);
}

bool SqliteEngine::detach(const QString &key)
{
    m_cache.clear();
    const QByteArray sql = QStringLiteral("DETACH DATABASE %1").arg(quoted(m_attached.value(key))).toUtf8();
    if (sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    m_attached.remove(key);
    m_attachOrder.removeAll(key);
    return true;
}

bool SqliteEngine::schemaOf(const QString &database, QString *schema)
{
    if (isCurrent(database)) {
        *schema = QStringLiteral("main");
        return true;
    }
    const QString key = database.toLower();
    if (!m_attached.contains(key)) {
        if (!isFolder() || !isPlainName(database) || !QFileInfo::exists(filePath(database))
            || key == QLatin1String("master"))
            return fail(QStringLiteral("Database '%1' does not exist.").arg(database));
        if (!attach(database))
            return false;
    }
    m_attachOrder.removeAll(key);
    m_attachOrder.append(key);
    *schema = m_attached.value(key);
    return true;
}

QStringList SqliteEngine::tables(const QString &database)
{
    QString schema;
    if (!schemaOf(database, &schema))
        return {};
    auto rows = query(QStringLiteral("SELECT name FROM %1.sqlite_schema WHERE type = 'table' "
                                     "AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY rowid")
                          .arg(quoted(schema)));
    QStringList names;
    while (rows && rows->next())
        names.append(rows->text(0));
    return names;
}

bool SqliteEngine::tableExists(const QString &table, const QString &database)
{
    for (const QString &t : tables(database)) {
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QList<SqlColumn> SqliteEngine::columns(const QString &table, const QString &database)
{
    QString schema;
    if (!schemaOf(database, &schema))
        return {};
    auto rows = query(QStringLiteral("SELECT name, type FROM pragma_table_info(?, ?) ORDER BY cid"), {table, schema});
    QList<SqlColumn> result;
    while (rows && rows->next()) {
        const QString type = rows->text(1).toUpper();
        SqlColumnKind kind = SqlColumnKind::Other;
        if (type.contains(QLatin1String("INT")))
            kind = SqlColumnKind::Integer;
        else if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT"))
                 || type.contains(QLatin1String("CLOB")))
            kind = SqlColumnKind::Character;
        else if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA"))
                 || type.contains(QLatin1String("DOUB")) || type.contains(QLatin1String("NUMERIC"))
                 || type.contains(QLatin1String("DECIMAL")) || type.contains(QLatin1String("MONEY")))
            kind = SqlColumnKind::Numeric;
        // "varchar(20)": the width the creating statement declared.
        int width = 0;
        const qsizetype open = type.indexOf(u'(');
        if (kind == SqlColumnKind::Character && open > 0)
            width = type.mid(open + 1).section(u')', 0, 0).trimmed().toInt();
        result.append({rows->text(0), kind, width});
    }
    return result;
}

bool SqliteEngine::widenTextColumn(const QString &table, const QString &column, int)
{
    // SQLite keeps a text of any length whatever width its column declares.
    for (const SqlColumn &c : columns(table)) {
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) {
            succeed();
            return true;
        }
    }
    return fail(QStringLiteral("Column '%1' of table '%2' does not exist.").arg(column, table));
}

QList<SqlIndex> SqliteEngine::indexes(const QString &table, const QString &database)
{
    QString schema;
    if (!schemaOf(database, &schema))
        return {};
    // Origin 'c': made by CREATE INDEX, not by a constraint.
    auto rows = query(QStringLiteral("SELECT il.name, ii.name, il.\"unique\" FROM pragma_index_list(?, ?) il "
                                     "JOIN pragma_index_info(il.name, ?) ii WHERE il.origin = 'c' "
                                     "ORDER BY il.name, ii.seqno"),
                      {table, schema, schema});
    QList<SqlIndex> result;
    while (rows && rows->next()) {
        if (result.isEmpty() || result.last().name != rows->text(0))
            result.append({rows->text(0), {}, rows->integer(2) != 0});
        result.last().columns.append(rows->text(1));
    }
    return result;
}

bool SqliteEngine::lockTables(const QStringList &tables, const QString &)
{
    // A transaction of this engine begins IMMEDIATE: it holds the write lock
    // of the whole file already, and that of another database's file from
    // its first write there on.
    return canLock(tables);
}

QString SqliteEngine::tableName(const QString &database, const QString &table)
{
    QString schema;
    if (isCurrent(database))
        return table;
    if (!schemaOf(database, &schema))
        return quoted(database) + u'.' + table;
    return quoted(schema) + u'.' + table;
}
