/*
 * Draws the grid square by square, then the numbers down the left side and along the top,
 * converting each position to device units just before it is used.
 */
#include "CCoordChartPage.h"

#include "ui/PrintPainter.h"
#include "util/DefaultLogFont.h"

namespace {

// The height of the numbers, in tenths of a millimetre.
constexpr int kLabelHeight = 30;

} // namespace

void CCoordChartPage::OnPrint(PrintPainter *pDC, CPrintInfo *pInfo)
{
    Q_UNUSED(pInfo);
    const auto x = [pDC](int tenths) { return pDC->ToDeviceX(tenths); };
    const auto y = [pDC](int tenths) { return pDC->ToDeviceY(tenths); };
    pDC->SaveState();
    pDC->SetPen(1, 0);
    // Neighbouring squares share their border line.
    for (int top = kStep; top < kBottom; top += kStep) {
        // Width and height are differences of converted edges, so one square ends exactly where
        // the next begins, however the conversion rounds.
        for (int left = kStep; left < kRight; left += kStep)
            pDC->FrameRectangle(QRect(x(left), y(top), x(left + kStep) - x(left), y(top + kStep) - y(top)));
    }
    LOGFONT font;
    DefaultLogFont(&font);
    font.lfHeight = y(kLabelHeight);
    pDC->SelectFont(font);
    pDC->SetTextAlign(PrintPainter::TA_LEFT | PrintPainter::TA_TOP);
    // The text hangs from its top, so 200 starts at 190 and its 30 units of height straddle the
    // line.
    for (int number = kLabelStep; number <= kBottom; number += kLabelStep)
        pDC->TextOut(0, y(number - 10), QString::number(number));
    for (int number = kLabelStep; number <= kRight; number += kLabelStep)
        pDC->TextOut(x(number - 20), y(20), QString::number(number));
    pDC->RestoreState();
}
