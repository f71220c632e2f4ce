/*
 * Passes each reported step or select to one process-wide hook pointer and answers TakeStep while
 * that pointer is null.
 */
#include "FaultHook.h"

#include <atomic>

namespace {

std::atomic<FaultHook *> installedHook{nullptr};

} // namespace

void FaultHook::install(FaultHook *hook)
{
    installedHook = hook;
}

FaultHook::Answer FaultHook::step(const char *step)
{
    // Loaded once, so the null test and the call use the same pointer.
    FaultHook *hook = installedHook;
    return hook ? hook->reached(step) : TakeStep;
}

FaultHook::Answer FaultHook::read(const void *connection, const QString &sql)
{
    FaultHook *hook = installedHook;
    return hook ? hook->reading(connection, sql) : TakeStep;
}
