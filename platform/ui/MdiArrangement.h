// Lays out the document windows of an MDI area as the window menu asks:
// cascaded, each one step below and right of the one behind it and all of
// one usable size inside the area, or tiled in strips or a grid that fills
// the area, oldest first. Minimised windows keep their place; the active
// window stays active and in front.
//
// GUI thread only.
#pragma once

#include <Qt>

class QMdiArea;

class MdiArrangement
{
public:
    static void cascade(QMdiArea *area);
    // Horizontal: strips one above the other, each the area's width;
    // vertical: side by side, each the area's height; more than three
    // windows share a grid.
    static void tile(QMdiArea *area, Qt::Orientation orientation);
};
