/*
 * Paints the part of a report grid that an area describes, on the screen or on paper: headings,
 * backgrounds, texts, borders and the current cell. DrawGrid walks the shown rows and columns and
 * hands each cell to DrawCell and then DrawCellBorders; the current cell is held back and drawn
 * last. DrawCell sends plain cells to DrawAligned and spanning ones to DrawCellText, which may
 * stack one line per row. These texts are walked twice, first to measure and then to draw. The
 * methods share the device context, so colours and alignment set by DrawCell carry into the
 * helpers it calls.
 */
#include "ReportGridPainter.h"

#include "CodedText.h"
#include "CodedTextPainter.h"
#include "ReportColors.h"
#include "ReportSelection.h"

#include "report/model/CTqbbDoc.h"
#include "ui/PrintPainter.h"
#include "util/TextUtil.h"

namespace {

using Side = CReportCellFormat::Side;
using namespace ReportColors;

// The thick style is drawn three line units wide, the others one; style 0 draws no line.
constexpr int kThick = 2;
constexpr int kDotted = 3;
// Horizontal codes: left, right, centre, spread; plus 4 across columns.
constexpr int kAlignRight = 1;
constexpr int kAlignCentre = 2;
constexpr int kAlignSpread = 3;
// Spread across columns is 3 + 4 = 7; taking 4 off, or the remainder by 4, gives the plain code
// back.
constexpr int kAcrossColumns = 4;
// Vertical codes: centre, bottom, top, centred across rows.
constexpr int kVertTop = 2;
// A code of its own, not added to another one; DrawAligned treats it as centred.
constexpr int kAcrossRows = 4;
constexpr int kHeadingTextRise = 3;

} // namespace

ReportGridPainter::ReportGridPainter(PrintPainter &dc, const CTqbbDoc &doc, const ReportGeometry &geometry,
                                     const ReportDevice &device, const Area &area)
    : m_dc(dc), m_doc(doc), m_geometry(geometry), m_device(device), m_area(area), m_cursor(doc.Cursor())
{
}

LOGFONT ReportGridPainter::HeadingFont(int zoom)
{
    LOGFONT font;
    // Zoom 100 gives 20 - 4 = 16 and zoom 200 gives 36, so the letters grow faster than the zoom.
    font.lfHeight = zoom * 20 / 100 - 4;
    font.lfWeight = 600;
    font.lfCharSet = 134;
    font.lfPitchAndFamily = 0x20;
    font.lfFaceName = QStringLiteral("宋体");
    return font;
}

QRect ReportGridPainter::CellRect(int column, int row) const
{
    // The first shown column starts at the origin. A column before it gets a position left of the
    // origin, which DrawCellText needs when the start of a span has been scrolled off.
    const int left =
        m_area.origin.x() + m_geometry.ColumnsBefore(column) - m_geometry.ColumnsBefore(m_area.firstColumn);
    const int top = m_area.origin.y() + m_geometry.RowsBefore(row) - m_geometry.RowsBefore(m_area.firstRow);
    return QRect(left, top, m_geometry.ColumnWidth(column), m_geometry.RowHeight(row));
}

// On paper nothing counts as selected, which keeps the report's own colours. Headings ask too,
// with -1 for the axis they do not lie on.
bool ReportGridPainter::IsSelected(int column, int row) const
{
    const CTqbbData &image = m_doc.Image();
    return !m_device.printing
        && ReportSelection::IsInSelection(m_cursor, column, row, image.nColNum, image.nRowNum);
}

// QRect::setLeft and setTop move one edge and keep the opposite one, so the cell gives up a pixel
// of its width or height to a thick line instead of shifting.
void ReportGridPainter::AdjustForThickLines(QRect &rect, int leftStyle, int topStyle)
{
    if (leftStyle == kThick)
        rect.setLeft(rect.left() + 1);
    if (topStyle == kThick)
        rect.setTop(rect.top() + 1);
}

void ReportGridPainter::DrawFrame()
{
    const CTqbbData &image = m_doc.Image();
    const QSize heading = m_area.heading;
    const QRect &client = m_area.client;
    if (m_area.corner)
        DrawHeading(-1, -1, QRect(client.topLeft(), heading));
    if (heading.height() > 0) {
        // Headings take position and size from CellRect, so they line up with the cells below. The
        // loop ends at the first column that starts beyond the client area.
        for (int c = m_area.firstColumn; c < image.nColNum; ++c) {
            const QRect cell = CellRect(c, m_area.firstRow);
            if (cell.x() >= RightOf(client))
                break;
            DrawHeading(c, -1, QRect(cell.x(), client.y(), cell.width(), heading.height()));
        }
    }
    if (heading.width() > 0) {
        for (int r = m_area.firstRow; r < image.nRowNum; ++r) {
            const QRect cell = CellRect(m_area.firstColumn, r);
            if (cell.y() >= BottomOf(client))
                break;
            DrawHeading(-1, r, QRect(client.x(), cell.y(), heading.width(), cell.height()));
        }
    }
}

void ReportGridPainter::DrawHeading(int column, int row, const QRect &rect)
{
    if (rect.isEmpty())
        return;
    quint32 face = kButtonFace;
    quint32 text = kWindowText;
    quint32 light = kWindow;
    if (IsSelected(column, row)) {
        face = Inverted(face);
        text = Inverted(text);
        light = Inverted(light);
    }
    m_dc.FillRect(QRect(rect.x(), rect.y(), qMin(2, rect.width()), rect.height()), light);
    m_dc.FillRect(QRect(rect.x(), rect.y(), rect.width(), qMin(2, rect.height())), light);
    // Leaves two light pixels at the left and top and one dark pixel at the right and bottom,
    // which gives the raised look: a heading of 40 x 20 keeps a face of 37 x 17.
    const QRect inner = EdgeRect(rect.x() + 2, rect.y() + 2, RightOf(rect) - 1, BottomOf(rect) - 1);
    QString label;
    if (column >= 0)
        label = ColumnLetters(column);
    else if (row >= 0)
        label = QString::number(row + 1);
    // The heading's font, baseline alignment and colours are undone at the end, so they do not
    // leak into the cells drawn with the same context.
    m_dc.SaveState();
    m_dc.SelectFont(HeadingFont(m_doc.Image().nScrFact));
    m_dc.SetTextAlign(PrintPainter::TA_BASELINE | PrintPainter::TA_CENTER);
    m_dc.SetBkColor(face);
    m_dc.SetTextColor(text);
    // The opaque option fills inner with the face colour, so this call paints the face as well,
    // also for the corner, whose label is empty.
    if (!inner.isEmpty())
        m_dc.ExtTextOut(inner.x() + inner.width() / 2, BottomOf(inner) - kHeadingTextRise,
                        PrintPainter::ETO_CLIPPED | PrintPainter::ETO_OPAQUE, inner, label);
    m_dc.SetPen(1, text);
    m_dc.MoveTo(rect.x(), BottomOf(rect) - 1);
    m_dc.LineTo(RightOf(rect) - 1, BottomOf(rect) - 1);
    m_dc.LineTo(RightOf(rect) - 1, rect.y());
    m_dc.RestoreState();
}

void ReportGridPainter::DrawGrid(const QRect &dirty)
{
    const CTqbbData &image = m_doc.Image();
    const QRect &client = m_area.client;
    // Lines and strips reach a few pixels beyond their cells.
    const QRect reach = dirty.adjusted(-4, -4, 4, 4);
    const bool current = m_area.showCurrent;
    int y = m_area.origin.y();
    int right = m_area.origin.x();
    int r = m_area.firstRow;
    for (; r < image.nRowNum && y < BottomOf(client); ++r) {
        const int height = m_geometry.RowHeight(r);
        int x = m_area.origin.x();
        for (int c = m_area.firstColumn; c < image.nColNum && x < RightOf(client); ++c) {
            const QRect rect(x, y, m_geometry.ColumnWidth(c), height);
            // Advanced before the tests below, so a skipped cell still takes up its width.
            x += rect.width();
            // The extra pixel takes in the closing line at the right and bottom, and lets a column
            // of zero width pass, so that its borders can still be drawn.
            if (!rect.adjusted(0, 0, 1, 1).intersects(reach))
                continue;
            // Left for DrawCurrentCell after the loops; drawn here, its frame and borders could be
            // painted over by the neighbours that follow.
            if (current && c == m_cursor.column && r == m_cursor.row)
                continue;
            CReportCellFormat format;
            if (!m_doc.GetCellFormat(c, r, format))
                continue;
            DrawCell(c, r, rect, format, m_doc.GetCellShowText(c, r, true, true));
            DrawCellBorders(c, r, rect, format);
        }
        // The columns are the same for each row, so this ends as the right edge of the shown grid;
        // with no row drawn it stays at the origin.
        right = x;
        y += height;
    }
    if (current)
        DrawCurrentCell();
    if (m_device.printing)
        return;
    // Below the grid there is room only when the rows ran out before the client area did. The fill
    // starts at y + 1 to spare the closing line at y.
    if (r >= image.nRowNum && y + 1 < BottomOf(client))
        m_dc.FillRect(EdgeRect(client.x(), y + 1, RightOf(client), BottomOf(client)), kWindow);
    // Ends where the fill below the grid begins: with y at 300 in a client area down to 400, this
    // one stops at 301 and the other covers 301 to 400.
    if (right + 1 < RightOf(client))
        m_dc.FillRect(EdgeRect(right + 1, client.y(), RightOf(client), qMin(y + 1, BottomOf(client))), kWindow);
}

void ReportGridPainter::DrawCell(int column, int row, QRect rect, const CReportCellFormat &format, const QString &text)
{
    if (column < 0 || row < 0)
        return;
    const bool selected = IsSelected(column, row);
    const quint32 background = selected ? Inverted(quint32(format.background)) : quint32(format.background);
    m_dc.SetBkColor(background);
    m_dc.SetTextColor(kWindowText);
    m_dc.SetTextAlign(PrintPainter::TA_BOTTOM);
    // A spanning cell leaves here before the text parameter is used: DrawCellText fetches the text
    // from the start of the span, which may be another cell.
    if (format.align.first >= kAcrossColumns || format.align.second == kAcrossRows) {
        DrawCellText(column, row, rect, format, background);
        return;
    }
    AdjustForThickLines(rect, format.sideStyles[Side::Left], format.sideStyles[Side::Top]);
    m_dc.FillRect(rect, background);
    if (text.isEmpty())
        return;
    const int unit = m_device.lineUnit;
    // At a line unit of 1 a cell of 100 x 30 keeps a text area of 90 x 24. The side margins grow
    // with the unit, while two pixels above and below stay fixed.
    const QRect inner = EdgeRect(rect.x() + 5 * unit, rect.y() + unit + 2, RightOf(rect) - 5 * unit,
                                 BottomOf(rect) - unit - 2);
    DrawAligned(text, format.align.first, format.align.second, inner, inner, selected);
}

void ReportGridPainter::DrawAligned(const QString &text, int horizontal, int vertical, const QRect &area,
                                   const QRect &clip, bool selected, bool evenWhenWider)
{
    QString shown = text;
    // Splitting changes the text, so it works on the copy, and both walks must use that same copy
    // or the measured width would not fit what is drawn.
    const int breaks = horizontal == kAlignSpread ? CodedText::SplitSpreadUnits(shown) : 0;
    CodedTextPainter walker(m_dc, m_device);
    CodedTextPainter::Options options;
    options.clip = clip;
    options.cellSelected = selected;
    // This walk is used for its size alone; the start is set later, from the result.
    const CodedTextPainter::Result measured = walker.Walk(shown, options);
    int x = area.x();
    int y = BottomOf(area);
    // The text hangs from its bottom edge, so y is where it ends. In an area from 3 to 27 a text
    // 14 high ends at 22 when centred, 17 at the top and 27 otherwise. Text too tall for the area
    // keeps its end at the bottom and loses its upper part.
    if (measured.height < area.height()) {
        if (vertical == 0 || vertical == kAcrossRows)
            y -= (area.height() - measured.height) / 2;
        else if (vertical == kVertTop)
            y = area.y() + measured.height;
    }
    // Text wider than its area normally starts at the left edge. With evenWhenWider the free width
    // may be negative: 140 pixels centred in 100 start 20 to the left, so both ends are cut alike.
    if (measured.width < area.width() || evenWhenWider) {
        const int free = area.width() - measured.width;
        if (horizontal == kAlignRight)
            x += free;
        else if (horizontal == kAlignCentre)
            x += free / 2;
        else if (horizontal == kAlignSpread)
            options.spreadGap = qMax(0, free / (breaks + 2));
        // The free width is shared among the breaks and both ends: 60 free pixels and one break
        // give 60 / 3 = 20, the first 20 of them ahead of the text. The other alignments add no
        // gap.
        x += options.spreadGap;
    }
    options.start = QPoint(x, y);
    walker.Walk(shown, options);
}

// Draws the text of a whole span, clipped to the one cell at hand. Each cell of the span repeats
// this with the same area, so the pieces join into one text, and a single cell can be redrawn
// without the others.
void ReportGridPainter::DrawCellText(int column, int row, const QRect &rect, const CReportCellFormat &format,
                                     quint32 background)
{
    const int horizontal = format.align.first;
    const bool acrossColumns = horizontal >= kAcrossColumns;
    const bool acrossRows = format.align.second >= kAcrossRows;
    // Thick lines lie at the outer edges of the span, so just its first column or row gives up the
    // pixel; inner cells have no line there.
    QRect given = rect;
    if (acrossColumns && column == format.spanStart.first && format.sideStyles[Side::Left] == kThick)
        given.setLeft(given.left() + 1);
    if (acrossRows && row == format.spanStart.second && format.sideStyles[Side::Top] == kThick)
        given.setTop(given.top() + 1);
    const int firstColumn = acrossColumns ? format.spanStart.first : column;
    const int lastColumn = acrossColumns ? format.spanEnd.first : column;
    const int firstRow = acrossRows ? format.spanStart.second : row;
    const int lastRow = acrossRows ? format.spanEnd.second : row;
    const QRect start = CellRect(firstColumn, firstRow);
    QRect area(start.topLeft(), QSize(m_geometry.ColumnsBetween(firstColumn, lastColumn + 1),
                                      m_geometry.RowsBetween(firstRow, lastRow + 1)));
    // Taken before the area is narrowed, so the clip still includes the margins of the cell while
    // the text is aligned inside them.
    const QRect clip = m_area.drawRect.intersected(given).intersected(area);
    const int unit = m_device.lineUnit;
    area = EdgeRect(area.x() + 5 * unit, area.y() + unit + 2, RightOf(area) - 5 * unit, BottomOf(area) - unit - 2);
    if (clip.isEmpty())
        return;
    // A span across columns with a row difference of 0 or 1 shows the text of its first cell as
    // one line. Taller spans, and those that go down rows alone, are stacked.
    if (acrossColumns && lastRow - firstRow <= 1) {
        DrawAligned(m_doc.GetCellShowText(firstColumn, firstRow, true, true), horizontal - kAcrossColumns,
                    format.align.second, area, clip, IsSelected(column, row), true);
        return;
    }
    // The remainder serves both kinds of span: 6 across columns becomes 2, and a plain 2 stays 2.
    DrawStackedLines(firstColumn, firstRow, lastRow, horizontal % kAcrossColumns, area, clip, background);
}

// Draws one line for each row of the span, taken from its first column, in two rounds: the first
// measures all lines, since the gaps depend on their total height, and the second places them from
// the top down.
void ReportGridPainter::DrawStackedLines(int firstColumn, int firstRow, int lastRow, int horizontal,
                                         const QRect &area, const QRect &clip, quint32 background)
{
    struct Line
    {
        QString text;
        int breaks;
        QSize size;
    };
    CodedTextPainter walker(m_dc, m_device);
    QList<Line> lines;
    int total = 0;
    for (int r = firstRow; r <= lastRow; ++r) {
        Line line{m_doc.GetCellShowText(firstColumn, r, true, true), 0, {}};
        if (horizontal == kAlignSpread)
            line.breaks = CodedText::SplitSpreadUnits(line.text);
        CodedTextPainter::Options measure;
        measure.clip = clip;
        const CodedTextPainter::Result result = walker.Walk(line.text, measure);
        line.size = QSize(result.width, result.height);
        // A row without visible text gets no line and no share of the free height, so the others
        // close up.
        if (line.size.width() <= 0)
            continue;
        total += line.size.height();
        lines.append(line);
    }
    if (lines.isEmpty())
        return;
    const bool fits = area.height() >= total;
    // Two lines of 16 in an area 60 high leave 28, a gap of 14. Half goes above each line and half
    // below, so the lines end at 23 and 53, with 7 left at the bottom.
    const int gap = (area.height() - total) / int(lines.size());
    int point = area.y();
    for (const Line &line : lines) {
        // Uses point before it moves on, so the strip begins where the line before ended and does
        // not reach into that line. The first line starts three pixels higher to take in the top
        // margin.
        const QRect lineRect =
            EdgeRect(area.x() - 3, point - (point == area.y() ? 3 : 0), RightOf(area) + 3, BottomOf(clip))
                .intersected(clip);
        // Lines taller together than the area follow each other from its top.
        point += fits ? gap / 2 + line.size.height() : line.size.height();
        CodedTextPainter::Options options;
        options.clip = lineRect;
        int x = area.x();
        if (line.size.width() < area.width()) {
            const int free = area.width() - line.size.width();
            if (horizontal == kAlignRight)
                x += free;
            else if (horizontal == kAlignCentre)
                x += free / 2;
            else if (horizontal == kAlignSpread)
                options.spreadGap = free / (line.breaks + 2);
            // Only a line narrower than the area gets here, so the gap cannot be negative. Wider
            // lines start at the left edge.
            x += options.spreadGap;
        }
        options.start = QPoint(x, point);
        // A line outside this cell's clip is not drawn, but point has moved on for it, so the
        // lines after it keep their places.
        if (!lineRect.isEmpty()) {
            m_dc.SetBkColor(background);
            walker.Walk(line.text, options);
        }
        // The rest of the gap, not a second half: a gap of 15 is split into 7 and 8, so no pixel
        // is lost.
        if (fits)
            point += gap - gap / 2;
    }
}

// A cell draws its left and top lines; right and bottom are left to the neighbours, except at the
// area's last column and row. Inside a span the lines between its cells are left out.
void ReportGridPainter::DrawCellBorders(int column, int row, const QRect &rect, const CReportCellFormat &format)
{
    const int left = rect.x();
    const int top = rect.y();
    const int right = RightOf(rect);
    const int bottom = BottomOf(rect);
    // The strips beyond the grid are cleared before the lines are drawn. In the other order they
    // would wipe out the closing right and bottom lines, which lie on the same pixels.
    if (!m_device.printing) {
        const bool lastColumn = column == m_area.lastColumn;
        const bool lastRow = row == m_area.lastRow;
        if (lastColumn && !lastRow)
            m_dc.FillRect(EdgeRect(right, top, right + 3, bottom), kWindow);
        if (lastRow)
            m_dc.FillRect(EdgeRect(left, bottom, right + 3, bottom + 3), kWindow);
    }
    const auto &styles = format.sideStyles;
    const auto &colours = format.sideColors;
    if (format.align.first < kAcrossColumns || column == format.spanStart.first)
        DrawBorderLine(column, row, {left, top}, {left, bottom}, styles[Side::Left], colours[Side::Left], Side::Left);
    if (format.align.second != kAcrossRows || row == format.spanStart.second)
        DrawBorderLine(column, row, {left, top}, {right, top}, styles[Side::Top], colours[Side::Top], Side::Top);
    if (column == m_area.lastColumn)
        DrawBorderLine(column, row, {right, top}, {right, bottom}, styles[Side::Right], colours[Side::Right],
                       Side::Right);
    if (row == m_area.lastRow)
        DrawBorderLine(column, row, {left, bottom}, {right, bottom}, styles[Side::Bottom], colours[Side::Bottom],
                       Side::Bottom);
}

// Draws one side of a cell, with the colour inverted when that cell is selected. The side is
// needed apart from the points, to tell a line along a heading from one between cells.
void ReportGridPainter::DrawBorderLine(int column, int row, QPoint from, QPoint to, int style, quint32 colour, int side)
{
    if (style == 0)
        return;
    if (IsSelected(column, row))
        colour = Inverted(colour);
    const int unit = m_device.lineUnit;
    int width = style == kThick ? 3 * unit : unit;
    // The lines along the headings stay thin on the screen.
    const bool bordersHeading = (side == Side::Left && column == m_area.firstColumn)
        || (side == Side::Top && row == m_area.firstRow);
    // A width of 3 would move the path one pixel back in the next step, out of the cells and
    // towards the heading.
    if (!m_device.printing && bordersHeading)
        width = unit;
    // Moves the path back by half its width: a thick line at unit 1 is 3 wide and moves by 1,
    // while a thin one moves by 0 and runs exactly on the edge.
    const QPoint half(width / 2, width / 2);
    m_dc.SetPen(width, colour, style == kDotted ? PrintPainter::PS_DOT : PrintPainter::PS_SOLID);
    m_dc.MoveTo((from - half).x(), (from - half).y());
    m_dc.LineTo((to - half).x(), (to - half).y());
}

// Draws the cell that DrawGrid left out, with a frame and with the part being edited in place of
// the aligned display text. The order is background, borders, frame, text, each over the one
// before.
void ReportGridPainter::DrawCurrentCell()
{
    const CTqbbData &image = m_doc.Image();
    const int column = m_cursor.column;
    const int row = m_cursor.row;
    // The cursor may have been scrolled off above or to the left, or lie beyond the grid; then
    // there is nothing to draw.
    if (column < m_area.firstColumn || row < m_area.firstRow || column >= image.nColNum || row >= image.nRowNum)
        return;
    CReportCellFormat format;
    if (!m_doc.GetCellFormat(column, row, format))
        return;
    const QRect rect = CellRect(column, row);
    const bool selected = IsSelected(column, row);
    const quint32 frame = selected ? Inverted(kHighlight) : kHighlight;
    const quint32 background = selected ? Inverted(quint32(format.background)) : quint32(format.background);
    // The inner frame of the background hides the look of a former focus.
    if (!m_area.selectingChars)
        m_dc.FillRect(rect, background);
    DrawCellBorders(column, row, rect, format);
    const QRect inner = EdgeRect(rect.x() + 2, rect.y() + 2, RightOf(rect) - 2, BottomOf(rect) - 2);
    // A cell too small for a frame still has its background and borders.
    if (inner.width() > 1 && inner.height() > 1) {
        m_dc.SetPen(1, frame);
        m_dc.FrameRectangle(QRect(inner.x(), inner.y(), inner.width() - 1, inner.height() - 1));
    }
    // One pixel inside the frame, so the text does not paint over it.
    const QRect area = EdgeRect(rect.x() + 3, rect.y() + 3, RightOf(rect) - 3, BottomOf(rect) - 3);
    if (area.isEmpty())
        return;
    m_dc.SetBkColor(background);
    m_dc.SetTextColor(kWindowText);
    m_dc.SetTextAlign(PrintPainter::TA_BOTTOM);
    CodedTextPainter::Options options;
    // Text being edited starts at the lower left whatever the cell's alignment, and firstVisible
    // tells the walk where a scrolled text begins.
    options.start = QPoint(area.x(), BottomOf(area));
    options.clip = area;
    options.firstVisible = m_cursor.firstVisible;
    options.cellSelected = selected;
    // The character range is passed on in this mode alone; otherwise charFrom and charTo are left
    // out of the walk.
    if (m_cursor.mode == ReportCursor::Characters) {
        options.charFrom = m_cursor.charFrom;
        options.charTo = m_cursor.charTo;
    }
    CodedTextPainter(m_dc, m_device).Walk(m_doc.GetCellPart(column, row, m_doc.m_nEditState), options);
}
