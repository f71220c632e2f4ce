// Whether a statement of a PostgreSQL session waits for a lock that
// another session holds (a row another workstation writes, a lock for
// writing that another writer took), asked of the server on a connection
// of its own while the statement runs: the server's list of locks holds
// one that the session asked for and was not granted. A statement that
// runs long for its own work (a read of many rows) waits for no lock.
//
// One watch serves one connection for as long as it lives: its connection
// is made at the first look and kept for the looks of later round trips,
// so that a long statement costs no login of its own. The connection is
// made and asked without blocking, so that the caller waits on its socket
// beside the statement's own; it asks again kAskAgain after each answer.
// A watch that cannot be made or asked (no connection left on the server,
// the server gone) fails: it cannot tell, and the caller takes that for a
// wait (a failed watch is made anew at the next look).
#pragma once

#include <QByteArray>
#include <QElapsedTimer>

#include <chrono>

class PostgresLogin;
struct pg_conn;

class PostgresLockWatch
{
public:
    static constexpr std::chrono::milliseconds kAskAgain{500};

    // Starts to log in; nothing is asked before look().
    explicit PostgresLockWatch(const PostgresLogin &login);
    ~PostgresLockWatch();
    PostgresLockWatch(const PostgresLockWatch &) = delete;
    PostgresLockWatch &operator=(const PostgresLockWatch &) = delete;

    // Watches the session of the server process `pid` from now on, until
    // stop(): what was heard before is forgotten.
    void look(int pid);
    void stop();
    // What step() waits for: the socket (-1: none) and its poll events.
    int socket() const;
    short events() const;
    // Goes on as far as it can without blocking: connects, asks, reads the
    // answer; `ready`: the socket has what it waited for.
    void step(bool ready);
    // The watch cannot tell: its connection could not be made or asked.
    bool failed() const { return m_state == State::Failed; }
    // The last answer since look() said that the session waits for a lock.
    bool waitsForLock() const { return m_locked; }
    // How many answers came since look(), so that the caller tells a new
    // one.
    int answers() const { return m_answers; }

private:
    enum class State { Connecting, Idle, Asking, Failed };

    void ask();
    void read();

    pg_conn *m_conn;
    State m_state = State::Connecting;
    bool m_reading = false;  // the connection waits to read (else to write)
    bool m_flushing = false; // the question is not all sent
    bool m_looking = false;  // between look() and stop()
    // The question on its way was asked for an earlier look: its answer is
    // dropped.
    bool m_stale = false;
    QByteArray m_pid;
    QElapsedTimer m_answered;
    bool m_answer = false; // the question of the moment was answered
    bool m_locked = false;
    int m_answers = 0;
};
