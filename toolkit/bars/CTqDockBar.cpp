/*
 * Translates between Qt's dock areas and stored side ids.
 */
#include "CTqDockBar.h"

int CTqDockBar::IdOfArea(Qt::DockWidgetArea area)
{
    switch (area) {
    case Qt::TopDockWidgetArea:
        return Top;
    case Qt::LeftDockWidgetArea:
        return Left;
    case Qt::RightDockWidgetArea:
        return Right;
    case Qt::BottomDockWidgetArea:
        return Bottom;
    default:
        return 0;
    }
}

Qt::DockWidgetArea CTqDockBar::AreaOfId(int id)
{
    switch (id) {
    case Top:
        return Qt::TopDockWidgetArea;
    case Left:
        return Qt::LeftDockWidgetArea;
    case Right:
        return Qt::RightDockWidgetArea;
    case Bottom:
        return Qt::BottomDockWidgetArea;
    // Float also ends here, so it does not survive a round trip: 59423 gives no area, which gives
    // id 0. Callers must test for floating themselves.
    default:
        return Qt::NoDockWidgetArea;
    }
}
