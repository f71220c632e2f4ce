/*
 * Runs a state machine that goes from Connecting to Idle, then between Idle and Asking, with
 * Failed as an end that nothing leaves. The caller polls socket() for events() and hands the
 * outcome to step(), which logs in, asks or reads. step() must also be called when nothing is
 * ready, because in Idle there is no socket and only the passing of time brings the next question.
 */
#include "PostgresLockWatch.h"

#include "PostgresLogin.h"

#include <libpq-fe.h>

#include <poll.h>

#include <utility>

namespace {

const char *const kWaitingLocks = "SELECT count(*) FROM pg_locks WHERE pid = $1 AND NOT granted";

} // namespace

PostgresLockWatch::PostgresLockWatch(const PostgresLogin &login)
    : m_conn(PQconnectStartParams(login.keys(), login.values(), 1))
{
    if (!m_conn || PQstatus(m_conn) == CONNECTION_BAD)
        m_state = State::Failed;
}

PostgresLockWatch::~PostgresLockWatch()
{
    PQfinish(m_conn);
}

void PostgresLockWatch::look(int pid)
{
    m_pid = QByteArray::number(pid);
    m_looking = true;
    m_locked = false;
    m_answers = 0;
    // While connecting, nothing is sent here: step() asks once the login is done. A question still
    // in flight may concern another pid, so its answer is marked stale.
    if (m_state == State::Idle)
        ask();
    else if (m_state == State::Asking)
        m_stale = true;
}

void PostgresLockWatch::stop()
{
    // A question on its way is not cancelled; the state stays Asking until its answer is read.
    m_looking = false;
}

int PostgresLockWatch::socket() const
{
    // Fetched at each call, as libpq may change sockets while it connects.
    return m_state == State::Connecting || m_state == State::Asking ? PQsocket(m_conn) : -1;
}

short PostgresLockWatch::events() const
{
    // m_reading starts false, so the first wait is for writing, as libpq wants after a connection
    // start.
    if (m_state == State::Connecting)
        return m_reading ? POLLIN : POLLOUT;
    return m_flushing ? POLLIN | POLLOUT : POLLIN;
}

void PostgresLockWatch::step(bool ready)
{
    switch (m_state) {
    case State::Connecting:
        if (!ready)
            return;
        switch (PQconnectPoll(m_conn)) {
        case PGRES_POLLING_OK:
            // Without this, PQflush could block the caller's loop.
            if (PQsetnonblocking(m_conn, 1) != 0) {
                m_state = State::Failed;
            } else {
                m_state = State::Idle;
                if (m_looking)
                    ask();
            }
            return;
        case PGRES_POLLING_READING:
            m_reading = true;
            return;
        case PGRES_POLLING_WRITING:
            m_reading = false;
            return;
        default:
            m_state = State::Failed;
            return;
        }
    case State::Asking:
        if (ready)
            read();
        return;
    case State::Idle:
        if (m_looking && m_answered.elapsed() >= kAskAgain.count())
            ask();
        return;
    case State::Failed:
        return;
    }
}

void PostgresLockWatch::ask()
{
    const char *values[] = {m_pid.constData()};
    if (!PQsendQueryParams(m_conn, kWaitingLocks, 1, nullptr, values, nullptr, nullptr, 0)) {
        m_state = State::Failed;
        return;
    }
    const int flushed = PQflush(m_conn);
    // PQflush gives 1 when part of the question is still unsent; events() then waits for writing
    // too.
    m_flushing = flushed == 1;
    m_answer = false;
    m_stale = false;
    m_state = flushed < 0 ? State::Failed : State::Asking;
}

void PostgresLockWatch::read()
{
    if (m_flushing) {
        const int flushed = PQflush(m_conn);
        m_flushing = flushed == 1;
        if (flushed < 0) {
            m_state = State::Failed;
            return;
        }
    }
    if (!PQconsumeInput(m_conn)) {
        m_state = State::Failed;
        return;
    }
    bool locked = false;
    while (!PQisBusy(m_conn)) {
        PGresult *result = PQgetResult(m_conn);
        // A null result ends the question; only after it can the connection take another one.
        if (!result) {
            if (!m_answer) {
                m_state = State::Failed;
                return;
            }
            m_state = State::Idle;
            m_answered.start();
            // A stale answer leaves m_locked and m_answers as look() set them, and the question is
            // put again for the new pid.
            if (std::exchange(m_stale, false)) {
                if (m_looking)
                    ask();
                return;
            }
            m_locked = locked;
            ++m_answers;
            return;
        }
        m_answer = PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1;
        locked = m_answer && qstrcmp(PQgetvalue(result, 0, 0), "0") != 0;
        PQclear(result);
    }
}
