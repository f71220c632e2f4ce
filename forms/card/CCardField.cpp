/*
 * Draws one box of a card: first its border lines, which shrink the area left for text, then the
 * text lines in equal bands down that area. Overlay printing skips the borders, and also the text
 * of a field whose print is 0. The field's own left, top, right and bottom are not used in
 * drawing; the caller scales them and passes the box.
 */
#include "CCardField.h"

#include "ui/PrintPainter.h"

#include <QStringList>

CCardField CCardField::TitleBand(const QString &text, int height)
{
    CCardField band;
    band.text = text;
    band.bottom = band.top + height;
    band.leftBorder = band.topBorder = NoBorder;
    band.print = 0;
    return band;
}

// Each left or top line moves the text in by one unit, so that the text
// never covers a border.
void CCardField::DrawBorders(PrintPainter *pDC, const QRect &box, int unit, QRect &textArea) const
{
    const int l = box.left();
    const int t = box.top();
    const int r = box.right();
    const int b = box.bottom();
    pDC->SetPen(unit, 0);
    const auto line = [pDC](int x1, int y1, int x2, int y2) {
        pDC->MoveTo(x1, y1);
        pDC->LineTo(x2, y2);
    };
    for (int i = 0; i < leftBorder; ++i) {
        line(l + i * unit, t, l + i * unit, b);
        textArea.setLeft(textArea.left() + 1);
    }
    for (int i = 0; i < topBorder; ++i) {
        line(l, t + i * unit, r, t + i * unit);
        textArea.setTop(textArea.top() + 1);
    }
    // Double lines on the left and top grow inwards, on the right and bottom outwards. The extra
    // unit in length closes the corner where the right and bottom lines meet.
    for (int i = 0; i < rightBorder; ++i)
        line(r + i * unit, t, r + i * unit, b + unit);
    for (int i = 0; i < bottomBorder; ++i)
        line(l, b + i * unit, r + unit, b + i * unit);
    // The text's opaque bands stop short of the right and bottom lines.
    if (rightBorder > 0)
        textArea.setRight(textArea.right() - unit);
    if (bottomBorder > 0)
        textArea.setBottom(textArea.bottom() - unit);
}

void CCardField::Draw(PrintPainter *pDC, const QRect &box, const LOGFONT &font, quint32 colour, bool overlayPrinting,
                      int unit) const
{
    QRect area = box;
    if (!overlayPrinting)
        DrawBorders(pDC, box, unit, area);
    if (overlayPrinting && !print)
        return;
    pDC->SaveState();
    pDC->SelectFont(font);
    pDC->SetTextColor(colour);
    pDC->SetTextAlign(align | PrintPainter::TA_TOP);
    int x = (area.left() + area.right()) / 2;
    if (align == Left)
        x = area.left() + 2 * unit + 3;
    else if (align == Right)
        x = area.right() - 5;
    const QStringList lines = text.split(u'\\');
    const int fontHeight = pDC->GetTextExtent(QStringLiteral("国")).height();
    // split() gives at least one line, even for empty text, so the division holds. Bands are cut
    // from a fraction so that rounding does not add up: a height of 100 with three lines gives
    // tops 0, 33 and 66 and ends at 100.
    const double band = double(area.height()) / lines.size();
    const int inset = 2 * unit - 2;
    for (int i = 0; i < lines.size(); ++i) {
        const int top = area.top() + int(band * i);
        const int bottom = area.top() + int(band * (i + 1));
        const QRect clip(area.left() + inset, top + inset, area.width() - 2 * inset, bottom - top - inset);
        const int y = top + (bottom - top - fontHeight) / 2;
        pDC->ExtTextOut(x, y, PrintPainter::ETO_OPAQUE | PrintPainter::ETO_CLIPPED, clip, lines[i]);
    }
    pDC->RestoreState();
}
