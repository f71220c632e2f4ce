/*
 * Reads the folder's whole listing, then drops non-matching names in place.
 */
#include "FolderEntries.h"

QStringList FolderEntries::endingWith(const QString &folder, const QString &suffix, QDir::Filters filters)
{
    QStringList names = QDir(folder).entryList(filters);
    // For ".ini", "A.INI" stays and "a.ini1" goes.
    names.removeIf([&suffix](const QString &name) { return !name.endsWith(suffix, Qt::CaseInsensitive); });
    return names;
}
