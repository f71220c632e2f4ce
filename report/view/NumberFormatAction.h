// The numeric format command (43318): the format of the selection in its
// dialog, and the chosen one given to every selected cell as one undo
// step (none when no cell changes).
#pragma once

#include "ReportAction.h"

class NumberFormatAction : public ReportAction
{
public:
    explicit NumberFormatAction(int command) : ReportAction(command, ReportRule::Editable) {}

    void Execute(CTqbbView &view) override;
};
