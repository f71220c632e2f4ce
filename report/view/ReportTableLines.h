// The lines of a block of cells and its background. Lines are kept per
// grid vertex: the vertical line running down from it and the horizontal
// line running right. A setting names the four sides of the block's frame,
// its inner grid and its background; each style and colour carries a flag
// that says, when read from a block, whether every line of that kind has
// the value, and when applied, whether to set it. Styles: 0 none, 1 thin,
// 2 thick, 3 dotted.
//
// The block is the current cell, or the anchor range; with extra regions
// selected nothing is read or set. Plain functions; thread-safe.
#pragma once

#include "report/model/CTqbbData.h"
#include "report/model/ReportCursor.h"

class ReportTableLines
{
public:
    enum Style { None = 0, Thin = 1, Thick = 2, Dotted = 3 };
    // The presets of the tool bars, 0 to 8 (the frame thick, the grid thin,
    // ... no frame).
    static constexpr int kPresetCount = 9;

    struct Line
    {
        int style = Thin;
        bool styleSet = true;
        quint32 colour = 0;
        bool colourSet = true;
    };
    struct Setting
    {
        // Left, top, right, bottom, then the inner grid.
        enum Side { Left = 0, Top = 1, Right = 2, Bottom = 3, Inner = 4, SideCount = 5 };
        Line lines[SideCount];
        quint32 background = 0;
        bool backgroundSet = true;
    };

    // The block's lines; false without a grid or with extra regions. An
    // inner grid is read from the block's second row line when it spans
    // three rows, else its second column line when it spans three columns;
    // a smaller block reads as thin silver lines, not uniform.
    static bool GetSelectionLines(const CTqbbData &image, const ReportCursor &cursor, Setting &setting);
    // Sets what the flags name on the block; false when nothing could be set.
    static bool ApplyTableLines(CTqbbData &image, const ReportCursor &cursor, const Setting &setting);
    // A preset of the tool bars: black lines, the background left.
    static Setting Preset(int preset);

    // The block the lines commands work on; false with extra regions.
    static bool Block(const CTqbbData &image, const ReportCursor &cursor, CTqbbData::Rect &block);
};
