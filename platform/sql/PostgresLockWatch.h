// Whether a statement of a PostgreSQL session waits for a lock that
// another session holds (a row another workstation writes, a lock for
// writing that another writer took), asked of the server on a connection
// of its own while the statement runs: the server's list of locks holds
// one that the session asked for and was not granted. A statement that
// runs long for its own work (a read of many rows) waits for no lock.
//
// The watching connection is made and asked without blocking, so that the
// caller waits on its socket beside the statement's own; it asks again
// kAskAgain after each answer. One that cannot be made or asked tells no
// lock wait.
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

    // For the session of the server process `pid`.
    PostgresLockWatch(const PostgresLogin &login, int pid);
    ~PostgresLockWatch();
    PostgresLockWatch(const PostgresLockWatch &) = delete;
    PostgresLockWatch &operator=(const PostgresLockWatch &) = delete;

    // What step() waits for: the socket (-1: none) and its poll events.
    int socket() const;
    short events() const;
    // Goes on as far as it can without blocking: connects, asks, reads the
    // answer; `ready`: the socket has what it waited for.
    void step(bool ready);
    // The last answer said that the session waits for a lock.
    bool waitsForLock() const { return m_locked; }
    // How many answers came, so that the caller tells a new one.
    int answers() const { return m_answers; }

private:
    enum class State { Connecting, Asking, Answered, Failed };

    void ask();
    void read();

    pg_conn *m_conn;
    State m_state = State::Connecting;
    bool m_reading = false; // the connection waits to read (else to write)
    bool m_flushing = false; // the question is not all sent
    QByteArray m_pid;
    QElapsedTimer m_answered;
    bool m_answer = false; // the question of the moment was answered
    bool m_locked = false;
    int m_answers = 0;
};
