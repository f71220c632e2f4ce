// The form view's layout and geometry: the areas and their rows, the body
// columns and the free cells of head and foot, and every position on
// screen (client pixels) and on paper (printer pixels).
#include "CTqFormView.h"

#include "toolkit/printing/CAppPrinter.h"
#include "ui/PrintPainter.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>

using namespace FormArea;

namespace {

// The characters measured for a body column's inset.
const QString kInsetChar = QStringLiteral("T");
// The width, in characters, that a body column gets when the page settings hold 0 or less for it.
constexpr int kDefaultColumnWidth = 14;

} // namespace

// A null painter counts as the window, so positions asked for without one are screen positions.
bool CTqFormView::IsPrintingDC(const PrintPainter *pDC)
{
    return pDC && pDC->IsPrinting();
}

// Sets up the default form. SetAreaCounts has to run before SetAreaCells, which ignores a row that
// does not exist yet. In a cell, x is its position in thousandths of the width between the margins
// and y its width in characters: {335, 4} starts at 33.5 percent and is four characters wide.
void CTqFormView::BuildForm()
{
    m_screenMargins = QMargins(10, 10, 10, 20);
    m_bLinesThroughHeads = true;
    SetAreaCounts(10, 1, 1, 1, 1);
    SetColumnWidths({20, 10, 6, 12, 18});
    SetAreaCells(Head, 0, {{335, 4}, {440, 2}, {520, 2}, {730, 4}, {900, 4}});
    SetAreaCells(Foot, 0, {{200, 4}, {300, 20}});
}

// Gives head and foot fresh rows without cells, so cells set earlier are lost and must be set
// again. The body keeps at least one row; the other areas may have none. Column widths are not
// touched.
void CTqFormView::SetAreaCounts(int nRows, int nFormHead, int nFormFoot, int nHead, int nFoot)
{
    ClearAreas();
    m_nRows = qMax(1, nRows);
    m_nFormHeadRows = qMax(0, nFormHead);
    m_nFormFootRows = qMax(0, nFormFoot);
    m_nHeadRows = qMax(0, nHead);
    m_nFootRows = qMax(0, nFoot);
    m_headCells = QList<QList<QPoint>>(m_nHeadRows);
    m_footCells = QList<QList<QPoint>>(m_nFootRows);
}

void CTqFormView::SetColumnWidths(const QList<int> &widths)
{
    // An empty list changes nothing, so the form keeps the columns it has.
    if (widths.isEmpty())
        return;
    m_columnWidths.clear();
    for (int width : widths)
        m_columnWidths.append(qMax(0, width));
}

void CTqFormView::SetAreaCells(const QString &area, int nRow, const QList<QPoint> &cells)
{
    QList<QPoint> *row = nullptr;
    if (area == Head && nRow >= 0 && nRow < m_headCells.size())
        row = &m_headCells[nRow];
    else if (IsFoot(area) && nRow >= 0 && nRow < m_footCells.size())
        row = &m_footCells[nRow];
    // An empty list leaves the row's cells as they were; only ClearAreas or SetAreaCounts empties
    // a row.
    if (row && !cells.isEmpty())
        *row = cells;
}

// Takes the cells out but keeps the rows themselves, so SetAreaCells can fill them again.
void CTqFormView::ClearAreas()
{
    for (QList<QPoint> &row : m_headCells)
        row.clear();
    for (QList<QPoint> &row : m_footCells)
        row.clear();
}

// Brings the view's widths and those of the page settings into line. With equal counts the
// settings win; otherwise they belong to another set of columns and are overwritten with the
// view's.
void CTqFormView::SyncColumnWidths()
{
    if (m_pageSet.m_widths.size() == m_columnWidths.size()) {
        for (int i = 0; i < m_columnWidths.size(); ++i) {
            const int width = int(m_pageSet.m_widths[i]);
            m_columnWidths[i] = width <= 0 ? kDefaultColumnWidth : width;
        }
        return;
    }
    m_pageSet.m_widths.clear();
    for (int width : std::as_const(m_columnWidths))
        m_pageSet.m_widths.append(uint(width));
}

void CTqFormView::SetRowCount(int rows)
{
    m_nRows = qMax(1, rows);
}

// Picks the font slot that size, colour and the width cache all share. An area that is not title,
// head or body-like falls to the tail font.
int CTqFormView::FontIndex(const QString &area) const
{
    if (area == Topic)
        return CFormPageSet::TitleFont;
    if (area == Head)
        return CFormPageSet::HeadFont;
    if (IsBodyLike(area))
        return CFormPageSet::BodyFont;
    return CFormPageSet::TailFont;
}

LOGFONT CTqFormView::GetAreaFont(const QString &area, bool bPrinting) const
{
    LOGFONT font = m_pageSet.m_fonts[FontIndex(area)];
    font.lfWidth = 0;
    // A LOGFONT height may be negative; the layout adds heights up as row heights, so it needs the
    // positive size.
    font.lfHeight = qAbs(font.lfHeight);
    // On paper the height grows with the printer's resolution: at 300 dpi the scale is 3.0 and a
    // height of 12 becomes 36. On screen small fonts are raised to a legible minimum, which also
    // makes the rows taller.
    if (bPrinting)
        font.lfHeight = int(font.lfHeight * m_dFontScale);
    else
        font.lfHeight = qMax(font.lfHeight, kLegibleScreenFontHeight);
    return font;
}

COLORREF CTqFormView::GetAreaColor(const QString &area) const
{
    switch (FontIndex(area)) {
    case CFormPageSet::TitleFont: return m_pageSet.TopicColor;
    case CFormPageSet::HeadFont: return m_pageSet.HeadColor;
    case CFormPageSet::BodyFont: return m_pageSet.TextColor;
    default: return m_pageSet.TailColor;
    }
}

// Texts are measured on the printer while a print job runs and on the
// window otherwise, so that what is measured is what is drawn.
const CTqFormView::AreaFont &CTqFormView::MeasuredFont(const QString &area, bool bPrinting) const
{
    const bool onPrinter = bPrinting && m_pPrintDevice;
    // Each font has two slots, an even one for the window and the odd one after it for the
    // printer, so switching between the two does not throw away the other's width.
    AreaFont &cached = m_fontCache[FontIndex(area) * 2 + (onPrinter ? 1 : 0)];
    const LOGFONT font = GetAreaFont(area, bPrinting);
    // Comparing the whole font makes a changed page setting or print scale measure anew without an
    // explicit reset.
    if (!cached.valid || !(cached.font == font)) {
        const QPaintDevice *device = onPrinter ? m_pPrintDevice : this;
        cached.font = font;
        cached.charWidth = QFontMetrics(PrintPainter::ToQFont(font, device), const_cast<QPaintDevice *>(device))
                               .horizontalAdvance(kInsetChar);
        cached.valid = true;
    }
    return cached;
}

int CTqFormView::GetTextWidth(const QString &text, const QString &area, bool bPrinting) const
{
    const QPaintDevice *device = bPrinting && m_pPrintDevice ? m_pPrintDevice : this;
    const QFont font = PrintPainter::ToQFont(GetAreaFont(area, bPrinting), device);
    return QFontMetrics(font, const_cast<QPaintDevice *>(device)).horizontalAdvance(text);
}

int CTqFormView::GetCharWidth(const QString &area, bool bPrinting) const
{
    return MeasuredFont(area, bPrinting).charWidth;
}

// The page settings give the spacing in 0.1 mm: at 300 dpi, 20 becomes 23 pixels (20 * 1.181, cut
// off). It may be negative, which draws the rows together.
int CTqFormView::GetRowSpacing(bool bPrinting) const
{
    return int(m_pageSet.PageRow * (bPrinting ? m_dPixelsY : m_dScreenSpacing));
}

QMargins CTqFormView::GetMargins(bool bPrinting) const
{
    if (!bPrinting)
        return m_screenMargins;
    // The settings measure margins from the paper's edge, while printing starts at the printer's
    // own margin, which is therefore taken off. At 300 dpi a left margin of 200 with a printer
    // margin of 50 gives 150 * 1.181, so 177 pixels. A margin smaller than the printer's comes out
    // negative.
    const CAppPrinter &printer = CAppPrinter::Instance();
    const int ux = printer.MarginX();
    const int uy = printer.MarginY();
    return QMargins(int((m_pageSet.PageLeft - ux) * m_dPixelsX), int((m_pageSet.PageTop - uy) * m_dPixelsY),
                    int((m_pageSet.PageRight - ux) * m_dPixelsX), int((m_pageSet.PageBottom - uy) * m_dPixelsY));
}

int CTqFormView::ScrollBarExtent() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

bool CTqFormView::ClientTooSmall() const
{
    const int bar = ScrollBarExtent();
    return TrueClientWidth() <= bar || TrueClientHeight() <= bar;
}

// On paper this is the area inside the printer's margins. On screen the width is that of the table
// with its margins, and the height is what the window leaves above a horizontal scroll bar, if the
// table needs one. The vertical bar's width is always set aside.
QSize CTqFormView::GetLayoutSize(bool bPrinting) const
{
    if (bPrinting) {
        const CAppPrinter &printer = CAppPrinter::Instance();
        return QSize(int((m_pageSet.PageWidth - 2 * printer.MarginX()) * m_dPixelsX),
                     int((m_pageSet.PageLength - 2 * printer.MarginY()) * m_dPixelsY));
    }
    if (ClientTooSmall())
        return QSize(0, 0);
    const QMargins margins = GetMargins(false);
    const int layoutWidth = margins.left() + margins.right() + GetTableWidth(false);
    const int bar = ScrollBarExtent();
    const bool horizontalBar = TrueClientWidth() - bar < layoutWidth;
    return QSize(layoutWidth, TrueClientHeight() - (horizontalBar ? bar : 0));
}

int CTqFormView::GetTableWidth(bool bPrinting) const
{
    // The left edge of the column after the last is the table's right edge. This must ask for a
    // body area: head and foot positions are worked out from GetLayoutSize, which calls this
    // method on screen, and would recurse without end.
    return GetColumnLeft(ColumnCount(), bPrinting, Text, 0, true) - GetMargins(bPrinting).left();
}

// The height of all that is not a body row. Its parts and gaps, two of them around the title, must
// match the steps in GetRowTop, or the foot no longer ends at the bottom margin.
int CTqFormView::GetFixedHeight(bool bPrinting) const
{
    const QMargins margins = GetMargins(bPrinting);
    const int g = GetRowSpacing(bPrinting);
    const int topic = GetAreaFont(Topic, bPrinting).lfHeight;
    const int head = GetAreaFont(Head, bPrinting).lfHeight;
    const int text = GetAreaFont(Text, bPrinting).lfHeight;
    const int tail = GetAreaFont(Foot, bPrinting).lfHeight;
    return margins.top() + margins.bottom() + topic + m_nHeadRows * head + m_nFootRows * tail
           + (m_nFormHeadRows + m_nFormFootRows) * text
           + g * (m_nFormHeadRows + m_nHeadRows + m_nFootRows + m_nFormFootRows + 2);
}

// A spacing so negative that a row has no height holds no row: nothing is
// divided by it.
int CTqFormView::GetRowsPerPage(bool bPrinting) const
{
    const int pitch = GetAreaFont(Text, bPrinting).lfHeight + GetRowSpacing(bPrinting);
    if (pitch <= 0)
        return 0;
    // With a height of 600, a fixed height of 180 and a pitch of 20, 21 rows fit. A page too small
    // for one row gives 0, which callers must check before dividing.
    const int rows = (GetLayoutSize(bPrinting).height() - GetFixedHeight(bPrinting)) / pitch;
    return rows < 1 ? 0 : rows;
}

int CTqFormView::GetFirstVisibleRow(const PrintPainter *pDC) const
{
    // The painter's viewport origin carries the first row as a negative y: OnPrepareDC sets -40
    // for page 3 at 20 rows a page, so the first row is 40.
    return pDC ? -pDC->GetViewportOrg().y() : m_nScrollRow;
}

int CTqFormView::GetRowTop(int nRow, const PrintPainter *pDC, const QString &area) const
{
    const bool printing = IsPrintingDC(pDC);
    const int first = GetFirstVisibleRow(pDC);
    const int g = GetRowSpacing(printing);
    const int topic = GetAreaFont(Topic, printing).lfHeight;
    const int head = GetAreaFont(Head, printing).lfHeight;
    const int text = GetAreaFont(Text, printing).lfHeight;
    const int tail = GetAreaFont(Foot, printing).lfHeight;
    // The viewport moves everything up by `first` pixels; adding it here cancels that, so title,
    // heads and foot stand at the same place on every page.
    const int origin = GetMargins(printing).top() + first;
    const int heads = origin + topic + 2 * g;
    const int formHeads = heads + m_nHeadRows * (head + g);
    const int body = formHeads + m_nFormHeadRows * (text + g);
    // The form foot follows a full page of rows, even when the last page has fewer to show.
    const int formFoots = body + GetRowsPerPage(printing) * (text + g);
    const int foots = formFoots + m_nFormFootRows * (text + g);
    if (area == Topic)
        return origin + g;
    if (area == Head)
        return heads + nRow * (head + g);
    if (area == FormHead)
        return formHeads + nRow * (text + g);
    // Body rows are numbered through the whole form: with first at 40, row 42 stands two pitches
    // below the top of the body.
    if (area == Text)
        return body + (nRow - first) * (text + g);
    if (area == FormFoot)
        return formFoots + nRow * (text + g);
    if (IsFoot(area))
        return foots + nRow * (tail + g);
    return 0;
}

int CTqFormView::GetRowLineY(int nRow, const PrintPainter *pDC, const QString &area) const
{
    const int g = GetRowSpacing(IsPrintingDC(pDC));
    // The line runs in the middle of the gap above the row: 3 pixels above it for a spacing of 5,
    // 2 for a spacing of 4.
    return GetRowTop(nRow, pDC, area) - (g + 1) / 2;
}

// On screen every column gets an equal share of the spare width; on paper
// the columns split the width between the margins in proportion to their
// characters, each rounded down to whole characters with the remainder
// carried on.
int CTqFormView::BodyColumnLeft(int nCol, bool bPrinting, int paperWidth) const
{
    const int n = ColumnCount();
    const QMargins margins = GetMargins(bPrinting);
    // At least 1, since the paper branch divides by it.
    const int d = qMax(1, GetCharWidth(Text, bPrinting));
    const int last = qBound(0, nCol, n);
    if (!bPrinting) {
        if (ClientTooSmall())
            return 0;
        const int client = TrueClientWidth() - ScrollBarExtent();
        // The table takes one character of inset, then each column its characters and one more.
        // The default widths 20, 10, 6, 12 and 18 need 72 characters, or 576 pixels at 8 each.
        qint64 used = d;
        for (int width : m_columnWidths)
            used += qint64(d) * (width + 1);
        const qint64 spare = qMax<qint64>(0, client - margins.right() - margins.left() - used);
        const qint64 share = n > 0 ? spare / n : 0;
        qint64 x = margins.left() + d;
        for (int j = 0; j < last; ++j)
            x += qint64(d) * (m_columnWidths[j] + 1) + share;
        // The pixels lost in dividing the spare width go to the right edge. With a client width of
        // 800 and margins of 10, 204 are spare: each of five columns gets 40 and the edge the last
        // 4, ending at 790.
        if (last == n)
            x += spare - n * share;
        return int(x);
    }
    const int paper = paperWidth >= 0 ? paperWidth : int(m_pageSet.PageWidth * m_dPixelsX);
    // The right edge is set on the margin itself, so rounding in the columns cannot move it.
    if (last == n)
        return paper - margins.right();
    const double between = paper - margins.right() - margins.left();
    double chars = 1;
    for (int width : m_columnWidths)
        chars += width + 1;
    int x = margins.left() + d;
    double remainder = 0.0;
    for (int j = 0; j < last; ++j) {
        const double share = between * (m_columnWidths[j] + 1) / chars;
        // Between margins 1500 apart with 16-pixel characters, the first default column's share is
        // 1500 * 21 / 72 = 437.5. It gets 27 characters, 432 pixels, and carries 5.5 on; once the
        // carry exceeds 16, a column gets one character more.
        const int whole = d * int(share / d);
        x += whole;
        remainder += share - whole;
        if (remainder > d) {
            x += d;
            remainder -= d;
        }
    }
    return x;
}

int CTqFormView::HeadCellPosition(const QString &area, int nRow, int nCell) const
{
    const QList<QList<QPoint>> &rows = area == Head ? m_headCells : m_footCells;
    if (nRow < 0 || nRow >= rows.size() || nCell < 0 || nCell >= rows[nRow].size())
        return 0;
    return rows[nRow][nCell].x();
}

int CTqFormView::GetColumnLeft(int nCol, bool bPrinting, const QString &area, int nRow, bool bFromCell) const
{
    if (IsBodyLike(area))
        return BodyColumnLeft(nCol, bPrinting);
    const QString side = area == Head ? Head : Foot;
    // For head and foot, nCol is a cell's index with bFromCell, and otherwise the position itself
    // in thousandths. In a layout 1000 wide with margins of 100, position 335 lies at 100 + 268 =
    // 368.
    const int position = bFromCell ? HeadCellPosition(side, nRow, nCol) : nCol;
    const QMargins margins = GetMargins(bPrinting);
    const int layoutWidth = GetLayoutSize(bPrinting).width();
    return margins.left() + int((layoutWidth - margins.right() - margins.left()) * position * 0.001);
}

int CTqFormView::GetColumnLineX(int nCol, bool bPrinting, const QString &area, int nRow) const
{
    return GetColumnLeft(nCol, bPrinting, area, nRow, true) - (GetCharWidth(area, bPrinting) - 1) / 2;
}

// A body cell is the distance to the next column less one character, which stays free for the line
// between them. A head or foot cell is its count of characters, so {335, 4} is 32 pixels at 8
// each.
int CTqFormView::GetCellWidth(int nCol, bool bPrinting, const QString &area, int nRow) const
{
    if (IsBodyLike(area)) {
        return GetColumnLeft(nCol + 1, bPrinting, area, nRow, false) - GetColumnLeft(nCol, bPrinting, area, nRow, false)
               - GetCharWidth(area, bPrinting);
    }
    const QList<QList<QPoint>> &rows = area == Head ? m_headCells : m_footCells;
    if (nRow < 0 || nRow >= rows.size() || nCol < 0 || nCol >= rows[nRow].size())
        return 0;
    return rows[nRow][nCol].y() * GetCharWidth(area, bPrinting);
}

int CTqFormView::GetCellCount(int nRow, const QString &area) const
{
    if (area == Text)
        return ColumnCount();
    const QList<QList<QPoint>> *rows = area == Head ? &m_headCells : IsFoot(area) ? &m_footCells : nullptr;
    if (!rows || nRow < 0 || nRow >= rows->size())
        return 0;
    return int((*rows)[nRow].size());
}

int CTqFormView::GetMaxCellCount(const QString &area) const
{
    const QList<QList<QPoint>> &rows = area == Head ? m_headCells : m_footCells;
    qsizetype most = 0;
    for (const QList<QPoint> &row : rows)
        most = qMax(most, row.size());
    return int(most);
}

QRect CTqFormView::GetCellRect(int nRow, int nCol, const QString &area, const PrintPainter *pDC) const
{
    const bool printing = IsPrintingDC(pDC);
    const int inset = GetCharWidth(area, printing);
    const int left = GetColumnLineX(nCol, printing, area, nRow) + 1;
    int top = GetRowLineY(nRow, pDC, area) + 1;
    // For a body cell this lands exactly on the next column's line. With 8-pixel characters and
    // columns at 100 and 200, the lines stand at 97 and 197, and the cell runs from 98 to 197, the
    // end not included.
    const int right = left + GetCellWidth(nCol, printing, area, nRow) + inset - 1;
    // The row after an area's last is valid here: it gives the line that closes the area.
    int bottom = GetRowLineY(nRow + 1, pDC, area);
    // The last head row and the first foot row stay two pixels further from the line that faces
    // the body side.
    if (area == Head && nRow == m_nHeadRows - 1)
        bottom -= 2;
    if (IsFoot(area) && nRow == 0)
        top += 2;
    // Right and bottom lie just outside, as a window rectangle's do.
    return QRect(left, top, right - left, bottom - top);
}

int CTqFormView::GetPageCount(bool bPrinting) const
{
    const int rows = GetRowsPerPage(bPrinting);
    // Returns 1 even when no row fits, so OnPreparePrinting has to check GetRowsPerPage itself.
    // Otherwise it rounds up: at 20 rows a page, 40 rows take 2 pages and 41 take 3.
    if (m_nRows < 1 || rows < 1)
        return 1;
    return (m_nRows - 1) / rows + 1;
}
