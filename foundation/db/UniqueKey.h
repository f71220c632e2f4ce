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

    // Drops the unique keys of a table, so that rows that may repeat can
    // go in, and appends them to `dropped`; Make() puts each back. False
    // when one could not be dropped (the engine's lastError()).
    static bool Drop(CDatabase *db, const QString &table, QList<UniqueKey> &dropped);

    QString table;
    QString name;
    QStringList columns;
};
