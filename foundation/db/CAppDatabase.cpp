#include "CAppDatabase.h"

#include "CDsnInfo.h"
#include "store/DataSourceList.h"

bool CAppDatabase::OpenEx(const QString &connect, int)
{
    const QString name = GetConnectValue(connect, QStringLiteral("DSN"));
    std::optional<SqlDataSource> source = DataSourceList::find(name);
    if (!source) {
        Close();
        return fail(QStringLiteral("The data source '%1' is not defined.").arg(name));
    }
    source->user = GetConnectValue(connect, QStringLiteral("UID"));
    source->password = GetConnectValue(connect, QStringLiteral("PWD"));
    return Open(*source, GetConnectValue(connect, QStringLiteral("DATABASE")));
}
