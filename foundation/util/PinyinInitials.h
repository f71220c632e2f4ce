// The capital initials of the pinyin of Chinese characters, taken from the
// order of GBK codes (GB2312's first level is sorted by pinyin). The list
// control's type-ahead search matches typed letters against them.
// Stateless and thread-safe.
#pragma once

#include <QString>

// The initial of the character at the start of the text: 'A' to 'Z' (no
// I, U or V), or '0' when it has none (ASCII, symbols below "啊").
// Characters from "匝" on, GBK's rarer characters included, give 'Z'.
char PinyinInitial(const QString &text);

// The initials of the Chinese characters of a text, in order; ASCII and
// characters without an initial give nothing.
QString PinyinInitials(const QString &text);
