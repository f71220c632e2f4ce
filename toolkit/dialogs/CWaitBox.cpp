#include "CWaitBox.h"

#include "res/DialogIds.h"
#include "ui/ControlIds.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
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
// Below the words of a box that offers to stop its job, its button.
constexpr int kButtonMargin = 10;

} // namespace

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

    ~Picture() override
    {
        if (std::exchange(m_arrow, false))
            QApplication::restoreOverrideCursor();
    }

    QString text;
    int steps = 0;
    int done = 0;
    // The operator asked to stop the job.
    bool stopped = false;

    bool OffersStop() const { return m_stop != nullptr; }

    void OfferStop()
    {
        if (m_stop)
            return;
        const bool shown = isVisible();
        // A window that takes the focus, so that Esc reaches it, and holds
        // the program's input while it shows.
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        setWindowModality(Qt::ApplicationModal);
        setAttribute(Qt::WA_ShowWithoutActivating, false);
        m_stop = new QPushButton(QStringLiteral("取消"), this);
        SetControlId(m_stop, DlgId::Cancel);
        connect(m_stop, &QPushButton::clicked, this, [this] { stopped = true; });
        const QSize button = m_stop->sizeHint();
        m_stop->setGeometry((kWidth - button.width()) / 2, kHeight, button.width(), button.height());
        const QPoint centre = geometry().center();
        setFixedSize(kWidth, kHeight + button.height() + kButtonMargin);
        move(centre - rect().center());
        if (shown)
            show();
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (m_stop && event->key() == Qt::Key_Escape)
            m_stop->click();
        else
            QWidget::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent *event) override
    {
        if (!m_stop) {
            QWidget::closeEvent(event);
            return;
        }
        stopped = true;
        event->ignore();
    }

    // The button takes the pointer: the operation under the box has the
    // wait cursor on.
    void showEvent(QShowEvent *) override
    {
        if (!m_stop)
            return;
        if (!std::exchange(m_arrow, true))
            QApplication::setOverrideCursor(Qt::ArrowCursor);
        activateWindow();
        m_stop->setFocus();
    }

    void hideEvent(QHideEvent *) override
    {
        if (std::exchange(m_arrow, false))
            QApplication::restoreOverrideCursor();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Hide)
            return false;
        auto *window = qobject_cast<QWidget *>(watched);
        if (!window || window == this || !window->isWindow())
            return false;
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
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
        // The words stand above the button of a box that has one.
        const QRect area(0, 0, kWidth, kHeight);
        QFont big = font();
        big.setPointSize(big.pointSize() + 4);
        painter.setFont(big);
        // Without a text the words stand in the middle, as the box always was.
        const QRect words = text.isEmpty() ? area : area.adjusted(0, 0, 0, -kHeight / 3);
        painter.drawText(words, Qt::AlignCenter, QStringLiteral("请稍候..."));
        if (!text.isEmpty()) {
            painter.setFont(font());
            const QRect line = area.adjusted(kBarMargin, kHeight / 2, -kBarMargin, -kBarMargin - kBarHeight);
            painter.drawText(line, Qt::AlignCenter,
                             painter.fontMetrics().elidedText(text, Qt::ElideMiddle, line.width()));
        }
        if (steps > 0) {
            const QRect bar(kBarMargin, kHeight - kBarMargin - kBarHeight, kWidth - 2 * kBarMargin, kBarHeight);
            QRect filled = bar;
            filled.setWidth(bar.width() * qMin(done, steps) / steps);
            painter.drawRect(bar.adjusted(0, 0, -1, -1));
            painter.fillRect(filled, palette().color(QPalette::Highlight));
        }
    }

private:
    CWaitBox *m_owner;
    QPushButton *m_stop = nullptr;
    // The arrow cursor is on while the box shows.
    bool m_arrow = false;
};

CWaitBox::CWaitBox(std::chrono::milliseconds delay, Cursor cursor)
    : m_window(new Picture(this)), m_previous(WorkPulse::listen(this)), m_delay(delay)
{
    if (cursor == Cursor::AtOnce)
        CursorOn();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        m_window->move(screen->geometry().center() - m_window->rect().center());
    m_clock.start();
    QTimer::singleShot(delay, m_window, [this] { Due(); });
}

CWaitBox::~CWaitBox()
{
    WorkPulse::listen(m_previous);
    delete m_window;
    if (m_cursorOn)
        QApplication::restoreOverrideCursor();
}

void CWaitBox::CursorOn()
{
    if (!std::exchange(m_cursorOn, true))
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

QWidget *CWaitBox::Window() const
{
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
    if (!m_due && m_clock.elapsed() >= m_delay.count())
        Due();
    else if (m_window->isVisible())
        Repaint(!m_painted.isValid() || m_painted.elapsed() >= kRepaintInterval.count());
}

void CWaitBox::Repaint(bool now)
{
    if (!now) {
        m_window->update();
        return;
    }
    m_window->repaint();
    m_painted.start();
}

void CWaitBox::Due()
{
    if (m_due)
        return;
    m_due = true;
    CursorOn();
    Present();
}

void CWaitBox::Present()
{
    if (m_hidden || !m_modals.isEmpty())
        return;
    m_window->show();
    Repaint(true);
}

void CWaitBox::ModalShown(QWidget *window)
{
    if (m_modals.contains(window))
        return;
    m_modals.append(window);
    // A window destroyed while shown may send no hide event.
    QObject::connect(window, &QObject::destroyed, m_window, [this, window] { ModalHidden(window); });
    m_window->hide();
}

void CWaitBox::ModalHidden(QWidget *window)
{
    const qsizetype before = m_modals.size();
    m_modals.removeIf([window](const QPointer<QWidget> &open) { return open.isNull() || open == window; });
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
    m_window->hide();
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
    m_window->OfferStop();
}

bool CWaitBox::step()
{
    ++m_window->done;
    Update();
    // The button's click comes in now; until the box shows (modal) the
    // windows take no input.
    if (m_window->OffersStop())
        QCoreApplication::processEvents(m_window->isVisible() ? QEventLoop::AllEvents
                                                              : QEventLoop::ExcludeUserInputEvents);
    return !m_window->stopped;
}
