// One undo or redo step of a report window: where the caret stood, which
// cell part was being edited, what kind of change it was, and the text
// (a cell text or a block text) that takes the report back or forward.
#pragma once

#include <QString>

struct CReportEditStep
{
    int nCaretChar = 0;
    int nCol = 0;
    int nRow = 0;
    int nEditState = 0;
    int nKind = 0;
    QString text;
};
