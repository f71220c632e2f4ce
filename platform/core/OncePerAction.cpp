#include "OncePerAction.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

OncePerAction::OncePerAction() = default;
OncePerAction::~OncePerAction() = default;

bool OncePerAction::take()
{
    const QCoreApplication *application = QCoreApplication::instance();
    QThread *thread = QThread::currentThread();
    QAbstractEventDispatcher *dispatcher = thread->eventDispatcher();
    if (!application || application->thread() != thread || !dispatcher)
        return true;
    if (m_taken)
        return false;
    m_taken = true;
    m_level = thread->loopLevel();
    if (!m_listener) {
        m_listener = std::make_unique<QObject>();
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, m_listener.get(),
                         [this] { ActionOver(); });
    }
    return true;
}

void OncePerAction::ActionOver()
{
    // A loop inside the action (a message box it shows) waits for the
    // operator too, but the action goes on when it closes.
    if (m_taken && QThread::currentThread()->loopLevel() <= m_level)
        m_taken = false;
}
