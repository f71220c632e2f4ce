/*
 * Asks for a position and counts, then inserts or deletes rows and columns on a copy of the
 * report's image. The document takes the finished copy through ChangeStructure, so a cancelled
 * dialog or a refused deletion changes nothing.
 */
#include "RowColumnOpAction.h"

#include "CRowColumnOpDlg.h"
#include "CTqbbView.h"
#include "ReportRowsColumns.h"

#include "report/model/CTqbbDoc.h"

void RowColumnOpAction::Execute(CTqbbView &view)
{
    CTqbbDoc *doc = view.GetDocument();
    const CTqbbData &image = doc->Image();
    CRowColumnOpDlg dialog(m_bInsert ? CRowColumnOpDlg::Insert : CRowColumnOpDlg::Delete, image.nRowNum,
                           image.nColNum, image.m_nCurRow, image.m_nCurCol, &view);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    const int sc = dialog.StartColumn();
    const int sr = dialog.StartRow();
    const int nc = dialog.ColumnCount();
    const int nr = dialog.RowCount();
    CTqbbData edited = image;
    if (m_bInsert) {
        ReportRowsColumns::InsertColumns(edited, sc, nc);
        ReportRowsColumns::InsertRows(edited, sr, nr);
        doc->ChangeStructure(edited, {sc, sr, nc, nr});
    } else {
        ReportCursor cursor = doc->Cursor();
        if (!ReportRowsColumns::DeleteRowsColumns(edited, cursor, sc, sr, nc, nr))
            return;
        // The cursor that the deletion was given is stored in the copy before the document takes
        // it. Negative counts mark the change as a deletion.
        cursor.StoreIn(edited);
        doc->ChangeStructure(edited, {sc, sr, -nc, -nr});
    }
    // The current cell is read from the document again after the change, and is skipped when no
    // grid is left.
    if (doc->HasGrid())
        view.SetCurrentCell(doc->Image().m_nCurCol, doc->Image().m_nCurRow, false, CTqbbView::RedrawFormer);
}
