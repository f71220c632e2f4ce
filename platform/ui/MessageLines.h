// The lines of a message as a reader would have them broken: a line too
// wide for the room it is shown in is broken where Chinese text breaks,
// after a comma, a full stop or another mark that ends a part of a
// sentence (or at a blank), never inside a quoted term (“设置”), a path or a
// Latin word, and never so that a line begins with a closing mark. Only
// where a part of a sentence is wider than the room on its own is it
// broken between two Chinese characters outside quotes and paths; a path
// or a quoted term wider than the room is left whole. GUI thread only (it
// measures texts).
#pragma once

#include <QString>

class QFont;

class MessageLines
{
public:
    // The text with each line wider than `width` pixels in the font broken
    // into lines that fit, as far as the rules above allow.
    static QString Break(const QString &text, const QFont &font, int width);
};
