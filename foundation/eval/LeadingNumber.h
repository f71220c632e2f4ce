// Reads the number at the start of a text the way the C library's "%lf"
// input conversion does, without depending on the user's locale.
//
// Leading white space is skipped; an optional sign, digits with at most one
// point and an optional exponent follow; reading stops at the first
// character that cannot continue the number. A text that does not begin
// with a number reads as 0. Only decimal forms are read (no "inf", "nan" or
// hexadecimal). Stateless and thread-safe.
#pragma once

#include <QStringView>

double ReadLeadingDouble(QStringView text);
