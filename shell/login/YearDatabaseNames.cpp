/*
 * Filters the engine's database names by prefix and length.
 */
#include "YearDatabaseNames.h"

#include "db/CDatabase.h"

QStringList YearDatabaseTails(CDatabase *db, const QString &dataCode)
{
    SqlEngine *engine = db ? db->engine() : nullptr;
    if (!engine)
        return {};
    QStringList tails;
    for (const QString &name : engine->databases()) {
        // With "wxp", "wxp00022024" has 3 + 8 characters and yields "00022024".
        if (name.size() == dataCode.size() + 8 && name.startsWith(dataCode, Qt::CaseInsensitive))
            tails.append(name.mid(dataCode.size()));
    }
    tails.sort();
    return tails;
}
