// A seam for tests of operations that must survive a failure at any point
// (replacing a database, replacing report files together) and of the
// callers of steps that may fail (making or dropping a database): they report
// each step here before they take it, and an installed hook may end the
// process there, as a kill would, or have the step fail, as a file system
// that cannot do it would. The program installs none, and then every step
// is taken.
//
// The database engines also report "statement" before each statement they
// run through exec(), and "commit" and "committed" around the commit of a
// transaction: points at which a killed run must leave its writes whole or
// not at all. Those steps are not failed.
//
// Before each select they send (query(), which their catalogue questions
// use too) the engines report it with its connection and text (read()),
// so that a test can make one read of a connection fail as a workstation
// meets it: a hook that answers FailStep has PostgreSQL's engine fail the
// select as the server fails a statement it cancelled; SQLite's engine
// runs it, for a test fails it there by holding the database's file.
//
// Install before the operations run and remove afterwards; the hook is not
// owned.
#pragma once

#include <QString>

class FaultHook
{
public:
    enum Answer { TakeStep, FailStep };

    virtual ~FaultHook() = default;
    virtual Answer reached(const char *step) = 0;
    // A select of the connection (the engine's SqlEngine) is about to be
    // sent.
    virtual Answer reading(const void *connection, const QString &sql) { return TakeStep; }

    static void install(FaultHook *hook);
    // The installed hook's answer; TakeStep when none is installed.
    static Answer step(const char *step);
    static Answer read(const void *connection, const QString &sql);
};
