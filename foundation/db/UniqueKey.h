// A unique key of a table: an index under which no two rows have the same
// values in its columns, so that writers that check for a code before they
// add it cannot add it twice however they interleave.
//
// A key is made on tables that may hold rows already. Rows that repeat
// another in every column go first: they tell nothing. A table whose key
// values still repeat keeps all its rows and goes without the key, and the
// caller learns which values repeat. A plain index of the key's name is
// replaced by the key.
//
// Statements run on the connection's current database through its engine,
// without message boxes. One thread.
#pragma once

#include "sql/SqlEngine.h"

#include <QList>
#include <QStringList>

class CDatabase;

class UniqueKey
{
public:
    // Makes the key unless the table has it; true when it has it then.
    // False when key values repeat (`repeated` gets them, the values of a
    // key joined by "/") or a statement failed (the engine's lastError(),
    // `repeated` left empty).
    bool Make(CDatabase *db, QStringList *repeated = nullptr) const;

    // Drops the unique keys of a table, its indexes as the catalogue gave
    // them (SqlEngine::schema), so that rows that may repeat can go in, and
    // appends them to `dropped`; Remake() puts them back. False when one
    // could not be dropped (the engine's lastError()).
    static bool Drop(CDatabase *db, const SqlTable &table, QList<UniqueKey> &dropped);
    // Makes again keys that Drop() took away, where the rows allow, without
    // looking for them in the catalogue first: they are gone.
    static void Remake(CDatabase *db, const QList<UniqueKey> &dropped);

    QString table;
    QString name;
    QStringList columns;

private:
    // Makes the key, the rows that repeat in every column deleted first
    // where key values repeat; a plain index of its name, if `plain`, goes
    // first.
    bool Build(CDatabase *db, bool plain, QStringList *repeated) const;
    // The key values that more than one row holds, joined by "/", in key
    // order; false when the select failed.
    bool RepeatedValues(SqlEngine *engine, QStringList &found) const;
};
