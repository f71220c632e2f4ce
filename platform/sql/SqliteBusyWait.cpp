/*
 * Answers SQLite's busy calls by sleeping and retrying while the current SqlLockWait agrees, and
 * remembers a wait given up.
 */
#include "SqliteBusyWait.h"

#include "SqlLockWait.h"

#include <sqlite3.h>

namespace {

// How long the connection sleeps between two tries of the lock.
const int kStepMs = 20;

} // namespace

void SqliteBusyWait::install(sqlite3 *db)
{
    // SQLite keeps this bare pointer, so the object must outlive the handle's use of it.
    sqlite3_busy_handler(db, &SqliteBusyWait::handler, this);
}

int SqliteBusyWait::handler(void *self, int)
{
    return static_cast<SqliteBusyWait *>(self)->keepWaiting() ? 1 : 0;
}

bool SqliteBusyWait::keepWaiting()
{
    if (m_gaveUp.taken()) {
        m_refusedAtOnce = true;
        return false;
    }
    // The clock runs on across retries until over().
    if (!m_waiting) {
        m_waiting = true;
        m_clock.start();
    }
    if (SqlLockWait::current()->waiting(std::chrono::milliseconds(m_clock.elapsed()))) {
        sqlite3_sleep(kStepMs);
        return true;
    }
    m_gaveUp.take();
    return false;
}

void SqliteBusyWait::over()
{
    // Clears what failure() reads, so ask failure() first.
    m_refusedAtOnce = false;
    if (!std::exchange(m_waiting, false))
        return;
    SqlLockWait::current()->over();
}
