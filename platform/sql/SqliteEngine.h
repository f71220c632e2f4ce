// The embedded engine: SQLite through its C API.
//
// In folder mode each database of the data source is a file "<name>.db" in
// the folder; "master" is the folder itself and holds no tables (its
// catalogue is the list of files). The current database is the connection's
// main database; another database is attached under its own name when a
// statement names one of its tables through tableName(). In file mode the
// data source is one file, which is the only database.
//
// The compatibility functions are registered on every open. SQLite's parser
// takes left, right and isnull for keywords, so calls of them are renamed to
// registered functions before a statement is prepared. LIKE compares case
// exactly, as on the server engine. Each database of a connection has a
// page cache of the data source's size (by default an eighth of the
// machine's memory, 64 MiB to 2 GiB): reports read whole tables. A
// statement that needs a file another connection is writing waits as
// SqliteBusyWait says, and fails as SqlFailure::Busy when it waits no more.
// Single reads and single writes are kept prepared by their text
// (SqliteStatementCache) for as long as the connection stays on its file.
// No connection loads an extension or takes the two-argument
// fts3_tokenizer, whatever the library was built to allow. A text of
// several statements is split by SQLite's own parser, each statement
// prepared from the tail of the one before.
//
// A restore puts a new file in place of the database's (replaceDatabase),
// while other connections, in this process or others, hold the old one
// open: they would go on reading it, and fail every write to it. So each
// statement outside a transaction, and each transaction once begun (its
// lock keeps the file from being replaced until it ends), first asks
// whether the file of the connection's database is still the one of its
// name (a stat of the path); once it is not, the connection runs nothing
// but fails as SqlFailure::Replaced until the database is opened again.
//
// A confined connection (openConfined) reads and writes the rows of its
// database's tables and nothing else, as SqliteConfinement says: its
// authorizer refuses every action and function that is not on its list,
// and a statement that begins with another word is refused by its word;
// it runs defensive, with an untrusted schema. Its texts and blobs are at
// most 32 MiB long (a longer one fails its statement as too big,
// SqlDenial::TooLarge), printf and format refuse a width or precision
// past that before they run (SqliteBoundedPrintf), and its page cache is
// small, so that a batch's memory stays bounded and sqlite3_interrupt,
// which is heard between the steps of a statement and not inside one
// function call, stops it at once. A statement that would
// begin, end or split the transaction is refused
// (SqlDenial::TransactionControl) by what the parser reads, however the
// text is quoted, while the engine's own begin(), commit() and rollback()
// go through.
#pragma once

#include "SqlEngine.h"
#include "SqliteBusyWait.h"
#include "SqliteStatementCache.h"

#include <QHash>
#include <QSet>

#include <map>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;
class RunMarker;
class SqliteRows;
class SqliteStatement;
class SqliteFileLock;

class SqliteEngine final : public SqlEngine
{
public:
    explicit SqliteEngine(const SqlDataSource &source);
    ~SqliteEngine() override;

    // Checks the folder or file; false with lastError() when it is unusable.
    bool start();

    SqlEngineKind kind() const override { return dataSource().kind; }
    bool useDatabase(const QString &name) override;
    QString currentDatabase() const override { return m_current; }
    // The file of the current database is no longer the one of its name:
    // another connection replaced it (a restore), with this one holding the
    // old one open.
    bool databaseReplaced() override;

    bool exec(const QString &sql, const QVariantList &params = {}) override;
    qint64 changes() const override { return m_changes; }
    std::unique_ptr<SqlRows> query(const QString &sql, const QVariantList &params = {}) override;
    std::unique_ptr<SqlStatement> prepare(const QString &sql) override;

    bool begin() override;
    bool commit() override;
    bool rollback() override;
    bool inTransaction() const override;
    bool transactionWrote(bool *wrote) override;
    bool beginReadOnly() override;
    void endReadOnly() override;
    bool lockForWriting(const QString &database, const QString &key) override;
    bool holdDatabase(const QString &name) override;
    void releaseDatabase(const QString &name) override;

    QStringList databases() override;
    bool databaseExists(const QString &name) override;
    bool createDatabase(const QString &name) override;
    bool dropDatabase(const QString &name) override;
    bool renameDatabase(const QString &oldName, const QString &newName) override;
    // Exchanges the two files at once where the file system can, else
    // renames under a SqliteReplaceMarker; both files locked meanwhile.
    bool replaceDatabase(const QString &name, const QString &replacement) override;

    QStringList tables(const QString &database = {}) override;
    bool tableExists(const QString &table, const QString &database = {}) override;
    QList<SqlColumn> columns(const QString &table, const QString &database = {}) override;
    bool widenTextColumn(const QString &table, const QString &column, int width) override;
    QList<SqlIndex> indexes(const QString &table, const QString &database = {}) override;
    bool lockTables(const QStringList &tables, const QString &database = {}) override;
    QString rowLockClause() const override { return QString(); }
    QString tableName(const QString &database, const QString &table) override;
    std::unique_ptr<SqlEngine> openConfined() override;
    // Interrupts the statement (sqlite3_interrupt).
    std::function<void()> stopper() override;
    // The text split as SQLite's parser splits it.
    QString failedStatementText(const QString &sql) const override;

protected:
    QString rowLocator() const override { return QStringLiteral("rowid"); }

private:
    friend class SqliteRows;
    friend class SqliteStatement;
    void forget(SqliteStatement *statement) { m_statements.remove(statement); }
    // The statement of rows that end: kept for the text when it is one
    // (`sql` not empty) and of the open file, else finalized.
    void release(SqliteRows *rows, const QString &sql, sqlite3_stmt *stmt);
    // After every call of SQLite that may have waited for a lock.
    void waitOver() { m_busy.over(); }

    bool isFolder() const { return dataSource().kind == SqlEngineKind::SqliteFolder; }
    QString filePath(const QString &database) const;
    QString fileDatabaseName() const;
    bool openMain(const QString &path);
    // Puts a confined connection's handle under its authorizer and
    // settings; false when the library refuses one.
    bool confine();
    // Runs the engine's own transaction statement, which a confined
    // connection's authorizer lets through.
    bool control(const QString &sql);
    void closeHandle();
    bool isCurrent(const QString &database) const;
    // The schema by which statements name a database: "main" for the
    // current one, else its attachment (made when missing).
    bool schemaOf(const QString &database, QString *schema);
    bool attach(const QString &database);
    qint64 cacheKiB() const;
    void sizeCache(const QString &schema);
    bool detach(const QString &key);
    // The statement of the text with the values bound: the kept one when
    // `kept` allows, else a new one.
    sqlite3_stmt *compile(const QString &sql, const QVariantList &params, bool kept = false);
    bool step(sqlite3_stmt *stmt);
    static bool isKeptWrite(sqlite3_stmt *stmt, const QByteArray &rest);
    static bool isKeptRead(sqlite3_stmt *stmt);
    bool failWithHandle();
    // Before a statement outside a transaction, and after BEGIN: false,
    // failing as SqlFailure::Replaced, once the current database's file was
    // replaced under the connection. A database attached whose file was
    // replaced is attached again, so that it reads the new file, and one
    // whose file went is detached; so it is outside a transaction only
    // (inside one, a write to it fails as the file's own).
    bool onItsFiles();
    // The authorizer of a confined connection.
    static int authorize(void *engine, int action, const char *first, const char *second, const char *database,
                         const char *);
    // False, with the failure Denied, for a statement of a confined
    // connection that begins with a word it does not run: VACUUM (which
    // rewrites the whole file, or writes another), which the authorizer is
    // not asked about, and any statement a later SQLite adds.
    bool admits(sqlite3_stmt *stmt);
    // A database whose file may be removed or moved: of the folder, neither
    // master nor the current one, and detached.
    bool releaseFile(const QString &name);
    bool lockFile(SqliteFileLock &lock, const QString &name);
    bool exchangeFiles(const QString &first, const QString &second);
    bool renameIntoPlace(const QString &target, const QString &source);
    static void removeJournals(const QString &path);

    sqlite3 *m_db = nullptr;
    SqliteBusyWait m_busy;
    QString m_current;
    qint64 m_changes = 0;
    qint64 m_changesAtBegin = 0; // sqlite3_total_changes when the transaction began
    QHash<QString, QString> m_attached; // lower-case name -> schema name
    QStringList m_attachOrder;          // lower-case names, least recent first
    SqliteStatementCache m_cache;
    QSet<SqliteStatement *> m_statements; // prepared for callers, closed with the connection
    QSet<SqliteRows *> m_rows;            // open, cut off from the engine when it goes
    std::map<QString, std::unique_ptr<RunMarker>> m_held; // lower-case name -> its marker
    bool m_confined = false;
    bool m_replaced = false; // the current database's file was replaced under the connection
    bool m_ownControl = false; // running the engine's own transaction statement
    QString m_refused;         // what the authorizer refused last, until a failure tells it
    SqlDenial m_refusedAs = SqlDenial::None;
    // Where the statement of the last exec() that ran last begins and ends
    // in the text prepared (UTF-8 bytes); -1: its end is not known.
    qsizetype m_failedFrom = -1;
    qsizetype m_failedTo = -1;
};
