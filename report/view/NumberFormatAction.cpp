/*
 * Shows the selection's number format in a dialog and writes the chosen decimals back to the
 * document.
 */
#include "NumberFormatAction.h"

#include "CCellNumberFormatDlg.h"
#include "CTqbbView.h"
#include "ReportSelectionEdits.h"

#include "report/model/CTqbbDoc.h"

void NumberFormatAction::Execute(CTqbbView &view)
{
    CTqbbDoc *doc = view.GetDocument();
    if (!doc->HasGrid())
        return;
    CTqbbData::Pair pair;
    bool uniform = true;
    ReportSelectionEdits::GetNumberFormat(*doc, pair, uniform);
    CCellNumberFormatDlg dialog(pair.first, pair.second, uniform, &view);
    // Keep leaves the selection's formats as they are, just as cancelling does, so the decimals
    // are not read.
    if (dialog.DoModal() != QDialog::Accepted || dialog.Keep())
        return;
    const auto [least, most] = dialog.GetDecimals();
    ReportSelectionEdits::SetNumberFormat(*doc, least, most);
}
