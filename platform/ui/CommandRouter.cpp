/*
 * Walks the targets in order and lets the first that handles a command decide; the member forms
 * fetch the chain on each call, so a change of chain counts at once.
 */
#include "CommandRouter.h"

#include "CommandTarget.h"

QList<CommandTarget *> CommandRouter::targets() const
{
    return m_chain ? m_chain() : QList<CommandTarget *>();
}

bool CommandRouter::execute(int id) const
{
    return execute(targets(), id);
}

CommandState CommandRouter::query(int id) const
{
    return query(targets(), id);
}

bool CommandRouter::execute(const QList<CommandTarget *> &targets, int id)
{
    for (CommandTarget *target : targets) {
        if (!target || !target->handles(id))
            continue;
        CommandState state(id);
        target->updateCommand(state);
        // A disabled command ends the search too: later targets are not asked.
        return state.enabled && target->executeCommand(id);
    }
    return false;
}

CommandState CommandRouter::query(const QList<CommandTarget *> &targets, int id)
{
    CommandState state(id);
    for (CommandTarget *target : targets) {
        if (target && target->updateCommand(state))
            return state;
    }
    state.enabled = false;
    return state;
}
