// One cell's format as drawing and printing use it: its background, its
// alignment and the block of cells that alignment spans, and the line of
// each of its four sides, read from the grid vertices around the cell.
#pragma once

#include "CTqbbData.h"

#include <array>

struct CReportCellFormat
{
    // Order of the side arrays.
    enum Side { Left = 0, Top = 1, Right = 2, Bottom = 3 };

    // Line style codes (0 none, 1 thin, 2 thick, 3 dashed) and colours.
    std::array<qint32, 4> sideStyles{};
    std::array<qint32, 4> sideColors{};
    qint32 background = 0;
    // (horizontal, vertical) alignment codes.
    CTqbbData::Pair align{0, 0};
    // First and last (column, row) of the spanned block; 0 where none.
    CTqbbData::Pair spanStart{0, 0};
    CTqbbData::Pair spanEnd{0, 0};
};
