// Something that handles commands by id: a view, a document, a child
// frame, the main frame, the application, or a control with a context menu.
//
// A target lists its handlers and, for some of them, update rules; a
// command that a target handles without an update rule is enabled. The
// command router asks the targets of the active chain in turn; the first
// one that handles a command runs it and answers its update.
// GUI thread only.
#pragma once

#include "CommandState.h"

#include <QHash>

#include <functional>

class CommandTarget
{
public:
    virtual ~CommandTarget();

    bool handles(int id) const;
    // Runs the handler of the command; false when there is none.
    virtual bool executeCommand(int id);
    // Fills the state from the command's update rule; false when this
    // target does not handle the command.
    virtual bool updateCommand(CommandState &state) const;

protected:
    using Handler = std::function<void()>;
    using UpdateRule = std::function<void(CommandState &)>;

    void onCommand(int id, Handler handler, UpdateRule update = {});
    void onCommandRange(int first, int last, std::function<void(int)> handler,
                        std::function<void(CommandState &)> update = {});
    void onUpdate(int id, UpdateRule update);

private:
    struct Entry
    {
        Handler handler;
        UpdateRule update;
    };
    QHash<int, Entry> m_entries;
};
