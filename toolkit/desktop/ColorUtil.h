// Colours as stored files carry them: 0x00BBGGRR in one 32-bit value.
#pragma once

#include <QColor>
#include <QtGlobal>

using COLORREF = quint32;

constexpr COLORREF TqRgb(int r, int g, int b)
{
    return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}

inline QColor ToQColor(COLORREF color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

inline COLORREF FromQColor(const QColor &color)
{
    return TqRgb(color.red(), color.green(), color.blue());
}

// The window-text colour of the running application (black without one).
COLORREF WindowTextColor();

// With `keep`, the colour itself; otherwise its partner among the 16
// standard colours (black and white, navy and yellow, ...), so that text in
// one stays readable on the other. Any other colour gives the window-text
// colour of the running application (black without one).
COLORREF ComplementColor(COLORREF color, bool keep);
