// Another database of the data source of an open one, named by outside
// text (a clipboard copy names the year database it was made in): taken
// only when the name is a plain one that the data source lists and not
// its master database, so that a pasted text never reaches a database the
// operator could not have copied from. Stateless.
#pragma once

#include <QString>

class CDatabase;

class SiblingDatabase
{
public:
    // Whether a database that could not be listed or opened is told here,
    // or by the caller, which tells every database it does not have.
    enum class Failure { Told, Silent };

    // `own` when `name` is its database; otherwise `opened`, opened on the
    // database of that name; null when there is no such database, or when
    // the databases could not be listed or that one does not open.
    static CDatabase *Open(const QString &name, CDatabase *own, CDatabase &opened, Failure failure = Failure::Silent);
};
