/*
 * Finds a contrasting partner for a colour by searching a fixed table of pairs in both directions,
 * with the palette's window-text colour as the fallback.
 */
#include "ColorUtil.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>
#include <utility>

namespace {

// The standard colours in pairs that stay readable on each other.
constexpr std::array<std::pair<COLORREF, COLORREF>, 8> kPartners = {{
    {TqRgb(0x00, 0x00, 0x00), TqRgb(0xFF, 0xFF, 0xFF)},
    {TqRgb(0x00, 0x00, 0x80), TqRgb(0xFF, 0xFF, 0x00)},
    {TqRgb(0x00, 0x00, 0xFF), TqRgb(0x80, 0x80, 0x00)},
    {TqRgb(0x00, 0x80, 0x00), TqRgb(0xFF, 0x00, 0xFF)},
    {TqRgb(0x00, 0x80, 0x80), TqRgb(0xFF, 0x00, 0x00)},
    {TqRgb(0x00, 0xFF, 0x00), TqRgb(0x80, 0x00, 0x80)},
    {TqRgb(0x00, 0xFF, 0xFF), TqRgb(0x80, 0x00, 0x00)},
    {TqRgb(0x80, 0x80, 0x80), TqRgb(0xC0, 0xC0, 0xC0)},
}};

} // namespace

COLORREF WindowTextColor()
{
    if (!qGuiApp)
        return TqRgb(0, 0, 0);
    return FromQColor(QGuiApplication::palette().color(QPalette::WindowText));
}

COLORREF ComplementColor(COLORREF color, bool keep)
{
    if (keep)
        return color;
    // No colour occurs twice in the table, so the mapping undoes itself: red gives teal and teal
    // gives red. Only exact matches count.
    for (const auto &[a, b] : kPartners) {
        if (color == a)
            return b;
        if (color == b)
            return a;
    }
    return WindowTextColor();
}
