// Presses a key as the keyboard does: the active window's shortcuts see it
// first, then the widget with the focus. The window is made the active one
// before (shortcuts answer only in the active window; a popup menu shown
// and hidden may have left itself the active one).
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

inline bool PressKeyInWindow(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
        if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }))
            return false;
    }
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, key, modifiers);
    return true;
}
