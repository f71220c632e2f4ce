// One reversible part of a report edit. Applied to the image, a piece keeps
// what it replaced, so that applying it again undoes the edit and once more
// redoes it; it answers what it changed. Pieces belong to one undo step
// (CReportEditStep) and see the image only while the step replays.
#pragma once

#include "ReportChange.h"

class ReportEditPiece
{
public:
    virtual ~ReportEditPiece() = default;
    virtual ReportChange Swap(CTqbbData &image) = 0;
};
