// What one change did to a report, as the report document announces it to
// its views: the cells it touched and flags for the kinds of change, so a
// view repaints only those cells, lays out its scroll sizes again only when
// sizes or the grid changed, and reloads its caret only when asked. Changes
// of one undo step come as one notice.
#pragma once

#include "CTqbbData.h"

#include <QFlags>

struct ReportChange
{
    enum Flag {
        // The four parts of cell texts, one flag per edit state.
        ParentText = 0x001,
        FetchFormula = 0x002,
        AuditFormula = 0x004,
        ChildText = 0x008,
        CellTexts = 0x00F,
        // Row heights and column widths: positions move behind them.
        Sizes = 0x010,
        // Alignment and merged ranges.
        Alignment = 0x020,
        // Grid lines, their colours and cell backgrounds.
        Lines = 0x040,
        NumberFormats = 0x080,
        Formats = 0x0E0,
        // Rows or columns inserted or deleted: every array of the grid.
        Structure = 0x100,
        // Anything else of the image (page, zoom, title, script, passwords).
        Settings = 0x200,
        // The document's edit state, the part the views show and type into.
        EditState = 0x400,
        // The current cell or the caret; the region holds the new current
        // cell (the views know the old one).
        Cursor = 0x800,
        // The selection (its mode, ranges or characters); the region holds
        // every cell selected before or after.
        Selection = 0x1000,
        Whole = 0x1FFF,
    };
    Q_DECLARE_FLAGS(Flags, Flag)

    // The cell flag of an edit state (0 to 3), none for any other.
    static Flag PartFlag(int part);
    // Every cell of the image's grid.
    static CTqbbData::Rect WholeGrid(const CTqbbData &image);
    bool IsEmpty() const { return what == Flags(); }
    // Adds the cells and kinds of another change.
    void Add(const ReportChange &other);

    // Cells, inclusive; no cell when right < left or bottom < top.
    CTqbbData::Rect region{0, 0, -1, -1};
    Flags what;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ReportChange::Flags)
