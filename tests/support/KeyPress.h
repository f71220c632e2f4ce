// Presses a key as the keyboard does: the active window's shortcuts see it
// first, then the widget with the focus. The window is made the active one
// before (shortcuts answer only in the active window).
#pragma once

#include <QTest>
#include <QWidget>

inline bool PressKeyInWindow(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return false;
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, key, modifiers);
    return true;
}
