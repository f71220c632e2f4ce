// The print job of a form view: the toolkit's print sequence (print
// dialog or the application's printer, the pages of the range, preview)
// with the view's own preparation, device-context set-up and drawing, so
// that a page prints with the drawing code of the screen.
//
// Lives on the stack of one print or preview command. GUI thread only.
#pragma once

#include "toolkit/printing/CPrintPage.h"

class CTqFormView;

class CFormViewPrintJob : public CPrintPage
{
public:
    explicit CFormViewPrintJob(CTqFormView &view) : m_view(view) {}

    bool OnPreparePrinting(CPrintInfo *pInfo) override;
    void OnPrepareDC(PrintPainter *pDC, CPrintInfo *pInfo) override;
    void OnBeginPrinting(PrintPainter *pDC, CPrintInfo *pInfo) override;
    void OnPrint(PrintPainter *pDC, CPrintInfo *pInfo) override;
    void OnEndPrinting(PrintPainter *pDC, CPrintInfo *pInfo) override;

private:
    CTqFormView &m_view;
};
