/*
 * Supplies the parts of a connection that do not depend on the engine behind it: checks before a
 * statement runs, name rules, and plain defaults built on the virtual calls. starting() chains the
 * checks, from refusal through forgetting kept widths to the search for NUL. Failures are recorded
 * through fail(), whose false result is returned directly. Widths read from the catalogue are kept
 * for each database and table.
 */
#include "SqlEngine.h"

#include "SqlTokenizer.h"
#include "core/FaultHook.h"

#include <QSysInfo>

QString SqlEngine::serverMachineName() const
{
    return QSysInfo::machineHostName();
}

bool SqlEngine::loginRole(SqlLoginRole *role)
{
    *role = {};
    succeed();
    return true;
}

QString SqlEngine::failedStatementText(const QString &sql) const
{
    const QList<SqlToken> tokens = SqlTokenizer::tokenize(sql);
    const QList<SqlTokenSpan> statements = SqlTokenizer::statements(tokens);
    const qsizetype place = failedStatement();
    // -1, or a place past the statements found, means no single one can be named. The text must be
    // the one that ran, or the place points at another statement.
    if (place < 0 || place >= statements.size())
        return sql;
    const SqlTokenSpan &statement = statements[place];
    return SqlTokenizer::join(tokens.mid(statement.first, statement.end - statement.first)).trimmed();
}

bool SqlEngine::isPlainName(const QString &name)
{
    if (name.isEmpty() || name.size() > 63)
        return false;
    for (QChar c : name) {
        // The limit of 128 shuts out letters such as 'é', which isLetterOrNumber() accepts. A
        // leading digit passes, so "2024" is plain.
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_')
            return false;
    }
    return true;
}

bool SqlEngine::canLock(const QStringList &tables)
{
    for (const QString &table : tables) {
        if (!isPlainName(table))
            return fail(QStringLiteral("'%1' is not a table name.").arg(table));
    }
    if (!inTransaction())
        return fail(QStringLiteral("Tables are locked only inside a transaction."));
    succeed();
    return true;
}

bool SqlEngine::deleteRepeatedRows(const QString &table)
{
    if (!isPlainName(table))
        return fail(QStringLiteral("'%1' is not a table name.").arg(table));
    QStringList names;
    for (const SqlColumn &column : columns(table))
        names.append(column.name);
    // An empty column list would also leave PARTITION BY without a key.
    if (names.isEmpty())
        return fail(QStringLiteral("Table '%1' does not exist.").arg(table));
    // Equal rows are numbered within their group: three copies get 1, 2 and 3, and the last two
    // go. The inner select is needed because a window function cannot stand in WHERE. Without an
    // ORDER BY, which copy stays is open.
    return exec(QStringLiteral("DELETE FROM %1 WHERE %2 IN (SELECT r FROM (SELECT %2 AS r, row_number() OVER "
                               "(PARTITION BY %3) AS n FROM %1) d WHERE n > 1)")
                    .arg(table, rowLocator(), names.join(u',')));
}

QList<SqlTable> SqlEngine::schema(const QString &database)
{
    QList<SqlTable> found;
    // For 40 tables this makes 81 catalogue calls, one for the list and two for each table.
    for (const QString &table : tables(database))
        found.append({table, columns(table, database), indexes(table, database)});
    return found;
}

QHash<QString, int> SqlEngine::textWidths(const QString &table)
{
    // The line break keeps database and table apart in the key. An empty result is kept too, until
    // the next clearing.
    const QString key = currentDatabase() + u'\n' + table.toLower();
    const auto kept = m_textWidths.constFind(key);
    if (kept != m_textWidths.cend())
        return *kept;
    const QHash<QString, int> widths = textWidths(columns(table));
    m_textWidths.insert(key, widths);
    return widths;
}

QHash<QString, int> SqlEngine::textWidths(const QList<SqlColumn> &columns)
{
    QHash<QString, int> widths;
    for (const SqlColumn &column : columns) {
        if (column.width > 0)
            widths.insert(column.name.toLower(), column.width);
    }
    return widths;
}

bool SqlEngine::admitted()
{
    return m_refusals == 0
        || fail(QStringLiteral("The connection runs no statement until the writer whose transaction could not "
                               "begin has ended."),
                SqlFailure::Refused);
}

bool SqlEngine::starting(const QString &sql, const QVariantList &params)
{
    // Comes first, so that a refused statement neither reaches the fault hook nor clears the
    // widths.
    if (!admitted())
        return false;
    FaultHook::step("statement");
    // Six characters hold the longest verb, "create". Clearing happens before the statement runs,
    // so a failed one costs just another catalogue read.
    const QStringView head = QStringView(sql).trimmed().left(6);
    for (const char *verb : {"create", "alter", "drop"}) {
        if (head.startsWith(QLatin1String(verb), Qt::CaseInsensitive))
            m_textWidths.clear();
    }
    return acceptsTexts(sql, params);
}

bool SqlEngine::acceptsTexts(const QString &sql, const QVariantList &params)
{
    if (sql.contains(QChar(0)))
        return fail(QStringLiteral("The statement holds the character NUL, where it would end."));
    for (const QVariant &value : params) {
        // Only string values are searched; a byte array may hold zeros and passes.
        if (value.typeId() == QMetaType::QString && value.toString().contains(QChar(0)))
            return fail(SqlStatement::nulRefused());
    }
    return true;
}

bool SqlEngine::execBatch(const QList<SqlBoundStatement> &statements, std::unique_ptr<SqlRows> *rows,
                          qsizetype *failed, QList<qint64> *changes)
{
    if (changes)
        changes->clear();
    for (qsizetype i = 0; i < statements.size(); ++i) {
        const SqlBoundStatement &statement = statements[i];
        // Without `rows` the last statement goes through exec() like the others.
        const bool select = rows && i == statements.size() - 1;
        if (select)
            *rows = query(statement.sql, statement.params);
        if (select ? *rows != nullptr : exec(statement.sql, statement.params)) {
            // The count is read at once, before the next exec() replaces it. If the third
            // statement fails, the list holds two counts.
            if (changes)
                changes->append(select ? 0 : this->changes());
            continue;
        }
        if (failed)
            *failed = i;
        return false;
    }
    return true;
}
