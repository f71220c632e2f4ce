// How an embedded connection waits while another connection writes the
// file it needs: SQLite asks again and again whether to wait on, and the
// installed SqlLockWait answers (the application's shows a box in which the
// operator can stop the wait). Once a wait was given up, by the operator
// or at its end, the rest of his action waits no more: its statements fail
// at once, as Refused, for the busy database was told already.
//
// One per connection, installed on each handle the connection opens; the
// connection calls over() after every call of SQLite that may have waited.
#pragma once

#include "SqlEngine.h"
#include "core/OncePerAction.h"

#include <QElapsedTimer>

struct sqlite3;

class SqliteBusyWait
{
public:
    void install(sqlite3 *db);
    // Ends the wait of the call that just returned, if it waited.
    void over();
    // How a call that SQLite refused as busy failed: Busy, or Refused when
    // the action had given up waiting before.
    SqlFailure failure() const { return m_refusedAtOnce ? SqlFailure::Refused : SqlFailure::Busy; }

private:
    static int handler(void *self, int count);
    bool keepWaiting();

    QElapsedTimer m_clock;
    OncePerAction m_gaveUp;
    bool m_waiting = false;
    bool m_refusedAtOnce = false;
};
