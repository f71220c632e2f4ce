// LIKE patterns and quoted texts. Values from outside are bound to "?"
// marks (BoundSql, the helpers' params); a LIKE on such a value is written
// with SqlLikeParameter and its pattern made with SqlLikeEscape, so that the
// statement means the same on both engines. SqlQuote and SqlLike put a text
// into the statement itself: only for statements that take no marks (DDL).
#pragma once

#include <QString>

// 'text' with each single quote doubled.
QString SqlQuote(const QString &text);

// The data text with LIKE's wildcards and the escape character escaped, to
// be joined with the caller's own wildcards into a pattern.
QString SqlLikeEscape(const QString &text);

// "<expression> LIKE '<pattern>' ESCAPE '!'"; the pattern's quotes are
// doubled here.
QString SqlLike(const QString &expression, const QString &pattern);
// "<expression> LIKE ? ESCAPE '!'", for a pattern bound as a parameter.
QString SqlLikeParameter(const QString &expression);
