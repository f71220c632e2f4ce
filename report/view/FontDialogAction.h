// The font command (43301): the font dialog on the look at the caret, the
// attributes that differ inside the selection opening in their keep
// state; what the operator set becomes attribute codes in the selected
// characters or cells, as one undo step.
#pragma once

#include "ReportAction.h"

class FontDialogAction : public ReportAction
{
public:
    explicit FontDialogAction(int command) : ReportAction(command, ReportRule::Editable) {}

    void Execute(CTqbbView &view) override;
};
