// One open connection to a data source, whatever engine serves it.
//
// A data source holds several named databases (one per account set and
// year, plus work databases). The connection has one current database;
// tables of other databases of the same data source are named through
// tableName(). Statements are written in the portable dialect that both
// engines run (see README): `||` joins texts, and the engines register the
// compatibility functions len, left, right, stuff, isnull, charindex,
// replicate and space.
//
// Catalogue questions (databases, tables, columns) go through the member
// functions here, never through catalogue tables in a statement. Names of
// databases and tables are matched without regard to case; column and table
// names come back in the case the creating statement declared them.
//
// Connections are made by SqlEngineFactory. Thread rule: a connection is
// used by one thread at a time.
#pragma once

#include "SqlDataSource.h"
#include "SqlRows.h"
#include "SqlStatement.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

enum class SqlColumnKind { Integer, Numeric, Character, Other };

struct SqlColumn
{
    QString name;
    SqlColumnKind kind = SqlColumnKind::Other;
    int width = 0; // the declared width of a character column; 0: none
};

// Why the last statement of a connection failed. Busy and ConnectionLost
// are failures of the connection rather than of the statement, each told
// to the operator once for his action; Refused is a statement that did not
// run because the connection already failed so in the same action, or
// because a writer's transaction could not begin (refuseStatements()):
// nothing more to tell. Denied is a statement that asked for what the
// connection may not do (reach past a confined connection's database, or
// beyond the rights of its role); lastError() names what was refused, and
// lastDenial() why. Replaced is a connection whose database another
// connection put a new one in place of (a restore replaced the file it had
// open, or the schema it named): it runs no statement until the database
// is opened again (databaseReplaced()).
enum class SqlFailure { None, Statement, Busy, ConnectionLost, Refused, Denied, Replaced };

// Why a statement was denied (SqlFailure::Denied).
enum class SqlDenial {
    None,
    // Beyond what a confined connection lets a statement do (SQLite's
    // authorizer): lastError() names it as a statement would.
    Confinement,
    // Beyond the rights of the connection's role: the server's line
    // (PostgreSQL: SQLSTATE 42501).
    Permission,
    // A statement that runs only outside a transaction, sent inside the
    // confined connection's one: the server's line (PostgreSQL: 25001).
    OutsideTransaction,
    // A statement that would begin, end or split the confined connection's
    // transaction (SQLite: what its parser reads as one).
    TransactionControl,
    // A value longer than a confined connection keeps
    // (SqlEngine::kConfinedValueBytes), built or fetched; on PostgreSQL
    // also the rows of one statement that add up to more.
    TooLarge,
};

// A statement with the values bound to its marks, one of a batch.
struct SqlBoundStatement
{
    QString sql;
    QVariantList params;
};

struct SqlIndex
{
    QString name;        // as the server keeps it (PostgreSQL: lower case)
    QStringList columns; // in key order, in the case the table declares them
    bool unique = false; // no two rows have the same key
};

// The role a connection logged in as, as loginRole() gives it.
struct SqlLoginRole
{
    QString name;
    // A superuser of the server, or a member of one, who may do anything
    // there.
    bool superuser = false;
    // The owner of the data source's database when that role is neither a
    // superuser nor a member of one: a role to log in as instead.
    QString owner;
};

// A table of a database with its columns and indexes, as tables(),
// columns() and indexes() give them.
struct SqlTable
{
    QString name;
    QList<SqlColumn> columns;
    QList<SqlIndex> indexes;
};

class SqlEngine
{
public:
    virtual ~SqlEngine() = default;

    virtual SqlEngineKind kind() const = 0;
    const SqlDataSource &dataSource() const { return m_source; }

    // The last error message of the engine; empty after a success.
    QString lastError() const { return m_lastError; }
    SqlFailure lastFailure() const { return m_failure; }
    SqlDenial lastDenial() const { return m_denial; }

    // Until as many allowStatements(), every statement of the connection,
    // and every transaction begun on it, fails at once (SqlFailure::Refused):
    // a writer whose transaction could not begin writes nothing, not even
    // one statement at a time, however it goes on. Only outside a
    // transaction.
    void refuseStatements() { ++m_refusals; }
    void allowStatements() { m_refusals = qMax(m_refusals - 1, 0); }

    // Makes another database of the data source current. "master" is always
    // there and holds no tables of the system.
    virtual bool useDatabase(const QString &name) = 0;
    virtual QString currentDatabase() const = 0;
    // Whether the current database was replaced under this connection, so
    // that it fails every statement (SqlFailure::Replaced) until
    // useDatabase() opens the database again. SQLite keeps a file open that
    // a restore elsewhere replaces; PostgreSQL's sessions name their schema,
    // whose replacement the connection looks for once an action
    // (PostgresEngine).
    virtual bool databaseReplaced() { return false; }

    // Runs one statement that returns no rows. Parameters are bound to the
    // `?` marks of the statement in order.
    virtual bool exec(const QString &sql, const QVariantList &params = {}) = 0;
    // Number of rows the last exec() inserted, updated or deleted, over all
    // the statements of its text, a statement that returns the rows it
    // changed among them; none for statements that change no rows (SELECT,
    // CREATE, ...).
    virtual qint64 changes() const = 0;
    // Whether changes() counts every row the last exec()'s text wrote. Only
    // a confined connection on PostgreSQL tells otherwise: there a block
    // (DO), a function a select calls, a data-modifying WITH under a select,
    // TRUNCATE or a cascade may write rows that no statement counts.
    virtual bool changesCounted() const { return true; }
    // Whether the open transaction has written anything so far: on SQLite
    // rows, those of triggers among them (sqlite3_total_changes); on
    // PostgreSQL anything for which the server gave the transaction an id.
    // False, with lastError(), when it cannot tell.
    virtual bool transactionWrote(bool *wrote) = 0;
    // Which statement of the last exec()'s text failed, counted from 0 among
    // the statements it holds (a separator with nothing before it holds
    // none); -1 after a success and when the failure was the connection's
    // (lost or refusing statements) rather than a statement's.
    qsizetype failedStatement() const
    {
        const bool statements = m_failure == SqlFailure::Statement || m_failure == SqlFailure::Denied
                                || m_failure == SqlFailure::Busy;
        return statements ? m_failedStatement : -1;
    }
    // The statement of `sql`, the text the last exec() ran, that failed
    // (failedStatement()), as the text writes it, without the spaces,
    // comments and separator around it; the whole text when no one
    // statement is to blame. Here the text is split as PostgreSQL's server
    // splits it (SqlTokenizer::statements).
    virtual QString failedStatementText(const QString &sql) const;
    // Runs a select; null (with lastError()) when it fails.
    virtual std::unique_ptr<SqlRows> query(const QString &sql, const QVariantList &params = {}) = 0;
    // Runs statements of one statement each, one after another as exec()
    // would, stopping at the first that fails: false with lastError() and
    // its place in `failed` (0 when no one statement is to blame). With
    // `rows` the last is a select, whose rows go there. PostgreSQL sends
    // them in one round trip, so that none waits for the answer to the one
    // before, and a failure undoes them all (under one statement
    // savepoint, or with the transaction they began); elsewhere those
    // before a failing one stay, for the caller's rollback. changes()
    // tells nothing of a batch; `changes` gets the rows each statement
    // inserted, updated or deleted, in order (0 for a select), when all
    // went through.
    virtual bool execBatch(const QList<SqlBoundStatement> &statements, std::unique_ptr<SqlRows> *rows = nullptr,
                           qsizetype *failed = nullptr, QList<qint64> *changes = nullptr);
    // Prepares one statement that returns no rows, to be run many times;
    // null (with lastError()) when it fails.
    virtual std::unique_ptr<SqlStatement> prepare(const QString &sql) = 0;

    // PostgreSQL sends BEGIN with the transaction's first statement: a
    // transaction that cannot begin fails that statement, as a connection
    // failure (SqlFailure::ConnectionLost), and refuses the rest of them.
    virtual bool begin() = 0;
    virtual bool commit() = 0;
    virtual bool rollback() = 0;
    virtual bool inTransaction() const = 0;

    // Until endReadOnly() the connection refuses every write, for selects
    // whose text comes from outside. Inside a transaction the reads see its
    // writes, and the transaction goes on afterwards as it was, writable; a
    // failing statement meanwhile does not spoil it. Not nested.
    virtual bool beginReadOnly() = 0;
    virtual void endReadOnly() = 0;

    // Serialises the writers of the same stored rows: takes the lock that
    // `key` names in `database` (the current one when empty) until the
    // transaction ends, waiting while another connection's transaction
    // holds it. Taken first in a transaction that replaces rows, so that
    // the writer that waited reads what the other one wrote. PostgreSQL
    // sends the lock with the transaction's next statement, in its round
    // trip: a lock that cannot be had fails that statement. Nothing to do
    // on SQLite, where a transaction takes the file's write lock at its
    // start or first write. False outside a transaction.
    virtual bool lockForWriting(const QString &database, const QString &key) = 0;

    // Marks this connection as one whose writes go with the run that made
    // them (a work database, dropped by that run or by the next sweep):
    // PostgreSQL then commits them without waiting for the server's disk
    // and makes the tables without a log, so that they never keep the other
    // connections' commits waiting. Kept over a reconnection. Nothing to do
    // on SQLite, where each database is a file of its own.
    virtual bool setDisposable() { return true; }

    // Marks a database of the data source, made or still to be made, as
    // held by this connection until releaseDatabase() or the connection's
    // end: a run holds the work database it makes from before it makes it
    // until it is dropped, so that whoever finds one that no connection
    // holds knows it was left by a killed run. False when another
    // connection holds it. PostgreSQL: a session advisory lock; SQLite: a
    // locked marker file beside the database file.
    virtual bool holdDatabase(const QString &name) = 0;
    virtual void releaseDatabase(const QString &name) = 0;

    // Databases of the data source, "master" included.
    virtual QStringList databases() = 0;
    virtual bool databaseExists(const QString &name) = 0;
    virtual bool createDatabase(const QString &name) = 0;
    // Refused for the current database and while another connection uses
    // the database (PostgreSQL: has it current; SQLite: has a transaction
    // on its file).
    virtual bool dropDatabase(const QString &name) = 0;
    // Gives a database another name; refused for the current database, for
    // one in use by this connection's open transaction, and when the new
    // name is taken or not a plain name.
    virtual bool renameDatabase(const QString &oldName, const QString &newName) = 0;
    // Database `replacement` takes the name of database `name`, whose data
    // goes: at once, so that a run killed at any point leaves `name` whole,
    // with its old data or the new. Only the replacement may outlive such a
    // run, under its name or holding the old data. Refused for the current
    // database, inside a transaction on PostgreSQL, and on SQLite while
    // another connection has a transaction on either file.
    virtual bool replaceDatabase(const QString &name, const QString &replacement) = 0;

    // User tables of a database (the current one when empty).
    virtual QStringList tables(const QString &database = {}) = 0;
    virtual bool tableExists(const QString &table, const QString &database = {}) = 0;
    // Columns in declared order; empty when the table does not exist.
    virtual QList<SqlColumn> columns(const QString &table, const QString &database = {}) = 0;
    // Lets a text column of a table of the current database hold at least
    // `width` characters; a wider column is left as it is. False when the
    // table or the column does not exist.
    virtual bool widenTextColumn(const QString &table, const QString &column, int width) = 0;
    // Indexes that statements created on a table, ordered by name; empty
    // when the table does not exist.
    virtual QList<SqlIndex> indexes(const QString &table, const QString &database = {}) = 0;
    // Every table of a database (the current one when empty) in the order
    // of tables(), each with its columns and indexes: what a job that
    // works through all of them would ask table by table, in a few
    // questions to the server.
    virtual QList<SqlTable> schema(const QString &database = {});
    // The declared widths of the character columns of a table of the
    // current database, by lower-case column name (a column without a
    // width has none). Read from the catalogue once and kept until a
    // statement of this connection creates, alters or drops something.
    QHash<QString, int> textWidths(const QString &table);
    // The same from columns the catalogue gave.
    static QHash<QString, int> textWidths(const QList<SqlColumn> &columns);

    // Deletes the rows of a table of the current database that repeat an
    // earlier row in every column, so that one of each is left (nulls
    // count as equal). False when the table does not exist or the
    // statement fails.
    bool deleteRepeatedRows(const QString &table);
    // Inside a transaction: keeps other connections from writing these
    // tables of a database (the current one when empty) until it ends
    // (reading stays open), so that writers of the same rows take turns.
    // Table names are plain.
    virtual bool lockTables(const QStringList &tables, const QString &database = {}) = 0;
    // The clause that ends a select inside a transaction so that the rows
    // it reads stay locked against other writers until the transaction
    // ends (PostgreSQL: FOR UPDATE); empty on SQLite, whose transaction
    // holds the file's write lock from its start.
    virtual QString rowLockClause() const = 0;

    // The text by which a statement on this connection names a table of
    // another database of the same data source (the table alone for the
    // current database). The database name must be a plain name.
    virtual QString tableName(const QString &database, const QString &table) = 0;

    // The name of the machine that serves the data; this machine's own name
    // for an embedded data source.
    virtual QString serverMachineName() const;

    // What the server lets the role of the connection do; false, with
    // lastError(), when it cannot tell. SQLite has no roles: an empty one
    // that is no superuser.
    virtual bool loginRole(SqlLoginRole *role);

    // A connection of its own to the current database, for statements whose
    // text comes from outside (SQL maintenance): they read and write the
    // rows of that database's tables alone, and what they set goes with the
    // connection. On SQLite an authorizer refuses the rest (SqliteEngine);
    // on PostgreSQL it logs in as the database's own role
    // (PostgresConfinedRole). A statement refused so fails as
    // SqlFailure::Denied, lastError() naming what was refused in one line.
    // Null, with lastError(), when it cannot be had; outside a
    // transaction.
    virtual std::unique_ptr<SqlEngine> openConfined() = 0;

    // Something that stops the statement this connection runs, for another
    // thread to call while it runs (SQL maintenance's 取消): the statement
    // fails (SQLite: interrupted; PostgreSQL: cancelled by the server, or,
    // when the server has not ended it a moment after the first call, cut
    // off with the session, which the server then rolls back), and the rest
    // of its text does not run. A stop that comes between two
    // statements of a text may miss the next one: the caller calls again
    // until the run has ended. Made on the thread that uses the connection,
    // for the session and file it is on then; it must not be called once
    // the connection has closed.
    virtual std::function<void()> stopper() = 0;

    // The longest value a confined connection's statement may build or
    // fetch, and on PostgreSQL what the rows of one of its statements may
    // add up to: far longer than the year's columns hold, far from the
    // gigabyte the engines build otherwise, and what a single function
    // call builds in well under a second. Past it the statement fails as
    // SqlDenial::TooLarge and nothing of it is kept.
    static constexpr qint64 kConfinedValueBytes = qint64(32) << 20;

    // A database name is a plain name: letters, digits and '_', not empty,
    // at most 63 characters. Names from outside are checked with this before
    // they reach a file name or a statement.
    static bool isPlainName(const QString &name);

protected:
    explicit SqlEngine(const SqlDataSource &source) : m_source(source) {}
    bool fail(const QString &message, SqlFailure failure = SqlFailure::Statement)
    {
        m_lastError = message;
        m_failure = failure;
        m_denial = SqlDenial::None;
        return false;
    }
    // Fails as SqlFailure::Denied; `what` names what was refused.
    bool deny(const QString &what, SqlDenial why)
    {
        fail(what, SqlFailure::Denied);
        m_denial = why;
        return false;
    }
    void succeed()
    {
        m_lastError.clear();
        m_failure = SqlFailure::None;
        m_denial = SqlDenial::None;
    }
    // exec() sets it to -1 as it begins, and to the place of each statement
    // as it runs it.
    void setFailedStatement(qsizetype place) { m_failedStatement = place; }
    // False, with the failure Refused, while statements are refused.
    bool admitted();
    // lockTables' precondition: plain names inside a transaction; false,
    // with the error, otherwise.
    bool canLock(const QStringList &tables);
    // The column that tells rows of a table apart, whatever they hold.
    virtual QString rowLocator() const = 0;
    // Every statement that exec() runs passes here first: admitted(), the
    // fault seam's step, and the widths kept are forgotten when the
    // statement may change a table; then acceptsTexts().
    bool starting(const QString &sql, const QVariantList &params);
    // False, with the error, when the statement or a text value holds the
    // character NUL: the engines would end the text there (PostgreSQL
    // running what comes before it, SQLite reading it as the end), so
    // neither takes it (see SqlStatement::nulRefused()).
    bool acceptsTexts(const QString &sql, const QVariantList &params);

private:
    SqlDataSource m_source;
    QString m_lastError;
    SqlFailure m_failure = SqlFailure::None;
    SqlDenial m_denial = SqlDenial::None;
    qsizetype m_failedStatement = -1;
    int m_refusals = 0;
    // By current database and lower-case table.
    QHash<QString, QHash<QString, int>> m_textWidths;
};
