/*
 * Shows a box and a wait cursor once work has lasted longer than the delay. The timer, the work's
 * pulses and the progress calls all lead to Due(), which acts once and hands over to Present().
 * Present() shows the box only while it is not hidden by Hide() and no modal window is open; the
 * picture's event filter keeps the list of those windows. Text and step counts are kept in the
 * picture even after OfferStop() has put a dialog with a button in its place, and Window() names
 * whichever of the two is in use.
 */
#include "CWaitBox.h"

#include "StopWaitDialog.h"

#include "res/DialogIds.h"
#include "ui/ControlIds.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace {

// The box of 187 x 46 dialog units.
constexpr int kWidth = 280;
constexpr int kHeight = 75;
// The bar of a job that counts its steps, inside the double border.
constexpr int kBarHeight = 5;
constexpr int kBarMargin = 6;

} // namespace

// The plain box, which also filters the application's events. It has no parent, so CWaitBox
// deletes it, and Qt then drops the filter and the connections bound to it.
class CWaitBox::Picture : public QWidget
{
public:
    explicit Picture(CWaitBox *owner)
        : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_owner(owner)
    {
        SetControlId(this, Idd::WaitBox);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFixedSize(kWidth, kHeight);
        // Watches every window of the program for modal ones opening.
        qApp->installEventFilter(this);
    }

    QString text;
    // Zero steps means that no bar is drawn.
    int steps = 0;
    int done = 0;
    // The box of a job that can be stopped, which shows in place of the
    // picture; not one of the windows that hide it.
    StopWaitDialog *stopBox = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Hide)
            return false;
        auto *window = qobject_cast<QWidget *>(watched);
        if (!window || window == this || window == stopBox || !window->isWindow())
            return false;
        // A hidden window is reported without asking whether it is modal; ModalHidden() ignores
        // one that is not in its list.
        if (type == QEvent::Hide)
            m_owner->ModalHidden(window);
        else if (window->isModal())
            m_owner->ModalShown(window);
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::WindowText));
        // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's right and
        // bottom, hence the -1.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
        QFont big = font();
        big.setPointSize(big.pointSize() + 4);
        painter.setFont(big);
        // Without a text the words stand in the middle, as the box always was.
        const QRect words = text.isEmpty() ? rect() : rect().adjusted(0, 0, 0, -kHeight / 3);
        painter.drawText(words, Qt::AlignCenter, QStringLiteral("请稍候..."));
        if (!text.isEmpty()) {
            painter.setFont(font());
            const QRect line = rect().adjusted(kBarMargin, kHeight / 2, -kBarMargin, -kBarMargin - kBarHeight);
            painter.drawText(line, Qt::AlignCenter,
                             painter.fontMetrics().elidedText(text, Qt::ElideMiddle, line.width()));
        }
        if (steps > 0) {
            const QRect bar(kBarMargin, kHeight - kBarMargin - kBarHeight, kWidth - 2 * kBarMargin, kBarHeight);
            QRect filled = bar;
            // Steps beyond the announced number leave the bar full. The bar is 268 wide, so 25 of
            // 100 fills 67.
            filled.setWidth(bar.width() * qMin(done, steps) / steps);
            painter.drawRect(bar.adjusted(0, 0, -1, -1));
            painter.fillRect(filled, palette().color(QPalette::Highlight));
        }
    }

private:
    CWaitBox *m_owner;
};

CWaitBox::CWaitBox(std::chrono::milliseconds delay, Cursor cursor)
    : m_window(new Picture(this)), m_previous(WorkPulse::listen(this)), m_delay(delay)
{
    if (cursor == Cursor::AtOnce)
        CursorOn();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        m_window->move(screen->geometry().center() - m_window->rect().center());
    m_clock.start();
    // Bound to m_window, so the timer cannot fire into a destroyed box. It needs a running event
    // loop; work that blocks the loop is covered by onPulse() and Update().
    QTimer::singleShot(delay, m_window, [this] { Due(); });
}

CWaitBox::~CWaitBox()
{
    // The earlier listener is put back first, so no pulse reaches this box while it is taken down.
    // Boxes must therefore end in the reverse order of their creation.
    WorkPulse::listen(m_previous);
    delete m_window->stopBox;
    delete m_window;
    if (m_cursorOn)
        QApplication::restoreOverrideCursor();
}

void CWaitBox::CursorOn()
{
    // Qt stacks override cursors, so this pushes at most one, matching the single restore in the
    // destructor.
    if (!std::exchange(m_cursorOn, true))
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

QWidget *CWaitBox::Window() const
{
    if (m_window->stopBox)
        return m_window->stopBox;
    return m_window;
}

void CWaitBox::onPulse()
{
    // The clock is read now and then: pulses come with every row.
    if (!m_due && ++m_pulses % 256 == 0 && m_clock.elapsed() >= m_delay.count())
        Due();
}

void CWaitBox::Update()
{
    // Due() paints by itself. Otherwise a visible box is painted at once if it was not painted yet
    // or the interval has passed; calls in between only queue an update, so fast steps are not
    // slowed by drawing.
    if (!m_due && m_clock.elapsed() >= m_delay.count())
        Due();
    else if (Window()->isVisible())
        Repaint(!m_painted.isValid() || m_painted.elapsed() >= kRepaintInterval.count());
}

void CWaitBox::ShowProgress()
{
    if (StopWaitDialog *box = m_window->stopBox) {
        box->SetDetail(m_window->text);
        box->SetProgress(m_window->done, m_window->steps);
        box->SetSeconds(QStringLiteral("已进行 %1 秒").arg(m_clock.elapsed() / 1000));
    }
}

void CWaitBox::Repaint(bool now)
{
    ShowProgress();
    if (!now) {
        Window()->update();
        return;
    }
    // Paints immediately, without waiting for the event loop, which the work may be holding up.
    Window()->repaint();
    m_painted.start();
}

void CWaitBox::Due()
{
    if (m_due)
        return;
    // Stays set for the life of the box, also when Present() shows nothing now; Show() and
    // ModalHidden() rely on it to present the box later.
    m_due = true;
    CursorOn();
    Present();
}

void CWaitBox::Present()
{
    if (m_hidden || !m_modals.isEmpty())
        return;
    ShowProgress();
    Window()->show();
    Repaint(true);
}

void CWaitBox::ModalShown(QWidget *window)
{
    // A window may be shown repeatedly; a second entry would also connect its destroyed signal
    // twice.
    if (m_modals.contains(window))
        return;
    m_modals.append(window);
    // A window destroyed while shown may send no hide event.
    QObject::connect(window, &QObject::destroyed, m_window, [this, window] { ModalHidden(window); });
    Window()->hide();
}

void CWaitBox::ModalHidden(QWidget *window)
{
    const qsizetype before = m_modals.size();
    // Qt clears a QPointer before it sends destroyed, so a dying window is found as a null entry.
    m_modals.removeIf([window](const QPointer<QWidget> &open) { return open.isNull() || open == window; });
    // Only the last modal window to close brings the box back: with two open, closing one leaves
    // it hidden. The size check keeps the hiding of an unlisted window from presenting it.
    if (m_modals.size() < before && m_modals.isEmpty() && m_due)
        Present();
}

void CWaitBox::Show()
{
    m_hidden = false;
    if (m_due)
        Present();
}

void CWaitBox::Hide()
{
    m_hidden = true;
    Window()->hide();
}

void CWaitBox::start(int steps)
{
    m_window->steps = qMax(steps, 0);
    m_window->done = 0;
    Update();
}

void CWaitBox::setText(const QString &text)
{
    m_window->text = text;
    Update();
}

void CWaitBox::OfferStop()
{
    if (m_window->stopBox)
        return;
    // Read before the picture is hidden, to know whether the dialog must take its place now or
    // wait for Due().
    const bool shown = m_window->isVisible();
    m_window->hide();
    // Stored before it is shown, because the event filter must recognise this modal dialog as the
    // box's own; otherwise it would hide itself.
    m_window->stopBox = new StopWaitDialog(QStringLiteral("请稍候..."));
    SetControlId(m_window->stopBox, Idd::WaitBox);
    if (shown)
        Present();
}

// Counts one step and answers whether to go on. Without OfferStop() the answer is true and no
// events are processed; with it, the caller must end its work on false.
bool CWaitBox::step()
{
    ++m_window->done;
    Update();
    StopWaitDialog *box = m_window->stopBox;
    if (!box)
        return true;
    // The button's click comes in now; until the box shows (modal) the
    // windows take no input.
    QCoreApplication::processEvents(box->isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    return !box->IsStopped();
}
