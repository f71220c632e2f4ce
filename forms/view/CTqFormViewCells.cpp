// The form view's current cell and caret, its selection, the hit test of
// the mouse, moving with keys and mouse, and dragging the borders of body
// columns and rows.
#include "CTqFormView.h"

#include "ui/PrintPainter.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

using namespace FormArea;

namespace {

// Turns mouse points and keys into a current cell, a caret and a selection for the form view.
// HitTest names the cell or border under a point, and the key handlers work out a neighbouring
// cell; both end in SetCurrentCell, which reports a finished edit, places the caret and updates
// the selection before it changes m_current. The selection runs from m_anchor and m_nAnchorCaret
// to m_current and m_nCaret, so moving the anchor along collapses it and leaving it behind extends
// it. m_modifiers holds the Shift state during one event, and m_nMouseState tells selecting from
// dragging a border between press and release.
const QString kColumnBorder = QStringLiteral("TEXTH");
// The border names must equal what HitTest builds from a band's area and a letter, because
// SelectByBorder, UpdateCursor and TrackBorderDrag compare against them.
const QString kRowBorder = QStringLiteral("TEXTV");
const QString kRowHead = QStringLiteral("TEXTL");
const QString kCorner = QStringLiteral("FORMHEADL");

bool isCellArea(const QString &area)
{
    return area == Text || area == Head || area == Foot;
}

// The characters of a step over the caret: a surrogate pair counts as one.
int stepForward(const QString &text, int caret)
{
    // At the end of the text this still answers 1, so callers check the caret against the size
    // first.
    return caret + 1 < text.size() && text.at(caret).isHighSurrogate() ? 2 : 1;
}

int stepBack(const QString &text, int caret)
{
    // Needs a caret no greater than the text size, as the character before it is read. With caret
    // 1 there is no room for a pair and the step is 1.
    return caret >= 2 && text.at(caret - 1).isLowSurrogate() ? 2 : 1;
}

} // namespace

bool CTqFormView::CellExists(const Cell &cell) const
{
    if (cell.row < 0 || cell.col < 0)
        return false;
    if (cell.area == Text)
        return cell.row < m_nRows && cell.col < ColumnCount();
    // Rows of the head and foot have cell counts of their own, so the column is checked against
    // this row's count and not against ColumnCount().
    if (cell.area == Head || IsFoot(cell.area))
        return cell.col < GetCellCount(cell.row, cell.area);
    return false;
}

int CTqFormView::LastCellOf(int nRow, const QString &area) const
{
    return GetCellCount(nRow, area) - 1;
}

void CTqFormView::FetchEditCell(const Cell &cell)
{
    m_edit = EditCell();
    m_edit.cell = cell;
    GetCell(cell.row, cell.col, cell.area, &m_edit.text, &m_edit.type, &m_edit.width, &m_edit.decimals);
    m_edit.entryText = m_edit.text;
}

// Reads the current cell afresh and collapses the selection onto the caret. The text found now
// becomes the entry text, so whatever was typed before no longer counts as a change.
void CTqFormView::LoadCurrentCell()
{
    FetchEditCell(m_current);
    m_anchor = m_current;
    m_nAnchorCaret = m_nCaret;
}

// The selection is extended by SelectByBorder through m_bExtend, by a mouse move with the button
// held, or by Shift in the event being handled.
bool CTqFormView::Extending() const
{
    return m_bExtend || m_nMouseState == MouseSelecting || (m_modifiers & Qt::ShiftModifier);
}

// Cells that do not exist (a row past the end, an area without cells) are
// refused like areas other than the body, page head and page foot.
int CTqFormView::SetCurrentCell(int nRow, int nCol, int nCaret, const QString &area, int x, int y, bool bSelect)
{
    if (!isCellArea(area))
        return 0;
    // A copy is needed because callers such as focusInEvent pass m_current's own area, and
    // m_current is overwritten below.
    const Cell target{nRow, nCol, area};
    if (!CellExists(target))
        return 0;
    // On leaving the edited cell its text is read again and reported just when it differs from the
    // text at entry. This comes before the leave hook and before m_edit is refilled, which would
    // lose the old entry text.
    if (m_bEditMode && !(target == m_edit.cell)) {
        QString text;
        if (GetCell(m_edit.cell.row, m_edit.cell.col, m_edit.cell.area, &text, nullptr, nullptr, nullptr)
            && text != m_edit.entryText)
            OnCellChanged(text, m_edit.cell.row, m_edit.cell.col, m_edit.cell.area);
        FetchEditCell(target);
    }
    const bool moved = !(target == m_current);
    if (moved) {
        OnLeaveCell(m_current.row, m_current.col, m_current.area);
        InvalidateCell(m_current);
    }
    // PlaceCaret and UpdateSelection compare the target with the cell being left, so m_current
    // must still be the old one here. OnLeaveCell and OnEnterCell see the old m_current as well.
    PlaceCaret(target, nCaret, x, y, bSelect);
    if (moved)
        OnEnterCell(target.row, target.col, target.area);
    m_current = target;
    InvalidateCell(target);
    ShowCaretIfVisible(true);
    return 1;
}

// A click puts the caret before the character under it; the text shown
// scrolls so that the caret can be seen.
void CTqFormView::PlaceCaret(const Cell &target, int nCaret, int x, int y, bool bSelect)
{
    QString text;
    GetCell(target.row, target.col, target.area, &text, nullptr, nullptr, nullptr);
    // Zero for both coordinates means that no click is given and nCaret counts. The mouse handlers
    // therefore pass a y of at least 1.
    const bool click = x != 0 || y != 0;
    const bool sameCell = target == m_current;
    const int x0 = GetColumnLeft(target.col, false, target.area, target.row, true);
    int caret = nCaret;
    if (click)
        caret = sameCell ? m_nCaret : CharIndexAtX(text, target.area, x - x0);
    // Moves up and down carry the old caret into another text, which may be shorter. A caret that
    // lands inside a surrogate pair is pushed behind it.
    caret = qBound(0, caret, int(text.size()));
    if (caret < text.size() && text.at(caret).isLowSurrogate())
        ++caret;
    const int width = GetCellWidth(target.col, false, target.area, target.row);
    m_nFirstVisible = 0;
    // Drops characters from the left until the text up to the caret fits the cell. With characters
    // 10 wide, a width of 50 and caret 8, the start moves to 3, where the remaining five
    // characters take exactly 50.
    while (m_nFirstVisible < caret
           && GetTextWidth(text.mid(m_nFirstVisible, caret - m_nFirstVisible), target.area, false) > width)
        m_nFirstVisible += stepForward(text, m_nFirstVisible);
    // In the current cell the text may already be scrolled, so the old caret was used above to
    // find the first visible character, and the click is counted from there. With first visible 3
    // and characters 10 wide, a click 20 from the left gives 3 + 2 = 5.
    if (click && sameCell)
        caret = m_nFirstVisible + CharIndexAtX(text.mid(m_nFirstVisible), target.area, x - x0);
    m_nCaretOffset = GetTextWidth(text.mid(m_nFirstVisible, caret - m_nFirstVisible), target.area, false);
    // Extending within the one cell leaves the anchor caret where it is, which makes a text
    // selection between the two carets. UpdateSelection would find the block unchanged, so the
    // cell is repainted here instead.
    if (Extending() && m_anchor == m_current && sameCell)
        InvalidateCell(target);
    else if (bSelect)
        UpdateSelection(target, caret);
    m_nCaret = caret;
}

// Finds the first character whose right edge lies beyond the offset. With characters 10 wide,
// offset 25 gives index 2, a negative offset gives 0, and an offset past the text gives its
// length.
int CTqFormView::CharIndexAtX(const QString &text, const QString &area, int offset) const
{
    for (int i = 0; i < text.size(); i += stepForward(text, i)) {
        if (GetTextWidth(text.left(i + stepForward(text, i)), area, false) > offset)
            return i;
    }
    return int(text.size());
}

// The block between two body cells, with columns as x and rows as y, cut to the rows on the page.
// With anchor row 2, target row 9, first row 5 and ten rows per page, rows 5 to 9 remain. Cells
// outside the body give an empty rectangle.
QRect CTqFormView::GetSelectionRect(const Cell &anchor, const Cell &target) const
{
    if (anchor.area != Text || target.area != Text)
        return QRect();
    QRect block(QPoint(qMin(anchor.col, target.col), qMin(anchor.row, target.row)),
                QPoint(qMax(anchor.col, target.col), qMax(anchor.row, target.row)));
    const int rows = GetRowsPerPage(false);
    const QRect visible(0, m_nScrollRow, qMax(1, ColumnCount()), qMax(0, rows));
    return block & visible;
}

// Unlike GetSelectionRect this is not cut to the page, so rows scrolled out of view still belong
// to the block.
QRect CTqFormView::SelectionBlock() const
{
    if (m_anchor.area != Text || m_current.area != Text)
        return QRect();
    return QRect(QPoint(qMin(m_anchor.col, m_current.col), qMin(m_anchor.row, m_current.row)),
                 QPoint(qMax(m_anchor.col, m_current.col), qMax(m_anchor.row, m_current.row)));
}

// A block needs two different body cells; a single cell with marked text is left to
// HasTextSelection.
bool CTqFormView::HasBlock() const
{
    return m_anchor.area == Text && m_current.area == Text
           && (m_anchor.row != m_current.row || m_anchor.col != m_current.col);
}

bool CTqFormView::HasTextSelection() const
{
    return m_anchor == m_current && m_nAnchorCaret != m_nCaret;
}

bool CTqFormView::HasSelection() const
{
    return !(m_anchor == m_current) || m_nAnchorCaret != m_nCaret;
}

// Without extending, or when the new block is empty, the selection
// collapses onto the target; otherwise the anchor stays and the block runs
// to the target.
void CTqFormView::UpdateSelection(const Cell &target, int nCaret)
{
    const QRect before = GetSelectionRect(m_anchor, m_current);
    const QRect after = GetSelectionRect(m_anchor, target);
    const bool extending = Extending();
    // Mouse moves that stay over the same cell leave the visible block as it was and need no
    // repaint.
    if (extending && before == after)
        return;
    // The old block has to be repainted before the anchor moves, because HasBlock works from the
    // anchor and m_current as they stand.
    InvalidateSelection();
    if (!extending || after.isEmpty()) {
        m_anchor = target;
        m_nAnchorCaret = nCaret;
    }
}

void CTqFormView::InvalidateSelection()
{
    if (HasBlock())
        InvalidateBody();
    else
        InvalidateCell(m_current);
}

bool CTqFormView::IsInsideSelection(const Cell &cell) const
{
    return HasBlock() && cell.area == Text && SelectionBlock().contains(cell.col, cell.row);
}

void CTqFormView::ShowCaretIfVisible(bool bShow)
{
    // The caret needs edit mode, the focus, room for at least one body row and a current cell that
    // still exists.
    bool show = bShow && m_bEditMode && m_bFocus && GetRowsPerPage(false) > 0 && CellExists(m_current);
    // A body cell scrolled off the page keeps its place as current cell, but its caret is hidden.
    if (show && m_current.area == Text)
        show = m_current.row >= m_nScrollRow && m_current.row < m_nScrollRow + GetRowsPerPage(false);
    if (show)
        show = ClientRect().contains(CaretPoint());
    // A visible caret is repainted even when it was shown before, since it may have moved within
    // the cell. A caret that stays hidden costs nothing.
    if (show != m_bCaretShown || show) {
        m_bCaretShown = show;
        InvalidateCell(m_current);
    }
}

// Rows and columns of the page under a point: a cell, the border left of a
// column ("H"), the line above a row ("V"), the margin left of a row ("L"),
// or nothing ("OUTCLIENT").
CTqFormView::Cell CTqFormView::HitTest(const QPoint &client) const
{
    const Cell nothing{0, 0, OutClient};
    const int rows = GetRowsPerPage(false);
    if (rows <= 0)
        return nothing;
    const QPoint p = ToLogical(client);
    if (p.y() < GetRowLineY(0, nullptr, Head) || p.y() > GetRowLineY(m_nFootRows, nullptr, Foot))
        return nothing;
    // Head and foot rows lay out their cells one by one, so the row is found from the line below
    // it and then each cell's rectangle is tried. A point in the row but outside its cells hits
    // nothing.
    const auto freeCell = [&](const QString &area, int count) -> Cell {
        for (int row = 0; row < count; ++row) {
            if (GetRowLineY(row + 1, nullptr, area) <= p.y())
                continue;
            for (int cell = 0; cell < GetCellCount(row, area); ++cell) {
                const QRect rect = GetCellRect(row, cell, area, nullptr);
                if (p.x() >= rect.left() && p.x() < rect.left() + rect.width())
                    return Cell{row, cell, area};
            }
            return nothing;
        }
        return nothing;
    };
    if (p.y() < GetRowLineY(0, nullptr, FormHead))
        return freeCell(Head, m_nHeadRows);
    if (p.y() >= GetRowLineY(0, nullptr, Foot))
        return freeCell(Foot, m_nFootRows);
    struct Band
    {
        const QString &area;
        int first;
        int end;
    };
    // The body band starts at the first row scrolled into view and ends at the last row of the
    // page or of the data, so rows out of view cannot be hit.
    const Band bands[] = {{FormHead, 0, m_nFormHeadRows},
                          {Text, m_nScrollRow, qMin(m_nRows, m_nScrollRow + rows)},
                          {FormFoot, 0, m_nFormFootRows}};
    const int n = ColumnCount();
    for (const Band &band : bands) {
        for (int row = band.first; row < band.end; ++row) {
            // A row whose lower line is at or above the point is passed over; the first one left
            // contains it.
            if (GetRowLineY(row + 1, nullptr, band.area) <= p.y())
                continue;
            for (int col = 0; col < n; ++col) {
                const QRect rect = GetCellRect(row, col, band.area, nullptr);
                // The gap left of column 0 is the row's margin. Left of a later column it is the
                // border that belongs to the column before.
                if (p.x() < rect.left())
                    return Cell{row, col, band.area + (col == 0 ? QStringLiteral("L") : QStringLiteral("H"))};
                if (p.x() >= rect.left() + rect.width())
                    continue;
                if (p.y() < rect.top()) {
                    if (band.area == FormFoot && row == 0)
                        return nothing;
                    return Cell{row, col, band.area + QStringLiteral("V")};
                }
                // The line under the last form foot row has no row of its own, so it is given as
                // the upper line of the row after it.
                if (p.y() >= rect.top() + rect.height() && band.area == FormFoot && row == m_nFormFootRows - 1)
                    return Cell{row + 1, col, band.area + QStringLiteral("V")};
                return Cell{row, col, band.area};
            }
            // Right of the last column the answer is the border numbered n, so that the last
            // column can be dragged too. With three columns this is 3, and FinishColumnDrag takes
            // column 2.
            return Cell{row, n, band.area + QStringLiteral("H")};
        }
    }
    return nothing;
}

// The far end first (unless Shift extends from where the anchor is), then
// the near end with the selection extended.
bool CTqFormView::SelectByBorder(int nRow, int nCol, const QString &area)
{
    const int lastRow = m_nRows - 1;
    const int lastCol = ColumnCount() - 1;
    Cell far;
    Cell near;
    if (area == kRowHead) {
        far = Cell{nRow, lastCol, Text};
        near = Cell{nRow, 0, Text};
    } else if (area == FormHead) {
        far = Cell{lastRow, nCol, Text};
        near = Cell{0, nCol, Text};
    } else if (area == kCorner) {
        far = Cell{lastRow, lastCol, Text};
        near = Cell{0, 0, Text};
    } else {
        return false;
    }
    // Without columns there is nothing to select, yet the hit still counts as handled, so
    // mousePressEvent does not go on to place a cell.
    if (lastCol < 0)
        return true;
    const int scrolled = m_nScrollRow;
    // This call must not extend, so that the anchor collapses onto the far cell. The second call
    // then moves the current cell to the near end and leaves the anchor behind.
    if (!(m_modifiers & Qt::ShiftModifier) && m_nMouseState == MouseIdle)
        SetCurrentCell(far.row, far.col, 0, far.area, 0, 0, true);
    m_bExtend = true;
    SetCurrentCell(near.row, near.col, 0, near.area, 0, 0, true);
    m_bExtend = false;
    EnsureCellVisible();
    if (area == FormHead && scrolled != 0)
        UpdateScrollSizes(true);
    InvalidateBody();
    return true;
}

void CTqFormView::EnsureCellVisible()
{
    const int rows = GetRowsPerPage(false);
    if (m_current.area == Text && rows > 0
        && (m_current.row < m_nScrollRow || m_current.row > m_nScrollRow + rows - 1)) {
        // On a page of four rows or more, two rows are left below the current one; on a smaller
        // page it comes last. Row 30 with ten rows per page gives first row 23 and a page of 23 to
        // 32. The limits keep the page within the data.
        const int first = rows < 4 ? m_current.row - rows + 1 : m_current.row - rows + 3;
        ScrollToRow(qMax(0, qMin(first, m_nRows - rows)));
    }
    if (!isCellArea(m_current.area) || !CellExists(m_current))
        return;
    const QRect rect = GetCellRect(m_current.row, m_current.col, m_current.area, nullptr);
    const int visible = ClientRect().width();
    if (m_current.area == Text) {
        // The last and first columns scroll to the very ends, so that the space beyond them is
        // seen as well.
        if (m_current.col == ColumnCount() - 1 && GetLayoutSize(false).width() > visible) {
            ScrollToX(m_hbar->maximum());
            return;
        }
        if (m_current.col == 0 && m_nScrollX > 0) {
            ScrollToX(0);
            return;
        }
    }
    const int left = GetMargins(false).left();
    if (rect.left() > m_nScrollX + visible)
        ScrollToX(left + 2 * rect.left());
    else if (rect.left() < m_nScrollX)
        ScrollToX(rect.left() - GetCharWidth(m_current.area, false) - left);
}

// Scrolls just far enough to show the cell's edge in the direction of the move. Going forward, a
// cell at 400 with width 100 in a view 300 wide scrolls to 200, which puts its right edge at the
// view's right edge.
void CTqFormView::ScrollCellIntoViewAcross(bool forward)
{
    const QRect rect = GetCellRect(m_current.row, m_current.col, m_current.area, nullptr);
    const int visible = ClientRect().width();
    if (forward && rect.left() + rect.width() > m_nScrollX + visible) {
        if (m_current.area == Text && m_current.col == ColumnCount() - 1)
            ScrollToX(m_hbar->maximum());
        else
            ScrollToX(rect.left() + rect.width() - visible);
    } else if (!forward && rect.left() < m_nScrollX) {
        ScrollToX(m_current.col == 0 ? 0 : rect.left());
    }
}

// True means the key is used up, even if nothing moved; false lets keyPressEvent insert the key's
// text.
bool CTqFormView::HandleKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (GetRowsPerPage(false) <= 0)
        return false;
    const int rows = GetRowsPerPage(false);
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete: DeleteCharacter(key); break;
    case Qt::Key_Tab:
        if (modifiers & Qt::ShiftModifier)
            MovePrevious(Qt::Key_Backtab);
        else
            MoveNext(key);
        break;
    case Qt::Key_Backtab: MovePrevious(key); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: MoveNext(Qt::Key_Return); break;
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock: return true;
    case Qt::Key_PageUp:
        if (m_current.area != Text)
            return true;
        // Page and cell move by the same number of rows, so the cell tends to keep its place on
        // the page. Scrolling comes first because the selection and the caret are worked out from
        // the rows then in view.
        ScrollToRow(m_nScrollRow - rows);
        SetCurrentCell(qMax(0, m_current.row - rows), m_current.col, m_nCaret, Text, 0, 0, true);
        break;
    case Qt::Key_PageDown:
        if (m_current.area != Text)
            return true;
        ScrollToRow(m_nScrollRow + rows);
        SetCurrentCell(qMin(m_nRows - 1, m_current.row + rows), m_current.col, m_nCaret, Text, 0, 0, true);
        break;
    case Qt::Key_Home:
    case Qt::Key_End: MoveHomeEnd(key, modifiers & Qt::ControlModifier); break;
    case Qt::Key_Left: MovePrevious(key); break;
    case Qt::Key_Up: MoveUp(); break;
    case Qt::Key_Right: MoveNext(key); break;
    case Qt::Key_Down: MoveDown(); break;
    default: return false;
    }
    EnsureCellVisible();
    return true;
}

void CTqFormView::MoveNext(int key)
{
    // A copy, since SetCurrentCell changes m_current.
    const Cell cell = m_current;
    if (m_bEditMode && key == Qt::Key_Right) {
        QString text;
        GetCell(cell.row, cell.col, cell.area, &text, nullptr, nullptr, nullptr);
        // In edit mode the right arrow walks through the text and goes to the next cell once the
        // caret is at the end. Tab and Return skip this and change the cell at once.
        if (m_nCaret < text.size()) {
            SetCurrentCell(cell.row, cell.col, m_nCaret + stepForward(text, m_nCaret), cell.area, 0, 0, true);
            return;
        }
    }
    if (!isCellArea(cell.area))
        return;
    if (cell.col < LastCellOf(cell.row, cell.area)) {
        SetCurrentCell(cell.row, cell.col + 1, 0, cell.area, 0, 0, true);
        ScrollCellIntoViewAcross(true);
    } else if (key == Qt::Key_Return) {
        // Return in the last cell goes to column 0 first, because MoveDown keeps the column of the
        // current cell.
        SetCurrentCell(cell.row, 0, 0, cell.area, 0, 0, true);
        MoveDown();
    }
}

void CTqFormView::MovePrevious(int key)
{
    const Cell cell = m_current;
    if (m_bEditMode && key == Qt::Key_Left && m_nCaret > 0) {
        QString text;
        GetCell(cell.row, cell.col, cell.area, &text, nullptr, nullptr, nullptr);
        // The text may be shorter than the stored caret, and stepBack must not read past its end.
        const int caret = qMin(m_nCaret, int(text.size()));
        if (caret > 0) {
            SetCurrentCell(cell.row, cell.col, caret - stepBack(text, caret), cell.area, 0, 0, true);
            return;
        }
    }
    // Going back stops at the first cell of a row; it does not wrap to the row above.
    if (!isCellArea(cell.area) || cell.col == 0)
        return;
    SetCurrentCell(cell.row, cell.col - 1, 0, cell.area, 0, 0, true);
    ScrollCellIntoViewAcross(false);
}

// The search begins one step beyond the given row, so passing the row count with step -1 starts at
// the last row and passing -1 with step 1 starts at row 0. Rows without cells are skipped, and -1
// means none was found.
int CTqFormView::NearestRowWithCells(const QString &area, int from, int step) const
{
    const int count = area == Head ? m_nHeadRows : m_nFootRows;
    for (int row = from + step; row >= 0 && row < count; row += step) {
        if (GetCellCount(row, area) > 0)
            return row;
    }
    return -1;
}

void CTqFormView::MoveUp()
{
    const Cell cell = m_current;
    // The column is held to the last cell of the new row: from column 5 into a row with three
    // cells it becomes 2. A row without cells leaves the current cell alone.
    const auto go = [this, &cell](int row, const QString &area) {
        const int last = LastCellOf(row, area);
        if (last >= 0)
            SetCurrentCell(row, qMin(cell.col, last), m_nCaret, area, 0, 0, true);
    };
    if (cell.area == Text) {
        if (cell.row > 0) {
            if (cell.row - 1 < m_nScrollRow)
                ScrollToRow(m_nScrollRow - 1);
            // From the first body row the way up leads to the lowest head row that has cells.
            go(cell.row - 1, Text);
        } else if (const int head = NearestRowWithCells(Head, m_nHeadRows, -1); head >= 0) {
            go(head, Head);
        }
    } else if (cell.area == Foot) {
        const int foot = NearestRowWithCells(Foot, cell.row, -1);
        if (foot >= 0)
            go(foot, Foot);
        else
            go(qMin(m_nRows, m_nScrollRow + GetRowsPerPage(false)) - 1, Text);
    } else if (cell.area == Head) {
        if (const int head = NearestRowWithCells(Head, cell.row, -1); head >= 0)
            go(head, Head);
    }
}

void CTqFormView::MoveDown()
{
    const Cell cell = m_current;
    const auto go = [this, &cell](int row, const QString &area) {
        const int last = LastCellOf(row, area);
        if (last >= 0)
            SetCurrentCell(row, qMin(cell.col, last), m_nCaret, area, 0, 0, true);
    };
    if (cell.area == Head) {
        const int head = NearestRowWithCells(Head, cell.row, 1);
        if (head >= 0)
            go(head, Head);
        else
            go(m_nScrollRow, Text);
    } else if (cell.area == Text) {
        // AppendRowIfUsed may add a row, so it has to run before the row count is tested. If the
        // count stays the same, the move goes on to the foot.
        if (cell.row == m_nRows - 1)
            AppendRowIfUsed();
        if (cell.row + 1 < m_nRows) {
            if (cell.row + 1 >= m_nScrollRow + GetRowsPerPage(false))
                ScrollToRow(m_nScrollRow + 1);
            go(cell.row + 1, Text);
        } else if (const int foot = NearestRowWithCells(Foot, -1, 1); foot >= 0) {
            go(foot, Foot);
        }
    } else if (cell.area == Foot) {
        if (const int foot = NearestRowWithCells(Foot, cell.row, 1); foot >= 0)
            go(foot, Foot);
    }
}

void CTqFormView::MoveHomeEnd(int key, bool ctrl)
{
    const Cell cell = m_current;
    const bool home = key == Qt::Key_Home;
    // With Ctrl the move goes to the first or last cell of the body, also from the head or foot.
    if (ctrl) {
        ScrollToX(home ? 0 : m_hbar->maximum());
        ScrollToRow(home ? 0 : m_vbar->maximum());
        if (home)
            SetCurrentCell(0, 0, m_nCaret, Text, 0, 0, true);
        else
            SetCurrentCell(m_nRows - 1, ColumnCount() - 1, m_nCaret, Text, 0, 0, true);
        return;
    }
    if (!isCellArea(cell.area))
        return;
    // In edit mode the keys move the caret within the cell's text; otherwise they move to the
    // first or last cell of the row.
    if (m_bEditMode) {
        QString text;
        GetCell(cell.row, cell.col, cell.area, &text, nullptr, nullptr, nullptr);
        SetCurrentCell(cell.row, cell.col, home ? 0 : int(text.size()), cell.area, 0, 0, true);
        return;
    }
    SetCurrentCell(cell.row, home ? 0 : LastCellOf(cell.row, cell.area), m_nCaret, cell.area, 0, 0, true);
}

bool CTqFormView::event(QEvent *event)
{
    // Tab moves between cells, not between windows.
    if (event->type() == QEvent::KeyPress) {
        // Qt's own widget event handling would use these keys to change the focus before
        // keyPressEvent saw them.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return View::event(event);
}

void CTqFormView::keyPressEvent(QKeyEvent *event)
{
    // Extending reads the modifiers from this member while the key is handled. It is cleared
    // afterwards so that later calls from elsewhere do not extend the selection.
    m_modifiers = event->modifiers();
    const bool control = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    // HandleKey goes first because keys such as Return and Backspace carry text of their own. Text
    // that comes with Ctrl or Alt is not inserted.
    if (!HandleKey(event->key(), event->modifiers()) && !control && !event->text().isEmpty())
        InsertText(event->text());
    m_modifiers = Qt::NoModifier;
    event->accept();
}

// Takes up finished text from an input method; text still being composed is not drawn into the
// cell.
void CTqFormView::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty())
        InsertText(event->commitString());
    event->accept();
}

QVariant CTqFormView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Input methods use this rectangle to place their windows near the caret.
    if (query == Qt::ImCursorRectangle)
        return QRect(CaretPoint(), QSize(2, GetAreaFont(m_current.area, false).lfHeight));
    if (query == Qt::ImEnabled)
        return m_bEditMode;
    return View::inputMethodQuery(query);
}

void CTqFormView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || GetRowsPerPage(false) <= 0)
        return;
    setFocus(Qt::MouseFocusReason);
    m_modifiers = event->modifiers();
    const QPoint client = event->position().toPoint();
    const Cell hit = HitTest(client);
    const QPoint logical = ToLogical(client);
    // SetCurrentCell refuses border areas, so a press on a column or row border leaves the current
    // cell and selection as they are.
    if (!SelectByBorder(hit.row, hit.col, hit.area))
        SetCurrentCell(hit.row, hit.col, 0, hit.area, logical.x(), qMax(1, logical.y()), true);
    // Set after the cell is placed, as this state would make the press itself extend the old
    // selection.
    m_nMouseState = MouseSelecting;
    m_drag = hit;
    // Changes the state from selecting to dragging when the press was on a body border.
    TrackBorderDrag(QStringLiteral("DOWN"), logical);
    m_modifiers = Qt::NoModifier;
}

void CTqFormView::mouseMoveEvent(QMouseEvent *event)
{
    if (GetRowsPerPage(false) <= 0)
        return;
    const QPoint client = event->position().toPoint();
    const QPoint logical = ToLogical(client);
    m_modifiers = event->modifiers();
    if (m_nMouseState == MouseIdle) {
        UpdateCursor(client);
    } else if (m_nMouseState == MouseDragging) {
        TrackBorderDrag(QStringLiteral("MOVE"), logical);
    } else {
        // With the button held, moving within the pressed cell marks text and moving to another
        // body cell marks a block. Points over borders or outside the page are passed over.
        const Cell hit = HitTest(client);
        if (isCellArea(hit.area))
            SetCurrentCell(hit.row, hit.col, 0, hit.area, logical.x(), qMax(1, logical.y()), true);
    }
    m_modifiers = Qt::NoModifier;
}

void CTqFormView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The drag has to be finished before the state goes idle, because TrackBorderDrag ignores an
    // end without a drag in progress.
    if (m_nMouseState == MouseDragging)
        TrackBorderDrag(QStringLiteral("UP"), ToLogical(event->position().toPoint()));
    m_nMouseState = MouseIdle;
}

void CTqFormView::UpdateCursor(const QPoint &client)
{
    const Cell hit = HitTest(client);
    Qt::CursorShape shape = Qt::ArrowCursor;
    // Over a selected block the plain arrow is kept.
    if (!IsInsideSelection(hit)) {
        if (hit.area == kColumnBorder)
            shape = Qt::SplitHCursor;
        else if (hit.area == kRowBorder || (hit.area == QLatin1String("FORMFOOTV") && hit.row == 0))
            shape = Qt::SplitVCursor;
        else if (hit.area == kRowHead || hit.area == FormHead)
            shape = Qt::PointingHandCursor;
        else if (hit.area == kCorner)
            shape = Qt::CrossCursor;
        else if (isCellArea(hit.area))
            shape = Qt::IBeamCursor;
    }
    setCursor(shape);
}

// Column and row borders of the body are dragged with a tracking line; the
// new width or spacing is taken when the button comes up.
void CTqFormView::TrackBorderDrag(const QString &what, const QPoint &logical)
{
    QPoint p = logical;
    // The point is held within the columns and between the form head and the page foot. The start
    // point is held in the same way, so a press and release at one place gives a distance of zero.
    p.setX(qMax(p.x(), GetColumnLineX(0, false, Text, 0)));
    p.setY(qMin(qMax(p.y(), GetRowLineY(0, nullptr, FormHead)), GetRowLineY(0, nullptr, Foot)));
    if (what == QLatin1String("DOWN")) {
        if (m_drag.area != kColumnBorder && m_drag.area != kRowBorder)
            return;
        m_nMouseState = MouseDragging;
        m_strDragKind = m_drag.area;
        m_dragStart = p;
    } else if (m_nMouseState != MouseDragging) {
        return;
    }
    if (what == QLatin1String("UP")) {
        m_nTrackLine = -1;
        if (m_strDragKind == kColumnBorder)
            FinishColumnDrag(p);
        else
            FinishRowDrag(p);
        update();
        return;
    }
    // A press also comes through here, so the line is set before the mouse moves. It is an x for
    // column borders and a y for row borders.
    m_nTrackLine = m_strDragKind == kColumnBorder ? p.x() : p.y();
    update();
}

void CTqFormView::FinishColumnDrag(const QPoint &p)
{
    if (p.x() == m_dragStart.x() || ColumnCount() == 0)
        return;
    // A border belongs to the column on its left, hence the step back by one.
    const int col = qBound(0, m_drag.col - 1, ColumnCount() - 1);
    const int d = qMax(1, GetCharWidth(Text, false));
    // Column widths are counted in characters, so the dragged width is converted and rounded down.
    // With 8 per character, a width of 10 dragged 20 to the right gives (80 + 20) / 8 = 12.
    // Dragging past the left edge gives 0.
    m_columnWidths[col] = qMax(0, p.x() + d * m_columnWidths[col] - m_dragStart.x()) / d;
    UpdateScrollSizes(true);
}

// The spacing is one value for the rows together, so it does not matter which row's border was
// dragged.
void CTqFormView::FinishRowDrag(const QPoint &p)
{
    if (p.y() == m_dragStart.y())
        return;
    const int before = GetRowSpacing(false);
    const int spacing = before + (p.y() - m_dragStart.y());
    // PageRow is the spacing divided by the screen scale, with a minimum of 3 on the screen. The
    // small addition keeps a quotient just under a whole number from being cut to the one below: a
    // spacing of 26 at scale 0.1 is meant to give 260.
    m_pageSet.PageRow = spacing > 2 ? int(spacing / m_dScreenSpacing + 1e-9) : int(3 / m_dScreenSpacing + 1e-9);
    if (GetRowSpacing(false) < 3)
        m_pageSet.PageRow = int(3 / m_dScreenSpacing + 1e-9);
    // A spacing so large that no body row fits is reduced step by step until one does, or until
    // the spacing is down to 2. The second loop does the same for the other layout.
    while (GetRowSpacing(false) > 2 && GetRowsPerPage(false) == 0)
        --m_pageSet.PageRow;
    while (GetRowSpacing(true) > 2 && GetRowsPerPage(true) == 0)
        --m_pageSet.PageRow;
    // Compared after all corrections, so a drag that they undo leaves the scroll position alone.
    if (GetRowSpacing(false) != before) {
        UpdateScrollSizes(false);
        ScrollToRow(0);
        UpdateScrollSizes(true);
    }
}

void CTqFormView::focusInEvent(QFocusEvent *event)
{
    View::focusInEvent(event);
    // Set before SetCurrentCell, which ends by testing the focus to show the caret.
    m_bFocus = true;
    // Places the caret again in the same cell; without selecting, the anchor stays where it was.
    if (m_bEditMode)
        SetCurrentCell(m_current.row, m_current.col, m_nCaret, m_current.area, 0, 0, false);
    ShowCaretIfVisible(true);
}

// Just hides the caret here: a changed text is reported when SetCurrentCell leaves the cell.
void CTqFormView::focusOutEvent(QFocusEvent *event)
{
    View::focusOutEvent(event);
    m_bFocus = false;
    ShowCaretIfVisible(false);
}
