// The second form-view layer's drawing: the page of a pass, the text
// painter of the layers, the title with its notes and the column heads'
// word blocks.
#include "CSecondView.h"

#include "toolkit/printing/PrintScale.h"
#include "ui/PrintPainter.h"

using namespace FormArea;

namespace {

constexpr COLORREF kPaperWhite = 0xFFFFFF;
const QString kPercent = QStringLiteral("PERCENT");
const QString kMid = QStringLiteral("MID");

// A backslash starts a new line; two stand for one.
QStringList blockLines(const QString &text)
{
    QStringList lines(QString{});
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('\\')) {
            lines.last() += text.at(i);
        } else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\\')) {
            lines.last() += QLatin1Char('\\');
            ++i;
        } else {
            lines.append(QString());
        }
    }
    return lines;
}

// As many asterisks as the width holds (the extent of one is rounded).
QString overflowMark(PrintPainter *pDC, int width)
{
    const int star = qMax(1, pDC->GetTextExtent(QStringLiteral("*")).width());
    QString mark(qMax(0, width / star), QLatin1Char('*'));
    while (!mark.isEmpty() && pDC->GetTextExtent(mark).width() > width)
        mark.chop(1);
    return mark;
}

} // namespace

// Overlay printing leaves the grid, the title and the column heads to the
// pre-printed paper.
void CSecondView::OnDraw(PrintPainter *pDC)
{
    PassScope pass(*this, pDC);
    const bool printing = pDC->IsPrinting();
    if (GetRowsPerPage(printing) <= 0)
        return;
    if (!(printing && m_bOverlay)) {
        DrawGridLines(pDC);
        DrawTitleAndHeads(pDC);
    }
    DrawPageExtras(pDC);
    for (int row = 0; row < HeadRowCount(); ++row) {
        for (int cell = 0; cell < GetCellCount(row, Head); ++cell)
            DrawAreaCell(pDC, row, cell, Head);
    }
    DrawBody(pDC);
    for (int row = 0; row < FootRowCount(); ++row) {
        for (int cell = 0; cell < GetCellCount(row, Foot); ++cell)
            DrawAreaCell(pDC, row, cell, Foot);
    }
}

// The cells are written opaque, and on paper a line is several dots wide
// and runs along the cells' edges: the grid goes over the body again so
// that the cells do not wipe it out. Overlay paper has its grid printed.
void CSecondView::DrawBody(PrintPainter *pDC)
{
    PassScope pass(*this, pDC);
    CTqFormView::DrawBody(pDC);
    if (pDC->IsPrinting() && !m_bOverlay && GetRowsPerPage(true) > 0)
        DrawGridLines(pDC);
}

// "PERCENT" writes the text from a place across the page given in
// thousandths; the other alignments place it within the cell, clipped
// short of the cell's right inset (at the inset itself: our glyphs reach
// the end of their advance), the inset painted over. A number wider than
// its cell's text area shows as asterisks across it, as a formatted number
// too wide for its width does: cut at the edge it would read as another
// figure.
void CSecondView::DrawNumberText(int nRow, int nCol, PrintPainter *pDC, const QString &text, const QString &align,
                                 const QString &area, int nYOffset)
{
    const bool printing = pDC->IsPrinting();
    pDC->SaveState();
    pDC->SelectFont(GetAreaFont(area, printing));
    pDC->SetBkColor(kPaperWhite);
    pDC->SetTextAlign(PrintPainter::TA_LEFT | PrintPainter::TA_TOP);
    const int y = GetRowTop(nRow, pDC, area) + nYOffset;
    if (align == kPercent) {
        pDC->SetTextColor(GetAreaColor(area));
        pDC->TextOut(GetColumnLeft(nCol, printing, area, 0, false), y, text);
        pDC->RestoreState();
        return;
    }
    const QRect cell = GetCellRect(nRow, nCol, area, pDC);
    const int inset = GetAreaInset(area, printing);
    const int left = cell.left() + inset / 2;
    const int right = cell.left() + cell.width() - inset / 2;
    QString shown = text;
    int width = pDC->GetTextExtent(text).width();
    if (width > right - left && IsNumberColumn(nCol, area)) {
        shown = overflowMark(pDC, right - left);
        width = pDC->GetTextExtent(shown).width();
    }
    int x = left;
    if (align == kMid)
        x = left + (right - left - width) / 2;
    else if (align == QLatin1String("RIGHT"))
        x = right - width;
    pDC->SetTextColor(GetCellTextColor(nCol, nRow, area));
    const QRect clip(cell.left(), cell.top(), right - cell.left(), cell.height());
    pDC->ExtTextOut(x, y, PrintPainter::ETO_CLIPPED | PrintPainter::ETO_OPAQUE, clip, shown);
    pDC->FillRect(QRect(right, cell.top(), cell.left() + cell.width() - right, cell.height()), kPaperWhite);
    pDC->RestoreState();
}

void CSecondView::DrawTitleAndHeads(PrintPainter *pDC)
{
    DrawFormHead(pDC);
}

// The title, the notes that overlay printing prints, and the column heads.
void CSecondView::DrawFormHead(PrintPainter *pDC)
{
    if (!m_bFormBound || GetRowsPerPage(pDC->IsPrinting()) < 1)
        return;
    DrawCellText(0, pDC, m_form.sFna, kMid, Topic);
    for (CFormHeadNote note : std::as_const(m_form.m_headNotes)) {
        FillNoteText(note);
        if (!note.sWords.isEmpty() && note.bIsUse)
            DrawNumberText(note.nRow, (note.nColPecent % 100) * 10, pDC, note.sWords, kPercent,
                           note.bIsTail ? Foot : Head, 0);
    }
    DrawColumnHeadBlocks(pDC, m_form, kMid, FormHead);
}

// Each block has its left and top lines; its right and bottom come from
// its neighbours and the grid.
void CSecondView::DrawColumnHeadBlocks(PrintPainter *pDC, const CFormStruct &form, const QString &align,
                                       const QString &area)
{
    const bool printing = pDC->IsPrinting();
    const int lineHeight = GetAreaFont(area, printing).lfHeight;
    pDC->SaveState();
    pDC->SetPen(GetPrintScale(pDC->Device()), m_pageSet.FormLine);
    pDC->SelectFont(GetAreaFont(area, printing));
    pDC->SetTextColor(GetAreaColor(area));
    for (const CFormTopWord &block : form.m_topWords) {
        const int left = GetColumnLineX(block.nCol1 - 1, printing, area, 0);
        const int right = GetColumnLineX(block.nCol2, printing, area, 0);
        const int top = GetRowLineY(block.nRow1 - 1, pDC, area);
        const int bottom = GetRowLineY(block.nRow2, pDC, area);
        if (left > 0) {
            pDC->MoveTo(left, top);
            pDC->LineTo(left, bottom);
        }
        if (top > 0) {
            pDC->MoveTo(left, top);
            pDC->LineTo(right, top);
        }
        DrawBlockText(pDC, QRect(left, top, right - left, bottom - top), block.sWords, align, lineHeight);
    }
    pDC->RestoreState();
}

// The lines share the block's height equally, each in the middle of its
// band; a block hardly wider than its text starts the text at its left.
void CSecondView::DrawBlockText(PrintPainter *pDC, const QRect &block, const QString &text, const QString &align,
                                int lineHeight)
{
    const QStringList lines = blockLines(text);
    const int n = int(lines.size());
    const int free = block.height() - n * lineHeight;
    const int space = free > 0 ? free / (2 * n) : 0;
    const int band = lineHeight + 2 * space;
    pDC->SetTextAlign(PrintPainter::TA_LEFT | PrintPainter::TA_TOP);
    for (int i = 0; i < n; ++i) {
        const int top = block.top() + i * band;
        const int width = pDC->GetTextExtent(lines[i]).width();
        const int spare = block.width() - width;
        int x = block.left();
        if (spare >= 5) {
            if (align == kMid)
                x = block.left() + spare / 2;
            else if (align == QLatin1String("LEFT"))
                x = block.left() + 2;
            else
                x = block.left() + block.width() - width - 2;
        }
        pDC->ExtTextOut(x, top + space, PrintPainter::ETO_CLIPPED, QRect(block.left(), top, block.width(), band),
                        lines[i]);
    }
}
