// The print orders: page by page along the rows, or along the columns.
// Each command toggles its order and clears the other when it sets its
// own, so that at most one is set; neither is an undo step.
#pragma once

#include "ReportAction.h"

class PrintOrderAction : public ReportAction
{
public:
    PrintOrderAction(int command, bool byRows) : ReportAction(command, ReportRule::Always), m_bByRows(byRows) {}

    void Execute(CTqbbView &view) override;

protected:
    std::optional<bool> IsChecked(const CTqbbDoc &doc) const override;

private:
    bool m_bByRows;
};
