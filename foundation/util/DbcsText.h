// Mending texts that were cut in the middle of a character.
//
// A QString never holds half a GBK character; what is left of one is a
// U+FFFD at the end of a text decoded from bytes that were cut (Gbk::decode
// of a lone first byte), or a lone high surrogate at the end of a text cut
// by UTF-16 units. To cut a text to a byte width without such a remnant,
// use Gbk::cutToWidth. Thread-safe.
#pragma once

#include <QString>

// The text without a trailing U+FFFD or lone high surrogate; any other text
// unchanged.
QString CutHalfDbcsChar(const QString &text);
