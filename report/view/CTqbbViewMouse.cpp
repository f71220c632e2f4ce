// The report view and the mouse: what lies under the pointer (a cell, a
// heading, a border between two headings) and the cursor it shows; a
// press, a drag and a release selecting cells, characters, columns or
// rows; the timer that keeps scrolling while the pointer is outside the
// grid; a dragged border resizing its column or row; the right-button
// menu.
#include "CTqbbView.h"

#include "CTqbbChildFrm.h"
#include "ReportRowsColumns.h"
#include "ReportSelection.h"
#include "ReportSplitter.h"

#include "report/model/CTqbbDoc.h"
#include "util/TextUtil.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

namespace {

// How near a border the pointer grabs it, in pixels either side.
constexpr int kBorderReach = 3;
// The auto-scroll timer's period while the button is held.
constexpr int kScrollTimerMs = 100;
// How far beyond the client edge the stored pointer is pushed, so that
// every tick steps on.
constexpr int kBeyondEdge = 100;

} // namespace

// Writes the column and row under the point to cell and returns how the cell is hit. While the
// button is held, a point outside the grid still gets coordinates although the result is
// MouseNone, and ExtendSelectionTo steers by them.
int CTqbbView::CellAtPoint(const QPoint &point, QPoint *cell)
{
    *cell = QPoint(-1, -1);
    const QRect grid = GetGridRect(true);
    const bool inside = grid.contains(point);
    if (!m_bButtonDown && !inside)
        return MouseNone;
    // Before the grid: -1; after every cell, or after the grid: the count.
    const QPoint logical = point - grid.topLeft() + ScrollPosition();
    if (point.x() >= grid.left())
        cell->setX(point.x() > grid.right() || logical.x() >= m_geometry.Width()
                       ? m_geometry.Columns()
                       : m_geometry.ColumnAtOffset(logical.x() + 1));
    // Each axis is settled by itself. With 10 columns and 20 rows, a drag below the grid under
    // column 3 gives (3, 20), and one to the left of row 5 gives (-1, 5).
    if (point.y() >= grid.top())
        cell->setY(point.y() > grid.bottom() || logical.y() >= m_geometry.Height()
                       ? m_geometry.Rows()
                       : m_geometry.RowAtOffset(logical.y() + 1));
    const ReportCursor cursor = GetDocument()->Cursor();
    if (cell->x() == cursor.column && cell->y() == cursor.row && inside) {
        setCursor(Qt::IBeamCursor);
        return MouseCurrentCell;
    }
    const bool onCell = cell->x() >= 0 && cell->y() >= 0 && cell->x() < m_geometry.Columns()
                     && cell->y() < m_geometry.Rows();
    // The coordinates stay in cell here, and no cursor is set, so the caller can go on to the
    // headings.
    if (!inside || !onCell)
        return MouseNone;
    setCursor(Qt::CrossCursor);
    return MouseCell;
}

// Walks the headings from the first visible column or row, adding up sizes until the point falls
// on a heading or near its far border. The coordinate of the other axis stays -1, which is how
// later code tells a row (x is -1), a column (y is -1) and the corner (both) apart.
int CTqbbView::HeadingAtPoint(const QPoint &point, QPoint *cell, int *grab)
{
    *cell = QPoint(-1, -1);
    const QSize heading = GetHeadingSize();
    const QRect client = ClientArea();
    if (!client.contains(point))
        return MouseNone;
    const bool inLetters = point.y() < heading.height();
    const bool inNumbers = point.x() < heading.width();
    if (inLetters && inNumbers) {
        setCursor(Qt::CrossCursor);
        return MouseHeading;
    }
    if (!inLetters && !inNumbers)
        return MouseNone;
    const bool across = inLetters;
    const ReportGeometry::Axis axis = across ? ReportGeometry::Across : ReportGeometry::Down;
    const int at = across ? point.x() : point.y();
    const int count = m_geometry.Count(axis);
    int edge = across ? heading.width() : heading.height();
    for (int i = across ? m_nFirstCol : m_nFirstRow; i < count; ++i) {
        const int start = edge;
        edge += m_geometry.Size(axis, i);
        // With a start of 40 and a size of 60 the far edge is 100: points 40 to 96 are the
        // heading, 97 to 103 the border. A point just past a border still counts for the earlier
        // column or row, because the loop meets that one first.
        if (at >= start && at < edge - kBorderReach) {
            (across ? cell->rx() : cell->ry()) = i;
            setCursor(Qt::CrossCursor);
            return MouseHeading;
        }
        if (qAbs(at - edge) <= kBorderReach) {
            *grab = at - edge;
            // A hidden column or row has no width to point at, so the far half of the border
            // before it stands for it. With the edge at 100, points 97 to 99 resize line i and 100
            // to 103 open the hidden line i + 1.
            const bool hiddenNext = i + 1 < count && m_geometry.Size(axis, i + 1) < 1 && at >= edge;
            (across ? cell->rx() : cell->ry()) = hiddenNext ? i + 1 : i;
            setCursor(across ? Qt::SplitHCursor : Qt::SplitVCursor);
            return hiddenNext ? MouseHiddenBorder : MouseBorder;
        }
        if (edge > (across ? client.right() : client.bottom()))
            break;
    }
    return MouseNone;
}

// Decides what the whole drag will be: m_nMouseMode and m_pressed set here steer the moves, the
// timer ticks and the release. Cells are tried before headings, and a press on neither leaves the
// button flag and the timer alone.
void CTqbbView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !HasGrid()) {
        View::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    GetDocument()->CloseTypingStep();
    m_modifiers = event->modifiers();
    const QPoint point = event->position().toPoint();
    m_lastMouse = point;
    m_nMouseMode = CellAtPoint(point, &m_pressed);
    if (m_nMouseMode == MouseNone)
        m_nMouseMode = HeadingAtPoint(point, &m_pressed, &m_nGrabOffset);
    if (m_nMouseMode == MouseNone)
        return;
    if (m_nMouseMode == MouseBorder || m_nMouseMode == MouseHiddenBorder)
        TrackResize(point, ResizePress);
    else
        SelectAtPoint(point);
    // Set after the hit test, because CellAtPoint treats a point outside the grid differently once
    // the flag is on.
    m_bButtonDown = true;
    // A zero id means no timer runs. It also starts for a border drag, where ExtendSelectionTo
    // ignores its ticks.
    if (!m_nTimerId)
        m_nTimerId = startTimer(kScrollTimerMs);
}

void CTqbbView::mouseMoveEvent(QMouseEvent *event)
{
    if (!HasGrid()) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    const QPoint point = event->position().toPoint();
    m_lastMouse = point;
    if (m_bButtonDown) {
        if (m_nMouseMode == MouseBorder || m_nMouseMode == MouseHiddenBorder)
            TrackResize(point, ResizeMove);
        else
            ExtendSelectionTo(point);
        return;
    }
    // Hovering uses local variables, so m_pressed and m_nGrabOffset keep their values. The hit
    // tests are called for the cursor they set; when both find nothing, neither has set one and
    // the arrow is put back below.
    QPoint cell;
    int grab = 0;
    int mode = CellAtPoint(point, &cell);
    if (mode == MouseNone)
        mode = HeadingAtPoint(point, &cell, &grab);
    if (mode == MouseNone)
        setCursor(Qt::ArrowCursor);
}

void CTqbbView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_bButtonDown) {
        View::mouseReleaseEvent(event);
        return;
    }
    // The resize is finished before the mode is cleared, since the mode is what tells a border
    // drag from a selection.
    if (m_nMouseMode == MouseBorder || m_nMouseMode == MouseHiddenBorder)
        TrackResize(event->position().toPoint(), ResizeRelease);
    // ExtendSelectionTo does not update the format bar while it stores ranges, so it is brought up
    // to date once at the end of the drag.
    if (HasGrid() && GetDocument()->Cursor().mode != ReportCursor::Cell)
        UpdateFormatBar();
    if (m_nTimerId)
        killTimer(m_nTimerId);
    m_nTimerId = 0;
    m_bButtonDown = false;
    m_nMouseMode = MouseNone;
}

// A double click is no second press.
void CTqbbView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The default QWidget handler would call mousePressEvent and start another drag.
    event->ignore();
}

void CTqbbView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_nTimerId) {
        View::timerEvent(event);
        return;
    }
    // Replays the last pointer position, so a pointer held still outside the grid goes on
    // extending the selection without any move events.
    ExtendSelectionTo(m_lastMouse);
}

// Turns a press into a cursor. A heading selects whole columns or rows, a plain press on a cell
// makes it current, and a press with Shift or Ctrl selects characters in the current cell or a
// range up to the pressed one.
void CTqbbView::SelectAtPoint(const QPoint &point)
{
    CTqbbDoc *doc = GetDocument();
    const CTqbbData &image = doc->Image();
    const int lastColumn = image.nColNum - 1;
    const int lastRow = image.nRowNum - 1;
    ReportCursor cursor = doc->Cursor();
    const int wasMode = cursor.mode;
    const QPoint pressed = m_pressed;
    const bool modified = IsShiftDown() || IsCtrlDown();
    ReportSelection::Extend(cursor, pressed.x(), pressed.y(), IsShiftDown(), IsCtrlDown());
    const auto store = [&] {
        ReportSelection::Clamp(cursor, image.nColNum, image.nRowNum);
        doc->SetCursor(cursor);
        UpdateFormatBar();
    };
    // In a report of 5 columns and 8 rows, a plain press on column heading 2 gives left and right
    // 2, top 0 and bottom 7, with the current cell at (2, 0). The corner gives 0 to 4 and 0 to 7.
    if (m_nMouseMode == MouseHeading) {
        cursor.mode = ReportCursor::Ranges;
        // A row heading or the corner spans every column; a column heading
        // or the corner every row.
        if (pressed.x() < 0) {
            cursor.anchor.left = 0;
            cursor.anchor.right = lastColumn;
            cursor.column = 0;
        } else if (modified) {
            cursor.anchor.right = pressed.x();
        } else {
            cursor.anchor.left = cursor.anchor.right = cursor.column = pressed.x();
        }
        if (pressed.y() < 0) {
            cursor.anchor.top = 0;
            cursor.anchor.bottom = lastRow;
            cursor.row = 0;
        } else if (modified) {
            cursor.anchor.bottom = pressed.y();
        } else {
            cursor.anchor.top = cursor.anchor.bottom = cursor.row = pressed.y();
        }
        cursor.caret = 0;
        store();
        return;
    }
    if (!modified) {
        cursor.anchor = {pressed.x(), pressed.y(), pressed.x(), pressed.y()};
        // Coming from a range, the current cell is moved and stored before SetCurrentCell places
        // the caret; from the other modes the move is left to SetCurrentCell.
        if (wasMode == ReportCursor::Ranges) {
            cursor.column = pressed.x();
            cursor.row = pressed.y();
            cursor.mode = ReportCursor::Cell;
            store();
            SetCurrentCell(point.x(), point.y(), true, RedrawFormer);
            return;
        }
        cursor.mode = ReportCursor::Cell;
        doc->SetCursor(cursor);
        SetCurrentCell(point.x(), point.y(), true, m_nMouseMode == MouseCurrentCell ? KeepFormer : RedrawFormer);
        return;
    }
    // With a modifier, a press inside the current cell selects characters instead of a range of
    // one cell.
    if (m_nMouseMode == MouseCurrentCell && cursor.mode != ReportCursor::Ranges) {
        cursor.mode = ReportCursor::Characters;
        doc->SetCursor(cursor);
        SetCurrentCell(point.x(), point.y(), true, KeepFormer);
        return;
    }
    cursor.mode = ReportCursor::Ranges;
    cursor.anchor.right = pressed.x();
    cursor.anchor.bottom = pressed.y();
    store();
}

// Runs for each move and each timer tick of a selection drag, so it must cope with being called
// repeatedly for the same point. The right and bottom of the anchor follow the pointer while left
// and top stay, so a drag from column 5 to 2 hands Clamp left 5 and right 2.
void CTqbbView::ExtendSelectionTo(const QPoint &point)
{
    if (!m_bButtonDown || m_nMouseMode == MouseBorder || m_nMouseMode == MouseHiddenBorder || !HasGrid())
        return;
    CTqbbDoc *doc = GetDocument();
    const CTqbbData &image = doc->Image();
    ReportCursor cursor = doc->Cursor();
    QPoint cell;
    const int hit = CellAtPoint(point, &cell);
    const auto store = [&] {
        ReportSelection::Clamp(cursor, image.nColNum, image.nRowNum);
        doc->SetCursor(cursor);
    };
    if (hit == MouseCurrentCell) {
        const int wasMode = cursor.mode;
        cursor.mode = ReportCursor::Characters;
        // The drag has come back from a range to the current cell. This call just closes the range
        // on that cell and switches to Characters; the next one places the characters.
        if (wasMode == ReportCursor::Ranges) {
            cursor.anchor.right = cell.x();
            cursor.anchor.bottom = cell.y();
            store();
            return;
        }
        doc->SetCursor(cursor);
        SetCurrentCell(point.x(), point.y(), true, KeepFormer);
        const ReportCursor placed = doc->Cursor();
        // A tick soon after a plain press arrives here with the pointer unmoved. With no
        // characters covered, the mode goes back to Cell; otherwise merely holding the button
        // would turn it into a character selection.
        if (wasMode == ReportCursor::Cell && placed.charFrom == placed.charTo) {
            ReportCursor back = placed;
            back.mode = ReportCursor::Cell;
            doc->SetCursor(back);
        }
        return;
    }
    const bool pressedOnCell = m_pressed.x() >= 0 && m_pressed.y() >= 0;
    if (hit == MouseCell && pressedOnCell) {
        // Stores only a real change, so ticks over the same cell do not set the cursor again.
        if (cell != QPoint(cursor.anchor.right, cursor.anchor.bottom) || cursor.mode != ReportCursor::Ranges) {
            cursor.mode = ReportCursor::Ranges;
            cursor.anchor.right = cell.x();
            cursor.anchor.bottom = cell.y();
            store();
        }
        return;
    }
    cursor.mode = ReportCursor::Ranges;
    const bool rowInGrid = cell.y() >= 0 && cell.y() < image.nRowNum;
    const bool columnInGrid = cell.x() >= 0 && cell.x() < image.nColNum;
    // From a row heading (or the corner) the pointer picks the last row,
    // from a column heading the last column.
    if (!pressedOnCell) {
        // A corner press whose pointer is still in the corner changes nothing; without this return
        // it would reach StepTowards and move the selection.
        if (m_pressed.x() < 0 && m_pressed.y() < 0 && cell.x() < 0 && cell.y() < 0)
            return;
        // Only the row has to be valid: dragging from row heading 3 to heading 6 reports (-1, 6)
        // and sets bottom to 6. A row outside the report falls through to StepTowards.
        if (m_pressed.x() < 0 && rowInGrid) {
            if (cursor.anchor.bottom != cell.y()) {
                cursor.anchor.bottom = cell.y();
                store();
            }
            return;
        }
        if (m_pressed.y() < 0 && columnInGrid) {
            if (cursor.anchor.right != cell.x()) {
                cursor.anchor.right = cell.x();
                store();
            }
            return;
        }
    }
    StepTowards(point, cell);
}

// One row or column toward a pointer outside the grid, as the arrow key
// with the button down (which extends the range and scrolls); the stored
// pointer goes beyond the client edge so that the timer steps on.
void CTqbbView::StepTowards(const QPoint &point, const QPoint &cell)
{
    CTqbbDoc *doc = GetDocument();
    ReportCursor cursor = doc->Cursor();
    cursor.mode = ReportCursor::Ranges;
    // The key handlers are given just the key, so the Ranges mode must be in the document before
    // they are called.
    doc->SetCursor(cursor);
    const Qt::KeyboardModifiers held = m_modifiers;
    // The modifiers of the press are put aside so that the steps count as plain arrow keys. They
    // are restored at the end, so a return added in between would lose them.
    m_modifiers = Qt::NoModifier;
    const QRect grid = GetGridRect(true);
    const QRect client = ClientArea();
    // The vertical and horizontal tests are separate, so a pointer beyond a corner steps both
    // ways. The cell test also catches a point within the grid rectangle but past the last row.
    if (point.y() < grid.top() || cell.y() < 0) {
        OnVertKey(Qt::Key_Up);
        // With the client top at 0 this stores -100, which the next tick again finds above the
        // grid. A real mouse move overwrites it and so ends the stepping.
        m_lastMouse.setY(client.top() - kBeyondEdge);
    } else if (point.y() > grid.bottom() || cell.y() >= doc->Image().nRowNum) {
        OnVertKey(Qt::Key_Down);
        m_lastMouse.setY(client.bottom() + kBeyondEdge);
    }
    if (point.x() < grid.left() || cell.x() < 0) {
        OnHorzKey(Qt::Key_Left);
        m_lastMouse.setX(client.left() - kBeyondEdge);
    } else if (point.x() > grid.right() || cell.x() >= doc->Image().nColNum) {
        OnHorzKey(Qt::Key_Right);
        m_lastMouse.setX(client.right() + kBeyondEdge);
    }
    m_modifiers = held;
}

// Carries one phase of a border drag to this pane and to the splitter panes that share the dragged
// line. The status is shown after the drawing because it reads the new position, and the release
// applies the size from this pane alone.
void CTqbbView::TrackResize(const QPoint &point, int phase)
{
    const bool rowBorder = m_pressed.x() < 0;
    QList<CTqbbView *> sharing{this};
    if (m_splitter) {
        for (CTqbbView *pane : m_splitter->Panes()) {
            const bool shares = rowBorder ? pane->m_nPaneRow == m_nPaneRow : pane->m_nPaneCol == m_nPaneCol;
            if (pane == this || !shares)
                continue;
            sharing.append(pane);
            // The press reached just one pane, but drawing reads each pane's own fields, so the
            // others get copies. Their line position is reset because ApplyResize clears it in the
            // dragged pane only.
            if (phase == ResizePress) {
                pane->m_pressed = m_pressed;
                pane->m_nGrabOffset = m_nGrabOffset;
                pane->m_nResizeLine = -1;
            }
        }
    }
    // The panes of one splitter row (column) share their rows (columns) and
    // so the line's position.
    for (CTqbbView *pane : sharing)
        pane->DrawResizeLine(point, phase);
    ShowSizeStatus(phase);
    if (phase == ResizeRelease)
        ApplyResize();
}

void CTqbbView::DrawResizeLine(const QPoint &point, int phase)
{
    const bool rowBorder = m_pressed.x() < 0;
    // Taking off the grab offset gives the border itself: grabbed at 102 with the border at 100
    // the offset is 2, so the line starts at 100, and moving to 130 puts it at 128.
    const int position = (rowBorder ? point.y() : point.x()) - m_nGrabOffset;
    if (phase == ResizeRelease) {
        // The position stays for ApplyResize; the line goes.
        m_bShowResizeLine = false;
        update();
        return;
    }
    const QRect grid = GetGridRect(true);
    // Outside the grid the line stays at its last valid position, and the release uses that one.
    if (rowBorder ? position < grid.top() || position > grid.bottom()
                  : position < grid.left() || position > grid.right())
        return;
    m_nResizeLine = position;
    m_bShowResizeLine = true;
    update();
}

void CTqbbView::PaintResizeLine(QPainter &painter) const
{
    if (!m_bShowResizeLine || m_nResizeLine < 0)
        return;
    const QRect client = ClientArea();
    painter.setClipRect(client);
    painter.setPen(QPen(Qt::black, 1));
    if (m_pressed.x() < 0)
        painter.drawLine(client.left(), m_nResizeLine, client.right(), m_nResizeLine);
    else
        painter.drawLine(m_nResizeLine, client.top(), m_nResizeLine, client.bottom());
}

void CTqbbView::ShowSizeStatus(int phase)
{
    if (phase == ResizeRelease) {
        SetStatusText(0, QString());
        return;
    }
    if (m_nResizeLine < 0)
        return;
    const double perMillimetre = GetDocument()->Image().nScrFact * ReportGeometry::kScreenPixelsPerUnit * 0.01 * 10;
    // The coordinate of the other axis is -1 here, so it is raised to 0 to ask for a real cell.
    const QRect from = ClientCellRect(qMax(0, m_pressed.x()), qMax(0, m_pressed.y()));
    if (m_pressed.x() < 0)
        SetStatusText(0, QString::asprintf("%d 行高：%.1f毫米", m_pressed.y() + 1,
                                           (m_nResizeLine - from.top()) / perMillimetre));
    else
        SetStatusText(0, ColumnLetters(m_pressed.x())
                             + QString::asprintf(" 栏宽：%.1f毫米", (m_nResizeLine - from.left()) / perMillimetre));
}

// The dragged column (row) gets the distance from its near edge to the
// line; a line before that edge collapses it and goes on to the one
// before, so that a border dragged back over whole columns hides them.
void CTqbbView::ApplyResize()
{
    if (m_nResizeLine < 0)
        return;
    CTqbbDoc *doc = GetDocument();
    // The sizes are changed in a copy, and the document gets them in one edit at the end.
    CTqbbData edited = doc->Image();
    const bool rowBorder = m_pressed.x() < 0;
    const ReportGeometry::Axis axis = rowBorder ? ReportGeometry::Down : ReportGeometry::Across;
    int index = rowBorder ? m_pressed.y() : m_pressed.x();
    const auto nearEdge = [&](int i) {
        const QRect cell = ClientCellRect(rowBorder ? 0 : i, rowBorder ? i : 0);
        return rowBorder ? cell.top() : cell.left();
    };
    const auto setSize = [&](int i, int pixels) {
        if (rowBorder)
            ReportRowsColumns::SetRowHeight(edited, i, pixels);
        else
            ReportRowsColumns::SetColumnWidth(edited, i, pixels);
    };
    const int first = m_nResizeLine - nearEdge(index);
    // An unmoved border gives back the present size, so a mere click on it makes no edit.
    if (first == m_geometry.Size(axis, index)) {
        m_nResizeLine = -1;
        return;
    }
    int pixels = first;
    bool pastStart = false;
    // With column 1 starting at 100, column 2 at 200 and the line dragged from column 2 to 150,
    // column 2 gets distance -50 and width 0, then column 1 gets 50 and the loop ends. A line
    // before every start hides them all down to index 0.
    while (index >= 0) {
        const int distance = m_nResizeLine - nearEdge(index);
        setSize(index, qMax(0, distance));
        if (distance >= 0)
            break;
        pastStart = true;
        --index;
    }
    // The distance is negative in that case, so the selection is given 0.
    if (pastStart)
        pixels = 0;
    ReportRowsColumns::SetSizeForSelection(edited, doc->Cursor(), rowBorder ? -1 : m_pressed.x(),
                                           rowBorder ? m_pressed.y() : -1, pixels);
    m_nResizeLine = -1;
    doc->ApplyEdit(edited);
    RedrawAllPanes(true);
    EnsureCellVisible(true);
}
