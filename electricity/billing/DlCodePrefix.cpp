/*
 * Turns a code pattern into a bound condition, adding a range beside the LIKE only where the
 * prefix is plain digits. OfCode escapes its code and goes through OfPattern, which asks
 * NextPrefix for the range's upper end.
 */
#include "DlCodePrefix.h"

#include "db/SqlLiteral.h"
#include "util/TextUtil.h"

BoundSql DlCodePrefix::OfPattern(const QString &column, const QString &pattern)
{
    const BoundSql like(SqlLikeParameter(column), {pattern});
    const QString prefix = pattern.chopped(pattern.endsWith(u'%') ? 1 : 0);
    if (prefix.isEmpty() || prefix.size() == pattern.size() || !IsAllDigits(prefix))
        return like;
    const QString next = NextPrefix(prefix);
    if (next.isEmpty())
        return {QStringLiteral("(%1>=? And %2)").arg(column, like.text), {prefix, pattern}};
    // The values are bound in the order of the marks, so the LIKE's pattern comes last.
    return {QStringLiteral("(%1>=? And %1<? And %2)").arg(column, like.text), {prefix, next, pattern}};
}

BoundSql DlCodePrefix::OfCode(const QString &column, const QString &code)
{
    return OfPattern(column, SqlLikeEscape(code) + u'%');
}

QString DlCodePrefix::NextPrefix(const QString &digits)
{
    QString next = digits;
    // "129" loses its nine and becomes "13"; "99" loses both and ends empty.
    while (!next.isEmpty() && next.back() == u'9')
        next.chop(1);
    if (!next.isEmpty())
        next.back() = QChar(next.back().unicode() + 1);
    return next;
}
