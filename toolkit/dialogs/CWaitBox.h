// The picture shown during a long operation: a small borderless box in the
// middle of the screen saying "请稍候...", with the wait cursor on while the
// object lives. Create it on the stack of the operation; Hide() it while the
// operation shows a message box and Show() it again after.
//
// It is the progress of the operation too: a text the job gives is written
// under "请稍候...", and a job that knows its number of steps gets a bar
// along the bottom of the box. The box offers no way to stop a job. GUI
// thread only.
#pragma once

#include "core/JobProgress.h"

#include <QWidget>

class CWaitBox : public JobProgress
{
public:
    CWaitBox();
    ~CWaitBox() override;
    CWaitBox(const CWaitBox &) = delete;
    CWaitBox &operator=(const CWaitBox &) = delete;

    void Show();
    void Hide();

    void start(int steps) override;
    void setText(const QString &text) override;
    // Always true.
    bool step() override;

    // The box itself (for tests and for callers that place other windows).
    QWidget *Window() const;

private:
    class Picture;
    Picture *m_window;
};
