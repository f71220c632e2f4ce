// The coordinate chart: a print page with a grid of 5 mm squares over
// 200 x 240 mm and their distances from the top left of the printable area
// written every 20 mm, in tenths of a millimetre, laid on pre-printed paper
// to read off where print fields go. Drawn in tenths of a millimetre, the
// unit of the fields' positions, whatever the printer's resolution.
#pragma once

#include "CPrintPage.h"

class CCoordChartPage : public CPrintPage
{
public:
    // The chart's extent and spacing, in tenths of a millimetre.
    static constexpr int kStep = 50;
    static constexpr int kRight = 2000;
    static constexpr int kBottom = 2400;
    static constexpr int kLabelStep = 200;

    void OnPrint(PrintPainter *pDC, CPrintInfo *pInfo) override;
};
