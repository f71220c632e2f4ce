// The entries of a folder whose names end with a suffix, found without
// QDir's name filters: those make each pattern a regular expression (and
// bring in the PCRE library's compiler, at start-up too) where a comparison
// of the names' ends does.
#pragma once

#include <QDir>
#include <QStringList>

class FolderEntries
{
public:
    // The names of the entries of `folder` that `filters` admit and whose
    // names end with `suffix` in any case (as a name filter "*suffix"
    // matches), in QDir's order: by name, ignoring case.
    static QStringList endingWith(const QString &folder, const QString &suffix, QDir::Filters filters);
};
