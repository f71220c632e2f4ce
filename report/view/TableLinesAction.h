// Table lines and backgrounds: the dialog (43303, preset -1) on the lines
// read from the block, or one of the nine presets of the tool bars (43336
// to 43343, 33354). Nothing with extra regions selected; each change is
// one undo step, none when the block's lines already match.
#pragma once

#include "ReportAction.h"

class TableLinesAction : public ReportAction
{
public:
    static constexpr int kDialog = -1;

    TableLinesAction(int command, int preset) : ReportAction(command, ReportRule::Editable), m_nPreset(preset) {}

    void Execute(CTqbbView &view) override;

private:
    int m_nPreset;
};
