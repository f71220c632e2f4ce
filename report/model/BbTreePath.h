// Paths of the report trees' items, and the table keys they stand for: a
// path is the report number followed by one element per level of the
// sub-number ("5", "3", "1" for child table 3\1 of report 5); the root's
// path is empty.
//
// Paths and keys that come from outside (the clipboard, an exchange file)
// are taken only when they are sound: digits in levels, no level after
// the first beginning with 0, a report number of at most nine digits and
// a sub-number that fits its column. Stateless.
#pragma once

#include <QString>
#include <QStringList>

class BbTreePath
{
public:
    static void MakePath(QStringList &path, int number, const QString &subNo);
    // -1 and "" for an empty path; a first element that is no number gives 0.
    static void ParsePath(const QStringList &path, int &number, QString &subNo);
    // "N" or "N\S".
    static QString KeyText(int number, const QString &subNo);

    // A sound key ("12", "12\3\1") split into report number and
    // sub-number; false, leaving both, for any other text.
    static bool ParseSoundKey(const QString &key, int &number, QString &subNo);
    static bool IsSoundPath(const QStringList &path);
};
