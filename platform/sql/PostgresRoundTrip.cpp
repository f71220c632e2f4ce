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

PostgresRoundTrip::PostgresRoundTrip(pg_conn *conn, std::unique_ptr<PostgresLockWatch> &watch,
                                     const SqlDataSource &source, OncePerAction &gaveUp)
    : m_conn(conn), m_watch(watch), m_source(source), m_gaveUp(gaveUp)
{
    m_clock.start();
}

PostgresRoundTrip::~PostgresRoundTrip()
{
    endWait();
    if (m_looking && m_watch)
        m_watch->stop();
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
    if (!m_looking && !m_givenUp && elapsed >= kFirstLook.count())
        look();
    // After a cancel nothing is looked at: the results alone are awaited.
    const bool watching = m_looking && !m_givenUp;
    pollfd sockets[2] = {{socket, POLLIN, 0}, {-1, 0, 0}};
    if (watching)
        sockets[1] = {m_watch->socket(), m_watch->events(), 0};
    int timeout = -1;
    if (m_waiting)
        timeout = kAskEveryMs;
    else if (watching)
        timeout = kLookEveryMs;
    else if (!m_givenUp)
        timeout = int(kFirstLook.count() - elapsed);
    if (::poll(sockets, 2, timeout) < 0 && errno != EINTR)
        return false;
    if (watching) {
        m_watch->step(sockets[1].revents != 0);
        followLockWait();
    }
    return sockets[0].revents == 0 || PQconsumeInput(m_conn) == 1;
}

void PostgresRoundTrip::look()
{
    m_looking = true;
    // A watch that could not tell before may now: it is made anew.
    m_remade = !m_watch || m_watch->failed();
    if (m_remade)
        m_watch = std::make_unique<PostgresLockWatch>(PostgresLogin(m_source));
    m_watch->look(PQbackendPID(m_conn));
}

void PostgresRoundTrip::followLockWait()
{
    // The connection a watch kept from before found gone (the server
    // restarted meanwhile, or ended it): made anew before it is believed.
    if (m_watch->failed() && !m_remade) {
        m_remade = true;
        m_watch = std::make_unique<PostgresLockWatch>(PostgresLogin(m_source));
        m_watch->look(PQbackendPID(m_conn));
        return;
    }
    const bool answered = std::exchange(m_answersSeen, m_watch->answers()) != m_watch->answers();
    // A watch that cannot tell leaves the wait to the operator.
    if (!m_watch->failed() && !m_watch->waitsForLock()) {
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
    m_watch->stop();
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
