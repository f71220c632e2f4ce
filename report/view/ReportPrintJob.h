// Printing and print preview of a report: each page shows the report's
// fixed reference rows and columns around its own block of body cells
// (ReportPagination), drawn by the cell routines of the screen
// (ReportGridPainter) at printer sizes, with page numbers and the page
// count filled into the page placeholders of cell texts.
//
// Pages are numbered down first ("先行后栏") or across first ("先栏后行")
// by the report's print flags. The printer is the application's
// (CAppPrinter), with the report's paper and orientation; margins below the
// printer's own are warned about and the table moves by the difference. A
// report without a page (no room, no body cells) prints nothing and says
// why; pages across or down beyond the last cell that shows more than a
// blank sheet's grid are left out.
//
// A job lives on the stack for one print command; the document must
// outlive it. GUI thread only.
#pragma once

#include "ReportGeometry.h"

#include "report/model/ReportPagination.h"
#include "toolkit/printing/CPrintPage.h"

#include <QSize>

class CTqbbDoc;
struct CReportCellFormat;

class ReportPrintJob : public CPrintPage
{
public:
    explicit ReportPrintJob(const CTqbbDoc &doc);

    // The page column and row of page `page` (from 1) of a report of
    // `pages` across and down.
    static QPoint PagePosition(int page, QSize pages, bool acrossFirst);

    bool OnPreparePrinting(CPrintInfo *pInfo) override;
    void OnBeginPrinting(PrintPainter *pDC, CPrintInfo *pInfo) override;
    void OnPrint(PrintPainter *pDC, CPrintInfo *pInfo) override;

    QSize Pages() const { return m_pages; }

private:
    // A run of columns or rows placed together on a page.
    struct Band
    {
        int first = 0;
        int end = 0;
        // The last band in its direction draws the right (bottom) lines.
        bool last = false;
    };

    // Whether a cell prints more than a blank sheet's grid: a text, a
    // background or a line of its own.
    bool ShowsMoreThanGrid(int column, int row, const CReportCellFormat &format) const;
    // The last column and the last row of the cells that show more than
    // the grid, a merged range with all its cells. Pages beyond them would
    // show only the empty grid of a sheet larger than its table, and are
    // not printed; (-1, -1) when no cell does.
    QPoint LastFilledCell() const;
    // Why the report has no page to print: its fixed rows and columns
    // leave no body cells, or the page no room for them.
    QString NoPageReason() const;
    // The printable part of the page in device units; empty when the
    // margins leave none.
    QRect PrintableRect() const;
    // The bands of one direction: the fixed ones before, the block, the
    // fixed ones after; printed cell by cell, a strip per body cell.
    static QList<Band> Bands(int fixedBefore, int first, int end, int fixedAfterStart, int count, bool strips);
    void DrawBand(PrintPainter &dc, const Band &columns, const Band &rows, QPoint place, int page) const;

    const CTqbbDoc &m_doc;
    ReportPagination m_pagination;
    QSize m_pages;
    double m_dScaleX = 0;
    double m_dScaleY = 0;
    ReportGeometry m_geometry;
};
