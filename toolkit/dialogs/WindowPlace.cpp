#include "WindowPlace.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>

WindowPlace::WindowPlace(QWidget *window, bool overParent) : QObject(window), m_bOverParent(overParent)
{
    window->installEventFilter(this);
}

void WindowPlace::KeepOverParent(QWidget *window)
{
    new WindowPlace(window, true);
}

void WindowPlace::KeepOnScreen(QWidget *window)
{
    new WindowPlace(window, false);
}

QPoint WindowPlace::OnScreen(const QWidget *window, QRect frame)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return frame.topLeft();
    const QRect area = screen->availableGeometry();
    frame.moveRight(qMin(frame.right(), area.right()));
    frame.moveBottom(qMin(frame.bottom(), area.bottom()));
    frame.moveLeft(qMax(frame.left(), area.left()));
    frame.moveTop(qMax(frame.top(), area.top()));
    return frame.topLeft();
}

QPoint WindowPlace::OverParent(const QWidget *window)
{
    const QWidget *parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    QRect frame = window->frameGeometry();
    if (parent)
        frame.moveCenter(parent->frameGeometry().center());
    return OnScreen(window, frame);
}

void WindowPlace::Place(QWidget *window, const QPoint &at)
{
    m_placed = at;
    if (window->pos() != at)
        window->move(at);
}

bool WindowPlace::eventFilter(QObject *watched, QEvent *event)
{
    auto *window = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::Show:
        m_bMovedByOperator = false;
        // A window nobody placed is placed by Qt, over its parent and on
        // the screen; one that was placed is kept on the screen here.
        if (!m_bOverParent && window->testAttribute(Qt::WA_Moved))
            Place(window, OnScreen(window, QRect(window->pos(), window->frameGeometry().size())));
        break;
    case QEvent::Move:
        // The program's moves are not spontaneous; the window system's are
        // the operator's, unless they only confirm the program's.
        if (!event->spontaneous())
            m_placed = window->pos();
        else if (window->isVisible() && window->pos() != m_placed)
            m_bMovedByOperator = true;
        break;
    case QEvent::Resize: {
        // Grown by its contents to its new least size, not by the
        // operator's hand.
        const auto *resize = static_cast<const QResizeEvent *>(event);
        const QSize size = resize->size();
        const bool grown = size.width() > resize->oldSize().width() || size.height() > resize->oldSize().height();
        const bool least = size.width() == window->minimumWidth() || size.height() == window->minimumHeight();
        if (m_bOverParent && window->isVisible() && !m_bMovedByOperator && grown && least)
            Place(window, OverParent(window));
        break;
    }
    default:
        break;
    }
    return false;
}
