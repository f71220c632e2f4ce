/*
 * Splits a report path from its end, peeling off numeric components until something else stands
 * last. MakeAbsolutePath splits both the base and the path this way, then takes from the base what
 * the path lacks.
 */
#include "ReportPath.h"

#include "AsciiUpper.h"
#include "CFilePathTool.h"
#include "TextUtil.h"

int MakeRelativePath(const QString &path, QString *database, int *number, QString *subNumber)
{
    const QString upper = AsciiUpper(path).replace(u'/', u'\\');
    const QString extension = CFilePathTool::GetExtension(upper);
    if (extension == QLatin1String("KRZ"))
        return 2;
    if (extension == QLatin1String("KRD"))
        return 3;
    if (!extension.isEmpty())
        return -2;

    QString rest = upper;
    QString sub;
    QString taken;
    for (;;) {
        const QString title = CFilePathTool::GetTitle(rest);
        // The empty title needs its own test, because IsAllDigits accepts an empty text and the
        // loop would not end.
        if (title.isEmpty() || !CFilePathTool::GetExtension(rest).isEmpty() || !IsAllDigits(title))
            break;
        rest = CFilePathTool::GetDirectory(rest);
        // Each newly peeled component pushes the previous one into `sub`: DB\12\3 peels 3, then
        // 12, leaving 12 as the number and 3 as the sub-number.
        if (!taken.isEmpty())
            sub = sub.isEmpty() ? taken : taken + u'\\' + sub;
        taken = title;
    }
    bool fits = false;
    const int value = taken.toInt(&fits);
    *database = rest;
    *number = fits ? value : 0;
    *subNumber = sub;
    return 1;
}

void MakeAbsolutePath(QString *path, const QString &base)
{
    path->replace(u'/', u'\\');
    QString baseDatabase;
    QString baseSub;
    int baseNumber = 0;
    if (MakeRelativePath(base, &baseDatabase, &baseNumber, &baseSub) != 1)
        return;
    QString database;
    QString sub;
    int number = 0;
    if (MakeRelativePath(*path, &database, &number, &sub) != 1)
        return;
    if (!database.isEmpty()) {
        *path = database + u'\\' + QString::number(number) + u'\\' + sub;
        return;
    }
    QString kept = QString::number(baseNumber) + u'\\' + baseSub;
    const int components = CountDelimitedFields(*path, u'\\', u'"');
    // For 7\8 against DB\12\3\4, two components are dropped from 12\3\4, leaving 12.
    for (int i = 0; i < components && !kept.isEmpty(); ++i)
        kept = LeftOfLast(kept, u'\\');
    *path = kept.isEmpty() ? baseDatabase + u'\\' + *path : baseDatabase + u'\\' + kept + u'\\' + *path;
}
