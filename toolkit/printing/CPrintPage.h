// A print job that is not a view: it runs the print sequence itself (print
// dialog or the application's printer, the pages of the chosen range, one
// drawing call per page) and calls its virtual operations for preparing,
// beginning, drawing each page and ending, so that a dialog or a list can
// print without a document. The base job prints one page holding its print
// fields; subclasses draw their own pages.
//
// Paper sizes are tenths of a millimetre; drawing is in the device units
// of the printer (a PDF file when the application's printer is directed to
// one). A print page lives on the stack for one print command.
// GUI thread only.
#pragma once

#include "CPrintField.h"
#include "CPrintInfo.h"

#include <array>

class CDatabase;
class PrintPainter;
class QPrinter;

class CPrintPage
{
public:
    CPrintPage();
    virtual ~CPrintPage();

    // The print sequence; Cmd::FilePrintDirect prints on the application's
    // printer without a print dialog.
    virtual void OnFilePrint(int command);
    // The application's printer for the paper, one page, then
    // DoPreparePrinting; "未安装打印机！" and false without a printer.
    virtual bool OnPreparePrinting(CPrintInfo *pInfo);
    // The page range from the print dialog (none for a direct job or a
    // preview); false when it is cancelled or there is no printer.
    virtual bool DoPreparePrinting(CPrintInfo *pInfo);
    virtual void OnPrepareDC(PrintPainter *pDC, CPrintInfo *pInfo) {}
    virtual void OnBeginPrinting(PrintPainter *pDC, CPrintInfo *pInfo) {}
    // Prints every field in array order.
    virtual void OnPrint(PrintPainter *pDC, CPrintInfo *pInfo);
    virtual void OnEndPrinting(PrintPainter *pDC, CPrintInfo *pInfo) {}

    // Prepares the job as for direct printing and shows its pages in the
    // print preview, a dialog run by the modal runner.
    void OnFilePrintPreview();

    // Row (group, 0) "%d %d" into the paper size; unchanged without it.
    void LoadPaperSize(int group, CDatabase *db);
    // Replaces row (group, 0) by "纸张尺寸" and the paper size.
    void SavePaperSize(int group, CDatabase *db) const;
    // Draws one field at its place, in its font, line by line.
    void PrintField(PrintPainter *pDC, CPrintField field) const;

    // "纸张尺寸必须大于0！" and false unless both sides are above 0.
    static bool CheckPaperSize(int width, int length);
    // Margins (left, top, right, bottom, 0.1 mm) below the application's
    // printer's own: one warning naming the last such side, "左", "上",
    // "右", "下" in that order. Printing goes on.
    static void WarnSmallMargins(const std::array<int, 4> &margins);

    int m_nPaperWidth = 2100;
    int m_nPaperHeight = 2970;
    CPrintFieldArray m_fields;

private:
    // The pages of the info's range on the printer (into its PDF file
    // through PrintTarget); the operator is told when the document could
    // not be started or its PDF file not written whole.
    void PrintPages(QPrinter &printer, CPrintInfo &info);
};
