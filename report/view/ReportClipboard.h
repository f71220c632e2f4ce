// Report cells on the clipboard. Other programs get plain text: cells
// separated by TAB, every row ended by LF, the characters without their
// attribute codes (as UTF-8 text, and as GBK text for programs that ask
// for it). A copied range also goes up in a private format that keeps the
// codes, so that fonts survive a copy and paste inside the program; a
// paste takes the coded cells only while they still belong to the plain
// text on the clipboard (another program may have replaced that).
//
// GUI thread only (the clipboard).
#pragma once

#include <QString>

class CTqbbData;
class CTqbbDoc;

class ReportClipboard
{
public:
    // The private format of coded cells.
    static const QString kCellsFormat;

    struct Texts
    {
        QString plain;
        // Empty for characters copied from one cell.
        QString coded;
    };

    // What a copy takes of the selection in the edit state's part: a
    // range's cells, or the selected characters of the current cell. Both
    // texts empty when there is nothing to copy (one cell selected, extra
    // regions, no characters).
    static Texts Copied(const CTqbbDoc &doc);
    // Replaces the clipboard's contents; false when there is no clipboard.
    static bool Put(const Texts &texts);
    // The clipboard's plain text and the coded cells that go with it (the
    // plain text again when it has none); false without plain text.
    static bool Take(Texts &texts);

    // Writes a TAB/LF block into part `part` of the cells from (column,
    // row) onward; values beyond the grid's last row or column are left
    // out. Only complete lines (ended by LF) count.
    static void PasteBlock(CTqbbData &image, const QString &block, int column, int row, int part);
};
