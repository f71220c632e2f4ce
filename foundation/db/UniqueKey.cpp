/*
 * Puts unique indexes on tables that may already hold rows, and takes them off and back around a
 * load. Make() looks in the catalogue and leaves the work to Build(), which asks RepeatedValues()
 * whether the rows allow the key; Drop() collects the keys that Remake() later hands to Build().
 */
#include "UniqueKey.h"

#include "CDatabase.h"

bool UniqueKey::Make(CDatabase *db, QStringList *repeated) const
{
    SqlEngine *engine = db->engine();
    bool plain = false;
    for (const SqlIndex &index : engine->indexes(table)) {
        if (index.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (index.unique)
            return true;
        plain = true;
    }
    return Build(db, plain, repeated);
}

bool UniqueKey::Build(CDatabase *db, bool plain, QStringList *repeated) const
{
    SqlEngine *engine = db->engine();
    // Rows repeated whole repeat their key values too: only where these
    // repeat are there rows to delete.
    QStringList found;
    if (!RepeatedValues(engine, found))
        return false;
    // The second select sees what the deletion left: rows (1,A),(1,A) shrink to one and the key on
    // the first column can be made, while (1,A),(1,B) still repeat 1.
    if (!found.isEmpty() && (!engine->deleteRepeatedRows(table) || !RepeatedValues(engine, found)))
        return false;
    if (!found.isEmpty()) {
        if (repeated)
            *repeated = found;
        return false;
    }
    return (!plain || engine->exec(QStringLiteral("DROP INDEX %1").arg(name)))
           && engine->exec(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2(%3)").arg(name, table, columns.join(u',')));
}

bool UniqueKey::RepeatedValues(SqlEngine *engine, QStringList &found) const
{
    const QString key = columns.join(u',');
    auto rows = engine->query(
        QStringLiteral("SELECT %1 FROM %2 GROUP BY %1 HAVING COUNT(*) > 1 ORDER BY %1").arg(key, table));
    if (!rows)
        return false;
    // Build() passes the same list twice, so values from before the deletion must go.
    found.clear();
    while (rows->next()) {
        QStringList values;
        for (qsizetype i = 0; i < columns.size(); ++i)
            values << rows->text(int(i));
        found << values.join(u'/');
    }
    return true;
}

bool UniqueKey::Drop(CDatabase *db, const SqlTable &table, QList<UniqueKey> &dropped)
{
    SqlEngine *engine = db->engine();
    for (const SqlIndex &index : table.indexes) {
        if (!index.unique)
            continue;
        if (!engine->exec(QStringLiteral("DROP INDEX %1").arg(index.name)))
            return false;
        // Noted only once the drop succeeded, so after a failure `dropped` still names exactly the
        // keys to remake.
        dropped.append({table.name, index.name, index.columns});
    }
    return true;
}

void UniqueKey::Remake(CDatabase *db, const QList<UniqueKey> &dropped)
{
    // The result is not looked at: a key whose values now repeat stays off and the next ones are
    // still made.
    for (const UniqueKey &key : dropped)
        key.Build(db, false, nullptr);
}
