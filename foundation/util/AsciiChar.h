// Character classes as the C library's "C" locale sees them: only ASCII
// digits are digits, so full-width and other Unicode digits are text.
#pragma once

#include <QChar>

inline bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// White space as "%d" skips it: blank, tab, line feed, vertical tab, form
// feed, carriage return.
inline bool IsCSpace(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}
