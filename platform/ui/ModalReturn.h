// Gives the active state back to the window a modal one stood over: made
// on the stack around a modal loop, it remembers that window (the modal's
// parent window, else the window active when it opened) and, once the
// modal has closed, makes it the active window again when it is still
// shown and no other modal window stands above it. A window manager may
// drop the focus when two windows close in quick succession (a message box,
// then the dialog under it); the keys typed next would then reach no
// window. GUI thread only.
#pragma once

#include <QPointer>
#include <QWidget>

class ModalReturn
{
public:
    explicit ModalReturn(const QWidget *modal);
    ~ModalReturn();
    ModalReturn(const ModalReturn &) = delete;
    ModalReturn &operator=(const ModalReturn &) = delete;

private:
    QPointer<QWidget> m_owner;
};
