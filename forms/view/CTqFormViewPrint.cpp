// The form view's printing (the printer and paper, the paper scales, the
// page count and the first body row of each page) and its page setup.
#include "CTqFormView.h"

#include "CFormPageSetupDlg.h"
#include "CFormViewPrintJob.h"

#include "core/MessageBox.h"
#include "db/CDatabase.h"
#include "res/CommandIds.h"
#include "toolkit/dialogs/CWaitBox.h"
#include "toolkit/printing/CAppPrinter.h"
#include "ui/PrintPainter.h"

#include <QPrinter>

namespace {

// Device pixels per 0.1 mm for one dot per inch.
constexpr double kPrintDotsPerTenthMm = 0.003937824;
// The paper font scale for one dot per inch.
constexpr double kFontScalePerDot = 0.01;

} // namespace

bool CTqFormView::WarnSmallMargins() const
{
    const CAppPrinter &printer = CAppPrinter::Instance();
    QString sides;
    if (m_pageSet.PageLeft < printer.MarginX())
        sides += QStringLiteral("左");
    if (m_pageSet.PageTop < printer.MarginY())
        sides += QStringLiteral("上");
    if (m_pageSet.PageRight < printer.MarginX())
        sides += QStringLiteral("右");
    if (m_pageSet.PageBottom < printer.MarginY())
        sides += QStringLiteral("下");
    if (sides.isEmpty())
        return false;
    ShowMessage(sides + QStringLiteral("边纸边距太小！"), MsgButtons::Ok, MsgIcon::Stop);
    return true;
}

// The printer takes the paper as it lies in the tray (portrait), the page
// is turned for landscape; the scales follow the printer's resolution.
bool CTqFormView::OnPreparePrinting(CPrintInfo *pInfo)
{
    CWaitBox wait;
    const bool portrait = m_pageSet.PageCopies != 0;
    const int width = portrait ? m_pageSet.PageWidth : m_pageSet.PageLength;
    const int length = portrait ? m_pageSet.PageLength : m_pageSet.PageWidth;
    if (!CPrintPage::CheckPaperSize(width, length))
        return false;
    CAppPrinter &printer = CAppPrinter::Instance();
    int dpiX = 0;
    int dpiY = 0;
    if (!printer.PreparePrinter(width, length, &dpiX, &dpiY)) {
        wait.Hide();
        ShowMessage(QStringLiteral("未安装打印机！"), MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    WarnSmallMargins();
    if (dpiX <= 0 || dpiY <= 0)
        dpiX = dpiY = printer.Printer()->resolution();
    m_dPixelsX = dpiX * kPrintDotsPerTenthMm;
    m_dPixelsY = dpiY * kPrintDotsPerTenthMm;
    m_dFontScale = dpiY * kFontScalePerDot;
    m_pPrintDevice = printer.Printer();
    OnBeforePrint();
    if (GetRowsPerPage(true) < 1) {
        wait.Hide();
        ShowMessage(QStringLiteral("行距太大，或纸张太小！"), MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    const int pages = GetPageCount(true);
    if (pages > m_nRows)
        return false;
    pInfo->SetMaxPage(pages);
    printer.SetPrintOrientation(!portrait);
    wait.Hide();
    return m_pPrintJob ? m_pPrintJob->CPrintPage::DoPreparePrinting(pInfo) : true;
}

// Page p shows body rows (p - 1) * R onwards around the same title, heads
// and foot.
void CTqFormView::OnPrepareDC(PrintPainter *pDC, CPrintInfo *pInfo)
{
    if (!pDC->IsPrinting())
        return;
    pDC->SetViewportOrg(QPoint(0, (1 - pInfo->m_nCurPage) * GetRowsPerPage(true)));
}

void CTqFormView::OnBeginPrinting(PrintPainter *pDC, CPrintInfo *pInfo)
{
    m_pPrintDevice = pDC->Device();
}

void CTqFormView::OnEndPrinting(PrintPainter *pDC, CPrintInfo *pInfo)
{
    m_pPrintDevice = nullptr;
}

void CTqFormView::OnFilePrint(int command)
{
    CFormViewPrintJob job(*this);
    m_pPrintJob = &job;
    job.OnFilePrint(command);
    m_pPrintJob = nullptr;
    m_pPrintDevice = nullptr;
    update();
}

void CTqFormView::OnFilePrintPreview()
{
    CFormViewPrintJob job(*this);
    m_pPrintJob = &job;
    job.OnFilePrintPreview();
    m_pPrintJob = nullptr;
    m_pPrintDevice = nullptr;
    update();
}

bool CTqFormView::RunPageSetupDialog(CFormPageSet &pageSet)
{
    CFormPageSetupDlg dialog(&pageSet, m_nFormKind, m_nProductNumber, nullptr);
    return dialog.DoModal() == QDialog::Accepted;
}

// OK keeps and stores the settings edited, changed or not; Cancel leaves
// the view's own untouched.
void CTqFormView::OnPageSetup()
{
    if (!m_bPageSetRead)
        LoadPageSet();
    if (!m_bPageSetRead)
        return;
    m_pageSet.m_widths.clear();
    for (int width : std::as_const(m_columnWidths))
        m_pageSet.m_widths.append(uint(width));
    CFormPageSet edited = m_pageSet;
    const bool accepted = RunPageSetupDialog(edited);
    if (accepted && edited != m_pageSet) {
        m_pageSet = edited;
        UpdateScrollSizes(true);
    }
    ShowCaretIfVisible(true);
    if (!accepted)
        return;
    m_pageSet = edited;
    SyncColumnWidths();
    UpdateScrollSizes(true);
    if (m_pDatabase && m_pDatabase->IsOpen())
        m_pageSet.Save(m_pDatabase, m_nFormKind, m_pageSet.m_strFieldMode);
}
