/*
 * Turns a button's code or the dialog's answer into a horizontal and a vertical code, with a flag
 * for each axis that is to be set. The change is made on a copy of the report data, and the
 * document receives it through ApplyEdit only when Apply returns true.
 */
#include "AlignmentAction.h"

#include "CCellAlignDlg.h"
#include "CTqbbView.h"
#include "ReportAlignment.h"
#include "ReportSelection.h"

#include "report/model/CTqbbDoc.h"

void AlignmentAction::Execute(CTqbbView &view)
{
    CTqbbDoc *doc = view.GetDocument();
    ReportCursor cursor = doc->Cursor();
    // Works on the local cursor, before the format is read, so that no cell outside the report's
    // columns and rows is looked up.
    ReportSelection::Clamp(cursor, doc->Image().nColNum, doc->Image().nRowNum);
    const ReportAlignment::Format format = ReportAlignment::GetCurrentCellFormat(doc->Image(), cursor);
    int horizontal = format.align.first;
    int vertical = format.align.second;
    bool setHorizontal = false;
    bool setVertical = false;
    if (m_nCode == kDialog) {
        CCellAlignDlg dialog(horizontal, vertical, format.uniformHorizontal, format.uniformVertical,
                             format.severalRegions, &view);
        if (dialog.DoModal() != QDialog::Accepted)
            return;
        horizontal = dialog.Horizontal();
        vertical = dialog.Vertical();
        setHorizontal = dialog.SetsHorizontal();
        setVertical = dialog.SetsVertical();
    } else if (m_nCode < kFirstVerticalCode) {
        // Equal codes are not enough: in a mixed selection the code found may match the button
        // while other cells still need it.
        if (format.uniformHorizontal && format.align.first == m_nCode)
            return;
        doc->m_nHorzAlign = m_nCode;
        horizontal = m_nCode;
        setHorizontal = true;
    } else {
        // Button code 12, for instance, is vertical code 2.
        doc->m_nVertAlign = m_nCode - kFirstVerticalCode;
        vertical = m_nCode - kFirstVerticalCode;
        setVertical = true;
    }
    CTqbbData edited = doc->Image();
    if (ReportAlignment::Apply(edited, cursor, horizontal, vertical, setHorizontal, setVertical))
        doc->ApplyEdit(edited);
}

std::optional<bool> AlignmentAction::IsChecked(const CTqbbDoc &doc) const
{
    if (m_nCode == kDialog)
        return std::nullopt;
    if (m_nCode < kFirstVerticalCode)
        return doc.m_nHorzAlign == m_nCode;
    return doc.m_nVertAlign == m_nCode - kFirstVerticalCode;
}
