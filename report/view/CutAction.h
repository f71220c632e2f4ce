// Cut (57635): copy, then the selected characters or cells emptied as one
// undo step.
#pragma once

#include "ReportAction.h"

class CutAction : public ReportAction
{
public:
    explicit CutAction(int command) : ReportAction(command, ReportRule::Cuttable) {}

    void Execute(CTqbbView &view) override;
};
