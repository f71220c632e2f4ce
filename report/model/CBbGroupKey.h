// A key of a report-group format with the values it can take, and the
// building of report paths from an entry's pattern and the values chosen
// for each key.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CDatabase;

class CBbGroupKey
{
public:
    int nNo = 0;
    QString sNa;
    QList<int> valueNumbers;
    QStringList values;

    // The keys of a format by number, each with its values by number.
    static QList<CBbGroupKey> ReadKeys(CDatabase *db, int format);

    // The tag that stands for this key's value in a path pattern.
    QString Tag() const;

    // Every path the choice yields: `chosen[i]` holds the values chosen
    // for `keys[i]` (none when `chosen` is shorter). Keys whose tag the pattern lacks play no part; a key
    // whose tag it has but with no value chosen yields no path. The first
    // key varies slowest. Each tag is replaced once, in the pattern as
    // written, so a value that looks like a tag stays as it is.
    static QStringList BuildPaths(const QString &pattern, const QList<CBbGroupKey> &keys,
                                  const QList<QStringList> &chosen);
};
