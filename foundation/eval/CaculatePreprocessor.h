// The preprocessing of formulas that carry comments and a pass prefix:
// "//" to the end, "/*" to "*/" and "{" to "}", each unless it lies in a
// quoted text, and a prefix of one or two digits and ":". The text of the
// last block comment is kept as the formula's comment, a "{...}" one before
// a "/*...*/" one (the audit list shows it). Each step returns 0 or
// CCaculate::ErrQuote for an unclosed quote. Stateless.
#pragma once

#include <QString>

class CaculatePreprocessor
{
public:
    static int stripLineComments(QString &text);
    // Pass 0 removes "/*" to "*/", pass 1 "{" to "}"; each sets `comment`
    // to the text of every comment it removes, in turn.
    static int stripBlockComments(QString &text, int pass, QString &comment);
    // Left-trims the text and takes a prefix of one or two digits and ":"
    // off it; 0 when there is none.
    static int takeNumberPrefix(QString &text);
    // The three strippings, then the prefix (only after they succeed).
    static int run(QString &text, QString &comment, int &prefix);
};
