// Find and replace in the body of a form view: within the selected block
// or the whole body, row by row, wrapping round. Texts are compared by
// characters, exactly as to case, so a match never takes half of one
// character and half of the next.
#include "CSecondView.h"

#include "CFormFindDlg.h"

#include "util/ValidateValue.h"

#include <QCoreApplication>
#include <QStatusTipEvent>

using namespace FormArea;

bool CSecondView::GetSearchBlock(QRect &block) const
{
    const Cell anchor = Anchor();
    const Cell current = CurrentCell();
    if (anchor.area == Text && current.area == Text && (anchor.row != current.row || anchor.col != current.col)) {
        block = QRect(QPoint(qMin(anchor.col, current.col), qMin(anchor.row, current.row)),
                      QPoint(qMax(anchor.col, current.col), qMax(anchor.row, current.row)));
        return true;
    }
    block = QRect(0, 0, ColumnCount(), RowCount());
    return false;
}

QString CSecondView::GetInitialFindText() const
{
    const Cell current = CurrentCell();
    QString text;
    GetCell(current.row, current.col, current.area, &text, nullptr, nullptr, nullptr);
    if (HasTextSelection()) {
        const int from = qBound(0, qMin(Caret(), AnchorCaret()), int(text.size()));
        const int to = qBound(0, qMax(Caret(), AnchorCaret()), int(text.size()));
        return text.mid(from, to - from);
    }
    return text;
}

QPoint CSecondView::NextSearchCell(const QPoint &cell, const QRect &block)
{
    if (cell.x() < block.right())
        return QPoint(cell.x() + 1, cell.y());
    if (cell.y() < block.bottom())
        return QPoint(block.left(), cell.y() + 1);
    return block.topLeft();
}

void CSecondView::WalkBlock(const QRect &block, const QPoint &start, bool skipStart,
                            const std::function<bool(const QPoint &)> &visit)
{
    if (block.isEmpty())
        return;
    const qint64 cells = qint64(block.width()) * block.height() - (skipStart ? 1 : 0);
    QPoint cell = skipStart ? NextSearchCell(start, block) : start;
    for (qint64 i = 0; i < cells; ++i, cell = NextSearchCell(cell, block)) {
        if (visit(cell))
            return;
    }
}

bool CSecondView::CellMatches(int row, int col, const QString &text) const
{
    QString cell;
    if (!GetCell(row, col, Text, &cell, nullptr, nullptr, nullptr))
        return false;
    return m_bWholeMatch ? cell == text : cell.contains(text);
}

// After the dialog a selected block is searched whole from its top-left
// cell; otherwise the search goes on after the current cell when that lies
// in the block, and ends before coming back to it.
void CSecondView::FindCell(bool bShowDialog)
{
    bool selected = false;
    if (bShowDialog) {
        CFormFindDlg dialog(this, true, this);
        if (dialog.DoModal() != QDialog::Accepted)
            return;
        selected = GetSearchBlock(m_searchBlock);
    } else if (m_strFind.isEmpty()) {
        return;
    }
    const QRect block = m_searchBlock.intersected(QRect(0, 0, ColumnCount(), RowCount()));
    const Cell current = CurrentCell();
    const QPoint here(current.col, current.row);
    const bool fromCurrent = !selected && current.area == Text && block.contains(here);
    bool found = false;
    WalkBlock(block, fromCurrent ? here : block.topLeft(), fromCurrent, [this, &found](const QPoint &cell) {
        if (!CellMatches(cell.y(), cell.x(), m_strFind))
            return false;
        SetCurrentCell(cell.y(), cell.x(), 0, Text, 0, 0, true);
        EnsureCellVisible();
        update();
        found = true;
        return true;
    });
    ShowFindResult(found);
}

// The frame's status bar says that the text was not found (the frame takes
// the view's status tips); a find that found something clears it.
void CSecondView::ShowFindResult(bool found)
{
    QStatusTipEvent tip(found ? QString() : QStringLiteral("未找到“%1”。").arg(m_strFind));
    QCoreApplication::sendEvent(this, &tip);
}

// Every cell of the block once; a cell takes its new text only when its
// value kind takes it.
void CSecondView::ReplaceCells()
{
    if (!IsEditMode())
        return;
    QRect block;
    GetSearchBlock(block);
    CFormFindDlg dialog(this, false, this);
    if (dialog.DoModal() != QDialog::Accepted || m_strReplaceFind.isEmpty())
        return;
    struct Change
    {
        QPoint cell;
        QString text;
    };
    QList<Change> changes;
    WalkBlock(block, block.topLeft(), false, [this, &changes](const QPoint &cell) {
        QString text;
        QString type;
        int width = 0;
        int decimals = 0;
        if (!IsCellEditable(cell.y(), cell.x(), Text)
            || !GetCell(cell.y(), cell.x(), Text, &text, &type, &width, &decimals)
            || (m_bWholeMatch && text != m_strReplaceFind) || !text.contains(m_strReplaceFind))
            return false;
        text.replace(m_strReplaceFind, m_strReplaceWith);
        if (ValidateValue(text, QString(), 0, type, width, decimals))
            changes.append({cell, text});
        return false;
    });
    if (changes.isEmpty())
        return;
    BeginEditGroup(QStringLiteral("替换"));
    for (const Change &change : std::as_const(changes))
        StoreCellValue(change.cell.y(), change.cell.x(), Text, change.text);
    EndEditGroup();
    ResetCarets();
    SetModified(true);
}
