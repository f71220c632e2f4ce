// The server engine: PostgreSQL through libpq.
//
// The data source is one PostgreSQL database; each database of the data
// source is a schema in it, named in the case it was created with and found
// whatever the case of the name asked for. "master" is no schema: it is the
// connection before a database is opened, with the public schema current.
// Opening a database puts its schema first on the search path, followed by
// the schema of the compatibility functions, and takes a shared advisory
// lock named after it for as long as it is current.
//
// Every connection sets standard_conforming_strings on at start, and a
// plain literal that holds a backslash is sent as an escape string, so that
// a backslash in a quoted value never ends the literal (SqlTokenizer).
//
// Inside a transaction a failing statement is undone alone and the
// transaction goes on, as callers expect: every statement runs under a
// savepoint, which goes to the server in the statement's round trip. BEGIN
// goes to the server in the round trip of the transaction's first command
// or statement. A lock for writing (lockForWriting) goes in the round trip
// of the transaction's next statement too, ahead of it under a savepoint
// of its own: a writer's first read under the lock costs no wait of its own
// for the lock's answer, and the read, which the server begins once it
// holds the lock, sees what the writer it waited for committed. A lock that
// cannot be had fails that statement. The round trip that begins the
// transaction takes neither savepoint: what fails in it is undone by a
// rollback of the transaction, which had done nothing else, and BEGIN and
// the locks had go again with the next statement (a writer's BEGIN, lock
// and read under it are three statements, not six).
//
// A confined connection's exec() takes the rows of its text one by one and
// drops them; a statement whose rows add up to more than
// kConfinedValueBytes fails as SqlDenial::TooLarge, its session cut off at
// once, which the server rolls back. A value is measured once it has come
// whole.
//
// A statement that waits for a lock that another session holds (a row
// another workstation writes, a lock for writing) is told to the installed
// SqlLockWait as a busy SQLite file is, and cancelled when it gives the
// wait up: it fails as SqlFailure::Busy, undone (PostgresRoundTrip); so is
// a statement that runs long while the connection's watch of its waits
// cannot tell. A statement of a transaction never runs without the locks
// for writing taken before it: those a failure undid, or kept from being
// had, go again with the next statement. The
// server ends the statements of a client that has gone, so that a killed
// program leaves no locks held for long.
//
// A connection that the server ended (a restart, a stop at once, an
// administrator), however that shows (an error of the server's, a send or
// a read that broke, a pipeline left with answers that never came), fails
// its statement as SqlFailure::ConnectionLost, once; a transaction it cut
// runs nothing more and ends only with the caller's rollback (a commit
// fails), for the server has rolled it back. Outside such a transaction
// the connection is made again at the first statement of the operator's
// next action (OncePerAction), and so is one whose session the server
// ended between two actions, found before the action sends anything. The
// new session gets the settings of the old: the standard strings, the
// search path, the locks of the databases it uses and holds. Statements
// prepared before then fail. It is made on the connection's own database,
// the first one its user made current (CDatabase::Open does as it opens
// the connection), which is current from the loss on: a job that had
// switched to another database (a database built to replace that one,
// "master") could not switch back.
//
// A restore elsewhere puts a new schema in place of the one a session has
// open, under its name, which the session's statements would go on to read
// and write without a word. So the connection remembers the schema it
// opened (its oid), and the first round trip of each of the operator's
// actions (OncePerAction) looks, ahead of its statement, whether the
// schema of that name is still the one (same_database, PostgresFunctions):
// once it is not, the server runs nothing of the round trip, and the
// connection fails every statement as SqlFailure::Replaced until the
// database is opened again. The look costs no round trip of its own, and,
// prepared in the session, no planning. The connection's own replacement
// of a database (replaceDatabase) is no replacement to it: the database it
// comes back to after a loss is the one put in place as well as the one
// before.
//
// The server folds unquoted names to lower case: CREATE TABLE and ALTER
// TABLE ... ADD statements run through exec() record the declared names as
// comments of the table and its columns, and the catalogue gives those
// back.
#pragma once

#include "PostgresKeptStatements.h"
#include "PostgresStatement.h"
#include "SqlEngine.h"
#include "core/OncePerAction.h"

#include <QHash>
#include <QSet>

#include <functional>

class PostgresLockWatch;
class PostgresRoundTrip;
struct pg_conn;
struct pg_result;

class PostgresEngine final : public SqlEngine
{
public:
    explicit PostgresEngine(const SqlDataSource &source);
    ~PostgresEngine() override;
    PostgresEngine(const PostgresEngine &) = delete;
    PostgresEngine &operator=(const PostgresEngine &) = delete;

    // Connects and makes the compatibility functions when they are missing;
    // false with lastError() when the server cannot be reached.
    bool start();

    SqlEngineKind kind() const override { return SqlEngineKind::Postgres; }
    bool useDatabase(const QString &name) override;
    QString currentDatabase() const override { return m_current; }
    // Known once a round trip looked; asked of the server at once when no
    // look of this action told it yet (the login asks).
    bool databaseReplaced() override;

    bool exec(const QString &sql, const QVariantList &params = {}) override;
    qint64 changes() const override { return m_changes; }
    // On a confined connection, exec() compares the rows its statements'
    // tags count with what the server's statistics of the open transaction
    // counted (pg_stat_xact_user_tables) before and after it.
    bool changesCounted() const override { return m_changesCounted; }
    // Whether the server gave the transaction an id.
    bool transactionWrote(bool *wrote) override;
    std::unique_ptr<SqlRows> query(const QString &sql, const QVariantList &params = {}) override;
    std::unique_ptr<SqlStatement> prepare(const QString &sql) override;
    // The statements in one pipeline, each kept prepared when it comes
    // again, as run() keeps them.
    bool execBatch(const QList<SqlBoundStatement> &statements, std::unique_ptr<SqlRows> *rows = nullptr,
                   qsizetype *failed = nullptr, QList<qint64> *changes = nullptr) override;
    // Runs a prepared statement with its values; false with lastError().
    bool execStatement(const PostgresStatement &statement);
    // Drops a statement prepared on the server in session `session`.
    void forgetStatement(const QByteArray &name, int session);
    // The number of the server session: a new one after each reconnection.
    int session() const { return m_session; }

    bool begin() override;
    bool commit() override;
    bool rollback() override;
    bool inTransaction() const override;
    // A read-only transaction of its own, or within the caller's a
    // read-only savepoint, which is rolled back at the end: the server
    // lets a transaction become read-only, never writable again.
    bool beginReadOnly() override;
    void endReadOnly() override;
    // A transaction advisory lock named after the schema and the key, sent
    // with the next statement.
    bool setDisposable() override;
    bool lockForWriting(const QString &database, const QString &key) override;
    bool holdDatabase(const QString &name) override;
    void releaseDatabase(const QString &name) override;

    QStringList databases() override;
    bool databaseExists(const QString &name) override;
    bool createDatabase(const QString &name) override;
    bool dropDatabase(const QString &name) override;
    bool renameDatabase(const QString &oldName, const QString &newName) override;
    // Both schema renames and the drop of the old one in one transaction.
    bool replaceDatabase(const QString &name, const QString &replacement) override;

    QStringList tables(const QString &database = {}) override;
    bool tableExists(const QString &table, const QString &database = {}) override;
    QList<SqlColumn> columns(const QString &table, const QString &database = {}) override;
    bool widenTextColumn(const QString &table, const QString &column, int width) override;
    QList<SqlIndex> indexes(const QString &table, const QString &database = {}) override;
    // One question for the tables, one for all their columns, one for all
    // their indexes.
    QList<SqlTable> schema(const QString &database = {}) override;
    bool lockTables(const QStringList &tables, const QString &database = {}) override;
    QString rowLockClause() const override { return QStringLiteral(" FOR UPDATE"); }
    QString tableName(const QString &database, const QString &table) override;
    // Whether the role is a superuser, or a member of one.
    bool loginRole(SqlLoginRole *role) override;
    // Logged in as the current database's own role (PostgresConfinedRole).
    std::unique_ptr<SqlEngine> openConfined() override;
    // Sends the server a cancel request (PQcancel) for the session.
    std::function<void()> stopper() override;

protected:
    QString rowLocator() const override { return QStringLiteral("ctid"); }
    // The host the data source names; this machine's name for a server
    // reached through a local socket or the loopback.
    QString serverMachineName() const override;

private:
    // True when a select gave no rows or failed part-way, told by fail().
    bool broken(const SqlRows *rows);
    // Runs a statement (under a savepoint inside a transaction); the result,
    // or null after fail(). `failed` gets the place of the statement that
    // failed in a text without values (-1: none of them).
    pg_result *run(const QString &sql, const QVariantList &params, int *failed = nullptr);
    // Sends one statement and gives its result, or null after fail(): a
    // text of one or more statements by the simple protocol when `queue`
    // is empty, else what `queue` puts in the pipeline (PQsend calls; it
    // gives their number, 0 when one failed): the result of the last, or of
    // the first that failed. Inside a writable
    // transaction the statement savepoint goes in the same round trip,
    // ahead of it, and undoes a failing statement alone. `queueFailed` gets
    // the place among the steps of `queue` of the one that failed (-1:
    // none of them).
    pg_result *runGuarded(const QByteArray &text, const std::function<int()> &queue, int *queueFailed = nullptr);
    // The server's text of a statement with values (m_serverTexts).
    const PostgresStatement::ServerText &serverText(const QString &sql);
    // How to send a statement with values: kept prepared once it comes
    // again, but unnamed in a read-only transaction, which cannot send it
    // again after a kept one failed, and when the server plans it for its
    // values each time (PostgresStatement::ServerText::planEach).
    PostgresKeptStatements::Use keptUse(const PostgresStatement &statement);
    // One try of execBatch; `stale` tells that a kept statement failed
    // because its table changed since it was prepared.
    pg_result *runBatch(const QList<SqlBoundStatement> &statements, qsizetype *failed, bool *stale,
                        QList<qint64> *changes);
    // Sends a statement with values, kept prepared when it comes again.
    pg_result *runKept(PostgresStatement &statement);
    // The rows the open transaction has inserted, updated or deleted so
    // far, by the server's statistics, which count those of blocks,
    // functions and cascades too; false with lastError().
    bool rowsWritten(qint64 *rows);
    // The first value of an answer of the server's, as an integer; false
    // with lastError().
    bool selectInteger(const QString &sql, qint64 *value);
    // Sends the guard's commands and a text of one or more statements in
    // one round trip and adds the rows the text inserts, updates or
    // deletes to m_changes; the last result, or the failing one, whose
    // place goes into `failedStep` (counted from the guard's first). With
    // m_dropRows the rows come one by one and are dropped; those of a
    // statement that add up to more than kConfinedValueBytes cut the
    // session off (m_overBound).
    pg_result *runText(const QByteArray &text, const QList<const char *> &guard, int *failedStep);
    // The same in a pipeline, for a statement that `queue` sends by the
    // extended protocol; m_stepChanges gets the rows each step changed.
    pg_result *runPipeline(const QList<const char *> &guard, const std::function<int()> &queue, int *failedStep);
    void endPipeline(PostgresRoundTrip &trip);
    // Queues one of the guard's commands in the pipeline; "EXECUTE" and a
    // name runs the statement prepared under that name.
    bool sendStep(const char *step);
    // Sends the locks that wait for a statement to go with, in a round
    // trip of their own.
    bool sendLocks();
    // Queues the locks in a pipeline; their number, 0 when one failed.
    int queueLocks(const QStringList &locks);
    // Runs a command of the connection itself, never under a savepoint.
    bool command(const char *sql);
    // Asks the server to end the statements of this client once it has
    // gone, where the server can.
    void endGoneClients();
    // Before anything is sent: false while statements are refused or the
    // connection is lost, after making it again where it may be.
    bool ready();
    bool reconnect();
    // The settings of a new session for the current database and those held.
    bool resumeSession();
    // The error of the result, or of the connection; a connection the
    // server ended is lost, however that showed; a right the role lacks,
    // and on a confined connection a statement that cannot run inside a
    // transaction, is a denial; the look's own failure (`lookFailed`) with
    // PostgresFunctions::sameDatabaseState() tells the database replaced.
    bool failWith(pg_result *result, bool lookFailed = false);
    // The session is gone (`cut`: in the middle of a transaction).
    void dropSession(bool cut);
    // Whether the server ended the session while the connection waited for
    // nothing.
    bool endedWhileIdle();
    // After a failed round trip: whether the session is gone (the
    // connection broke or was left in a pipeline, or the server ended it),
    // rather than the statement refused.
    bool sessionGone(const pg_result *result);
    bool lose(const QString &message);
    // A select the installed fault hook has cancelled (FaultHook::read):
    // true, with the server's error, when it has.
    bool cancelledRead(const QString &sql);
    // The statements that record the names a text declares.
    QStringList declaredNameComments(const QString &sql) const;
    // The text with the declared names of each table recorded right after
    // the statement that declares it; `owners` gets, for each statement of
    // the text sent, the place of the statement of `sql` it stands for.
    QString withDeclaredNames(const QString &sql, QList<int> &owners) const;
    QString literal(const QString &text) const;

    // Runs `work` in the caller's transaction or, when there is none, in
    // one of its own that is committed when it succeeds.
    bool runInTransaction(const std::function<bool()> &work);
    // A connection holds a shared lock on the database it has current, so
    // that dropping it can tell whether another connection uses it.
    bool lockAsUsed(const QString &schema);
    void unlockAsUsed(const QString &schema);
    bool lockAsUnused(const QString &schema);

    bool isCurrent(const QString &database) const;
    QString currentSchema() const;
    // The schema of a database of the data source, and its oid; empty when
    // there is none, or with lastError() when the question failed.
    QString findSchema(const QString &database, qint64 *oid = nullptr);
    // The schemas the current database may be (none for "master"), and
    // the look for them that goes with the first round trip of an action.
    void setSchemas(const QList<qint64> &schemas);
    // The look prepared in the session, so that it costs the server no
    // planning of its own each time; and the text that runs it, empty when
    // it is not prepared.
    bool prepareLook();
    QByteArray preparedLook() const;
    // Fails as SqlFailure::Replaced.
    bool failReplaced();
    bool schemaOf(const QString &database, QString *schema);
    // False: the failure of the question for a database's schema, or that
    // there is none.
    bool noSuchDatabase(const QString &database);

    pg_conn *m_conn = nullptr;
    QString m_current;
    qint64 m_changes = 0;
    qint64 m_rowsTagged = 0;     // the rows the tags of the last exec() wrote, CREATE TABLE AS among them
    bool m_truncated = false;    // ... and it truncated a table
    bool m_changesCounted = true;
    bool m_dropRows = false;     // exec() runs a text from outside: its rows are measured and dropped
    bool m_overBound = false;    // ... and they passed the bound
    bool m_savepoint = false; // the statement savepoint of this transaction exists
    bool m_beginPending = false; // the transaction's BEGIN goes with its first command or statement
    bool m_sentInTransaction = false; // the last command or statement went inside a transaction
    bool m_lost = false;              // the server ended the session, not yet made again
    bool m_cut = false;               // ... inside a transaction, which the caller has not ended
    bool m_disposable = false;        // writes only what goes with the run (setDisposable)
    bool m_confined = false;          // logged in as a database's own role (openConfined)
    int m_session = 0;
    OncePerAction m_retry; // the one try in an action to reach the server again
    OncePerAction m_idleCheck; // the look, once an action, whether the server ended the session meanwhile
    OncePerAction m_lockWaitAction; // a wait for another session's lock was given up in this action
    bool m_lockWaitGivenUp = false; // ... in the last round trip (PostgresRoundTrip::givenUp)
    QList<qint64> m_stepChanges;    // the rows each step of the last pipeline changed
    // Whom the watch of a lock wait logs in as: the data source's user, a
    // confined connection's owner.
    SqlDataSource m_watchLogin;
    // The watch of this connection's lock waits, made at the first round
    // trip that lasts and kept (PostgresRoundTrip).
    std::unique_ptr<PostgresLockWatch> m_lockWatch;
    int m_statements = 0;     // statements prepared on the server, for their names
    PostgresKeptStatements m_kept;
    QStringList m_locks; // names of the locks for writing not yet sent
    // The server's text of each statement sent with values, made once: a
    // workstation sends the same few statements over and over.
    QHash<QString, PostgresStatement::ServerText> m_serverTexts;
    enum class ReadOnly { Off, OwnTransaction, Savepoint } m_readOnly = ReadOnly::Off;
    QSet<QString> m_held; // lower-case names of the databases this connection holds
    QString m_home;       // the connection's own database, made current again after a loss
    QList<qint64> m_schemas;     // the oids the current database's schema may have
    QList<qint64> m_homeSchemas; // ... and the connection's own database's
    QByteArray m_look;           // the look for them, empty for none
    QHash<QByteArray, QByteArray> m_looksPrepared; // in this session: look -> its EXECUTE
    OncePerAction m_looked;      // the look of this action went with a round trip
    bool m_replaced = false;     // another connection replaced the current database
    bool m_settingUp = false;    // opening a database or resuming the session: no look, no refusal
};
