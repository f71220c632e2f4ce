#include "PostgresRoundTrip.h"

#include "PostgresLockWatch.h"
#include "PostgresLogin.h"
#include "SqlLockWait.h"
#include "core/OncePerAction.h"

#include <libpq-fe.h>

#include <poll.h>

#include <cerrno>

namespace {

// How often a told wait asks on, as SQLite's busy handler does.
constexpr int kAskEveryMs = 20;
// How often the watch moves on while nothing is told.
constexpr int kLookEveryMs = 50;

} // namespace

PostgresRoundTrip::PostgresRoundTrip(pg_conn *conn, const SqlDataSource &source, OncePerAction &gaveUp)
    : m_conn(conn), m_source(source), m_gaveUp(gaveUp)
{
    m_clock.start();
}

PostgresRoundTrip::~PostgresRoundTrip()
{
    endWait();
}

PGresult *PostgresRoundTrip::next()
{
    while (PQisBusy(m_conn) && awaitInput()) {
    }
    // Whatever came, or the failure of a connection that broke.
    return PQgetResult(m_conn);
}

bool PostgresRoundTrip::awaitInput()
{
    const int socket = PQsocket(m_conn);
    if (socket < 0)
        return false;
    const qint64 elapsed = m_clock.elapsed();
    if (!m_watch && !m_givenUp && elapsed >= kFirstLook.count())
        m_watch = std::make_unique<PostgresLockWatch>(PostgresLogin(m_source), PQbackendPID(m_conn));
    pollfd sockets[2] = {{socket, POLLIN, 0}, {-1, 0, 0}};
    if (m_watch)
        sockets[1] = {m_watch->socket(), m_watch->events(), 0};
    // After a cancel nothing is looked at: the results alone are awaited.
    int timeout = -1;
    if (m_waiting)
        timeout = kAskEveryMs;
    else if (m_watch)
        timeout = kLookEveryMs;
    else if (!m_givenUp)
        timeout = int(kFirstLook.count() - elapsed);
    if (::poll(sockets, 2, timeout) < 0 && errno != EINTR)
        return false;
    if (m_watch) {
        m_watch->step(sockets[1].revents != 0);
        followLockWait();
    }
    return sockets[0].revents == 0 || PQconsumeInput(m_conn) == 1;
}

void PostgresRoundTrip::followLockWait()
{
    const bool answered = std::exchange(m_answersSeen, m_watch->answers()) != m_watch->answers();
    if (!m_watch->waitsForLock()) {
        if (answered)
            m_freeAt = m_clock.elapsed();
        endWait();
        return;
    }
    if (m_gaveUp.taken()) {
        cancel();
        return;
    }
    m_waiting = true;
    if (!SqlLockWait::current()->waiting(std::chrono::milliseconds(m_clock.elapsed() - m_freeAt))) {
        m_gaveUp.take();
        cancel();
    }
}

void PostgresRoundTrip::cancel()
{
    m_givenUp = true;
    m_watch.reset();
    endWait();
    // The server ends the statement with an error; a request that comes
    // after the statement ended changes nothing.
    if (PGcancel *request = PQgetCancel(m_conn)) {
        char error[256];
        PQcancel(request, error, int(sizeof error));
        PQfreeCancel(request);
    }
}

void PostgresRoundTrip::endWait()
{
    if (std::exchange(m_waiting, false))
        SqlLockWait::current()->over();
}
