// Chooses the item of a command in a window's menu bar as the operator
// does: its menu is opened first, then the item clicked.
#pragma once

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

// False when the menu bar shows no such item or it is grey.
inline bool ChooseMenuItem(QMainWindow *window, int command)
{
    for (QAction *title : window->menuBar()->actions()) {
        QMenu *menu = title->menu();
        if (!menu || !title->isVisible())
            continue;
        for (QAction *item : menu->actions()) {
            if (item->data().toInt() != command)
                continue;
            menu->popup(QPoint(0, 0));
            const bool enabled = item->isEnabled();
            if (enabled)
                item->trigger();
            menu->hide();
            return enabled;
        }
    }
    return false;
}
