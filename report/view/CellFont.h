// The look of cell text at one point of a coded text: a LOGFONT and a
// text colour. Cell texts carry no font record of their own; their
// attribute codes change this state from the default (DefaultLogFont in the
// window-text colour), and two states that look alike compose to no code.
#pragma once

#include "core/LogFont.h"

#include <QtGlobal>

struct CellFont
{
    // The colour of text that names none: the window text of the system the
    // files were written on, black, so that codes mean the same everywhere.
    static constexpr quint32 kWindowText = 0x000000;
    static constexpr int kBold = 700;
    static constexpr int kRegular = 400;

    // DefaultLogFont in the window-text colour.
    static CellFont Default();

    bool IsBold() const { return font.lfWeight == kBold; }
    // Face (as written), height, colour, italic, underline, strike-out and
    // bold or not; other fields do not show in cell text.
    bool LooksLike(const CellFont &other) const;

    LOGFONT font;
    quint32 colour = kWindowText;
};
