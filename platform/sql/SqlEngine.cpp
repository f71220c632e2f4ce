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
