// Alignment of cells and the ranges merged by it. Horizontal codes 0 to 3
// place text left, right, centred or spread in its cell, 4 to 7 the same
// across a range merged over columns; vertical codes 0 to 2 centre, bottom
// and top, 4 a range merged over rows (centred). Each cell of a merged
// range records the range's first and last column (row).
//
// A new alignment first takes apart every merged range it cuts through,
// in all its cells, so that no cell claims a range the others have left.
// One cell cannot be merged: a merge code falls back to its plain form;
// with several regions selected a merge code is refused.
//
// Plain functions over an image and the cursor whose selection they walk
// (extra regions, then the anchor range or the current cell). Thread-safe.
#pragma once

#include "report/model/CTqbbData.h"
#include "report/model/ReportCursor.h"

class ReportAlignment
{
public:
    // The first horizontal code that merges, and the vertical one.
    static constexpr int kFirstMergeCode = 4;
    static constexpr int kMergeRows = 4;

    struct Format
    {
        // (horizontal, vertical) of the current cell, or of the anchor's
        // first corner for ranges.
        CTqbbData::Pair align{0, 0};
        bool uniformHorizontal = true;
        bool uniformVertical = true;
        // Ranges with extra regions.
        bool severalRegions = false;
    };

    // The alignment of the selection and whether every selected cell has
    // it; a merged single cell counts as not uniform.
    static Format GetCurrentCellFormat(const CTqbbData &image, const ReportCursor &cursor);
    // Sets the codes that the flags name on the selection; false when
    // refused or nothing changed.
    static bool Apply(CTqbbData &image, const ReportCursor &cursor, int horizontal, int vertical, bool setHorizontal,
                      bool setVertical);
    // Takes apart the merged ranges (across columns with `horizontal`,
    // across rows with `vertical`) of every cell of the range.
    static void ClearSpans(CTqbbData &image, const CTqbbData::Rect &range, bool horizontal, bool vertical);
    static void ClearCellSpan(CTqbbData &image, int column, int row, bool horizontal, bool vertical);
    // The codes over a range, merging it where a code merges.
    static void SetRangeAlignment(CTqbbData &image, int horizontal, int vertical, const CTqbbData::Rect &range,
                                  bool setHorizontal, bool setVertical);
};
