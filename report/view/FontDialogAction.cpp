/*
 * Seeds the font dialog from the font at the caret and hands its result to the view. Nothing is
 * applied without a grid or when the dialog is cancelled.
 */
#include "FontDialogAction.h"

#include "CTqbbView.h"
#include "ReportSelectionEdits.h"

#include "report/model/CTqbbDoc.h"
#include "toolkit/dialogs/CFontSetDlg.h"

void FontDialogAction::Execute(CTqbbView &view)
{
    CTqbbDoc *doc = view.GetDocument();
    if (!doc->HasGrid())
        return;
    CellFont state;
    QString mixed;
    ReportSelectionEdits::GetCaretFont(*doc, state, mixed);
    CFontSetDlg dialog(state.font, state.colour, mixed, &view);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    // The mask carries the attribute codes to apply, while the state supplies their font and
    // colour.
    QString mask;
    COLORREF colour = state.colour;
    dialog.GetResult(&state.font, &colour, &mask);
    state.colour = colour;
    view.ApplyFontCode(state, mask);
}
