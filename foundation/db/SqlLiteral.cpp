#include "SqlLiteral.h"

QString SqlQuote(const QString &text)
{
    QString quoted = text;
    quoted.replace(u'\'', QLatin1String("''"));
    return u'\'' + quoted + u'\'';
}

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

namespace {

const QString kEscapeClause = QStringLiteral(" ESCAPE '!'");

} // namespace

QString SqlLike(const QString &expression, const QString &pattern)
{
    return expression + QStringLiteral(" LIKE ") + SqlQuote(pattern) + kEscapeClause;
}

QString SqlLikeParameter(const QString &expression)
{
    return expression + QStringLiteral(" LIKE ?") + kEscapeClause;
}
