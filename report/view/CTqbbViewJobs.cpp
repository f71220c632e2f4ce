// The report view's jobs over the whole report: audit (F7), summary (F8),
// page setup, printing and print preview.
#include "CTqbbView.h"

#include "CReportAuditDlg.h"
#include "CReportPageSetupDlg.h"
#include "CReportSummaryDlg.h"
#include "CTqbbChildFrm.h"
#include "ReportPrintJob.h"

#include "core/MessageBox.h"
#include "report/model/CTqbbDoc.h"
#include "res/CommandIds.h"

#include <QToolBar>

void CTqbbView::OnReportAudit()
{
    CTqbbDoc *doc = GetDocument();
    CReportAuditDlg dialog(*doc, this);
    // An audit area that does not fit the report is refused before the dialog appears, leaving
    // both the cells and the edit state alone.
    if (!dialog.Run().IsSound()) {
        ShowMessage(QStringLiteral("审核区域超出了报表的范围！"), MsgButtons::Ok, MsgIcon::Stop);
        return;
    }
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    // The audit formulas go back as they were: only the shown part changes.
    const ReportAuditRun &run = dialog.Run();
    CTqbbData edited = doc->Image();
    // Switches the view to the part the run names, while the formulas below go to the audit part
    // whatever state is being edited.
    doc->SetEditState(run.ValuePart());
    CTqbbDoc::PutCellPartArray(edited, run.Formulas(), CTqbbDoc::EditAuditFormula);
    doc->ApplyEdit(edited);
    RedrawAllPanes(false);
}

void CTqbbView::OnReportSummary()
{
    CTqbbDoc *doc = GetDocument();
    CReportSummaryDlg dialog(*doc, this);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    // The copy is made only after the dialog is accepted, so cancelling leaves the report as it
    // was. The results go into the part the dialog names, which also becomes the edit state so
    // that they are what the view shows.
    CTqbbData edited = doc->Image();
    doc->SetEditState(dialog.ValuePart());
    CTqbbDoc::PutCellPartArray(edited, dialog.Values(), dialog.ValuePart());
    doc->ApplyEdit(edited);
    RedrawAllPanes(false);
}

void CTqbbView::OnFilePageSetup()
{
    CTqbbDoc *doc = GetDocument();
    CReportPageSetupDlg dialog(doc->Image(), this);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    // StoreIn writes into a copy, and the document receives the settings as one change.
    CTqbbData edited = doc->Image();
    dialog.StoreIn(edited);
    doc->ChangePageSettings(edited);
}

void CTqbbView::OnFilePrint()
{
    ReportPrintJob job(*GetDocument());
    // Both print commands use the same job; the command id passed here is what tells them apart.
    job.OnFilePrint(Cmd::FilePrint);
}

void CTqbbView::OnFilePrintDirect()
{
    ReportPrintJob job(*GetDocument());
    job.OnFilePrint(Cmd::FilePrintDirect);
}

void CTqbbView::OnFilePrintPreview()
{
    // The report's toolbar steps aside while the preview is shown.
    CTqbbChildFrm *frame = Frame();
    QToolBar *bar = frame ? frame->ReportBar() : nullptr;
    // isHidden() reports an explicit hide, not whether the window is on screen. A bar that was
    // already hidden is left hidden afterwards.
    const bool shown = bar && !bar->isHidden();
    if (shown)
        bar->hide();
    ReportPrintJob job(*GetDocument());
    job.OnFilePrintPreview();
    if (shown)
        bar->show();
}
