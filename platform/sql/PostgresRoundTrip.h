// One round trip of a PostgreSQL connection: the results of what it sent,
// read one by one as they come. They are waited for on the connection's
// socket; once the round trip has lasted kFirstLook, the connection's
// PostgresLockWatch (made then, the first time, and kept) tells whether
// its statement waits for a lock that another session holds. While it
// does, or while the watch cannot tell (it could not log in, or lost its
// connection), the installed SqlLockWait is asked whether to wait on, as
// SQLite's busy handler asks it, with the time since the round trip began
// or since the watch last found it waiting for nothing, and told when the
// wait is over. When it says no, the statement is cancelled (a cancel
// request to the server) and the round trip ends with the server's error,
// which counts as a busy database (givenUp()). Once a wait was given up,
// the lock waits of the rest of the operator's action are cancelled as
// soon as they are seen, without asking again.
//
// A long statement that the watch finds waiting for no lock is waited for
// without a word.
#pragma once

#include "SqlDataSource.h"

#include <QElapsedTimer>

#include <chrono>
#include <memory>

class OncePerAction;
class PostgresLockWatch;
struct pg_conn;
struct pg_result;

class PostgresRoundTrip
{
public:
    // About when the application's box would show: shorter round trips
    // cost no look.
    static constexpr std::chrono::milliseconds kFirstLook{400};

    // On the connection `conn`, whose lock watch is `watch` (made when
    // null or failed, logged in to `source`); the action's giving up of a
    // wait is `gaveUp`.
    PostgresRoundTrip(pg_conn *conn, std::unique_ptr<PostgresLockWatch> &watch, const SqlDataSource &source,
                      OncePerAction &gaveUp);
    ~PostgresRoundTrip();
    PostgresRoundTrip(const PostgresRoundTrip &) = delete;
    PostgresRoundTrip &operator=(const PostgresRoundTrip &) = delete;

    // The next result, as PQgetResult gives it once it has come.
    pg_result *next();
    // The statement was cancelled, its lock wait given up.
    bool givenUp() const { return m_givenUp; }

private:
    // Waits for input or for the time to look and ask; false when the
    // connection broke.
    bool awaitInput();
    // The watch looks at the connection's session from the first look on;
    // one kept from before that fails at once is made anew, once.
    void look();
    void followLockWait();
    void cancel();
    void endWait();

    pg_conn *m_conn;
    std::unique_ptr<PostgresLockWatch> &m_watch;
    const SqlDataSource &m_source;
    OncePerAction &m_gaveUp;
    QElapsedTimer m_clock;
    bool m_looking = false; // the first look was taken
    bool m_remade = false;  // the kept watch was made anew
    bool m_waiting = false; // the lock wait is told
    int m_answersSeen = 0;
    qint64 m_freeAt = 0; // when the watch last found no lock wait, on m_clock
    bool m_givenUp = false;
};
