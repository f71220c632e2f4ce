// Routes commands along the chain of the moment: active view, its
// document, the active child frame, the main frame, the application (the
// main frame supplies the chain). The first target that handles a command
// runs it; a command that no target handles is disabled.
//
// One router per main frame; GUI thread only.
#pragma once

#include "CommandState.h"

#include <QList>

#include <functional>

class CommandTarget;

class CommandRouter
{
public:
    using Chain = std::function<QList<CommandTarget *>()>;

    explicit CommandRouter(Chain chain = {}) : m_chain(std::move(chain)) {}
    void setChain(Chain chain) { m_chain = std::move(chain); }

    // Runs the command when a target handles it and its update allows it.
    bool execute(int id) const;
    CommandState query(int id) const;

    // Routing over a fixed list (a control's own context menu).
    static bool execute(const QList<CommandTarget *> &targets, int id);
    static CommandState query(const QList<CommandTarget *> &targets, int id);

private:
    QList<CommandTarget *> targets() const;

    Chain m_chain;
};
