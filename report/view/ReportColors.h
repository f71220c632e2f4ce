// The system colours that report windows draw with, as the classic window
// scheme gives them, so that a report looks alike on every desktop and the
// inverted colours of a selection stay among the sixteen standard colours.
#pragma once

#include "toolkit/desktop/ColorUtil.h"

namespace ReportColors {

constexpr COLORREF kWindow = TqRgb(255, 255, 255);
constexpr COLORREF kWindowText = TqRgb(0, 0, 0);
constexpr COLORREF kButtonFace = TqRgb(192, 192, 192);
constexpr COLORREF kHighlight = TqRgb(0, 0, 128);

// The colour a selection shows instead (ComplementColor).
inline COLORREF Inverted(COLORREF colour)
{
    return ComplementColor(colour, false);
}

} // namespace ReportColors
