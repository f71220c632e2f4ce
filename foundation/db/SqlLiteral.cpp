/*
 * Builds the two halves of a LIKE test, which must agree on `!` as the escape character: "50%"
 * becomes "50!%".
 */
#include "SqlLiteral.h"

QString SqlLikeEscape(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (QChar c : text) {
        if (c == u'!' || c == u'%' || c == u'_' || c == u'[')
            escaped += u'!';
        escaped += c;
    }
    return escaped;
}

QString SqlLikeParameter(const QString &expression)
{
    return expression + QStringLiteral(" LIKE ? ESCAPE '!'");
}
