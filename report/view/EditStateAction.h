// The four commands that choose the cell part typing edits (parent text,
// child text, fetch formula, audit formula); the chosen one is checked. A
// change of edit state is no change of the report: no undo step.
#pragma once

#include "ReportAction.h"

class EditStateAction : public ReportAction
{
public:
    EditStateAction(int command, ReportRule rule, int editState)
        : ReportAction(command, rule), m_nEditState(editState)
    {
    }

    void Execute(CTqbbView &view) override;

protected:
    std::optional<bool> IsChecked(const CTqbbDoc &doc) const override;

private:
    int m_nEditState;
};
