// The compatibility functions of the portable dialect on SQLite: len, left,
// right, stuff, isnull, charindex, replicate and space, with the meaning the
// statements of the system give them. Counts are in characters.
#pragma once

#include <QList>
#include <QString>

#include <utility>

struct sqlite3;

class SqliteFunctions
{
public:
    // Registers every function on the connection; false when one failed.
    static bool registerAll(sqlite3 *db);
    // Whether a function of that name (in any case) is one of these, as
    // registered.
    static bool isOwn(const char *name);
    // Names that SQLite's parser refuses as function names, with the names
    // under which they are registered instead.
    static const QList<std::pair<QString, QString>> &renamedCalls();
};
