// Where the operator stands in a report and what is selected, as every
// view of the report shows it: the current cell, the caret and the first
// visible character of the current cell's text (visible indices, GBK bytes
// without codes), and the selection: one cell (mode 0), characters of the
// current cell between two ends (1), or cell ranges (2), the anchor range
// (its first corner where it began, its second the end that moves, either
// order) and the earlier ranges kept beside it (normalised). The report
// image holds it and report files keep it.
#pragma once

#include "CTqbbData.h"

#include <QList>

struct ReportCursor
{
    enum SelectionMode { Cell = 0, Characters = 1, Ranges = 2 };

    // The cursor as the image holds it, and back into an image.
    static ReportCursor Of(const CTqbbData &image);
    void StoreIn(CTqbbData &image) const;

    bool operator==(const ReportCursor &) const = default;

    int column = 0;
    int row = 0;
    int caret = 0;
    int firstVisible = 0;
    int mode = Cell;
    int charFrom = 0;
    int charTo = 0;
    CTqbbData::Rect anchor;
    QList<CTqbbData::Rect> extraRegions;
};
