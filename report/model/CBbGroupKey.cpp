/*
 * Loads a format's keys with their values and expands a path pattern into report paths. ReadKeys
 * reads the keys first and then runs one select per key for its values. BuildPaths cuts the
 * pattern at its tags, multiplies the list of paths by the chosen values key by key, and joins the
 * parts only at the end.
 */
#include "CBbGroupKey.h"

#include "db/CTqDbRd.h"

#include <QRegularExpression>

namespace {

// The pattern cut at its tags: literal text at even places, tags at odd.
QStringList SplitAtTags(const QString &pattern)
{
    static const QRegularExpression tag(QStringLiteral("<[0-9]+>"));
    QStringList parts;
    qsizetype from = 0;
    // a<1>b is cut into a, <1> and b. A tag at the start or right after another gets an empty text
    // before it, which keeps the tags at odd places.
    for (const QRegularExpressionMatch &match : tag.globalMatch(pattern)) {
        parts << pattern.mid(from, match.capturedStart() - from) << match.captured();
        from = match.capturedEnd();
    }
    parts << pattern.mid(from);
    return parts;
}

} // namespace

QString CBbGroupKey::Tag() const
{
    return QStringLiteral("<%1>").arg(nNo);
}

QList<CBbGroupKey> CBbGroupKey::ReadKeys(CDatabase *db, int format)
{
    QList<CBbGroupKey> keys;
    CTqDbRd rd(1, 0, 1, db);
    if (!rd.Open(QStringLiteral("Select N2,Na From FMT2 Where N1=%1 Order By N2").arg(format)))
        return keys;
    for (; !rd.IsEOF(); rd.MoveNext()) {
        CBbGroupKey key;
        key.nNo = rd.m_lValues[0];
        key.sNa = rd.m_strValues[0];
        keys.append(key);
    }
    // Closed before the value selects start, so that the two readers are not open on the database
    // together.
    rd.Close();
    for (CBbGroupKey &key : keys) {
        CTqDbRd values(1, 0, 1, db);
        // When this select fails, the key stays in the list without values and the next one is
        // read.
        if (!values.Open(
                QStringLiteral("Select N3,Na From FMT3 Where N1=%1 And N2=%2 Order By N3").arg(format).arg(key.nNo)))
            continue;
        for (; !values.IsEOF(); values.MoveNext()) {
            key.valueNumbers.append(values.m_lValues[0]);
            key.values.append(values.m_strValues[0]);
        }
    }
    return keys;
}

QStringList CBbGroupKey::BuildPaths(const QString &pattern, const QList<CBbGroupKey> &keys,
                                    const QList<QStringList> &chosen)
{
    const QStringList parts = SplitAtTags(pattern);
    QList<QStringList> paths{parts};
    for (qsizetype k = 0; k < keys.size(); ++k) {
        const QString tag = keys[k].Tag();
        if (!parts.contains(tag))
            continue;
        // The list grows by a factor per key: 2 values for the first and 3 for the second turn 1
        // path into 2 and then 6.
        QList<QStringList> next;
        for (const QStringList &path : paths) {
            for (const QString &value : chosen.value(k)) {
                QStringList filled = path;
                // Tags are looked up in `parts`, which does not change, and not in the partly
                // filled path. A tag that occurs twice is filled at both places.
                for (qsizetype i = 1; i < parts.size(); i += 2) {
                    if (parts[i] == tag)
                        filled[i] = value;
                }
                next.append(filled);
            }
        }
        paths = next;
    }
    QStringList result;
    for (const QStringList &path : paths)
        result << path.join(QString());
    return result;
}
