// Putting values from outside into statement texts safely: every text
// between single quotes has its quotes doubled, and every LIKE pattern that
// carries data escapes its wildcards and names its escape character, so the
// statement means the same on both engines.
#pragma once

#include <QString>

// 'text' with each single quote doubled.
QString SqlQuote(const QString &text);

// The data text with LIKE's wildcards and the escape character escaped, to
// be joined with the caller's own wildcards into a pattern for SqlLike.
QString SqlLikeEscape(const QString &text);

// "<expression> LIKE '<pattern>' ESCAPE '!'"; the pattern's quotes are
// doubled here.
QString SqlLike(const QString &expression, const QString &pattern);
// "<expression> LIKE ? ESCAPE '!'", for a pattern bound as a parameter.
QString SqlLikeParameter(const QString &expression);
