/*
 * Clamps the document's cursor to the grid, then puts the selection on the clipboard.
 */
#include "CopyAction.h"

#include "CTqbbView.h"
#include "ReportClipboard.h"
#include "ReportSelection.h"

#include "report/model/CTqbbDoc.h"

bool CopyAction::Copy(CTqbbView &view)
{
    view.setFocus();
    CTqbbDoc *doc = view.GetDocument();
    ReportCursor cursor = doc->Cursor();
    ReportSelection::Clamp(cursor, doc->Image().nColNum, doc->Image().nRowNum);
    // Stored before copying because Copied receives only the document.
    doc->SetCursor(cursor);
    return ReportClipboard::Put(ReportClipboard::Copied(*doc));
}
