/*
 * Drops at most one trailing remnant; an empty text returns before back().
 */
#include "DbcsText.h"

QString CutHalfDbcsChar(const QString &text)
{
    if (text.isEmpty())
        return text;
    const QChar last = text.back();
    if (last == QChar::ReplacementCharacter || last.isHighSurrogate())
        return text.chopped(1);
    return text;
}
