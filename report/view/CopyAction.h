// Copy (57634): the selected range's cells, or the selected characters of
// the current cell, onto the clipboard (ReportClipboard).
#pragma once

#include "ReportAction.h"

class CopyAction : public ReportAction
{
public:
    explicit CopyAction(int command) : ReportAction(command, ReportRule::Copyable) {}

    void Execute(CTqbbView &view) override { Copy(view); }
    // The anchor kept inside the grid, then the copy; false when nothing
    // was copied.
    static bool Copy(CTqbbView &view);
};
