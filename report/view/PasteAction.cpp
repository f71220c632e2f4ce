/*
 * Pastes clipboard text at the document's cursor, as a single value or as a block. Execute takes
 * the texts, deals with the selection, and lets the size of the plain text choose the path. Both
 * paths end by collapsing the selection, storing the cursor and making its cell current again.
 */
#include "PasteAction.h"

#include "CTqbbView.h"
#include "CodedText.h"
#include "ReportClipboard.h"
#include "ReportSelection.h"

#include "report/model/CTqbbDoc.h"
#include "util/CFilePathTool.h"

void PasteAction::Execute(CTqbbView &view)
{
    view.setFocus();
    CTqbbDoc *doc = view.GetDocument();
    ReportClipboard::Texts texts;
    if (doc->m_bReadOnly || !doc->HasGrid() || !ReportClipboard::Take(texts))
        return;
    // The mode is read before the selection is touched, because it decides which branch runs.
    const int mode = doc->Cursor().mode;
    if (mode == ReportCursor::Ranges) {
        view.CollapseSelection(Qt::Key_Escape);
        return;
    }
    if (mode == ReportCursor::Characters)
        view.ClearSelection();
    int rows = 0;
    int columns = 0;
    CFilePathTool::GetTextGridSize(texts.plain, &rows, &columns);
    if (rows == 1 && columns == 1)
        PasteValue(view, CFilePathTool::GetTextGridCell(texts.plain, 0, 0));
    else
        PasteBlock(view, texts.coded);
}

// The cursor is fetched here, after Execute has cleared any selected characters, so the caret fits
// the text that remains.
void PasteAction::PasteValue(CTqbbView &view, const QString &value)
{
    CTqbbDoc *doc = view.GetDocument();
    ReportCursor cursor = doc->Cursor();
    QString part = doc->GetCellPart(cursor.column, cursor.row, doc->m_nEditState);
    CodedText::Insert(part, value, cursor.caret);
    doc->SetCellText(cursor.column, cursor.row, part);
    ReportSelection::Collapse(cursor);
    doc->SetCursor(cursor);
    view.SetCurrentCell(cursor.column, cursor.row, false, CTqbbView::KeepFormer);
}

void PasteAction::PasteBlock(CTqbbView &view, const QString &block)
{
    CTqbbDoc *doc = view.GetDocument();
    ReportCursor cursor = doc->Cursor();
    // The block is pasted into a copy of the image, so the document receives all its cells in one
    // edit.
    CTqbbData edited = doc->Image();
    ReportClipboard::PasteBlock(edited, block, cursor.column, cursor.row, doc->m_nEditState);
    cursor.caret = 0;
    ReportSelection::Collapse(cursor);
    doc->SetCursor(cursor);
    doc->ApplyEdit(edited);
    view.SetCurrentCell(cursor.column, cursor.row, false, CTqbbView::KeepFormer);
}
