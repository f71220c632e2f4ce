// The form view's drawing on screen and paper, the overlays of the screen
// (selection, current cell, caret, tracking line) and its scrolling: whole
// body rows down, pixels across.
#include "CTqFormView.h"

#include "toolkit/printing/PrintScale.h"
#include "ui/PrintPainter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QWheelEvent>

using namespace FormArea;

namespace {

constexpr COLORREF kWhiteBackground = 0xFFFFFF;
constexpr int kCaretWidth = 2;

// Inverts the region as a window's inverted rectangle shows it.
void invert(QPainter *painter, const QRegion &region)
{
    painter->save();
    // The clip is intersected with the one already set, so a paint event's limits still hold. It
    // also does the shaping: the fill below covers the whole bounding rectangle, and only the clip
    // keeps a hole in the region, such as the current cell, from being inverted.
    painter->setClipRegion(region, Qt::IntersectClip);
    // Difference against white turns each channel into 255 minus its value: black text on white
    // becomes white on black, and a second pass over the same pixels would bring the old picture
    // back.
    painter->setCompositionMode(QPainter::CompositionMode_Difference);
    painter->fillRect(region.boundingRect(), Qt::white);
    painter->restore();
}

} // namespace

void CTqFormView::OnDraw(PrintPainter *pDC)
{
    // Where no body row fits on the page or in the window, nothing at all is drawn, neither heads
    // nor feet. The grid goes first so that the cells are painted over its lines.
    if (GetRowsPerPage(pDC->IsPrinting()) <= 0)
        return;
    DrawGridLines(pDC);
    DrawPageExtras(pDC);
    for (int row = 0; row < m_nHeadRows; ++row) {
        for (int cell = 0; cell < GetCellCount(row, Head); ++cell)
            DrawAreaCell(pDC, row, cell, Head);
    }
    DrawBody(pDC);
    for (int row = 0; row < m_nFootRows; ++row) {
        for (int cell = 0; cell < GetCellCount(row, Foot); ++cell)
            DrawAreaCell(pDC, row, cell, Foot);
    }
}

// On screen only the columns that show are drawn; on paper all of them.
void CTqFormView::DrawBody(PrintPainter *pDC)
{
    const bool printing = pDC->IsPrinting();
    const int first = GetFirstVisibleRow(pDC);
    const int rows = GetRowsPerPage(printing);
    if (rows <= 0)
        return;
    int firstCol = 0;
    int endCol = ColumnCount();
    if (!printing) {
        // The viewport origin moves left as the view scrolls, so its negated x is the sheet
        // coordinate at the client's left edge. An origin of -120 with a client 800 wide shows the
        // sheet from 120 to 920.
        const int left = -pDC->GetViewportOrg().x();
        const int right = left + ClientRect().width();
        // Column i lies between lines i and i + 1, so a column is skipped while its right line is
        // still left of the window. With lines at 0, 100, 200, 300 and 400 and a window from 120
        // to 220, column 0 is skipped, columns 1 and 2 are drawn, and endCol is 3, one past the
        // last.
        while (firstCol < endCol && GetColumnLineX(firstCol + 1, false, Text, 0) < left)
            ++firstCol;
        int last = firstCol;
        while (last < endCol && GetColumnLineX(last, false, Text, 0) <= right)
            ++last;
        endCol = last;
    }
    // Drawing ends at the last row that exists, even when the page has room for more.
    // DrawGridLines has no such bound, so the remaining places show as empty ruled rows.
    for (int row = first; row < first + rows && row < m_nRows; ++row) {
        for (int col = firstCol; col < endCol; ++col)
            DrawAreaCell(pDC, row, col, Text);
    }
}

void CTqFormView::DrawGridLines(PrintPainter *pDC)
{
    const bool printing = pDC->IsPrinting();
    const int w = GetPrintScale(pDC->Device());
    const int n = ColumnCount();
    const int first = GetFirstVisibleRow(pDC);
    const int rows = GetRowsPerPage(printing);
    QList<int> x(n + 1);
    for (int i = 0; i <= n; ++i)
        x[i] = GetColumnLineX(i, printing, Text, 0);
    const int headTop = GetRowLineY(0, pDC, FormHead);
    const int footTop = GetRowLineY(0, pDC, Foot);
    pDC->SaveState();
    pDC->SetPen(w, m_pageSet.FormLine);
    // The loop includes first + rows because a page of rows needs one more line than it has rows:
    // 20 rows take 21 lines.
    for (int row = first; row <= first + rows; ++row) {
        const int y = GetRowLineY(row, pDC, Text);
        pDC->MoveTo(x[0], y);
        pDC->LineTo(x[n], y);
    }
    // Column lines either run from the top of the heads to the top of the feet, or span the body
    // alone, from the first row shown to the body's end.
    const int top = m_bLinesThroughHeads ? headTop : GetRowLineY(first, pDC, Text);
    const int bottom = m_bLinesThroughHeads ? footTop : GetRowLineY(0, pDC, FormFoot);
    for (int i = 0; i <= n; ++i) {
        pDC->MoveTo(x[i], top);
        pDC->LineTo(x[i], bottom);
    }
    // The two outer edges run the full height whichever way the inner column lines were drawn, so
    // the heads are closed at the sides even when no column line passes through them.
    for (int edge : {x[0], x[n]}) {
        pDC->MoveTo(edge, headTop);
        pDC->LineTo(edge, footTop);
    }
    pDC->MoveTo(x[0], footTop);
    pDC->LineTo(x[n], footTop);
    // The outer box comes last so that it lies over the ends of the grid lines. Its left and top
    // sides stand one pen width w outside the grid, its right and bottom sides one unit outside.
    pDC->SetPen(3 * w, m_pageSet.OutBox);
    pDC->MoveTo(x[0] - w, headTop - w);
    pDC->LineTo(x[0] - w, footTop + 1);
    pDC->MoveTo(x[n] + 1, headTop - w);
    pDC->LineTo(x[n] + 1, footTop + 1);
    pDC->MoveTo(x[0] - w, headTop - w);
    pDC->LineTo(x[n] + 1, headTop - w);
    pDC->MoveTo(x[0] - w, footTop + 1);
    pDC->LineTo(x[n] + 1, footTop + 1);
    pDC->RestoreState();
}

void CTqFormView::DrawCellText(int nRow, PrintPainter *pDC, const QString &text, const QString &align,
                               const QString &area)
{
    const bool printing = pDC->IsPrinting();
    pDC->SaveState();
    // The font has to be selected before the width is measured below, since GetTextExtent measures
    // with the font in force.
    pDC->SelectFont(GetAreaFont(area, printing));
    pDC->SetTextColor(GetAreaColor(area));
    pDC->SetTextAlign(PrintPainter::TA_LEFT | PrintPainter::TA_TOP);
    const int table = GetTableWidth(printing);
    const int width = pDC->GetTextExtent(text).width();
    // Any alignment other than LEFT or MID puts the text at the right. In a table 600 wide, a text
    // of 200 shifts by 400 at the right and by 200 in the middle; a text wider than the table gets
    // a negative shift there and starts left of the margin.
    int shift = table - width;
    if (align == QLatin1String("LEFT"))
        shift = 0;
    else if (align == QLatin1String("MID"))
        shift = (table - width) / 2;
    pDC->TextOut(GetMargins(printing).left() + shift, GetRowTop(nRow, pDC, area), text);
    pDC->RestoreState();
}

void CTqFormView::DrawCellFrame(int nRow, int nCol, const QString &area, bool bShow)
{
    // No frame is drawn here. The cell is only marked for repainting, and PaintCurrentCell draws
    // the frame in the paint event that follows.
    InvalidateCell(Cell{nRow, nCol, area});
}

QRect CTqFormView::ClientRect() const
{
    // isVisibleTo asks whether a bar would show together with the view, so the result is right
    // even before the view itself is on screen, when isVisible would still answer false.
    return QRect(0, 0, width() - (m_vbar->isVisibleTo(this) ? m_vbar->width() : 0),
                 height() - (m_hbar->isVisibleTo(this) ? m_hbar->height() : 0));
}

void CTqFormView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect client = ClientRect();
    // The clip is set in client coordinates, before the viewport origin is moved, and keeps the
    // sheet from painting over the strip of the scroll bars.
    painter.setClipRect(client & event->rect());
    painter.fillRect(client, Qt::white);
    PrintPainter dc(&painter);
    dc.SetPrinting(false);
    dc.SetBkColor(kWhiteBackground);
    dc.SetViewportOrg(ScreenOrigin());
    OnDraw(&dc);
    PaintOverlays(&dc, client);
}

void CTqFormView::PaintOverlays(PrintPainter *pDC, const QRect &client)
{
    if (GetRowsPerPage(false) <= 0)
        return;
    PaintSelection(pDC);
    PaintCurrentCell(pDC);
    QPainter *painter = pDC->Painter();
    if (m_bCaretShown) {
        // CaretPoint answers in client coordinates, while the painter already works with the moved
        // origin. Without taking ScreenOrigin off again the scroll offset would count twice.
        const QPoint caret = CaretPoint() - ScreenOrigin();
        const int height = GetAreaFont(m_current.area, false).lfHeight;
        painter->fillRect(QRect(caret.x(), caret.y(), kCaretWidth, height), Qt::black);
    }
    if (m_nMouseState == MouseDragging && m_nTrackLine >= 0) {
        QRect line;
        // A "TEXTH" drag follows the mouse across and shows an upright line from the heads to the
        // feet; any other kind shows a level line as wide as the table.
        if (m_strDragKind == QLatin1String("TEXTH"))
            line = QRect(m_nTrackLine, GetRowLineY(0, pDC, FormHead), 1,
                         GetRowLineY(0, pDC, Foot) - GetRowLineY(0, pDC, FormHead));
        else
            line = QRect(GetColumnLineX(0, false, Text, 0), m_nTrackLine,
                         GetColumnLineX(ColumnCount(), false, Text, 0) - GetColumnLineX(0, false, Text, 0), 1);
        invert(painter, QRegion(line));
    }
}

QRect CTqFormView::SelectionPixels(const QRect &block, const PrintPainter *pDC) const
{
    // One is added at the left and the top so that the grid lines around the block are not
    // inverted. For lines at 100 and 200 the rectangle starts at 101 and is 99 wide, covering
    // pixels 101 to 199.
    const int left = GetColumnLineX(block.left(), false, Text, 0) + 1;
    const int right = GetColumnLineX(block.right() + 1, false, Text, 0);
    const int top = GetRowLineY(block.top(), pDC, Text) + 1;
    const int bottom = GetRowLineY(block.bottom() + 1, pDC, Text);
    return QRect(left, top, right - left, bottom - top);
}

// A block shows inverted but for the current cell, which keeps its frame;
// characters selected within the current cell show inverted too.
void CTqFormView::PaintSelection(PrintPainter *pDC)
{
    QPainter *painter = pDC->Painter();
    const QRect block = GetSelectionRect(m_anchor, m_current);
    if (!block.isEmpty()) {
        QRegion region(SelectionPixels(block, pDC));
        region -= GetCellRect(m_current.row, m_current.col, m_current.area, pDC);
        invert(painter, region);
        return;
    }
    if (!HasTextSelection())
        return;
    QString text;
    GetCell(m_current.row, m_current.col, m_current.area, &text, nullptr, nullptr, nullptr);
    const QRect cell = GetCellRect(m_current.row, m_current.col, m_current.area, pDC);
    const int x0 = GetColumnLeft(m_current.col, false, m_current.area, m_current.row, true);
    // Characters before the first visible one take no room on screen, so the start is moved up to
    // it. With the first visible character at 3 and the carets at 1 and 6, the pixels cover
    // characters 3 to 5.
    const int from = qMax(qMin(m_nCaret, m_nAnchorCaret), m_nFirstVisible);
    const int to = qMax(m_nCaret, m_nAnchorCaret);
    const int left = x0 + GetTextWidth(text.mid(m_nFirstVisible, from - m_nFirstVisible), m_current.area, false);
    const int right = x0 + GetTextWidth(text.mid(m_nFirstVisible, to - m_nFirstVisible), m_current.area, false);
    const int top = GetRowTop(m_current.row, pDC, m_current.area);
    const QRect selected(left, top, right - left, GetAreaFont(m_current.area, false).lfHeight);
    invert(painter, QRegion(selected & cell));
}

// The current cell shows its own text from its first visible character,
// cut to the cell, in a frame of the outer-box colour.
void CTqFormView::PaintCurrentCell(PrintPainter *pDC)
{
    const Cell &cell = m_current;
    if (!CellExists(cell))
        return;
    // Only body cells scroll by rows, so only they can lie outside the rows shown; a current cell
    // in the heads or feet passes this test.
    if (cell.area == Text && (cell.row < m_nScrollRow || cell.row >= m_nScrollRow + GetRowsPerPage(false)))
        return;
    QString text;
    GetCell(cell.row, cell.col, cell.area, &text, nullptr, nullptr, nullptr);
    const QRect rect = GetCellRect(cell.row, cell.col, cell.area, pDC);
    const int x0 = GetColumnLeft(cell.col, false, cell.area, cell.row, true);
    const int y0 = GetRowTop(cell.row, pDC, cell.area);
    const int width = GetCellWidth(cell.col, false, cell.area, cell.row);
    QString shown = text.mid(m_nFirstVisible);
    // Characters come off the end until the rest fits. A surrogate pair goes as a whole, since
    // half of one is not a character.
    while (!shown.isEmpty() && GetTextWidth(shown, cell.area, false) > width)
        shown.chop(shown.size() > 1 && shown.at(shown.size() - 1).isLowSurrogate() ? 2 : 1);
    pDC->SaveState();
    pDC->FillRect(rect, kWhiteBackground);
    pDC->SelectFont(GetAreaFont(cell.area, false));
    pDC->SetTextColor(GetAreaColor(cell.area));
    pDC->SetTextAlign(PrintPainter::TA_LEFT | PrintPainter::TA_TOP);
    pDC->ExtTextOut(x0, y0, PrintPainter::ETO_CLIPPED, rect, shown);
    pDC->SetPen(1, m_pageSet.OutBox);
    pDC->FrameRectangle(rect.adjusted(0, 0, -1, -1));
    pDC->RestoreState();
}

QPoint CTqFormView::CaretPoint() const
{
    const int x0 = GetColumnLeft(m_current.col, false, m_current.area, m_current.row, true);
    const int y0 = GetRowTop(m_current.row, nullptr, m_current.area);
    // The result is in client coordinates. PaintOverlays, which draws in sheet coordinates, has to
    // convert it back.
    return QPoint(x0 + m_nCaretOffset, y0) + ScreenOrigin();
}

void CTqFormView::PositionScrollBars(bool needV, bool needH)
{
    const int bar = ScrollBarExtent();
    m_vbar->setVisible(needV);
    m_hbar->setVisible(needH);
    // When both bars show, each stops short of the corner they share. In a view of 800 by 600 with
    // bars 16 thick, the vertical one is 584 high and the horizontal one 784 wide.
    m_vbar->setGeometry(width() - bar, 0, bar, height() - (needH ? bar : 0));
    m_hbar->setGeometry(0, height() - bar, width() - (needV ? bar : 0), bar);
}

// The vertical range is the rows that do not fit, so the bar shows
// exactly when they do not; across, a step is three quarters of the width
// and a page a quarter.
void CTqFormView::UpdateScrollSizes(bool bRedraw)
{
    if (ClientTooSmall()) {
        PositionScrollBars(false, false);
    } else {
        const QSize layout = GetLayoutSize(false);
        const int bar = ScrollBarExtent();
        // The width of a vertical bar is held back here whether or not one will show, so this
        // answer does not depend on needV.
        const bool needH = TrueClientWidth() - bar < layout.width();
        const int rows = qMax(1, GetRowsPerPage(false));
        const bool needV = m_nRows > rows;
        PositionScrollBars(needV, needH);
        const int client = TrueClientWidth();
        // Changing a range can clamp a bar's value and make it signal in the middle of the update.
        // The signals are held back, and the values are read into m_nScrollRow and m_nScrollX once
        // both bars are set.
        const QSignalBlocker blockV(m_vbar);
        const QSignalBlocker blockH(m_hbar);
        // With 50 rows of which 20 fit, the range is 0 to 30, and the last position shows rows 30
        // to 49.
        m_vbar->setRange(0, qMax(0, m_nRows - rows));
        m_vbar->setPageStep(rows);
        m_vbar->setSingleStep(1);
        m_hbar->setRange(0, qMax(0, layout.width() - (client - (needV ? bar : 0))));
        m_hbar->setPageStep(qMax(1, client / 4));
        m_hbar->setSingleStep(qMax(1, client * 3 / 4));
    }
    // A hidden bar counts as position 0, so a sheet that fits again after a resize returns to its
    // start.
    m_nScrollRow = m_vbar->isVisibleTo(this) ? m_vbar->value() : 0;
    m_nScrollX = m_hbar->isVisibleTo(this) ? m_hbar->value() : 0;
    if (bRedraw)
        update();
}

void CTqFormView::ScrollToRow(int row)
{
    // m_nScrollRow is not set here: the bar holds the position, and out-of-range rows are clamped
    // to what it allows. Callers may therefore ask for row -1 or one past the end.
    m_vbar->setValue(qBound(0, row, m_vbar->maximum()));
}

void CTqFormView::ScrollToX(int x)
{
    m_hbar->setValue(qBound(0, x, m_hbar->maximum()));
}

void CTqFormView::InvalidateBody()
{
    const QRect client = ClientRect();
    const int top = GetRowLineY(m_nScrollRow, nullptr, Text) - m_nScrollRow - 1;
    const int bottom = GetRowLineY(0, nullptr, FormFoot) - m_nScrollRow + 1;
    update(QRect(client.left(), top, client.width(), bottom - top + 1) & client);
}

void CTqFormView::InvalidateCell(const Cell &cell)
{
    if (!CellExists(cell))
        return;
    const QRect rect = GetCellRect(cell.row, cell.col, cell.area, nullptr).translated(ScreenOrigin());
    // update() takes widget coordinates, hence the translation. The margin of two pixels takes in
    // what is drawn along the cell's edges.
    update(rect.adjusted(-2, -2, 2, 2));
}

void CTqFormView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    // Scroll ranges and offsets are settled before the caret is placed, because CaretPoint depends
    // on the offsets.
    UpdateScrollSizes(true);
    ShowCaretIfVisible(true);
}

// A notch of the wheel scrolls one row.
void CTqFormView::wheelEvent(QWheelEvent *event)
{
    if (GetRowsPerPage(false) <= 0)
        return;
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    // Only the sign of the delta counts: -120 and -240 both move one row down. At either end
    // ScrollToRow clamps the request.
    ScrollToRow(m_nScrollRow + (delta < 0 ? 1 : -1));
    event->accept();
}
