// The menu bar's item of a command in the popup of that title, enabled or
// greyed as showing the popup makes it; null when there is none. A test
// triggers it as the user's click does.
#pragma once

#include "ui/MenuBuilder.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

inline QAction *MenuItem(QMainWindow *window, const QString &popup, int command)
{
    for (QAction *top : window->menuBar()->actions()) {
        QMenu *menu = top->menu();
        if (!menu || !top->isVisible() || top->text() != popup)
            continue;
        emit menu->aboutToShow();
        for (QAction *item : menu->actions()) {
            if (MenuBuilder::commandOf(item) == command)
                return item;
        }
    }
    return nullptr;
}
