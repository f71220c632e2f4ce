/*
 * Hands each step of the print sequence to the view, keeping no page state here.
 */
#include "CFormViewPrintJob.h"

#include "CTqFormView.h"

#include "ui/Document.h"

bool CFormViewPrintJob::OnPreparePrinting(CPrintInfo *pInfo)
{
    return m_view.OnPreparePrinting(pInfo);
}

void CFormViewPrintJob::OnPrepareDC(PrintPainter *pDC, CPrintInfo *pInfo)
{
    m_view.OnPrepareDC(pDC, pInfo);
}

void CFormViewPrintJob::OnBeginPrinting(PrintPainter *pDC, CPrintInfo *pInfo)
{
    m_view.OnBeginPrinting(pDC, pInfo);
}

void CFormViewPrintJob::OnPrint(PrintPainter *pDC, CPrintInfo *pInfo)
{
    // OnDraw gets no pInfo, so the page to draw must already be set in the view or the painter.
    m_view.OnDraw(pDC);
}

void CFormViewPrintJob::OnEndPrinting(PrintPainter *pDC, CPrintInfo *pInfo)
{
    m_view.OnEndPrinting(pDC, pInfo);
}
