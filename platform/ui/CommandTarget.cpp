/*
 * Keeps one table from command id to handler and update rule, filled by the protected calls and
 * looked up whenever a command is run or queried.
 */
#include "CommandTarget.h"

CommandTarget::~CommandTarget() = default;

bool CommandTarget::handles(int id) const
{
    return m_entries.contains(id);
}

bool CommandTarget::executeCommand(int id)
{
    const auto it = m_entries.constFind(id);
    if (it == m_entries.constEnd() || !it->handler)
        return false;
    // A copy: the handler may change this target's table.
    const Handler handler = it->handler;
    handler();
    return true;
}

bool CommandTarget::updateCommand(CommandState &state) const
{
    const auto it = m_entries.constFind(state.id);
    if (it == m_entries.constEnd())
        return false;
    if (it->update)
        it->update(state);
    return true;
}

void CommandTarget::onCommand(int id, Handler handler, UpdateRule update)
{
    // Replaces the whole entry, an earlier update rule included, so onUpdate for the same id has
    // to come after.
    m_entries.insert(id, {std::move(handler), std::move(update)});
}

void CommandTarget::onCommandRange(int first, int last, std::function<void(int)> handler,
                                   std::function<void(CommandState &)> update)
{
    for (int id = first; id <= last; ++id)
        onCommand(id, [handler, id] { handler(id); }, update);
}

void CommandTarget::onUpdate(int id, UpdateRule update)
{
    // An id without an entry gets one with no handler: handles() is then true, yet
    // executeCommand() gives false.
    m_entries[id].update = std::move(update);
}
