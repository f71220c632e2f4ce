// The form view's cell editing: typing with the checks of a cell's value
// kind, deleting characters, blocks and whole rows, the clipboard, undo
// and redo on the document's stack, a row appended at the end, the
// calculator, and the commands of the view with their enabling.
#include "CTqFormView.h"

#include "res/CommandIds.h"
#include "text/Gbk.h"
#include "toolkit/desktop/ClipboardText.h"
#include "toolkit/dialogs/CCalculatorDlg.h"
#include "ui/CommandRouter.h"
#include "ui/Document.h"
#include "ui/MenuBuilder.h"
#include "util/CFilePathTool.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"
#include "util/ValidateValue.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QUndoStack>

#include <memory>

using namespace FormArea;

namespace {

const QString kTab = QStringLiteral("\t");
const QString kLineFeed = QStringLiteral("\n");

// Control characters never enter a cell; the ideographic full stop is a
// point in a number.
QString typedCharacters(const QString &typed)
{
    QString kept;
    for (QChar c : typed) {
        // Tab, Enter, Escape and the delete character are dropped, and the category test adds the
        // control codes from 0x80 to 0x9F. Surrogates are not controls, so characters outside the
        // basic plane pass whole.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.category() == QChar::Other_Control))
            continue;
        kept += c;
    }
    return kept;
}

} // namespace

bool CTqFormView::ClipboardHasText()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasText();
}

void CTqFormView::RegisterCommands()
{
    // The anchor and the current cell can lie in different areas, such as a head and the body.
    // Such a selection is no block of cells, so copying, cutting and deleting are refused for it.
    const auto sameArea = [this] { return m_anchor.area == m_current.area; };
    const auto canCopy = [this, sameArea] { return HasSelection() && sameArea(); };
    // The document is asked for its stack at each query instead of once at registration, so a view
    // without a document simply has undo and redo disabled.
    const auto stack = [this]() -> QUndoStack * { return document() ? document()->undoStack() : nullptr; };
    onCommand(Cmd::EditCopy, [this] { CopySelection(); }, [canCopy](CommandState &s) { s.enable(canCopy()); });
    onCommand(
        Cmd::EditCut,
        [this] {
            // The selection is deleted only after the copy has succeeded; if the clipboard does
            // not take the text, the cells keep it.
            if (m_bEditMode && CopySelection())
                DeleteSelection();
        },
        [this, canCopy](CommandState &s) { s.enable(m_bEditMode && canCopy()); });
    onCommand(Cmd::EditPaste, [this] { PasteClipboard(); },
              [this](CommandState &s) { s.enable(m_bEditMode && ClipboardHasText()); });
    onCommand(Cmd::EditUndo, [this] { UndoRedo(true); },
              [this, stack](CommandState &s) { s.enable(m_bEditMode && stack() && stack()->canUndo()); });
    onCommand(Cmd::EditRedo, [this] { UndoRedo(false); },
              [this, stack](CommandState &s) { s.enable(m_bEditMode && stack() && stack()->canRedo()); });
    // No selection is required here, because DeleteSelection removes the character after the caret
    // when nothing is selected.
    onCommand(Cmd::Delete, [this] { DeleteSelection(); },
              [this, sameArea](CommandState &s) { s.enable(m_bEditMode && sameArea()); });
    onCommand(Cmd::Calculator, [this] { OnCalculator(); });
    onCommand(Cmd::FilePageSetup, [this] { OnPageSetup(); });
    onCommand(Cmd::FilePrint, [this] { OnFilePrint(Cmd::FilePrint); });
    onCommand(Cmd::FilePrintDirect, [this] { OnFilePrint(Cmd::FilePrintDirect); });
    onCommand(Cmd::FilePrintPreview, [this] { OnFilePrintPreview(); });
}

void CTqFormView::SetEditMode(bool on)
{
    m_bEditMode = on;
    ShowCaretIfVisible(true);
}

bool CTqFormView::IsModified() const
{
    // Either flag is enough. UndoRedo sets m_bModified as well, so undoing every step does not by
    // itself make this false again.
    return m_bModified || (document() && document()->isModified());
}

void CTqFormView::BeginEditGroup(const QString &text)
{
    // Groups may nest, and only the outermost opens a macro on the stack: two begins and two ends
    // count 1, 2, 1, 0 and leave a single undo step named by the first text. Each call needs its
    // EndEditGroup, and the document must stay the same in between, since without one the count is
    // not touched.
    if (document() && m_nEditGroups++ == 0)
        document()->undoStack()->beginMacro(text);
}

void CTqFormView::EndEditGroup()
{
    if (document() && --m_nEditGroups == 0)
        document()->undoStack()->endMacro();
}

int CTqFormView::BytePosition(const QString &text, int caret) const
{
    // ValidateValue is given positions in GBK bytes, not in characters. A caret after the first
    // character of "中1" is at 1 in the text but at byte 2, because GBK stores a Chinese character
    // in two bytes.
    return Gbk::byteWidth(text.left(caret));
}

bool CTqFormView::CanType() const
{
    // This is the common gate for typing and deleting characters. It asks that a body row fits in
    // the window, since otherwise nothing is drawn and the user could not see what is being
    // edited.
    return m_bEditMode && GetRowsPerPage(false) > 0 && CellExists(m_current)
           && IsCellEditable(m_current.row, m_current.col, m_current.area);
}

void CTqFormView::WriteCurrentCell(const QString &text, int newCaret)
{
    // The position is copied because the calls below can change m_current while its row, column
    // and area are still needed.
    const Cell cell = m_current;
    // Anchor and caret get the same position, so no characters are left selected after the write.
    m_nAnchorCaret = newCaret;
    SetCell(cell.row, cell.col, cell.area, text);
    SetCurrentCell(cell.row, cell.col, newCaret, cell.area, 0, 0, true);
    EnsureCellVisible();
    m_bModified = true;
}

// Characters go in at the caret when the cell's value kind takes the text
// that results; a block selection takes no typing.
void CTqFormView::InsertText(const QString &typed)
{
    if (!CanType())
        return;
    const QString insertion = typedCharacters(typed);
    if (insertion.isEmpty())
        return;
    if (HasBlock() || m_anchor.area != m_current.area) {
        EnsureCellVisible();
        return;
    }
    // Selected characters go first, and the typed text is then checked against what is left. With
    // "12345" and "234" selected, a typed 9 is checked against "15" at caret 1 and gives "195".
    if (HasTextSelection())
        DeleteSelection();
    InsertAtCaret(insertion, true);
}

// The ideographic full stop typed into a number is its point.
void CTqFormView::InsertAtCaret(QString insertion, bool typed)
{
    QString text;
    QString type;
    int width = 0;
    int decimals = 0;
    GetCell(m_current.row, m_current.col, m_current.area, &text, &type, &width, &decimals);
    // Only a lone full stop from the keyboard is turned into a point. Pasted text comes with typed
    // false and reaches the check as it is.
    if (typed && type.contains(QLatin1String("NUMBER")) && insertion == QStringLiteral("。"))
        insertion = QStringLiteral(".");
    const int caret = qBound(0, m_nCaret, int(text.size()));
    // A refused insertion changes nothing, neither text nor caret. An accepted one moves the caret
    // behind it: "." at caret 2 of "125" gives "12.5" with the caret at 3.
    if (ValidateValue(insertion, text, BytePosition(text, caret), type, width, decimals))
        WriteCurrentCell(text.left(caret) + insertion + text.mid(caret), caret + int(insertion.size()));
}

void CTqFormView::DeleteCharacter(int key)
{
    if (!CanType())
        return;
    QString text;
    GetCell(m_current.row, m_current.col, m_current.area, &text, nullptr, nullptr, nullptr);
    const int caret = qBound(0, m_nCaret, int(text.size()));
    if (key == Qt::Key_Backspace) {
        if (caret == 0)
            return;
        // A surrogate pair counts as one character: backspace at caret 2 behind a single emoji
        // removes both halves and leaves the caret at 0. The Delete branch does the same looking
        // forward from the high half.
        const int count = caret >= 2 && text.at(caret - 1).isLowSurrogate() ? 2 : 1;
        WriteCurrentCell(text.remove(caret - count, count), caret - count);
    } else {
        if (caret >= text.size())
            return;
        const int count = caret + 1 < text.size() && text.at(caret).isHighSurrogate() ? 2 : 1;
        WriteCurrentCell(text.remove(caret, count), caret);
    }
}

void CTqFormView::DeleteSelection()
{
    if (!m_bEditMode || m_anchor.area != m_current.area)
        return;
    // With anchor and current cell equal the deletion stays inside one cell: the selected
    // characters go or, if there are none, the one after the caret.
    if (m_anchor == m_current) {
        if (!IsCellEditable(m_current.row, m_current.col, m_current.area))
            return;
        if (!HasTextSelection()) {
            DeleteCharacter(Qt::Key_Delete);
            return;
        }
        QString text;
        GetCell(m_current.row, m_current.col, m_current.area, &text, nullptr, nullptr, nullptr);
        // The carets can stand in either order and are held within the text, so the removed length
        // is never negative.
        const int from = qBound(0, qMin(m_nCaret, m_nAnchorCaret), int(text.size()));
        const int to = qBound(0, qMax(m_nCaret, m_nAnchorCaret), int(text.size()));
        WriteCurrentCell(text.remove(from, to - from), from);
        return;
    }
    const QRect block = SelectionBlock();
    if (block.isEmpty())
        return;
    // Only a block across the full width removes rows. In a table of 5 columns, columns 0 to 4
    // delete the rows, while columns 0 to 3 are merely emptied where they stand.
    if (block.left() != 0 || block.right() != ColumnCount() - 1)
        DeleteBlock(block);
    else
        DeleteWholeRows(block);
    m_bModified = true;
}

void CTqFormView::DeleteBlock(const QRect &block)
{
    // One group around all the cells makes a single undo bring the whole block back.
    BeginEditGroup(QStringLiteral("删除"));
    for (int row = block.top(); row <= block.bottom(); ++row) {
        for (int col = block.left(); col <= block.right(); ++col) {
            if (!IsCellEditable(row, col, Text))
                continue;
            SetCell(row, col, Text, QString());
            OnCellChanged(QString(), row, col, Text);
        }
    }
    EndEditGroup();
    // The current cell goes to the block's top left corner, whichever end the selection was made
    // from, and is loaded again because its text may just have been emptied.
    m_current = Cell{block.top(), block.left(), Text};
    m_nCaret = 0;
    LoadCurrentCell();
    update();
}

// The block's rows whose cells are all editable go; a row with a cell that
// is not editable stays, holding only those cells. Rows below move up over
// the ones that went, and at least one row is left.
void CTqFormView::DeleteWholeRows(const QRect &block)
{
    const int rows = m_nRows;
    const int n = ColumnCount();
    BeginEditGroup(QStringLiteral("删除"));
    // write is the row that the next surviving row goes to. With 6 rows and rows 1 and 2 deleted,
    // it stays at 1 while both drop out; then 3 goes to 1, 4 to 2 and 5 to 3, and it ends at 4.
    int write = block.top();
    int afterBlock = -1;
    for (int row = block.top(); row < rows; ++row) {
        if (row <= block.bottom()) {
            bool dropped = true;
            for (int col = 0; col < n; ++col) {
                if (!IsCellEditable(row, col, Text)) {
                    // One cell that may not be edited keeps the row, but the loop goes on, so the
                    // row's other cells are still emptied.
                    dropped = false;
                    continue;
                }
                SetCell(row, col, Text, QString());
                OnCellChanged(QString(), row, col, Text);
            }
            if (dropped)
                continue;
        }
        // The new place of the first row below the block is remembered, as the current cell goes
        // there. It stays -1 when the block reaches the last row.
        if (row == block.bottom() + 1)
            afterBlock = write;
        // write is never ahead of row, and the rows are taken from top to bottom, so a row is read
        // before anything is copied over it.
        if (write != row) {
            for (int col = 0; col < n; ++col) {
                QString text;
                GetCell(row, col, Text, &text, nullptr, nullptr, nullptr);
                SetCell(write, col, Text, text);
                OnCellChanged(text, write, col, Text);
            }
        }
        ++write;
    }
    // Rows from write on hold nothing that is still needed. With all of 4 rows dropped, write is 0
    // and 4 would go, but only 3 do; the one left was emptied above.
    const int freed = qMin(rows - write, rows - 1);
    if (freed > 0) {
        ResizeRows(-freed);
        SetRowCount(rows - freed);
    }
    EndEditGroup();
    AfterRowsChanged(afterBlock >= 0 ? afterBlock : m_current.row);
}

void CTqFormView::AfterRowsChanged(int currentRow)
{
    // The row is clamped because the count may have shrunk: row 5 becomes row 3 when 4 rows are
    // left.
    m_current = Cell{qBound(0, currentRow, m_nRows - 1), 0, Text};
    m_nCaret = 0;
    LoadCurrentCell();
    // The scroll range must fit the new row count before the cell is brought into view. The second
    // call reads the resulting scroll position and repaints.
    UpdateScrollSizes(false);
    EnsureCellVisible();
    UpdateScrollSizes(true);
}

bool CTqFormView::CopySelection()
{
    if (!HasSelection() || m_anchor.area != m_current.area)
        return false;
    QString clip;
    if (HasTextSelection()) {
        QString text;
        GetCell(m_current.row, m_current.col, m_current.area, &text, nullptr, nullptr, nullptr);
        const int from = qMin(m_nCaret, m_nAnchorCaret);
        clip = text.mid(from, qMax(m_nCaret, m_nAnchorCaret) - from);
    } else {
        const QRect block = SelectionBlock();
        if (block.isEmpty())
            return false;
        for (int row = block.top(); row <= block.bottom(); ++row) {
            for (int col = block.left(); col <= block.right(); ++col) {
                QString text;
                GetCell(row, col, Text, &text, nullptr, nullptr, nullptr);
                // Tabs stand between the columns, and a line feed ends each row, the last one
                // included. Two rows of two cells become "a\tb\nc\td\n".
                clip += text + (col < block.right() ? kTab : kLineFeed);
            }
        }
    }
    // The clipboard's answer is passed on, because cutting deletes only when it is true.
    return CopyTextToClipboard(clip, CF_TEXT, this);
}

void CTqFormView::PasteClipboard()
{
    if (!m_bEditMode)
        return;
    QString clip;
    if (!PasteTextFromClipboard(clip, CF_TEXT, this))
        return;
    if (HasBlock() || m_anchor.area != m_current.area) {
        EnsureCellVisible();
        return;
    }
    if (HasTextSelection())
        DeleteSelection();
    int rows = 0;
    int cols = 0;
    CFilePathTool::GetTextGridSize(clip, &rows, &cols);
    // A single value goes in at the caret like typed text and may land in a head or a foot. Larger
    // grids are taken only in the body.
    if (rows == 1 && cols == 1) {
        if (CanType())
            InsertAtCaret(CFilePathTool::GetTextGridCell(clip, 0, 0), false);
        return;
    }
    if (m_current.area != Text || rows < 1)
        return;
    // A grid that starts in the first column and is at least as wide as the table is inserted as
    // new rows; any other overwrites cells. With 5 columns, 3 by 5 values pasted at column 0 add 3
    // rows, while at column 1 they replace what is there.
    if (m_current.col != 0 || cols < ColumnCount())
        PasteCells(clip, rows, cols);
    else
        PasteRows(clip, rows, cols);
    m_bModified = true;
}

// A value becomes a cell's whole text when the cell exists, may be edited
// and its value kind takes the text.
bool CTqFormView::StoreCellValue(int row, int col, const QString &area, const QString &value)
{
    if (!IsCellEditable(row, col, area))
        return false;
    QString type;
    int width = 0;
    int decimals = 0;
    if (!GetCell(row, col, area, nullptr, &type, &width, &decimals)
        || !ValidateValue(value, QString(), 0, type, width, decimals))
        return false;
    SetCell(row, col, area, value);
    OnCellChanged(value, row, col, area);
    return true;
}

void CTqFormView::ResetCarets()
{
    m_nCaret = 0;
    m_nAnchorCaret = 0;
    PlaceCaret(m_current, 0, 0, 0, false);
    update();
}

void CTqFormView::PasteCells(const QString &clip, int rows, int cols)
{
    const Cell start = m_current;
    BeginEditGroup(QStringLiteral("粘贴"));
    // What reaches past the last row or column is left out. Of 4 rows pasted at row 8 of 10, the
    // first two are stored.
    for (int r = 0; r < rows && start.row + r < m_nRows; ++r) {
        for (int c = 0; c < cols && start.col + c < ColumnCount(); ++c) {
            StoreCellValue(start.row + r, start.col + c, Text, CFilePathTool::GetTextGridCell(clip, r, c));
        }
    }
    EndEditGroup();
    ResetCarets();
}

// Rows go in before the current row: blank rows appended and moved there,
// then filled from the text.
void CTqFormView::PasteRows(const QString &clip, int rows, int cols)
{
    if (!CanAddRows())
        return;
    const int start = m_current.row;
    const int before = m_nRows;
    BeginEditGroup(QStringLiteral("粘贴"));
    ResizeRows(rows);
    SetRowCount(before + rows);
    // The old rows from the current one on make room for the new ones. With 10 rows, 2 pasted at
    // row 3 raise the count to 12, and rows 3 to 9 are shifted by 2, so that 3 and 4 can be
    // filled.
    ShiftRows(start, before - 1, rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols && c < ColumnCount(); ++c)
            StoreCellValue(start + r, c, Text, CFilePathTool::GetTextGridCell(clip, r, c));
    }
    EndEditGroup();
    // The current cell stays on the row it was on before the paste, which now lies below the new
    // ones: row 3 has become row 5.
    AfterRowsChanged(qMin(start + rows, m_nRows - 1));
}

// A row counts as used when a number in it is not zero or a text in it is
// not empty.
void CTqFormView::AppendRowIfUsed()
{
    if (!CanAddRows() || !m_bEditMode)
        return;
    const int row = m_current.row;
    bool used = false;
    for (int col = 0; col < ColumnCount() && !used; ++col) {
        QString text;
        QString type;
        int width = 0;
        int decimals = 0;
        if (!GetCell(row, col, Text, &text, &type, &width, &decimals))
            continue;
        if (type.contains(QLatin1String("NUMBER")))
            used = SignOf(StrToDouble(text)) != 0;
        else if (type.contains(QLatin1String("STRING")))
            used = !text.isEmpty();
    }
    if (!used)
        return;
    const int before = m_nRows;
    ResizeRows(1);
    SetRowCount(before + 1);
    UpdateScrollSizes(false);
}

void CTqFormView::UndoRedo(bool bUndo)
{
    if (!m_bEditMode || !document())
        return;
    QUndoStack *stack = document()->undoStack();
    if (bUndo ? !stack->canUndo() : !stack->canRedo())
        return;
    // The flag is up only while the stack runs, so that ApplyChange moves the current cell for the
    // view's own undo and redo and leaves it alone for ordinary edits.
    m_bReplaying = true;
    if (bUndo)
        stack->undo();
    else
        stack->redo();
    m_bReplaying = false;
    EnsureCellVisible();
    m_bModified = true;
}

// Rows inserted, removed or moved: the current cell stays within the rows.
// After the view's own undo or redo the current cell goes to the cell the
// step wrote, with the caret it had.
void CTqFormView::ApplyChange(const FormChange &change)
{
    if (change.what == FormChange::Rows) {
        // Only a body cell can fall off the end when rows go. It moves to the last row and is
        // loaded again, since it now stands for another cell.
        if (m_current.area == Text && m_current.row >= m_nRows) {
            m_current.row = m_nRows - 1;
            LoadCurrentCell();
        }
        UpdateScrollSizes(true);
        return;
    }
    const QString area = IsFoot(change.area) ? Foot : change.area;
    if (change.cells.width() == 1 && change.cells.height() == 1)
        InvalidateCell(Cell{change.cells.top(), change.cells.left(), area});
    else
        update();
    // In a group this runs for each cell change, so the current cell ends at the one applied last.
    if (m_bReplaying)
        SetCurrentCell(change.cells.top(), change.cells.left(), change.caret, area, 0, 0, true);
}

bool CTqFormView::CanSendToCell() const
{
    if (!CanType())
        return false;
    QString type;
    GetCell(m_current.row, m_current.col, m_current.area, nullptr, &type, nullptr, nullptr);
    return type.contains(QLatin1String("NUMBER"));
}

// The numbers of a block joined by "+", or the whole text of a number cell
// whose characters are selected.
QString CTqFormView::CalculatorExpression() const
{
    if (!HasSelection())
        return QString();
    if (HasTextSelection()) {
        QString text;
        QString type;
        GetCell(m_current.row, m_current.col, m_current.area, &text, &type, nullptr, nullptr);
        return type.contains(QLatin1String("NUMBER")) ? text : QString();
    }
    const QRect block = SelectionBlock();
    QString expression;
    for (int row = block.top(); row <= block.bottom(); ++row) {
        for (int col = block.left(); col <= block.right(); ++col) {
            QString value;
            GetCell(row, col, m_current.area, &value, nullptr, nullptr, nullptr);
            // Separating commas are taken out before the test, and cells that hold no number are
            // skipped: "1,200", "abc" and "35" give "1200+35" once the last plus is cut.
            value.remove(QLatin1Char(','));
            if (TrimMode(value, 3) || !IsNumericText(value, 0, 0))
                continue;
            expression += value + QLatin1Char('+');
        }
    }
    if (expression.endsWith(QLatin1Char('+')))
        expression.chop(1);
    return expression;
}

void CTqFormView::OnCalculator()
{
    // Whether the cell can take a result is settled before the dialog opens. The dialog is told
    // the same answer that later decides whether the result is written.
    const bool canSend = CanSendToCell();
    CCalculatorDlg dialog(canSend, CalculatorExpression(), this);
    if (dialog.DoModal() != QDialog::Accepted || !canSend)
        return;
    m_nAnchorCaret = 0;
    const Cell cell = m_current;
    // The result replaces the cell's whole text instead of going in at the caret, and both carets
    // return to 0.
    SetCell(cell.row, cell.col, cell.area, dialog.Result());
    SetCurrentCell(cell.row, cell.col, 0, cell.area, 0, 0, true);
    EnsureCellVisible();
    m_bModified = true;
}

QMenu *CTqFormView::BuildContextMenu()
{
    // The view comes before the document, both here and when the chosen command is executed in
    // contextMenuEvent, so that an entry's state is asked from the same targets that will carry it
    // out.
    const QList<CommandTarget *> targets = {this, document()};
    return ContextMenu::build(kContextMenuId, {}, [targets](int id) {
        return CommandRouter::query(targets, id).enabled;
    });
}

int CTqFormView::TrackContextMenu(QMenu *menu, const QPoint &globalPos)
{
    const QAction *chosen = menu->exec(globalPos);
    // 0 stands for a menu closed without a choice, and contextMenuEvent then runs no command.
    return chosen ? MenuBuilder::commandOf(chosen) : 0;
}

void CTqFormView::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu belongs to this handler and is destroyed when it returns, after the command has
    // run.
    std::unique_ptr<QMenu> menu(BuildContextMenu());
    if (!menu)
        return;
    const int command = TrackContextMenu(menu.get(), event->globalPos());
    if (command != 0)
        CommandRouter::execute({this, document()}, command);
}
