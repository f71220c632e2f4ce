/*
 * Carries out one table-lines command: it reads the lines of the selected block, takes new ones
 * from the dialog or a preset, and applies them to a copy of the sheet.
 */
#include "TableLinesAction.h"

#include "CTableLineDlg.h"
#include "CTqbbView.h"
#include "ReportTableLines.h"

#include "report/model/CTqbbDoc.h"

void TableLinesAction::Execute(CTqbbView &view)
{
    CTqbbDoc *doc = view.GetDocument();
    const ReportCursor cursor = doc->Cursor();
    ReportTableLines::Setting setting;
    // Presets need this call to succeed too, although they replace the setting it fills.
    if (!ReportTableLines::GetSelectionLines(doc->Image(), cursor, setting))
        return;
    if (m_nPreset == kDialog) {
        CTableLineDlg dialog(setting, &view);
        if (dialog.DoModal() != QDialog::Accepted)
            return;
        setting = dialog.GetLineValues();
    } else {
        setting = ReportTableLines::Preset(m_nPreset);
    }
    // The document changes only through ApplyEdit, so a failed apply leaves it as it was.
    CTqbbData edited = doc->Image();
    if (ReportTableLines::ApplyTableLines(edited, cursor, setting))
        doc->ApplyEdit(edited);
}
