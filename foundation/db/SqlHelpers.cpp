/*
 * Runs statements and catalogue questions on a connection's engine and turns failures into a
 * message and a return value. Writers check their values against the columns before they reach the
 * engine; readers take the first row through a recordset; catalogue readers ask the engine and
 * then CatalogueFailed. The error box first offers the failure to ShowConnectionFailure, which
 * shares with ScopedTransaction, through ActionNotice, whether a connection failure was told
 * already. The table copies are built from these pieces and move the rows inside the database with
 * Insert ... Select.
 */
#include "SqlHelpers.h"

#include "ActionNotice.h"
#include "CTqDbRd.h"
#include "ScopedTransaction.h"
#include "TQ_Dbset.h"
#include "TextColumnCheck.h"
#include "core/MessageBox.h"
#include "util/WorkPulse.h"

#include <algorithm>

namespace {

const QString kSqlErrorHeading = QStringLiteral("执行下列SQL语句时出错！\n");

} // namespace

bool CatalogueFailed(SqlEngine *engine)
{
    // The error text is all that tells a failed question from an empty answer, so call this right
    // after the question, before anything else runs on the engine.
    if (engine->lastError().isEmpty())
        return false;
    ActionNotice::NoteReadFailureTold();
    ShowSqlError(engine, QString());
    return true;
}

void ShowSqlError(const QString &sql)
{
    ShowMessage(kSqlErrorHeading + sql, MsgButtons::Ok, MsgIcon::None);
}

void ShowSqlError(const SqlEngine *engine, const QString &sql)
{
    ShowSqlError(engine, sql, engine ? engine->lastError() : QString());
}

void ShowSqlError(const SqlEngine *engine, const QString &sql, const QString &reason)
{
    // True also covers a failure that was told earlier, so the statement box is left out even when
    // nothing was shown just now.
    if (ShowConnectionFailure(engine))
        return;
    QString text = kSqlErrorHeading + sql;
    // Without a statement the reason stands directly under the heading; with one it follows after
    // a blank line, and only if there is a reason.
    if (sql.isEmpty())
        text += reason;
    else if (!reason.isEmpty())
        text += QStringLiteral("\n\n错误原因：") + reason;
    ShowMessage(text, MsgButtons::Ok, MsgIcon::None);
}

bool ShowConnectionFailure(const SqlEngine *engine)
{
    return engine && ShowConnectionFailure(engine->lastFailure(), engine->kind());
}

bool ShowConnectionFailure(SqlFailure failure, SqlEngineKind kind)
{
    if (failure != SqlFailure::Busy && failure != SqlFailure::ConnectionLost && failure != SqlFailure::Refused
        && failure != SqlFailure::Replaced)
        return false;
    // A refusal follows a failure met before in the action, which the work
    // that met it may have passed over in silence: it is told here then, as
    // the engine meets it (a busy file, a server gone). A busy database is
    // told once an action too: PostgreSQL's later waits in the action fail
    // as busy where SQLite refuses.
    const bool told = ActionNotice::ConnectionFailureTold();
    // ConnectionLost is left out of this test, so a lost connection is told each time it comes
    // through here, even after an earlier notice.
    if ((failure == SqlFailure::Refused || failure == SqlFailure::Busy || failure == SqlFailure::Replaced) && told)
        return true;
    ActionNotice::NoteConnectionFailureTold();
    if (failure == SqlFailure::Replaced) {
        ShowMessage(QStringLiteral("本年度数据已恢复，刚才的操作没有完成。\n"
                                   "请关闭各窗口，再用“文件”→“操作环境注册”重新登录。"),
                    MsgButtons::Ok, MsgIcon::Stop);
        return true;
    }
    // A refusal does not say what caused it, so the engine's kind decides: on PostgreSQL it is
    // told as a lost connection, elsewhere as a busy database. Busy itself reads as busy on both.
    const bool busy =
        failure == SqlFailure::Busy || (failure == SqlFailure::Refused && kind != SqlEngineKind::Postgres);
    if (busy)
        ShowMessage(QStringLiteral("数据库正被其他工作站使用，请稍后再试！"), MsgButtons::Ok, MsgIcon::Stop);
    else
        ShowMessage(QStringLiteral("与数据库服务器的连接已断开，刚才的操作没有完成。\n"
                                   "请再做一次，程序会重新连接服务器；如果仍然连接不上，"
                                   "请检查网络，或请系统管理员检查数据库服务器。"),
                    MsgButtons::Ok, MsgIcon::Stop);
    return true;
}

int ExecSql(CDatabase *db, const QString &sql)
{
    return ExecSql(db, sql, {});
}

int ExecSql(CDatabase *db, const QString &sql, const QVariantList &params)
{
    WorkPulse::pulse();
    if (const QString refusal = TextColumnCheck::Refusal(db, sql, params); !refusal.isEmpty()) {
        ShowMessage(refusal, MsgButtons::Ok, MsgIcon::Stop);
        return 0;
    }
    SqlEngine *engine = db ? db->engine() : nullptr;
    // A missing engine takes the same path as a failed statement; the box then has no reason to
    // add.
    if (!engine || !engine->exec(sql, params)) {
        ShowSqlError(engine, sql);
        return 0;
    }
    return 1;
}

int ExecSql(CDatabase *db, const BoundSql &statement)
{
    return ExecSql(db, statement.text, statement.params);
}

int ExecSqlBatch(CDatabase *db, const QList<BoundSql> &statements, std::unique_ptr<SqlRows> *rows,
                 QList<qint64> *changes)
{
    WorkPulse::pulse();
    QList<SqlBoundStatement> batch;
    // Every statement is checked before the first is sent, so a text refused in the last one stops
    // the batch with nothing written.
    for (const BoundSql &statement : statements) {
        if (const QString refusal = TextColumnCheck::Refusal(db, statement.text, statement.params); !refusal.isEmpty()) {
            ShowMessage(refusal, MsgButtons::Ok, MsgIcon::Stop);
            return 0;
        }
        batch.append({statement.text, statement.params});
    }
    SqlEngine *engine = db ? db->engine() : nullptr;
    // Stays 0 when there is no engine, and the box then names the first statement.
    qsizetype failed = 0;
    if (!engine || !engine->execBatch(batch, rows, &failed, changes)) {
        // A batch that ends in a select is a read.
        if (rows)
            ActionNotice::NoteReadFailureTold();
        // value() gives an empty statement for an index out of range, where at() or [] would not
        // be allowed.
        ShowSqlError(engine, statements.isEmpty() ? QString() : statements.value(failed).text);
        return 0;
    }
    return 1;
}

int ExecSqlRowCount(CDatabase *db, const QString &sql, int &count, const QVariantList &params)
{
    count = 0;
    if (!ExecSql(db, sql, params))
        return 0;
    // Read at once, since the number belongs to the statement just run. ExecSql has succeeded, so
    // `db` and its engine are not null here.
    count = int(db->engine()->changes());
    return 1;
}

std::optional<int> ReadLong(CDatabase *db, const QString &sql, const QVariantList &params)
{
    // The counts ask for one integer, no double and no text column, and the value lands in
    // m_lValues[0]. ReadDouble and ReadString move the 1 to the second and third place.
    CTqDbRd rd(1, 0, 0, db);
    if (!rd.Open(sql, params))
        return std::nullopt;
    return rd.IsEOF() ? 0 : rd.m_lValues[0];
}

std::optional<double> ReadDouble(CDatabase *db, const QString &sql, const QVariantList &params)
{
    CTqDbRd rd(0, 1, 0, db);
    if (!rd.Open(sql, params))
        return std::nullopt;
    return rd.IsEOF() ? 0.0 : rd.m_dValues[0];
}

std::optional<QString> ReadString(CDatabase *db, const QString &sql, const QVariantList &params)
{
    CTqDbRd rd(0, 0, 1, db);
    if (!rd.Open(sql, params))
        return std::nullopt;
    return rd.IsEOF() ? QString() : rd.m_strValues[0];
}

std::optional<QString> ReadCountString(CDatabase *db, const QString &tail, const QVariantList &params)
{
    // An aggregate without Group By gives a row even when nothing matched, so the count in front
    // decides. For the tail "Max(NA) From OPR" three rows give 3 and the largest NA; an empty
    // table gives 0 and a null, which is answered as the empty text.
    CTqDbRd rd(1, 0, 1, db);
    if (!rd.Open(QStringLiteral("Select Count(*),") + tail, params))
        return std::nullopt;
    return rd.IsEOF() || rd.m_lValues[0] < 1 ? QString() : rd.m_strValues[0];
}

QString DaoSelectString(CDaoDatabase *db, const QString &sql, const QVariantList &params)
{
    TQ_Dbset set(0, 0, 1, db);
    // TQ_Dbset looks columns up by name. When no column is called this, it reads Expr1000 as
    // position 0, so the first column is found whatever the select calls it.
    set.m_strNames[0] = QStringLiteral("Expr1000");
    return set.Open(sql, params) && !set.IsEOF() ? set.m_strValues[0] : QString();
}

std::optional<bool> ReadTableExists(CDatabase *db, const QString &table, const QString &database)
{
    SqlEngine *engine = db ? db->engine() : nullptr;
    // No engine is a plain false, not none: none is kept for a catalogue question that was asked
    // and failed.
    if (!engine)
        return false;
    const bool exists = engine->tableExists(table, database);
    if (CatalogueFailed(engine))
        return std::nullopt;
    return exists;
}

std::optional<bool> ReadColumnExists(CDatabase *db, const QString &table, const QString &column)
{
    // A missing table gives an empty list here and so the answer false, the same as a missing
    // column.
    const std::optional<QList<SqlColumn>> columns = ReadColumns(db, table);
    if (!columns)
        return std::nullopt;
    return std::any_of(columns->begin(), columns->end(),
                       [&](const SqlColumn &c) { return c.name.compare(column, Qt::CaseInsensitive) == 0; });
}

std::optional<bool> ReadDatabaseExists(CDatabase *db, const QString &database)
{
    SqlEngine *engine = db ? db->engine() : nullptr;
    if (!engine)
        return false;
    const bool exists = engine->databaseExists(database);
    if (CatalogueFailed(engine))
        return std::nullopt;
    return exists;
}

bool GetColumnNames(CDatabase *db, const QString &table, QStringList &names)
{
    const std::optional<QList<SqlColumn>> columns = ReadColumns(db, table);
    if (!columns || columns->isEmpty())
        return false;
    for (const SqlColumn &c : *columns)
        names.append(c.name);
    return true;
}

std::optional<QList<SqlColumn>> ReadColumns(CDatabase *db, const QString &table, const QString &database)
{
    SqlEngine *engine = db ? db->engine() : nullptr;
    // Without an engine the list is empty, which looks to the caller like a table that does not
    // exist.
    if (!engine)
        return QList<SqlColumn>();
    const QList<SqlColumn> columns = engine->columns(table, database);
    if (CatalogueFailed(engine))
        return std::nullopt;
    return columns;
}

std::optional<QStringList> ReadDatabases(CDatabase *db)
{
    SqlEngine *engine = db ? db->engine() : nullptr;
    if (!engine)
        return QStringList();
    const QStringList databases = engine->databases();
    if (CatalogueFailed(engine))
        return std::nullopt;
    return databases;
}

bool CopyTable(CDatabase *db, const QString &sourceDatabase, const QString &targetDatabase, const QString &table)
{
    QStringList names;
    // Success also proves that `db` and its engine exist, which is why neither is tested below.
    if (!GetColumnNames(db, table, names))
        return false;
    SqlEngine *engine = db->engine();
    const QString list = names.join(u',');
    const QString target = engine->tableName(targetDatabase, table);
    const QString source = engine->tableName(sourceDatabase, table);
    // Begun before the delete, so that a failed insert brings the old rows back. Under a
    // transaction of the caller's, that is left to the caller's rollback.
    ScopedTransaction transaction(db);
    // If the transaction could not begin, the connection refuses the delete, && skips the insert,
    // and Finish answers false.
    const bool ok = ExecSql(db, QStringLiteral("Delete From ") + target)
        && ExecSql(db, QStringLiteral("Insert Into %1(%2) Select %3 From %4").arg(target, list, list, source));
    return transaction.Finish(ok);
}

namespace {

// A target row T2 that matches the source row T1: equal key columns, or,
// without keys, equal in every column, nulls matching nulls.
QString MatchingRow(const QStringList &keys, const QStringList &columns)
{
    QStringList matches;
    // One arg call fills both marks: the keys CS and CSN give "T1.CS=T2.CS And T1.CSN=T2.CSN".
    for (const QString &key : keys)
        matches.append(QStringLiteral("T1.%1=T2.%1").arg(key));
    // With keys this runs over an empty list. The Is Null pair is needed because = does not hold
    // between two nulls in SQL, so a row with a null would otherwise never match its own copy and
    // be inserted again on each run.
    for (const QString &column : keys.isEmpty() ? columns : QStringList())
        matches.append(QStringLiteral("(T1.%1=T2.%1 Or (T1.%1 Is Null And T2.%1 Is Null))").arg(column));
    return matches.join(QStringLiteral(" And "));
}

// The column names of a table of a database of the data source, joined by
// ","; empty (after the statement box for a catalogue failure) when the
// table is missing.
QString ColumnList(CDatabase *db, const QString &database, const QString &table, QStringList &names)
{
    // value_or returns the list itself, which the loop keeps alive; looping over *ReadColumns(...)
    // would leave it on a list whose optional is already gone.
    for (const SqlColumn &c : ReadColumns(db, table, database).value_or(QList<SqlColumn>()))
        names.append(c.name);
    return names.join(u',');
}

} // namespace

bool CopyRows(CDatabase *db, const QString &sourceDatabase, const QString &targetDatabase, const QString &table,
              const QString &condition, const QVariantList &params)
{
    SqlEngine *engine = db ? db->engine() : nullptr;
    QStringList names;
    const QString list = engine ? ColumnList(db, sourceDatabase, table, names) : QString();
    // Asking for the target table first makes a missing one a quiet false, where the insert would
    // fail with the statement box.
    if (list.isEmpty() || !ReadTableExists(db, table, targetDatabase).value_or(false))
        return false;
    // All four texts go in with a single arg call, so a "%1" inside one of them is not taken for a
    // mark to fill.
    QString sql = QStringLiteral("Insert Into %1(%2) Select %3 From %4 T1")
                      .arg(engine->tableName(targetDatabase, table), list, list,
                           engine->tableName(sourceDatabase, table));
    if (!condition.isEmpty())
        sql += u' ' + condition;
    return ExecSql(db, sql, params) != 0;
}

bool CopyMissingRows(CDatabase *db, const QString &sourceDatabase, const QString &targetDatabase,
                     const QString &table, const QString &condition, const QStringList &keys,
                     const QVariantList &params)
{
    SqlEngine *engine = db ? db->engine() : nullptr;
    QStringList names;
    const QString list = engine ? ColumnList(db, sourceDatabase, table, names) : QString();
    if (list.isEmpty() || !ReadTableExists(db, table, targetDatabase).value_or(false))
        return false;
    const QString targetTable = engine->tableName(targetDatabase, table);
    QString sql = QStringLiteral("Insert Into %1(%2) Select %3 From %4 T1")
                      .arg(targetTable, list, list, engine->tableName(sourceDatabase, table));
    // The caller's condition already brings its Where, so the test is joined with And. And binds
    // tighter than Or: "Where a Or b" would become "a Or (b And Not Exists ...)", so a condition
    // with an Or at its top level must come in parentheses.
    sql += condition.isEmpty() ? QStringLiteral(" Where ") : u' ' + condition + QStringLiteral(" And ");
    // Not a count per source row: PostgreSQL joins Not Exists against the
    // target once, where a count walked the target's index for every row,
    // growing with the rows the statement itself inserts.
    sql += QStringLiteral("Not Exists(Select 1 From %1 T2 Where %2)").arg(targetTable, MatchingRow(keys, names));
    return ExecSql(db, sql, params) != 0;
}

bool CopyMissingRows(CDatabase *source, CDatabase *target, const QString &table, const QString &condition,
                     const QStringList &keys, const QVariantList &params)
{
    if (!source || !target)
        return false;
    // The statement runs on the source connection and reaches the target by its database name, so
    // a transaction held on `target` does not cover it.
    return CopyMissingRows(source, source->GetDatabaseName(), target->GetDatabaseName(), table, condition, keys, params);
}
