// One command of the report view: its id, the rule that enables it, the
// check mark some commands show, and what it does. An action reads the
// report through the view's document and changes it only through the
// document's edits, so that each effective change is one undo step;
// dialogs gather the values, the action applies them.
//
// The view owns its actions and routes their commands to them. GUI thread
// only.
#pragma once

#include "ReportCommandRules.h"

#include <optional>

class CTqbbDoc;
class CTqbbView;
struct CommandState;

class ReportAction
{
public:
    ReportAction(int command, ReportRule rule) : m_nCommand(command), m_rule(rule) {}
    virtual ~ReportAction() = default;
    ReportAction(const ReportAction &) = delete;
    ReportAction &operator=(const ReportAction &) = delete;

    int Command() const { return m_nCommand; }
    // The enabled state by the rule and the check mark, if the action has
    // one (a check mark leaves the enabled state to the rule).
    void Update(const CTqbbView &view, CommandState &state) const;
    virtual void Execute(CTqbbView &view) = 0;

protected:
    virtual std::optional<bool> IsChecked(const CTqbbDoc &) const { return std::nullopt; }

private:
    int m_nCommand;
    ReportRule m_rule;
};
