// The picture shown during a long operation: a small borderless box in the
// middle of the screen saying "请稍候...", with the wait cursor on while the
// object lives. Create it on the stack of the operation.
//
// The box stays on top of the program's windows, so a question asked while
// it shows would lie under it: every modal window that opens while the box
// lives (a message box, any dialog, whoever opens it) hides the box, which
// comes back once the last of them has closed. An operation may also Hide()
// the box for the rest of its work, until it calls Show().
//
// It is the progress of the operation too: a text the job gives is written
// under "请稍候...", and a job that knows its number of steps gets a bar
// along the bottom of the box. A job may report every row: the shown box
// is drawn again at once at most every kRepaintInterval, and in between
// when an event loop runs. A job that can be stopped has the box offer
// "取消" (OfferStop()): in place of the picture a framed box
// (StopWaitDialog) titled with the program's name shows "请稍候...", the
// job's text and steps, the seconds since the job began and "取消", as the
// box of a wait for another workstation does; the button, Esc or closing
// the box make every later step() answer false. Such a box takes its input
// as the job steps on, which it must do every few tens of milliseconds;
// while it shows it is modal, with the arrow cursor, and the program's
// other windows take no input, nor do they before it shows.
//
// The cursor waits at once; the box itself appears only once the operation
// has lasted the delay (work that ends sooner shows nothing): when the job
// reports progress or the data layer pulses (WorkPulse) after the delay, or
// when an event loop runs then. Work done before a window shows may have the
// cursor wait only with the box (Cursor::WithTheBox): the wait cursor is an
// animation that the windowing system loads the first time it shows (sixty
// frames out of a file of 4 MB, milliseconds at start-up). GUI thread only.
#pragma once

#include "core/JobProgress.h"
#include "util/WorkPulse.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <chrono>

class CWaitBox : public JobProgress, public WorkPulse::Listener
{
public:
    static constexpr std::chrono::milliseconds kDelay{400};
    static constexpr std::chrono::milliseconds kRepaintInterval{100};

    // When the wait cursor comes on.
    enum class Cursor { AtOnce, WithTheBox };

    explicit CWaitBox(std::chrono::milliseconds delay = kDelay, Cursor cursor = Cursor::AtOnce);
    ~CWaitBox() override;
    CWaitBox(const CWaitBox &) = delete;
    CWaitBox &operator=(const CWaitBox &) = delete;

    // Shows the box again after Hide(), once the delay has passed and no
    // modal window is open over it.
    void Show();
    void Hide();

    // From now on the box offers "取消".
    void OfferStop();

    void start(int steps) override;
    void setText(const QString &text) override;
    // True until the operator asked to stop, after "取消" was offered.
    bool step() override;

    void onPulse() override;

    // The box itself (for tests and for callers that place other windows).
    QWidget *Window() const;

private:
    class Picture;

    // Shows the box once the delay has passed, else draws it again if
    // shown.
    void Update();
    // The job's text, steps and seconds into the box of a job that can be
    // stopped.
    void ShowProgress();
    // Draws the box now, or once an event loop runs when it was drawn
    // less than kRepaintInterval ago.
    void Repaint(bool now);
    // The delay has passed: the box shows unless it is hidden.
    void Due();
    // Shows the box unless hidden or a modal window is open.
    void Present();
    void CursorOn();
    // A modal window opened or closed while the box lives.
    void ModalShown(QWidget *window);
    void ModalHidden(QWidget *window);

    Picture *m_window;
    WorkPulse::Listener *m_previous;
    QElapsedTimer m_clock;
    // Since the box was last drawn at once.
    QElapsedTimer m_painted;
    std::chrono::milliseconds m_delay;
    int m_pulses = 0;
    bool m_due = false;
    bool m_hidden = false;
    bool m_cursorOn = false;
    // The modal windows open over the box.
    QList<QPointer<QWidget>> m_modals;
};
