/*
 * Keeps one unowned listener pointer per thread, so a listener must be unhooked before it is
 * destroyed.
 */
#include "WorkPulse.h"

namespace {

thread_local WorkPulse::Listener *t_listener = nullptr;

} // namespace

WorkPulse::Listener *WorkPulse::listen(Listener *listener)
{
    Listener *previous = t_listener;
    t_listener = listener;
    return previous;
}

void WorkPulse::pulse()
{
    if (t_listener)
        t_listener->onPulse();
}
