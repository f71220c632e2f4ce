/*
 * Keeps the hook in an atomic pointer, read once per step, so that threads may report
 * concurrently.
 */
#include "SqlFaultHook.h"

#include <atomic>

namespace {

std::atomic<SqlFaultHook *> installedHook{nullptr};

} // namespace

void SqlFaultHook::install(SqlFaultHook *hook)
{
    installedHook = hook;
}

SqlFaultHook::Answer SqlFaultHook::step(const char *step)
{
    SqlFaultHook *hook = installedHook;
    return hook ? hook->reached(step) : TakeStep;
}
