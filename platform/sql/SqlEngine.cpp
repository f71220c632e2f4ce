#include "SqlEngine.h"

#include <QSysInfo>

QString SqlEngine::serverMachineName() const
{
    return QSysInfo::machineHostName();
}

bool SqlEngine::isPlainName(const QString &name)
{
    if (name.isEmpty() || name.size() > 63)
        return false;
    for (QChar c : name) {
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
    if (names.isEmpty())
        return fail(QStringLiteral("Table '%1' does not exist.").arg(table));
    return exec(QStringLiteral("DELETE FROM %1 WHERE %2 IN (SELECT r FROM (SELECT %2 AS r, row_number() OVER "
                               "(PARTITION BY %3) AS n FROM %1) d WHERE n > 1)")
                    .arg(table, rowLocator(), names.join(u',')));
}
