// The report view's panes: geometry, scrolling, repainting and drawing.
#include "CTqbbView.h"

#include "ReportAction.h"
#include "ReportGridPainter.h"
#include "ReportRowsColumns.h"
#include "ReportSplitter.h"

#include "report/model/CTqbbDoc.h"
#include "ui/PrintPainter.h"

#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

namespace {

// Page and line sizes of the scroll bars.
constexpr int kScrollPage = 360;
// Step sizes for the bars alone. The distance really scrolled comes from whole cells, as
// OnScrollAction puts the slider back on a cell's edge.
constexpr int kScrollLineX = 72;
constexpr int kScrollLineY = 20;
// Headings at 100 %: the row numbers' width and the column letters' height.
constexpr int kHeadingWidth = 30;
constexpr int kHeadingHeight = 20;

} // namespace

CTqbbView::CTqbbView(CTqbbDoc *doc, QWidget *parent)
    : View(doc, parent), m_hBar(new QScrollBar(Qt::Horizontal, this)), m_vBar(new QScrollBar(Qt::Vertical, this))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Qt no longer clears the background, so paintEvent has to fill what it repaints.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    setMouseTracking(true);
    // A click on a scroll bar leaves the keyboard focus, and with it the caret, where it was.
    m_hBar->setFocusPolicy(Qt::NoFocus);
    m_vBar->setFocusPolicy(Qt::NoFocus);
    connect(m_hBar, &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollAction(Qt::Horizontal, action); });
    connect(m_vBar, &QScrollBar::actionTriggered, this, [this](int action) { OnScrollAction(Qt::Vertical, action); });
    if (doc)
        connect(doc, &CTqbbDoc::reportChanged, this, &CTqbbView::OnReportChanged);
    AddCommands();
    // Measured at once, so a pane has its geometry before onInitialUpdate runs.
    RebuildGeometry();
}

CTqbbView::~CTqbbView() = default;

// The cast holds because the constructor accepts no other kind of document.
CTqbbDoc *CTqbbView::GetDocument() const
{
    return static_cast<CTqbbDoc *>(document());
}

bool CTqbbView::HasGrid() const
{
    return GetDocument() && GetDocument()->HasGrid();
}

bool CTqbbView::IsReadOnly() const
{
    return GetDocument() && GetDocument()->m_bReadOnly;
}

// The order counts: the blank sheet may give the report its grid, the geometry is measured from
// that, and the scroll sizes are computed from the geometry.
void CTqbbView::onInitialUpdate()
{
    StartBlankSheet();
    m_nFirstCol = 0;
    m_nFirstRow = 0;
    RebuildGeometry();
    UpdateScrollSizes();
    FillFontCombos();
    UpdateFormatBar();
    update();
}

// A report of no rows and columns would show an empty white window, with
// nothing to click or type into.
void CTqbbView::StartBlankSheet()
{
    CTqbbDoc *doc = GetDocument();
    // Once the sheet is in place HasGrid is true, so the initial update of a further pane leaves
    // the report alone.
    if (!doc || doc->HasGrid() || !doc->IsNeverStored() || doc->m_bIsChild || doc->m_bReadOnly)
        return;
    CTqbbData sheet = doc->Image();
    sheet.Variables() = doc->Image().Variables();
    // The sheet is built in a copy, so a failure leaves the document untouched.
    if (!ReportRowsColumns::MakeBlankSheet(sheet))
        return;
    doc->LoadImage(sheet);
    doc->TakeSavedImage();
}

void CTqbbView::RebuildGeometry()
{
    if (CTqbbDoc *doc = GetDocument())
        m_geometry = ReportGeometry::ForScreen(doc->Image());
    // A report that has shrunk pulls the origin back: column 9 becomes 4 when five columns remain.
    // The inner qMax keeps the upper bound at 0 for a report without columns.
    m_nFirstCol = qBound(0, m_nFirstCol, qMax(0, m_geometry.Columns() - 1));
    m_nFirstRow = qBound(0, m_nFirstRow, qMax(0, m_geometry.Rows() - 1));
}

// The place decides which headings and scroll bars the pane shows, so the bars are laid out again
// and the pane is repainted.
void CTqbbView::SetPane(ReportSplitter *splitter, int row, int column, int rows, int columns)
{
    m_splitter = splitter;
    m_nPaneRow = row;
    m_nPaneCol = column;
    m_nPaneRows = rows;
    m_nPaneCols = columns;
    LayoutScrollBars();
    update();
}

// Panes are numbered row by row: in a 2 x 2 splitter, row 1, column 0 gives 1 * 2 + 0 = 2.
// paintEvent takes index 0 as the pane with the corner.
int CTqbbView::GetPaneIndex() const
{
    if (m_nPaneRows <= 1 && m_nPaneCols <= 1)
        return 0;
    return m_nPaneRow * m_nPaneCols + m_nPaneCol;
}

// A pane outside a splitter returns itself, so loops over the panes need no special case.
QList<CTqbbView *> CTqbbView::Panes() const
{
    if (m_splitter)
        return m_splitter->Panes();
    return {const_cast<CTqbbView *>(this)};
}

QSize CTqbbView::GetHeadingSize() const
{
    // Multiplied before dividing, with the fraction dropped: a zoom of 75 gives 75 * 30 / 100 = 22
    // across and 15 down.
    const int zoom = GetDocument() ? GetDocument()->Image().nScrFact : 100;
    return QSize(m_nPaneCol == 0 ? zoom * kHeadingWidth / 100 : 0, m_nPaneRow == 0 ? zoom * kHeadingHeight / 100 : 0);
}

// The edges are read from the bars, so LayoutScrollBars must have run for the present size.
// isVisible is also false while the pane itself is not shown, and the full size is returned then.
QRect CTqbbView::ClientArea() const
{
    const int right = m_vBar->isVisible() ? m_vBar->x() : width();
    const int bottom = m_hBar->isVisible() ? m_hBar->y() : height();
    return QRect(0, 0, qMax(0, right), qMax(0, bottom));
}

// Derived from the first visible cell and never stored, so it always falls on a cell's edge.
QPoint CTqbbView::ScrollPosition() const
{
    return QPoint(m_geometry.ColumnsBefore(m_nFirstCol), m_geometry.RowsBefore(m_nFirstRow));
}

// Logical coordinates keep the heading in them: with a heading 30 wide and 72 pixels scrolled, the
// grid begins at x 30 in client and at 102 in logical coordinates.
QRect CTqbbView::GetGridRect(bool client) const
{
    const QSize heading = GetHeadingSize();
    QRect grid = ClientArea().adjusted(heading.width(), heading.height(), 0, 0);
    if (!client)
        grid.translate(ScrollPosition());
    return grid;
}

// Column 0 begins at the heading's width. Logical positions therefore differ between panes with
// and without headings and must be used with the pane they came from.
QPoint CTqbbView::CellToPoint(int columns, int rows) const
{
    const QSize heading = GetHeadingSize();
    return QPoint(heading.width() + m_geometry.ColumnsBefore(columns), heading.height() + m_geometry.RowsBefore(rows));
}

QRect CTqbbView::GetCellRect(int column, int row) const
{
    return QRect(CellToPoint(column, row), QSize(m_geometry.ColumnWidth(column), m_geometry.RowHeight(row)));
}

QRect CTqbbView::ClientCellRect(int column, int row) const
{
    return GetCellRect(column, row).translated(-ScrollPosition());
}

bool CTqbbView::CellAt(const QPoint &point, int *column, int *row) const
{
    const QRect grid = GetGridRect(true);
    if (!HasGrid() || !grid.contains(point))
        return false;
    // Taking off the grid's corner removes the heading, so counting starts at the first column's
    // edge. The lookups below get the pixel plus one: pixel 0 is asked for as offset 1. When the
    // result is false, column and row are not written.
    const QPoint logical = point + ScrollPosition() - grid.topLeft();
    if (logical.x() >= m_geometry.Width() || logical.y() >= m_geometry.Height())
        return false;
    *column = m_geometry.ColumnAtOffset(logical.x() + 1);
    *row = m_geometry.RowAtOffset(logical.y() + 1);
    return true;
}

void CTqbbView::SetFirstVisible(int column, int row)
{
    m_nFirstCol = qBound(0, column, qMax(0, m_geometry.Columns() - 1));
    m_nFirstRow = qBound(0, row, qMax(0, m_geometry.Rows() - 1));
    // Blocked so that moving the bars does not come back as a scroll request. The origin is set
    // first because ScrollPosition is computed from it.
    const QSignalBlocker hBlock(m_hBar);
    const QSignalBlocker vBlock(m_vBar);
    m_hBar->setValue(ScrollPosition().x());
    m_vBar->setValue(ScrollPosition().y());
    update();
}

// Only the last splitter row has a horizontal bar and only the last column a vertical one; a
// single pane is both. Each bar stops short of the other, leaving the bottom right corner free.
void CTqbbView::LayoutScrollBars()
{
    const bool lastRow = m_nPaneRow == m_nPaneRows - 1;
    const bool lastColumn = m_nPaneCol == m_nPaneCols - 1;
    const int across = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    m_hBar->setVisible(lastRow);
    m_vBar->setVisible(lastColumn);
    const int right = lastColumn ? width() - across : width();
    const int bottom = lastRow ? height() - across : height();
    m_hBar->setGeometry(0, height() - across, qMax(0, right), across);
    m_vBar->setGeometry(width() - across, 0, across, qMax(0, bottom));
}

void CTqbbView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    // The bars go first, because the ranges depend on the client area that they leave.
    LayoutScrollBars();
    UpdateScrollSizes();
}

// The whole grid and one screen more, so the last column and row can be
// scrolled to the top-left corner.
void CTqbbView::UpdateScrollSizes()
{
    const QSize screenSize = screen() ? screen()->size() : QSize(1024, 768);
    const QPoint total = CellToPoint(m_geometry.Columns(), m_geometry.Rows());
    const QRect client = ClientArea();
    const QSignalBlocker hBlock(m_hBar);
    const QSignalBlocker vBlock(m_vBar);
    // With a total of 1000, a screen of 1920 and a client width of 800, the bar runs from 0 to
    // 2120.
    m_hBar->setRange(0, qMax(0, total.x() + screenSize.width() - client.width()));
    m_vBar->setRange(0, qMax(0, total.y() + screenSize.height() - client.height()));
    m_hBar->setPageStep(kScrollPage);
    m_vBar->setPageStep(kScrollPage);
    m_hBar->setSingleStep(kScrollLineX);
    m_vBar->setSingleStep(kScrollLineY);
    // The values come after the ranges, since setValue clamps to the range in force and an old,
    // shorter one could cut the position off.
    m_hBar->setValue(ScrollPosition().x());
    m_vBar->setValue(ScrollPosition().y());
}

void CTqbbView::OnScrollAction(Qt::Orientation orientation, int action)
{
    QScrollBar *bar = orientation == Qt::Horizontal ? m_hBar : m_vBar;
    // An action with no code keeps -1, for which Scroll finds no step; the slider is still put
    // back on the cell's edge.
    int code = -1;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    default: break;
    }
    // While this signal runs, sliderPosition already holds the requested place but the bar's value
    // is not yet set. Qt takes over the position that is set at the end of this method.
    const int position = bar->sliderPosition();
    if (orientation == Qt::Horizontal)
        ScrollPanesToColumn(code, position);
    else
        ScrollPanesToRow(code, position);
    // The bar stands where the first visible cell begins, never between.
    bar->setSliderPosition(orientation == Qt::Horizontal ? ScrollPosition().x() : ScrollPosition().y());
}

void CTqbbView::OnHScroll(int code, int position)
{
    Scroll(ReportGeometry::Across, code, position);
}

void CTqbbView::OnVScroll(int code, int position)
{
    Scroll(ReportGeometry::Down, code, position);
}

void CTqbbView::Scroll(ReportGeometry::Axis axis, int code, int position)
{
    using G = ReportGeometry;
    // SB_THUMBPOSITION has no entry and is ignored; dragging arrives as SB_THUMBTRACK.
    static const QHash<int, G::Scroll> kSteps = {
        {SB_LINEUP, G::LineBack}, {SB_LINEDOWN, G::LineOn}, {SB_PAGEUP, G::PageBack}, {SB_PAGEDOWN, G::PageOn},
        {SB_THUMBTRACK, G::Thumb}, {SB_TOP, G::ToFirst},    {SB_BOTTOM, G::ToLast},
    };
    const auto step = kSteps.constFind(code);
    if (!HasGrid() || step == kSteps.constEnd())
        return;
    const bool across = axis == G::Across;
    const int first = across ? m_nFirstCol : m_nFirstRow;
    const QRect grid = GetGridRect(true);
    const int target = m_geometry.ScrollTarget(axis, first, *step, position, across ? grid.width() : grid.height());
    // Pixel offsets are compared, not indices. Two origins with nothing but hidden columns or rows
    // between them look the same and count as no move.
    if (m_geometry.Before(axis, target) == m_geometry.Before(axis, first))
        return;
    if (across)
        SetFirstVisible(target, m_nFirstRow);
    else
        SetFirstVisible(m_nFirstCol, target);
}

// This pane works out the new origin and the others of its splitter column copy it, each keeping
// its own row. Repeating the request in each pane could let them drift apart, as their sizes may
// differ.
void CTqbbView::ScrollPanesToColumn(int code, int position)
{
    OnHScroll(code, position);
    for (CTqbbView *pane : Panes()) {
        if (pane != this && pane->m_nPaneCol == m_nPaneCol)
            pane->SetFirstVisible(m_nFirstCol, pane->m_nFirstRow);
    }
}

void CTqbbView::ScrollPanesToRow(int code, int position)
{
    OnVScroll(code, position);
    for (CTqbbView *pane : Panes()) {
        if (pane != this && pane->m_nPaneRow == m_nPaneRow)
            pane->SetFirstVisible(pane->m_nFirstCol, m_nFirstRow);
    }
}

void CTqbbView::EnsureCellVisible(bool repaint, std::optional<QPoint> cell)
{
    if (!HasGrid())
        return;
    const ReportCursor cursor = GetDocument()->Cursor();
    const QPoint target = cell.value_or(QPoint(cursor.column, cursor.row));
    const QRect rect = GetCellRect(target.x(), target.y());
    const QRect grid = GetGridRect(false);
    // The top-left corner alone decides, so a cell cut off at the right or bottom counts as seen.
    if (grid.contains(rect.topLeft())) {
        if (repaint)
            RedrawAllPanes(false);
        return;
    }
    // The request moves the view by the distance between the cell's bottom and the grid's, counted
    // from the grid's logical top. Unscrolled, with a heading of 20, a grid bottom of 400 and a
    // cell bottom of 460, it asks for 20 + 460 - 400 = 80.
    if (rect.y() < grid.y() || rect.y() > grid.bottom())
        ScrollPanesToRow(SB_THUMBTRACK, grid.y() + BottomOf(rect) - BottomOf(grid));
    // Scrolling down or up changes y alone, so the rectangles taken before it still hold for x.
    if (rect.x() < grid.x() || rect.x() > grid.right())
        ScrollPanesToColumn(SB_THUMBTRACK, RightOf(rect) + grid.x() - RightOf(grid));
}

void CTqbbView::RedrawAllPanes(bool updateScrollSizes)
{
    for (CTqbbView *pane : Panes()) {
        // Each pane has its own copy of the geometry, which must be rebuilt before the scroll
        // sizes are computed from it.
        if (updateScrollSizes) {
            pane->RebuildGeometry();
            pane->UpdateScrollSizes();
        }
        pane->update();
    }
}

void CTqbbView::OnReportChanged(const ReportChange &change)
{
    // The cases run from the widest to the narrowest and the first that applies ends the method.
    // Layout changes need new geometry, a change of edit state a full repaint, and the rest just
    // the named cells.
    constexpr ReportChange::Flags kLayout = ReportChange::Sizes | ReportChange::Structure | ReportChange::Settings;
    if (change.what & kLayout) {
        RebuildGeometry();
        UpdateScrollSizes();
        update();
        return;
    }
    if (change.what & ReportChange::EditState) {
        update();
        return;
    }
    UpdateCells(change.region);
    // A changed selection also repaints both heading strips, which lie outside the region's cells.
    if (change.what & ReportChange::Selection) {
        const QSize heading = GetHeadingSize();
        update(QRect(0, 0, width(), heading.height()));
        update(QRect(0, 0, heading.width(), height()));
    }
}

void CTqbbView::UpdateCells(const CTqbbData::Rect &region)
{
    // A region whose right or bottom lies before its left or top is empty and repaints nothing.
    if (!HasGrid() || region.right < region.left || region.bottom < region.top)
        return;
    const CTqbbData &image = GetDocument()->Image();
    const int left = qMax(region.left, m_nFirstCol);
    const int top = qMax(region.top, m_nFirstRow);
    const QRect client = ClientArea();
    if (left > region.right || top > region.bottom)
        return;
    QRect dirty = ClientCellRect(left, top).united(ClientCellRect(region.right, region.bottom));
    // A cell of a merged range shows the range's text: repaint the range.
    const QRect visible = dirty.intersected(client);
    // The loops stop at the edge of the visible part, so a region covering the whole report costs
    // no more than the cells on screen.
    for (int r = top; r <= region.bottom && ClientCellRect(0, r).y() <= visible.bottom(); ++r) {
        for (int c = left; c <= region.right && ClientCellRect(c, 0).x() <= visible.right(); ++c) {
            const int index = image.CellIndex(r, c);
            // The tables may be shorter than the grid; a cell beyond their end has no range to
            // add.
            if (index >= image.m_aligns.size() || index >= image.m_spanStarts.size())
                continue;
            const CTqbbData::Pair align = image.m_aligns.at(index);
            // A pair such as (2, 3) is skipped, while (2, 4) and (5, 0) both go on to the range.
            if (align.first < 4 && align.second != 4)
                continue;
            // These pairs hold the column first and the row second, the reverse of CellIndex's
            // arguments.
            const CTqbbData::Pair first = image.m_spanStarts.at(index);
            const CTqbbData::Pair last = image.m_spanEnds.at(index);
            dirty |= ClientCellRect(first.first, first.second).united(ClientCellRect(last.first, last.second));
        }
    }
    // The margin of four pixels takes in lines drawn along the outer edges of the cells.
    update(dirty.adjusted(-4, -4, 4, 4).intersected(client));
}

void CTqbbView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect client = ClientArea();
    painter.setClipRect(client);
    // Done before the test for a grid, so that a report without one shows plain white instead of
    // old pixels.
    painter.fillRect(event->rect().intersected(client), Qt::white);
    CTqbbDoc *doc = GetDocument();
    if (!doc || !HasGrid())
        return;
    PrintPainter dc(&painter);
    ReportGridPainter::Area area;
    area.firstColumn = m_nFirstCol;
    area.firstRow = m_nFirstRow;
    area.heading = GetHeadingSize();
    area.origin = QPoint(area.heading.width(), area.heading.height());
    area.client = client;
    area.drawRect = GetGridRect(true);
    area.corner = GetPaneIndex() == 0;
    area.lastColumn = doc->Image().nColNum - 1;
    area.lastRow = doc->Image().nRowNum - 1;
    ReportDevice device;
    // Dividing by 100.0 keeps the fraction: a zoom of 75 gives 0.75.
    device.fontScale = doc->Image().nScrFact / 100.0;
    ReportGridPainter grid(dc, *doc, m_geometry, device, area);
    // Cells are clipped to the grid so that they cannot paint over the headings. The clip is then
    // widened to the client area for the frame.
    painter.setClipRect(area.drawRect.intersected(event->rect()));
    grid.DrawGrid(event->rect());
    painter.setClipRect(client.intersected(event->rect()));
    grid.DrawFrame();
    // The caret inverts what lies beneath it, so the grid must be finished first.
    if (hasFocus() && !IsReadOnly())
        PaintCaret(dc);
    PaintResizeLine(painter);
}

// XOR with white inverts each pixel, so the caret shows on light and dark cells alike: black
// becomes white and white black. Saving and restoring the painter keeps this mode from reaching
// the resize line drawn next.
void CTqbbView::PaintCaret(PrintPainter &dc)
{
    const QRect caret = CaretRect();
    if (caret.isEmpty())
        return;
    QPainter *painter = dc.Painter();
    painter->save();
    painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter->fillRect(caret, Qt::white);
    painter->restore();
}

// Accepted even without a grid, so the event does not travel on to the parent. Each event asks for
// one line step whatever the size of its angle, and the panes beside this one follow.
void CTqbbView::wheelEvent(QWheelEvent *event)
{
    event->accept();
    if (!HasGrid())
        return;
    ScrollPanesToRow(event->angleDelta().y() <= 0 ? SB_LINEDOWN : SB_LINEUP, 0);
}
