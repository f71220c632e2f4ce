// The second form-view layer's edits of many cells: one value pasted into
// a block or down a column, blank rows inserted, Enter as the down arrow.
// Each is one step of the document's undo stack.
#include "CSecondView.h"

#include "toolkit/desktop/ClipboardText.h"
#include "util/CFilePathTool.h"

#include <QKeyEvent>

using namespace FormArea;

// Only a single value is pasted; cells that refuse it are left alone.
void CSecondView::PasteIntoCells()
{
    const Cell anchor = Anchor();
    const Cell current = CurrentCell();
    if (!IsEditMode() || anchor.area != current.area)
        return;
    QString clip;
    if (!PasteTextFromClipboard(clip, CF_TEXT, this))
        return;
    int rows = 0;
    int cols = 0;
    CFilePathTool::GetTextGridSize(clip, &rows, &cols);
    if (rows != 1 || cols != 1)
        return;
    const QString value = CFilePathTool::GetTextGridCell(clip, 0, 0);
    BeginEditGroup(QStringLiteral("粘贴"));
    for (int row = qMin(anchor.row, current.row); row <= qMax(anchor.row, current.row); ++row) {
        for (int col = qMin(anchor.col, current.col); col <= qMax(anchor.col, current.col); ++col)
            StoreCellValue(row, col, current.area, value);
    }
    EndEditGroup();
    SetModified(true);
    ResetCarets();
}

// Rows without any text stay blank.
void CSecondView::PasteDownColumn()
{
    const Cell current = CurrentCell();
    if (!IsEditMode() || current.area != Text || RowCount() < 2)
        return;
    QString value;
    GetCell(current.row, current.col, Text, &value, nullptr, nullptr, nullptr);
    const auto rowUsed = [this](int row) {
        for (int col = 0; col < ColumnCount(); ++col) {
            QString text;
            if (GetCell(row, col, Text, &text, nullptr, nullptr, nullptr) && !text.isEmpty())
                return true;
        }
        return false;
    };
    BeginEditGroup(QStringLiteral("粘贴"));
    for (int row = 0; row < RowCount(); ++row) {
        if (rowUsed(row))
            StoreCellValue(row, current.col, Text, value);
    }
    EndEditGroup();
    SetModified(true);
    ResetCarets();
}

// A blank row appended and moved to the current row, or below it (where
// the current row then goes).
void CSecondView::InsertBlankRow(bool bAtRow)
{
    Cell current = CurrentCell();
    if (!CanAddRows() || !IsEditMode() || current.area != Text)
        return;
    const int before = RowCount();
    BeginEditGroup(QStringLiteral("插入"));
    ResizeRows(1);
    ShiftRows(current.row + (bAtRow ? 0 : 1), before - 1, 1);
    EndEditGroup();
    SetRowCount(before + 1);
    if (!bAtRow)
        ++current.row;
    SetCurrentCell(current.row, current.col, 0, Text, 0, 0, true);
    LoadCurrentCell();
    UpdateScrollSizes(true);
}

void CSecondView::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (m_bEnterMovesDown && enter && event->modifiers() == Qt::NoModifier) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        CTqFormView::keyPressEvent(&down);
        event->accept();
        return;
    }
    CTqFormView::keyPressEvent(event);
}
