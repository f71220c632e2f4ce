// The rows whose code column begins with a code (a card book, an industry,
// a network node, a tariff category): the condition "<column> LIKE
// 'code%'" of dl()'s code lists and the statistics' filters, as a
// condition that the column's index serves on both engines.
//
// A LIKE on a bound pattern is served by no index on PostgreSQL unless the
// server compares texts byte by byte, so every table of codes would be read
// whole. Codes are digits: a prefix of digits alone is written also as the
// range of texts from the prefix up to the next prefix of its length
// ("12" up to "13", "19" up to "2"), which every collation that orders
// digits as digits puts around the texts that begin with the prefix; the
// LIKE stays beside the range and keeps its meaning exact for any other
// text the range may hold. A prefix of nines has no next one: the range
// then has no upper end. A pattern with other characters or wildcards is
// the LIKE alone.
//
// Patterns are LIKE patterns with "!" as the escape character
// (SqlLikeEscape); every value is bound.
#pragma once

#include "db/BoundSql.h"

class DlCodePrefix
{
public:
    // The rows the pattern takes; a pattern of digits followed by "%"
    // (as CCaculateChild::CodeListPatterns makes of a code of digits) also
    // as a range.
    static BoundSql OfPattern(const QString &column, const QString &pattern);
    // The rows whose column begins with the code, taken literally.
    static BoundSql OfCode(const QString &column, const QString &code);
    // The first text after every text that begins with `digits`, at its
    // length or shorter; empty when there is none (nines alone). Digits
    // only.
    static QString NextPrefix(const QString &digits);
};
