// Prints a list as a ruled table: the title, the header lines, a row of
// column titles and the list's rows, as many as fit on the page, then the
// footer lines, with the page number and the number of pages put in for
// the marks %0 and %1 of header and footer. The columns share the printable
// width in the proportions they have on screen.
//
// The caller sets the list key and the title (from the list's print key),
// the list and the year database that holds the list's print settings,
// then runs OnFilePrint. GUI thread only.
#pragma once

#include "CListPrintSet.h"
#include "CPrintPage.h"

#include <QList>
#include <QRect>
#include <QStringList>

#include <array>

class CDatabase;
class CTqListCtrl;

class CListPrintJob : public CPrintPage
{
public:
    CListPrintJob();
    ~CListPrintJob() override;

    // Loads the settings and reads the list's columns and the header and
    // footer lines.
    void PrepareColumns();
    // The text with "%0" replaced by the page, "%1" by the number of
    // pages; any other "%" is dropped and the character after it kept.
    static QString ReplacePlaceholders(const QString &text, int page, int pages);

    // Lays out the pages; "纸张长度太小！" and false when no table row
    // fits, "未安装打印机！" and false without a printer; margins below
    // the printer's only warn.
    bool OnPreparePrinting(CPrintInfo *pInfo) override;
    // The settings in device units and the columns across the width.
    void OnBeginPrinting(PrintPainter *pDC, CPrintInfo *pInfo) override;
    void OnPrint(PrintPainter *pDC, CPrintInfo *pInfo) override;

    CListPrintSet m_set;
    QList<int> m_widths;
    // 0 left, 1 right, 2 centre.
    QList<int> m_aligns;
    QStringList m_titles;
    QStringList m_headers;
    QStringList m_footers;
    CTqListCtrl *m_pList = nullptr;
    CDatabase *m_pDatabase = nullptr;

private:
    // The settings in device units of the printer.
    struct DeviceLayout
    {
        std::array<int, CListPrintSet::AreaCount> heights{};
        std::array<int, CListPrintSet::AreaCount> fontHeights{};
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        int width = 0;
        int length = 0;
        QList<int> columns;
    };

    // Rows of the table that fit on a page, with the given sizes.
    int RowsPerPage(const std::array<int, CListPrintSet::AreaCount> &heights, int length, int top,
                    int bottom) const;
    // Selects the area's font (device height) and colour.
    void SelectArea(PrintPainter *pDC, int area) const;
    // Draws lines of an area one height apart from y; returns the y below.
    int PrintLines(PrintPainter *pDC, int area, const QStringList &lines, int y, int page, int pages) const;
    int PrintTable(PrintPainter *pDC, int top, int rows, int page) const;
    QRect CellRect(int column, int rowTop, int pen) const;

    DeviceLayout m_device;
};
