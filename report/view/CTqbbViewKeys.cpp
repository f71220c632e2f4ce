// The report view's current cell, caret and selection, and what keys,
// typed text and clicks do to them.
#include "CTqbbView.h"

#include "CTqbbChildFrm.h"
#include "CodedText.h"
#include "CodedTextPainter.h"
#include "ReportDevice.h"
#include "ReportSelection.h"

#include "report/model/CTqbbDoc.h"
#include "ui/PrintPainter.h"
#include "util/TextUtil.h"

#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStatusBar>

namespace {

// Typing prepares the selection like a key that is no navigation key.
constexpr int kTyping = -1;

bool IsNavigationKey(int key)
{
    // Keys listed here make PrepareSelectionForKey skip its scrolling while Shift is down, since
    // their handlers scroll by themselves.
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: return true;
    default: return false;
    }
}

// The GBK bytes of the visible character at visible index `index` of a
// text without codes; 0 at its end.
int CharWidthAt(const QString &visible, int index)
{
    int at = 0;
    for (int pos = 0; pos < visible.size(); pos += CodedText::CharLength(visible, pos)) {
        const int width = CodedText::CharWidth(visible, pos);
        // An index inside a two-byte character finds that character too. For 'a中b' the widths are
        // 1, 2 and 1: index 0 gives 1, indexes 1 and 2 give 2, index 3 gives 1 and index 4 gives
        // 0.
        if (at + width > index)
            return width;
        at += width;
    }
    return 0;
}

// The visible index of the character that ends at or covers `index`.
int CharStartBefore(const QString &visible, int index)
{
    int at = 0;
    for (int pos = 0; pos < visible.size(); pos += CodedText::CharLength(visible, pos)) {
        const int width = CodedText::CharWidth(visible, pos);
        // In 'a中b' index 3 gives 1, the start of the two-byte character ending there, and index 1
        // gives 0. An index past the end gives the full width of the text.
        if (at + width >= index)
            return at;
        at += width;
    }
    return at;
}

} // namespace

// Reads the cell from the image's current column and row, not from a caller's local ReportCursor,
// and only the part that the edit state selects.
QString CTqbbView::EditedPart() const
{
    const CTqbbDoc *doc = GetDocument();
    const CTqbbData &image = doc->Image();
    return doc->GetCellPart(image.m_nCurCol, image.m_nCurRow, doc->m_nEditState);
}

// Finds where the caret stands, which index the cell's text is drawn from, and the caret's
// rectangle. With targetX the caret goes to the character at that pane position; without it the
// cursor's caret is kept. It changes nothing in the document: SetCurrentCell stores the answer,
// CaretRect uses only the rectangle.
CTqbbView::CaretPlace CTqbbView::PlaceCaret(const ReportCursor &cursor, std::optional<int> targetX) const
{
    const CTqbbDoc *doc = GetDocument();
    const QString text = doc->GetCellPart(cursor.column, cursor.row, doc->m_nEditState);
    const QRect cell = ClientCellRect(cursor.column, cursor.row);
    // Measured on an image of the same resolution: fonts are sized in
    // pixels, so a width measured here is the width the pane draws.
    QImage surface(1, 1, QImage::Format_RGB32);
    // Dots per inch become dots per metre: 96 / 0.0254 rounds to 3780.
    surface.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    surface.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    QPainter painter(&surface);
    PrintPainter dc(&painter);
    ReportDevice device;
    device.fontScale = doc->Image().nScrFact / 100.0;
    CodedTextPainter walker(dc, device);

    CaretPlace place;
    place.caret = cursor.caret;
    // A caret left of the scrolled part shows the text from its start again, so callers that set
    // the caret to 0 need not reset firstVisible.
    place.firstVisible = cursor.caret < cursor.firstVisible ? 0 : cursor.firstVisible;
    // The height comes from a walk over the whole text, before any scroll or end is set, so it
    // does not depend on how far the text is scrolled.
    const int height = walker.Walk(text, {}).height;
    CodedTextPainter::Options measure;
    measure.firstVisible = place.firstVisible;
    if (targetX) {
        // Turns a pane position into a distance within the text, which starts 3 pixels inside the
        // cell: with the cell at x 100, a click at 143 gives 40.
        measure.target = *targetX - cell.x() - 3;
        place.caret = walker.Walk(text, measure).reached;
    }
    // Clears the target so that this walk is bounded by the caret index instead of a pixel
    // distance.
    measure.target = -1;
    measure.lastVisible = place.caret;
    CodedTextPainter::Result upToCaret = walker.Walk(text, measure);
    place.caret = upToCaret.reached;
    // The text scrolls inside the cell so that the caret's character fits.
    const int room = cell.width() - 6;
    if (upToCaret.width >= room) {
        CodedTextPainter::Options overflow;
        overflow.firstVisible = place.firstVisible;
        // In a cell 100 wide the room is 94; a caret at 120 pixels means that 26 pixels of text
        // have to leave on the left.
        overflow.target = upToCaret.width - room;
        int first = walker.Walk(text, overflow).reached;
        // The character at the cut is dropped whole, since a step of one could land inside a
        // two-byte character. At the caret itself nothing more is skipped.
        if (first < place.caret)
            first += CharWidthAt(CodedText::Visible(text), first);
        place.firstVisible = first;
        measure.firstVisible = first;
        // The start of the drawn text moved, so the width up to the caret has to be measured again
        // before the rectangle is built.
        upToCaret = walker.Walk(text, measure);
    }
    // The caret stands 3 pixels above the cell's bottom and thickens with the text: height 12
    // gives width 1, height 30 gives 3. The added 1 keeps it from vanishing at small sizes.
    place.rect = QRect(cell.x() + upToCaret.width + 3, BottomOf(cell) - height - 3, height / 15 + 1, height);
    return place;
}

QRect CTqbbView::CaretRect() const
{
    if (!HasGrid() || IsReadOnly())
        return QRect();
    const ReportCursor cursor = GetDocument()->Cursor();
    const QRect caret = PlaceCaret(cursor, std::nullopt).rect;
    const QRect cell = ClientCellRect(cursor.column, cursor.row);
    // Only the top left corner is tested, against both the cell and the grid area. A caret
    // scrolled out of sight yields a null rectangle, the same answer as for a read-only view.
    if (!cell.contains(caret.topLeft()) || !GetGridRect(true).contains(caret.topLeft()))
        return QRect();
    return caret;
}

// With byPoint x and y are pane pixels, and a point outside the cells changes nothing; otherwise
// they are a column and row, clamped to the grid. It places the caret, updates the selection as
// its mode requires, stores the cursor and refreshes the format bar.
void CTqbbView::SetCurrentCell(int x, int y, bool byPoint, int mode)
{
    if (!HasGrid())
        return;
    CTqbbDoc *doc = GetDocument();
    const CTqbbData &image = doc->Image();
    ReportCursor cursor = doc->Cursor();
    std::optional<int> target;
    if (byPoint) {
        int column = 0;
        int row = 0;
        if (!CellAt(QPoint(x, y), &column, &row))
            return;
        cursor.column = column;
        cursor.row = row;
        target = x;
    } else {
        // Too large or negative numbers are allowed: row 12 in a grid of 10 rows becomes row 9.
        cursor.column = qBound(0, x, image.nColNum - 1);
        cursor.row = qBound(0, y, image.nRowNum - 1);
    }
    // FormerOnly stores the new column and row but leaves caret and selection as they are.
    if (mode != FormerOnly) {
        const CaretPlace place = PlaceCaret(cursor, target);
        cursor.caret = place.caret;
        cursor.firstVisible = place.firstVisible;
        if (cursor.mode == ReportCursor::Cell) {
            // One cell selected: the anchor is the current cell.
            cursor.charFrom = cursor.caret;
            cursor.charTo = cursor.caret;
            cursor.anchor = {cursor.column, cursor.row, cursor.column, cursor.row};
        } else if (cursor.mode == ReportCursor::Characters && byPoint) {
            // While characters are selected by mouse only the moving end follows; charFrom keeps
            // the place where the selection began.
            cursor.charTo = cursor.caret;
        }
    }
    // Must precede UpdateFormatBar, which reads the cursor from the document rather than from this
    // copy.
    doc->SetCursor(cursor);
    UpdateFormatBar();
    // The caret moves in this pane even where no cell changed.
    update();
}

void CTqbbView::ShowCellStatus()
{
    const CTqbbData &image = GetDocument()->Image();
    SetStatusText(2, QStringLiteral("%1栏,%2行").arg(ColumnLetters(image.m_nCurCol)).arg(image.m_nCurRow + 1));
}

bool CTqbbView::focusNextPrevChild(bool)
{
    // Tab moves between cells.
    return false;
}

void CTqbbView::focusInEvent(QFocusEvent *event)
{
    View::focusInEvent(event);
    update();
}

void CTqbbView::focusOutEvent(QFocusEvent *event)
{
    View::focusOutEvent(event);
    update();
}

// The order matters: keys such as Return, Tab and Backspace also carry text, so ProcessKey gets
// them first. Text with Ctrl or Alt held is not typed but passed on to the base class.
void CTqbbView::keyPressEvent(QKeyEvent *event)
{
    if (ProcessKey(event->key(), event->modifiers()))
        return;
    const QString text = event->text();
    if (!text.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        TypeText(text, event->modifiers());
        return;
    }
    View::keyPressEvent(event);
}

// A key that extended a selection leaves the format bar showing it.
void CTqbbView::keyReleaseEvent(QKeyEvent *event)
{
    if (HasGrid() && GetDocument()->Cursor().mode != ReportCursor::Cell)
        UpdateFormatBar();
    View::keyReleaseEvent(event);
}

void CTqbbView::inputMethodEvent(QInputMethodEvent *event)
{
    // Only committed text enters the cell; text still being composed is ignored. No modifiers are
    // passed, so TypeText uses its default.
    if (!event->commitString().isEmpty())
        TypeText(event->commitString());
    event->accept();
}

QVariant CTqbbView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Input methods place their window by this rectangle; it is null when the caret is not in
    // sight.
    if (query == Qt::ImCursorRectangle)
        return CaretRect();
    return View::inputMethodQuery(query);
}

// True means the key was handled, even if nothing moved, such as Up in the first row;
// keyPressEvent then tries nothing else. False leaves the key to be typed as text or passed to the
// base class.
bool CTqbbView::ProcessKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (!HasGrid())
        return false;
    m_modifiers = modifiers;
    switch (key) {
    // Neither deleting key prepares the selection first: DeleteChars has to see it uncollapsed to
    // know what to clear.
    case Qt::Key_Backspace: DeleteChars(false); break;
    case Qt::Key_Delete: DeleteChars(true); break;
    case Qt::Key_Tab:
        // Tab moves before the selection is prepared, so the collapse and the scrolling apply to
        // the cell it arrives at. The other movement keys prepare first and move from the result.
        OnHorzKey(key);
        PrepareSelectionForKey(key);
        break;
    case Qt::Key_Escape: PrepareSelectionForKey(key); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
        PrepareSelectionForKey(key);
        OnVertKey(key);
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        PrepareSelectionForKey(key);
        OnPageKey(key);
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        PrepareSelectionForKey(key);
        OnHomeEndKey(key);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        PrepareSelectionForKey(key);
        OnHorzKey(key);
        break;
    default: return false;
    }
    // Reached only by handled keys. Ordinary characters leave through the default branch, so
    // typing them does not close the step.
    GetDocument()->CloseTypingStep();
    return true;
}

// Brings the selection into the state a key expects: extended while Shift is down, otherwise
// collapsed to one cell. It does nothing for deleting keys, for Shift and Ctrl themselves, or
// during a mouse drag, where a collapse would destroy the selection in progress.
void CTqbbView::PrepareSelectionForKey(int key)
{
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete || key == Qt::Key_Shift || key == Qt::Key_Control
        || m_bButtonDown || !HasGrid())
        return;
    CTqbbDoc *doc = GetDocument();
    ReportCursor cursor = doc->Cursor();
    // A negative x in m_pressed means no pressed cell, and the current cell stands in for it.
    const QPoint pressed = m_pressed.x() < 0 ? QPoint(cursor.column, cursor.row) : m_pressed;
    ReportSelection::Extend(cursor, pressed.x(), pressed.y(), IsShiftDown(), IsCtrlDown());
    const bool collapse = !IsShiftDown() || cursor.mode == ReportCursor::Cell;
    if (collapse)
        ReportSelection::Collapse(cursor);
    doc->SetCursor(cursor);
    // Shift with a movement key stops here because the movement handlers bring the moving corner
    // into sight themselves.
    if (IsShiftDown() && IsNavigationKey(key))
        return;
    EnsureCellVisible(collapse);
}

// The stored modifiers are cleared first; a Shift left over from the last key would otherwise keep
// the selection. They stay cleared afterwards.
void CTqbbView::CollapseSelection(int key)
{
    m_modifiers = Qt::NoModifier;
    PrepareSelectionForKey(key);
}

bool CTqbbView::IsWhollyVisible(int column, int row) const
{
    const QRect cell = ClientCellRect(column, row);
    const QRect grid = GetGridRect(true);
    // The far edges may coincide with those of the grid; a cell cut by even one pixel counts as
    // not wholly visible.
    return grid.contains(cell.topLeft()) && RightOf(cell) <= RightOf(grid) && BottomOf(cell) <= BottomOf(grid);
}

void CTqbbView::OnVertKey(int key)
{
    const ReportCursor cursor = GetDocument()->Cursor();
    const bool extending = IsShiftDown() || m_bButtonDown;
    // When extending, the step starts from the anchor's second corner, the one that moves, not
    // from the current cell, which stays put.
    const QPoint start = extending ? QPoint(cursor.anchor.right, cursor.anchor.bottom) : QPoint(cursor.column, cursor.row);
    const bool forward = key != Qt::Key_Up;
    const int row = m_geometry.NextShown(ReportGeometry::Down, start.y(), forward, IsCtrlDown());
    // A negative row or the same row means there is nowhere to go, so caret and selection stay
    // unchanged.
    if (row < 0 || row == start.y())
        return;
    if (!extending && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // Enter begins the next cell at its start, while Up and Down carry the caret index along.
        // It is stored in the document because SetCurrentCell, reached through MoveToCell, starts
        // from the document's cursor.
        ReportCursor atStart = cursor;
        atStart.caret = 0;
        GetDocument()->SetCursor(atStart);
    }
    MoveToCell(QPoint(start.x(), row), true, forward);
}

// Moves the caret within the cell, and answers false when it cannot: at either end of the text,
// with Ctrl, in a read-only view or with a range selected. OnHorzKey then moves to the
// neighbouring cell instead.
bool CTqbbView::MoveCaretInText(int key)
{
    CTqbbDoc *doc = GetDocument();
    ReportCursor cursor = doc->Cursor();
    if (IsReadOnly() || IsCtrlDown() || cursor.mode == ReportCursor::Ranges)
        return false;
    const QString visible = CodedText::Visible(EditedPart());
    const int length = CodedText::VisibleLength(EditedPart());
    if (key == Qt::Key_Right && cursor.caret < length)
        cursor.caret += qMax(1, CharWidthAt(visible, cursor.caret));
    else if (key == Qt::Key_Left && cursor.caret > 0)
        cursor.caret = CharStartBefore(visible, cursor.caret);
    else
        return false;
    if (IsShiftDown()) {
        // charFrom is not set here. In Cell mode SetCurrentCell keeps it equal to the caret, so it
        // already marks where this selection starts.
        cursor.mode = ReportCursor::Characters;
        cursor.charTo = cursor.caret;
    }
    doc->SetCursor(cursor);
    SetCurrentCell(cursor.column, cursor.row, false, KeepFormer);
    return true;
}

void CTqbbView::OnHorzKey(int key)
{
    // Tab is left out, so it changes cells wherever the caret stands in the text.
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && MoveCaretInText(key))
        return;
    const ReportCursor cursor = GetDocument()->Cursor();
    const bool extending = IsShiftDown() || m_bButtonDown;
    const QPoint start = extending ? QPoint(cursor.anchor.right, cursor.anchor.bottom) : QPoint(cursor.column, cursor.row);
    const bool forward = key != Qt::Key_Left;
    const int column = m_geometry.NextShown(ReportGeometry::Across, start.x(), forward, IsCtrlDown());
    if (column < 0 || column == start.x())
        return;
    MoveToCell(QPoint(column, start.y()), false, forward);
}

// Shift or the mouse button moves the anchor's second corner, else the
// current cell; a cell not wholly in sight is scrolled to, by one row or
// column or, with Ctrl, as far as needed.
void CTqbbView::MoveToCell(const QPoint &target, bool vertical, bool forward)
{
    CTqbbDoc *doc = GetDocument();
    const bool extending = IsShiftDown() || m_bButtonDown;
    if (extending) {
        ReportCursor cursor = doc->Cursor();
        cursor.mode = ReportCursor::Ranges;
        cursor.anchor.right = target.x();
        cursor.anchor.bottom = target.y();
        doc->SetCursor(cursor);
    }
    // While extending, the current cell stays behind as the place the selection started from; only
    // the anchor corner stored above has moved.
    if (!extending)
        SetCurrentCell(target.x(), target.y(), false, RedrawFormer);
    if (IsWhollyVisible(target.x(), target.y()))
        return;
    if (IsCtrlDown())
        EnsureCellVisible(false, target);
    else if (vertical)
        ScrollPanesToRow(forward ? SB_LINEDOWN : SB_LINEUP, 0);
    else
        ScrollPanesToColumn(forward ? SB_LINERIGHT : SB_LINELEFT, 0);
}

void CTqbbView::OnPageKey(int key)
{
    const ReportCursor cursor = GetDocument()->Cursor();
    const QPoint start = IsShiftDown() ? QPoint(cursor.anchor.right, cursor.anchor.bottom)
                                       : QPoint(cursor.column, cursor.row);
    const int rows = m_geometry.Rows();
    const int gridHeight = GetGridRect(true).height();
    const bool down = key == Qt::Key_PageDown;
    // The test is on the first row in the pane, not on the current cell: once the pane cannot
    // scroll further, the current cell does not move either.
    if (down ? m_nFirstRow >= rows - 1 : m_nFirstRow <= 0)
        return;
    int row = start.y();
    int distance = 0;
    if (down) {
        // Adds up row heights until one pane height is covered. With rows 30 high and a grid of
        // 100, PageDown from row 5 stops at row 9 (30, 60, 90, 120), and PageUp from row 5 at row
        // 1. At the edge of the report it stops earlier.
        while (row < rows - 1) {
            distance += m_geometry.RowHeight(row++);
            if (distance >= gridHeight)
                break;
        }
    } else {
        while (row > 0) {
            distance += m_geometry.RowHeight(--row);
            if (distance >= gridHeight)
                break;
        }
    }
    if (row == start.y())
        return;
    CTqbbDoc *doc = GetDocument();
    if (IsShiftDown()) {
        ReportCursor moved = doc->Cursor();
        moved.mode = ReportCursor::Ranges;
        moved.anchor.right = start.x();
        moved.anchor.bottom = row;
        doc->SetCursor(moved);
    } else {
        SetCurrentCell(start.x(), row, false, RedrawFormer);
    }
    ScrollPanesToRow(down ? SB_PAGEDOWN : SB_PAGEUP, 0);
}

void CTqbbView::OnHomeEndKey(int key)
{
    CTqbbDoc *doc = GetDocument();
    ReportCursor cursor = doc->Cursor();
    const bool home = key == Qt::Key_Home;
    // Where there is no caret to move in the text, Home and End act as Left and Right between
    // cells. With Ctrl they move vertically and then horizontally; the second move starts from the
    // cursor the first one stored.
    if (IsReadOnly() || IsCtrlDown() || cursor.mode == ReportCursor::Ranges) {
        if (!IsCtrlDown()) {
            OnHorzKey(home ? Qt::Key_Left : Qt::Key_Right);
            return;
        }
        OnVertKey(home ? Qt::Key_Up : Qt::Key_Down);
        OnHorzKey(home ? Qt::Key_Left : Qt::Key_Right);
        return;
    }
    if (IsShiftDown())
        cursor.mode = ReportCursor::Characters;
    if (home) {
        cursor.caret = 0;
        cursor.firstVisible = 0;
    } else {
        // Only the caret is set here; SetCurrentCell below scrolls the text so that its end fits
        // in the cell.
        cursor.caret = CodedText::VisibleLength(EditedPart());
    }
    // As in MoveCaretInText, only the moving end is written, and charFrom keeps the start.
    if (IsShiftDown())
        cursor.charTo = cursor.caret;
    doc->SetCursor(cursor);
    SetCurrentCell(cursor.column, cursor.row, false, KeepFormer);
}

void CTqbbView::TypeText(const QString &typed, Qt::KeyboardModifiers modifiers)
{
    if (!HasGrid() || IsReadOnly())
        return;
    QString text;
    for (QChar c : typed) {
        // Control characters are dropped, so a line break or tab in committed text does not reach
        // the cell.
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            text += c;
    }
    if (text.isEmpty())
        return;
    m_modifiers = modifiers;
    CTqbbDoc *doc = GetDocument();
    // Selected characters are removed first, so the typed text takes their place.
    if (doc->Cursor().mode == ReportCursor::Characters)
        ClearSelection();
    // Read before the selection is prepared, because that can collapse it and change the mode.
    // Typing over a range inserts nothing; it only prepares the selection.
    const bool ranges = doc->Cursor().mode == ReportCursor::Ranges;
    PrepareSelectionForKey(kTyping);
    if (ranges)
        return;
    ReportCursor cursor = doc->Cursor();
    // The argument says whether typing is refused, the answer whether it may go on. It is asked on
    // every insertion, so an earlier refusal message disappears once typing is accepted.
    if (!ShowTypingRefusal(!doc->TakesTyping(cursor.column, cursor.row)))
        return;
    QString part = EditedPart();
    CodedText::Insert(part, text, cursor.caret);
    // The text goes into the document before the caret is placed, since PlaceCaret measures what
    // the document holds. The other way round the caret would be measured on the old text.
    doc->TypeCellText(cursor.column, cursor.row, part);
    doc->SetCursor(cursor);
    SetCurrentCell(cursor.column, cursor.row, false, KeepFormer);
}

// A child table keeps the parent's texts: typing into such a cell would be
// thrown away, so it beeps and says why instead.
bool CTqbbView::ShowTypingRefusal(bool refused)
{
    // A view without a frame has no status bar; a refusal then still beeps.
    QStatusBar *bar = Frame() ? Frame()->StatusBar() : nullptr;
    if (!refused) {
        if (bar)
            bar->clearMessage();
        return true;
    }
    QApplication::beep();
    if (bar)
        bar->showMessage(QStringLiteral("该单元格有母表正文，不能填写子表数据！"), kRefusalShownMs);
    return false;
}

void CTqbbView::DeleteChars(bool forward)
{
    if (IsReadOnly())
        return;
    CTqbbDoc *doc = GetDocument();
    ReportCursor cursor = doc->Cursor();
    // With characters or a range selected, Backspace and Delete do the same: they clear the
    // selection and ignore the direction.
    if (cursor.mode != ReportCursor::Cell) {
        ClearSelection();
        return;
    }
    QString part = EditedPart();
    CodedText::DeleteChars(part, cursor.caret, forward ? 1 : -1);
    doc->SetCellText(cursor.column, cursor.row, part);
    doc->SetCursor(cursor);
    SetCurrentCell(cursor.column, cursor.row, false, KeepFormer);
}

void CTqbbView::ClearSelection()
{
    if (!HasGrid() || IsReadOnly())
        return;
    CTqbbDoc *doc = GetDocument();
    ReportCursor cursor = doc->Cursor();
    if (cursor.mode == ReportCursor::Characters) {
        // Both ends at the same place select nothing, so no edit is made.
        if (cursor.charFrom == cursor.charTo)
            return;
        QString part = EditedPart();
        CodedText::TakeSelected(part, cursor.charFrom, cursor.charTo);
        doc->SetCellText(cursor.column, cursor.row, part);
        // The selection may have been made leftwards: from 6 to 2 the caret ends at 2, where the
        // removed text began. Both ends then join it there.
        cursor.caret = qMin(cursor.charFrom, cursor.charTo);
        cursor.charFrom = cursor.caret;
        cursor.charTo = cursor.caret;
        doc->SetCursor(cursor);
        SetCurrentCell(cursor.column, cursor.row, false, KeepFormer);
        return;
    }
    ReportSelection::Clamp(cursor, doc->Image().nColNum, doc->Image().nRowNum);
    // The anchor's second corner can lie above or left of the first, so the corners are ordered
    // before the loops; unordered ones would make them skip every cell.
    const CTqbbData::Rect range = ReportSelection::Normalized(cursor.anchor);
    // All cells are changed in one copy and applied together, so clearing a range is a single
    // edit. Only the part selected by the edit state is written in each cell.
    CTqbbData edited = doc->Image();
    for (int r = range.top; r <= range.bottom; ++r) {
        for (int c = range.left; c <= range.right; ++c)
            edited.m_cellTexts.Edit(edited.CellIndex(r, c),
                                    [&](QString &text) { CTqbbDoc::PutCellPart(text, QString(), doc->m_nEditState); });
    }
    doc->ApplyEdit(edited);
    // The range shrinks to its top left cell. Column and row are set before Collapse so that the
    // selection closes on that cell and not on the former one.
    cursor.column = range.left;
    cursor.row = range.top;
    cursor.caret = 0;
    ReportSelection::Collapse(cursor);
    doc->SetCursor(cursor);
    SetCurrentCell(cursor.column, cursor.row, false, KeepFormer);
}

// Picks the word to look up in the help from the cell's visible text, or from the selected
// characters. In 'SUM(A)+AVG(B)' a caret at 9 gives 'AVG' and one at 4 gives 'SUM'. A range of
// cells or a text without letters gives none, unless '#' is met, which is returned by itself.
QString CTqbbView::GetHelpKeyword() const
{
    if (!HasGrid())
        return QString();
    const ReportCursor cursor = GetDocument()->Cursor();
    if (cursor.mode == ReportCursor::Ranges)
        return QString();
    QString text = CodedText::Visible(EditedPart());
    if (cursor.mode == ReportCursor::Characters) {
        const QString part = EditedPart();
        // The ends count visible characters while the part also holds codes, so they are converted
        // before cutting. The smaller end comes first, as the selection may run leftwards.
        const int from = CodedText::RawOffset(part, qMin(cursor.charFrom, cursor.charTo));
        const int to = CodedText::RawOffset(part, qMax(cursor.charFrom, cursor.charTo));
        text = CodedText::Visible(part.mid(from, to - from));
    }
    if (text.isEmpty())
        return QString();
    // The caret as a character position of the scanned text.
    int caret = 0;
    // The caret counts GBK bytes, the scan below counts positions in the string: after one
    // two-byte character caret 2 becomes position 1. The loop stops at the end of the text if the
    // caret lies beyond it.
    for (int bytes = 0; caret < text.size() && bytes < cursor.caret; caret += CodedText::CharLength(text, caret))
        bytes += CodedText::CharWidth(text, caret);
    const auto isLetter = [](QChar c) { return c.isLetter(); };
    const QString operators = QStringLiteral(")*+-/");
    int start = 0;
    for (int i = qMin(caret, int(text.size())) - 1; i >= 0; --i) {
        if (text[i] == u'#')
            return QStringLiteral("#");
        // Going back from the caret, a word starts after an operator only if a letter follows. In
        // ')+A' the bracket is passed over and the plus sign is the border. With no border found
        // the scan starts at the beginning of the text.
        if (operators.contains(text[i]) && i + 1 < text.size() && isLetter(text[i + 1])) {
            start = i + 1;
            break;
        }
    }
    for (int i = start; i < text.size(); ++i) {
        if (text[i] == u'#')
            return QStringLiteral("#");
        if (!isLetter(text[i]))
            continue;
        int end = i;
        // Digits and other signs stay in the word; only brackets and the four operators end it.
        while (end < text.size() && !QStringLiteral("()*+-/").contains(text[end]))
            ++end;
        return text.mid(i, end - i);
    }
    return QString();
}

