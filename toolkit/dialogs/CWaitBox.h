// The picture shown during a long operation: a small borderless box in the
// middle of the screen saying "请稍候...", with the wait cursor on while the
// object lives. Create it on the stack of the operation; Hide() it while the
// operation shows a message box and Show() it again after.
#pragma once

#include <QWidget>

class CWaitBox
{
public:
    CWaitBox();
    ~CWaitBox();
    CWaitBox(const CWaitBox &) = delete;
    CWaitBox &operator=(const CWaitBox &) = delete;

    void Show();
    void Hide();

    // The box itself (for tests and for callers that place other windows).
    QWidget *Window() const { return m_window; }

private:
    QWidget *m_window;
};
