// The SQL helpers every part of the system runs its statements through.
//
// Each takes an open connection and a complete statement, runs it at once,
// and on failure shows the statement error box ("执行下列SQL语句时出错！\n"
// followed by the statement) once and says so: a writer answers 0 or false,
// a reader none.
//
// Catalogue questions go through the engine's catalogue; a table of another
// database is named through the engine (SqlEngine::tableName).
#pragma once

#include "BoundSql.h"
#include "CDaoDatabase.h"
#include "CDatabase.h"

#include <QStringList>
#include <QVariantList>

#include <optional>

// The statement error box, with the statement alone.
void ShowSqlError(const QString &sql);
// The box for a statement that failed on the engine's connection: the
// statement error box with the engine's reason below the statement (the
// reason alone after the heading when `sql` is empty). A failure of the
// connection itself is told in words instead (ShowConnectionFailure).
void ShowSqlError(const SqlEngine *engine, const QString &sql);
// The same with the reason given (a recordset's own).
void ShowSqlError(const SqlEngine *engine, const QString &sql, const QString &reason);
// When the engine's last failure was one of the connection rather than of
// the statement: tells the operator that the database is busy with another
// workstation, that the server went away, or that a restore replaced the
// year under the connection, and what to do, or nothing for a statement
// the connection refused after telling that once; true.
// False for any other failure.
bool ShowConnectionFailure(const SqlEngine *engine);
// The same for a failure met on a connection of that kind that is gone
// since (a work database's).
bool ShowConnectionFailure(SqlFailure failure, SqlEngineKind kind);

int ExecSql(CDatabase *db, const QString &sql);
// The same with values from outside bound to the "?" marks, in order. A
// text that its column cannot keep whole (TextColumnCheck) stops the
// statement before it runs, with that message in place of the box.
int ExecSql(CDatabase *db, const QString &sql, const QVariantList &params);
int ExecSql(CDatabase *db, const BoundSql &statement);
// Runs the statements one after another, each as ExecSql would, on a
// server in one round trip (SqlEngine::execBatch): for writes of which
// none needs the answer to the one before. With `rows` the last is a
// select, whose rows go there; `changes` gets the rows each statement
// changed. The box is that of the statement that failed.
int ExecSqlBatch(CDatabase *db, const QList<BoundSql> &statements, std::unique_ptr<SqlRows> *rows = nullptr,
                 QList<qint64> *changes = nullptr);
// As ExecSql; on success `count` is the number of rows the statement
// changed (0 otherwise).
int ExecSqlRowCount(CDatabase *db, const QString &sql, int &count, const QVariantList &params = {});

// Column 1 of row 1 of a select; `params` are bound to its "?" marks. 0
// or the empty text when there is no row; none when the select failed (its
// box, or the notice of the connection, has shown), which is never taken
// for no row: a caller for whom the failure changes nothing says so with
// value_or.
[[nodiscard]] std::optional<int> ReadLong(CDatabase *db, const QString &sql, const QVariantList &params = {});
[[nodiscard]] std::optional<double> ReadDouble(CDatabase *db, const QString &sql, const QVariantList &params = {});
[[nodiscard]] std::optional<QString> ReadString(CDatabase *db, const QString &sql, const QVariantList &params = {});

// "Select Count(*)," followed by the tail (an aggregate and its From and
// Where clauses): the aggregate when at least one row counts, else the
// empty text, never a null; none when the select failed (its box has
// shown), so that a check that could not run is not taken for one that
// found nothing. `params` are bound to the tail's "?" marks.
[[nodiscard]] std::optional<QString> ReadCountString(CDatabase *db, const QString &tail,
                                                     const QVariantList &params = {});

// First column of the first row of a select on the local parameter file;
// empty when there is no row or the statement fails (no box). `params` are
// bound to its "?" marks.
QString DaoSelectString(CDaoDatabase *db, const QString &sql, const QVariantList &params = {});

// When the engine's last catalogue question failed: its box (the reason
// alone), the failure noted as a read that failed in the action; true.
bool CatalogueFailed(SqlEngine *engine);

// Catalogue tests: whether the table or column of a database of the data
// source (the current one when empty), or the database, exists, names
// matched without regard to case; none when the catalogue could not be
// read (its box has shown), which is never taken for absence.
[[nodiscard]] std::optional<bool> ReadTableExists(CDatabase *db, const QString &table, const QString &database = {});
[[nodiscard]] std::optional<bool> ReadColumnExists(CDatabase *db, const QString &table, const QString &column);
[[nodiscard]] std::optional<bool> ReadDatabaseExists(CDatabase *db, const QString &database);

// Appends the table's column names (declared order and case) to `names`;
// false, nothing appended, when the table has no columns (it does not
// exist) or the catalogue could not be read (its box has shown): every
// caller stops either way.
[[nodiscard]] bool GetColumnNames(CDatabase *db, const QString &table, QStringList &names);
// For a catalogue question whose answer decides a write: the columns of a
// table of a database of the data source (the current one when empty) in
// declared order, none when the table does not exist; the databases of the
// data source. Nothing when the catalogue could not be read (its box has
// shown).
[[nodiscard]] std::optional<QList<SqlColumn>> ReadColumns(CDatabase *db, const QString &table, const QString &database = {});
[[nodiscard]] std::optional<QStringList> ReadDatabases(CDatabase *db);

// Makes a table of one database of the data source a copy of the same table
// (of the connection's current database's shape) of another: the target's
// rows are replaced by every row of the source, in one transaction, so that
// copying again changes nothing.
bool CopyTable(CDatabase *db, const QString &sourceDatabase, const QString &targetDatabase, const QString &table);

// Appends to a table of one database of the data source the rows of the
// same table of another, over the source table's columns; `condition` is
// the caller's own "Where ..." limiting the source rows (written on T1).
// Runs on `db`, whichever database it has current. False when the table is
// missing in either database or the statement failed (the statement box).
// `params` are bound to the condition's "?" marks.
bool CopyRows(CDatabase *db, const QString &sourceDatabase, const QString &targetDatabase, const QString &table,
              const QString &condition = QString(), const QVariantList &params = {});

// Copies the rows of a table from the source connection's database into the
// target connection's database that the target lacks, judged by the key
// columns, or without keys by every column; `condition` is the caller's own
// "Where ..." limiting the source rows. A second run copies nothing. Both
// connections are on the same data source. `params` are bound to the
// condition's "?" marks (in both overloads).
bool CopyMissingRows(CDatabase *source, CDatabase *target, const QString &table, const QString &condition,
                     const QStringList &keys, const QVariantList &params = {});
// The same between two databases of the data source named, the source rows
// written on alias T1. The statement runs on `db`, so that it belongs to a
// transaction held there, and names the source table's columns, so that a
// target whose columns stand in another order takes each value into its
// own column.
bool CopyMissingRows(CDatabase *db, const QString &sourceDatabase, const QString &targetDatabase,
                     const QString &table, const QString &condition, const QStringList &keys,
                     const QVariantList &params = {});
