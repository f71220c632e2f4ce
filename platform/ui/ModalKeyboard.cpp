#include "ModalKeyboard.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

// Whether the widget is the window or lies inside it, also in a window of
// its own that the window owns.
bool Within(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w == window)
            return true;
    }
    return false;
}

bool BlockedBy(const QWidget *window, const QWidget *modal)
{
    switch (modal->windowModality()) {
    case Qt::ApplicationModal:
        return true;
    case Qt::WindowModal:
        return Within(modal, window);
    case Qt::NonModal:
        break;
    }
    return false;
}

// The modal window's field with the focus; when none has it yet, the
// first that takes it by Tab is given it.
QWidget *FocusedField(QWidget *modal)
{
    if (QWidget *focused = modal->focusWidget())
        return focused;
    for (QWidget *w = modal->nextInFocusChain(); w && w != modal; w = w->nextInFocusChain()) {
        if (w->window() == modal && w->isVisibleTo(modal) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return w;
        }
    }
    return modal;
}

class Redirect final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::InputMethod)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        QWidget *modal = QApplication::activeModalWidget();
        if (!widget || !modal || QApplication::activePopupWidget() || Within(widget, modal)
            || !BlockedBy(widget->window(), modal))
            return false;
        QCoreApplication::sendEvent(FocusedField(modal), event);
        return true;
    }
};

} // namespace

void ModalKeyboard::install()
{
    // Lives to the end of the program, with the application.
    static QObject *const redirect = [] {
        auto *filter = new Redirect(qApp);
        qApp->installEventFilter(filter);
        return filter;
    }();
    Q_UNUSED(redirect);
}
