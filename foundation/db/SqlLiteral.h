// LIKE patterns over values from outside. Such values are bound to "?"
// marks (BoundSql, the helpers' params); a LIKE on one is written with
// SqlLikeParameter and its pattern made with SqlLikeEscape, so that the
// statement means the same on both engines.
#pragma once

#include <QString>

// The data text with LIKE's wildcards and the escape character escaped, to
// be joined with the caller's own wildcards into a pattern.
QString SqlLikeEscape(const QString &text);

// "<expression> LIKE ? ESCAPE '!'", for a pattern bound as a parameter.
QString SqlLikeParameter(const QString &expression);
