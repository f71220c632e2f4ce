/*
 * Opens the size dialog with the sizes found over the selection, and applies the chosen ones to a
 * copy of the image that is handed to ApplyEdit. Without a grid, or when the dialog is cancelled,
 * nothing changes. The current cell is brought into view last, once the new sizes are in place.
 */
#include "RowColumnSizeAction.h"

#include "CRowColumnSizeDlg.h"
#include "CTqbbView.h"
#include "ReportRowsColumns.h"

#include "report/model/CTqbbDoc.h"

void RowColumnSizeAction::Execute(CTqbbView &view)
{
    CTqbbDoc *doc = view.GetDocument();
    if (!doc->HasGrid())
        return;
    const CTqbbData &image = doc->Image();
    const ReportRowsColumns::SizeRange size = ReportRowsColumns::GetSizeRange(image, doc->Cursor());
    CRowColumnSizeDlg dialog(size.range, size.width, size.height, size.uniformWidth, size.uniformHeight,
                             image.m_colWidths, image.m_rowHeights, &view);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    CTqbbData edited = image;
    ReportRowsColumns::SetSizes(edited, dialog.Range(), dialog.Width(), dialog.Height(), dialog.SetsWidth(),
                                dialog.SetsHeight());
    doc->ApplyEdit(edited);
    view.EnsureCellVisible(true);
}
