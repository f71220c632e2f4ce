// The names of the areas of a form page, as the form views and the form
// document pass them around: the title line, the page head of free cells,
// the column heads, the body (the document's rows), the form foot (totals)
// and the page foot of free cells ("TAIL" is another name of the foot).
#pragma once

#include <QString>

namespace FormArea {

inline const QString Topic = QStringLiteral("TOPIC");
inline const QString Head = QStringLiteral("HEAD");
inline const QString FormHead = QStringLiteral("FORMHEAD");
inline const QString Text = QStringLiteral("TEXT");
inline const QString FormFoot = QStringLiteral("FORMFOOT");
inline const QString Foot = QStringLiteral("FOOT");
inline const QString Tail = QStringLiteral("TAIL");
// What a hit test gives for a point on no area.
inline const QString OutClient = QStringLiteral("OUTCLIENT");

// The body and the rows laid out on its columns.
inline bool IsBodyLike(const QString &area)
{
    return area == Text || area == FormHead || area == FormFoot;
}

inline bool IsFoot(const QString &area)
{
    return area == Foot || area == Tail;
}

} // namespace FormArea
