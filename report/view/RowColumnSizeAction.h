// Row heights and column widths (43305) over the selection's range, as
// the size dialog gives them: one undo step when a size changed. Allowed
// in a read-only report too, whose sizes are only its look on the screen.
#pragma once

#include "ReportAction.h"

class RowColumnSizeAction : public ReportAction
{
public:
    explicit RowColumnSizeAction(int command) : ReportAction(command, ReportRule::Grid) {}

    void Execute(CTqbbView &view) override;
};
