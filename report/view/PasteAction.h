// Paste (57637): clipboard text at the current cell. One value goes into
// the edit state's part at the caret (after the selected characters are
// taken out); a block of lines fills the cells from the current cell on,
// as far as the grid reaches, with the fonts of cells copied inside the
// program. A selected range is only collapsed. Each paste is one undo
// step; nothing changes when the clipboard holds no text.
#pragma once

#include "ReportAction.h"

class QString;

class PasteAction : public ReportAction
{
public:
    explicit PasteAction(int command) : ReportAction(command, ReportRule::Pasteable) {}

    void Execute(CTqbbView &view) override;

private:
    static void PasteValue(CTqbbView &view, const QString &value);
    static void PasteBlock(CTqbbView &view, const QString &block);
};
