// Reading the text of the standard interface's format file ("Format.int"):
// sections headed "[name]" holding lines "key=value". The shell and the
// modules read their own sections with these. Every blank of the text is
// removed before a search, so values come back without their blanks.
// Thread-safe.
#pragma once

#include <QString>

// The text after the head "[name]" up to the next "[" or the end; empty
// when the head does not occur.
QString GetFormatSection(const QString &text, const QString &name);

// The value of the (n + 1)-th "key=" of the section text, up to the end of
// its line; empty when the key occurs fewer times.
QString GetFormatValue(const QString &section, const QString &key, int n);
