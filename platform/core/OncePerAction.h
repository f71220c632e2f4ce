// Something that should happen at most once in one action of the operator
// (a command, a pressed button), however often the work below meets it: a
// connection that has told him its server is gone does not tell him again
// for every later statement of the same action, nor tries to reach the
// server again; a wait for a busy database that he stopped is not started
// again by the next statement.
//
// An action lasts until the event loop it runs in (or one outside it) is
// about to wait for the operator again; the loops of the message boxes and
// windows that the action opens meanwhile are part of it. Off the
// application's thread, and without an application, every call is an
// action of its own.
#pragma once

#include <memory>

class QObject;

class OncePerAction
{
public:
    OncePerAction();
    ~OncePerAction();
    OncePerAction(const OncePerAction &) = delete;
    OncePerAction &operator=(const OncePerAction &) = delete;

    // True, marking it as done, when it has not happened yet in this action.
    bool take();
    // It has happened in this action.
    bool taken() const { return m_taken; }

private:
    void ActionOver();

    // Receives the event loop's notice that it is about to wait.
    std::unique_ptr<QObject> m_listener;
    int m_level = 0;
    bool m_taken = false;
};
