/*
 * Ends the process right after the first paint event of a QDialog, by an application-wide event
 * filter that lets every event through and takes itself off once it has fired.
 */
#include "StartupProbe.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

class FirstDialogWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<QDialog *>(watched)) {
            // Ends once the painted picture has reached the screen.
            QTimer::singleShot(0, [] {
                // _Exit flushes no streams, so it is done here.
                std::fflush(nullptr);
                std::_Exit(0);
            });
            qApp->removeEventFilter(this);
        }
        return false;
    }
};

} // namespace

void StartupProbe::installIfRequested()
{
    if (qEnvironmentVariableIsSet("TQ_EXIT_AT_FIRST_DIALOG"))
        qApp->installEventFilter(new FirstDialogWatch(qApp));
}
