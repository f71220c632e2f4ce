// Cell alignment: the format bar's twelve alignment buttons, each one code
// (0 to 7 horizontal, 10 to 14 vertical: code - 10), checked while the
// selection shows it; and the cell layout dialog (43304, code -1). Each
// change is one undo step; pressing the code already in force changes
// nothing.
#pragma once

#include "ReportAction.h"

class AlignmentAction : public ReportAction
{
public:
    // The codes of 10 and more are vertical.
    static constexpr int kFirstVerticalCode = 10;
    static constexpr int kDialog = -1;

    AlignmentAction(int command, int code)
        : ReportAction(command, code == kDialog ? ReportRule::Editable : ReportRule::Always), m_nCode(code)
    {
    }

    void Execute(CTqbbView &view) override;

protected:
    std::optional<bool> IsChecked(const CTqbbDoc &doc) const override;

private:
    int m_nCode;
};
