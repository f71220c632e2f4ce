// The dock sides of the main frame, named by the window ids the program
// stores for them (the template box's position is saved as one of these).
//
// Qt's main window has no separate dock bar window on each side: its dock
// areas play that part. This class maps a dock area to its id and back, and
// says which ids mean a horizontal (top, bottom) or vertical (left, right)
// docking. Any other id means floating or not docked.
#pragma once

#include <Qt>

class CTqDockBar
{
public:
    static constexpr int Top = 59419;
    static constexpr int Left = 59420;
    static constexpr int Right = 59421;
    static constexpr int Bottom = 59422;
    // The dock bar of floating bars.
    static constexpr int Float = 59423;

    // The id of a dock side; 0 for no side.
    static int IdOfArea(Qt::DockWidgetArea area);
    // The side of an id; no side for the floating id and every other id.
    static Qt::DockWidgetArea AreaOfId(int id);

    static bool IsHorizontal(int id) { return id == Top || id == Bottom; }
    static bool IsVertical(int id) { return id == Left || id == Right; }
};
