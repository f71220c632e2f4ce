#include "SqliteConfinement.h"

#include "SqliteFunctions.h"

#include <algorithm>
#include <iterator>

#include <sqlite3.h>

namespace {

// The words that begin the statements the connection runs.
const char *const kStatements[] = {"select", "values", "with",   "insert", "replace",
                                   "update", "delete", "create", "drop",   "pragma"};

// Pragmas that answer a question about a table or an index, the name of
// which they take.
const char *const kQuestions[] = {"table_info",       "table_xinfo",       "table_list",      "index_info",
                                  "index_xinfo",      "index_list",        "foreign_key_list", "foreign_key_check",
                                  "integrity_check", "quick_check"};

// SQLite's own functions that a statement may call.
const char *const kFunctions[] = {
    // Texts.
    "char", "format", "glob", "hex", "instr", "length", "like", "lower", "ltrim", "printf", "quote", "replace",
    "rtrim", "soundex", "substr", "substring", "trim", "unicode", "upper",
    // Numbers.
    "abs", "acos", "acosh", "asin", "asinh", "atan", "atan2", "atanh", "ceil", "ceiling", "cos", "cosh", "degrees",
    "exp", "floor", "ln", "log", "log10", "log2", "mod", "pi", "pow", "power", "radians", "random", "round", "sign",
    "sin", "sinh", "sqrt", "tan", "tanh", "trunc",
    // Dates and times.
    "current_date", "current_time", "current_timestamp", "date", "datetime", "julianday", "strftime", "time",
    "unixepoch",
    // Values.
    "coalesce", "ifnull", "iif", "likelihood", "likely", "max", "min", "nullif", "typeof", "unlikely",
    // The rows the connection wrote.
    "changes", "last_insert_rowid", "total_changes",
    // Aggregates.
    "avg", "count", "group_concat", "sum", "total",
    // Window functions.
    "cume_dist", "dense_rank", "first_value", "lag", "last_value", "lead", "nth_value", "ntile", "percent_rank",
    "rank", "row_number"};

template <typename Names>
bool among(const char *name, const Names &names)
{
    return name && std::any_of(std::begin(names), std::end(names),
                               [name](const char *n) { return qstricmp(name, n) == 0; });
}

bool isTemporary(const char *database)
{
    return qstrcmp(database, "temp") == 0;
}

// Writes to a table: those of SQLite's own tables but for the schema's
// are refused. Each statement that changes the schema asks first to write
// the schema's own table, which is let through: what it writes there is
// the change asked about next, and no statement writes that table
// otherwise.
QString rowsRefusal(const char *verb, const char *table, const char *database)
{
    const QString name = QString::fromUtf8(table);
    if (isTemporary(database) || !name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)
        || name.compare(QLatin1String("sqlite_master"), Qt::CaseInsensitive) == 0)
        return {};
    return QLatin1String(verb) + name;
}

} // namespace

bool SqliteConfinement::controlsTransaction(int action)
{
    return action == SQLITE_TRANSACTION || action == SQLITE_SAVEPOINT;
}

bool SqliteConfinement::admitsStatement(QByteArrayView word)
{
    return std::any_of(std::begin(kStatements), std::end(kStatements),
                       [word](const char *w) { return word.compare(w, Qt::CaseInsensitive) == 0; });
}

QString SqliteConfinement::refusal(int action, const char *first, const char *second, const char *database)
{
    const QString a = QString::fromUtf8(first);
    const QString b = QString::fromUtf8(second);
    // Objects of the temporary database go with the connection.
    const bool inTemporary = isTemporary(database);
    const auto unlessTemporary = [inTemporary](const QString &what) { return inTemporary ? QString() : what; };
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
        return {};
    case SQLITE_INSERT:
        return rowsRefusal("INSERT INTO ", first, database);
    case SQLITE_UPDATE:
        return rowsRefusal("UPDATE ", first, database);
    case SQLITE_DELETE:
        return rowsRefusal("DELETE FROM ", first, database);
    case SQLITE_FUNCTION:
        return among(second, kFunctions) || SqliteFunctions::isOwn(second) ? QString() : b;
    case SQLITE_PRAGMA:
        if (among(first, kQuestions))
            return {};
        return second ? QStringLiteral("PRAGMA %1 = %2").arg(a, b) : QStringLiteral("PRAGMA ") + a;
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_TEMP_INDEX:
        return {};
    // A table, view or index named with its schema asks by the plain code.
    case SQLITE_CREATE_TABLE:
        return unlessTemporary(QStringLiteral("CREATE TABLE ") + a);
    case SQLITE_CREATE_VIEW:
        return unlessTemporary(QStringLiteral("CREATE VIEW ") + a);
    case SQLITE_CREATE_INDEX:
        return unlessTemporary(QStringLiteral("CREATE INDEX %1 ON %2").arg(a, b));
    case SQLITE_DROP_TABLE:
        return unlessTemporary(QStringLiteral("DROP TABLE ") + a);
    case SQLITE_DROP_VIEW:
        return unlessTemporary(QStringLiteral("DROP VIEW ") + a);
    case SQLITE_DROP_INDEX:
        return unlessTemporary(QStringLiteral("DROP INDEX ") + a);
    // The file and the database are named when the statement names them
    // as texts.
    case SQLITE_ATTACH:
        return first ? QStringLiteral("ATTACH DATABASE '%1'").arg(a) : QStringLiteral("ATTACH DATABASE");
    case SQLITE_DETACH:
        return first ? QStringLiteral("DETACH DATABASE %1").arg(a) : QStringLiteral("DETACH DATABASE");
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_TEMP_TRIGGER:
        return QStringLiteral("CREATE TRIGGER %1 ON %2").arg(a, b);
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_TEMP_TRIGGER:
        return QStringLiteral("DROP TRIGGER ") + a;
    case SQLITE_CREATE_VTABLE:
        return QStringLiteral("CREATE VIRTUAL TABLE %1 USING %2").arg(a, b);
    case SQLITE_DROP_VTABLE:
        return QStringLiteral("DROP TABLE ") + a;
    case SQLITE_ALTER_TABLE:
        return QStringLiteral("ALTER TABLE ") + b;
    // Creating an index of the temporary database asks to build it.
    case SQLITE_REINDEX:
        return unlessTemporary(first ? QStringLiteral("REINDEX ") + a : QStringLiteral("REINDEX"));
    case SQLITE_ANALYZE:
        return first ? QStringLiteral("ANALYZE ") + a : QStringLiteral("ANALYZE");
    case SQLITE_TRANSACTION:
        return a;
    case SQLITE_SAVEPOINT:
        if (qstrcmp(first, "BEGIN") == 0)
            return QStringLiteral("SAVEPOINT ") + b;
        return qstrcmp(first, "ROLLBACK") == 0 ? QStringLiteral("ROLLBACK TO ") + b : a + u' ' + b;
    default:
        return QStringLiteral("SQLite action %1 %2 %3").arg(action).arg(a, b).trimmed();
    }
}
