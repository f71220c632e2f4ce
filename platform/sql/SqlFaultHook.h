// A seam for tests of operations that must survive a failure at any point
// (replacing a database): the engines report each step of such an operation
// here before they take it, and an installed hook may end the process there,
// as a kill would, or have the step fail, as a file system that cannot do it
// would. The program installs none, and then every step is taken.
//
// Besides the steps of a replacement, the engines report "statement" before
// each statement they run through exec(), and "commit" and "committed"
// around the commit of a transaction: points at which a killed run must
// leave its writes whole or not at all. Only the steps of a replacement
// may fail.
//
// Install before connections use it and remove afterwards; the hook is not
// owned.
#pragma once

class SqlFaultHook
{
public:
    enum Answer { TakeStep, FailStep };

    virtual ~SqlFaultHook() = default;
    virtual Answer reached(const char *step) = 0;

    static void install(SqlFaultHook *hook);
    // The installed hook's answer; TakeStep when none is installed.
    static Answer step(const char *step);
};
