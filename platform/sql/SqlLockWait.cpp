/*
 * Chooses who decides how long a connection waits for a lock: the installed wait on the
 * application's thread, the plain one on other threads or without an application.
 */
#include "SqlLockWait.h"

#include "core/Installed.h"

#include <QCoreApplication>
#include <QThread>

namespace {

class PlainWait final : public SqlLockWait
{
public:
    bool waiting(std::chrono::milliseconds waited) override { return waited < kPlainWait; }
    void over() override {}
};

// Must stand before `installed`, which is constructed from it.
PlainWait plainWait;
Installed<SqlLockWait> installed(plainWait);

} // namespace

SqlLockWait *SqlLockWait::current()
{
    // A connection of another thread must not reach the windows.
    const QCoreApplication *application = QCoreApplication::instance();
    if (!application || application->thread() != QThread::currentThread())
        return &plainWait;
    return installed.current();
}

void SqlLockWait::install(SqlLockWait *wait)
{
    installed.install(wait);
}
