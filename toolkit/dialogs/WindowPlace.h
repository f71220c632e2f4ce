// Where a dialog comes up: over the window it was opened from, and whole on
// its screen, the title bar in sight.
//
// KeepOverParent: centred over its parent window when it shows and again
// whenever its contents make it grow (a file box's list as its folder is
// read), as long as the operator has not moved it since; a box that grew
// from where it was centred would hang over its parent's edge, or past the
// screen's. KeepOnScreen: moved inside the screen's available area when it
// shows, for a dialog that comes back where it was left (CPosSaveDlg), on a
// screen that may since have become smaller.
//
// What watches the window belongs to it. GUI thread only.
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

class QWidget;

class WindowPlace final : public QObject
{
public:
    static void KeepOverParent(QWidget *window);
    static void KeepOnScreen(QWidget *window);

    // Where the window's frame lies inside the available area of its
    // screen, from `frame` on; a window larger than the area goes to its
    // top left corner.
    static QPoint OnScreen(const QWidget *window, QRect frame);
    // Where the window's frame lies centred over its parent window's frame,
    // on the screen; its own place without a parent.
    static QPoint OverParent(const QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WindowPlace(QWidget *window, bool overParent);
    void Place(QWidget *window, const QPoint &at);

    bool m_bOverParent;
    // Where the window was last put; another place is the operator's.
    QPoint m_placed;
    bool m_bMovedByOperator = false;
};
