/*
 * Turns a report into printer pages in three steps: preparing counts the pages, beginning sets the
 * device scale and the geometry, and printing draws one page and needs the results of both. The
 * count stops at the last cell that shows something. A page number becomes a position across and
 * down, the pagination gives the body block at that position, and the block is laid out together
 * with the fixed rows and columns as bands. Where a row band crosses a column band, a grid painter
 * of its own draws the cells.
 */
#include "ReportPrintJob.h"

#include "ReportAlignment.h"
#include "ReportColors.h"
#include "ReportGridPainter.h"
#include "ReportRowsColumns.h"

#include "core/MessageBox.h"
#include "report/model/CTqbbDoc.h"
#include "toolkit/printing/CAppPrinter.h"
#include "ui/PrintPainter.h"

namespace {

// Device pixels per tenth of a millimetre at one dot per inch.
constexpr double kTenthMmPerInch = 254.0;
// A printed thin line is a quarter millimetre.
constexpr double kLineUnitTenths = 2.5;

} // namespace

ReportPrintJob::ReportPrintJob(const CTqbbDoc &doc)
    : m_doc(doc), m_pagination(doc.Image(), doc.m_bPrintByRows, doc.m_bPrintByColumns)
{
}

// Works on the page number less one: the remainder is the place along the direction counted first,
// the quotient the place along the other. With 3 pages across and 2 down, page 4 is at (0, 1)
// across first and at (1, 1) down first.
QPoint ReportPrintJob::PagePosition(int page, QSize pages, bool acrossFirst)
{
    // A default QSize holds -1 and a count can be 0; at least 1 keeps the divisions below valid.
    const int across = qMax(1, pages.width());
    const int down = qMax(1, pages.height());
    if (acrossFirst)
        return QPoint((page - 1) % across, (page - 1) / across);
    return QPoint((page - 1) / down, (page - 1) % down);
}

bool ReportPrintJob::OnPreparePrinting(CPrintInfo *pInfo)
{
    const CTqbbData &image = m_doc.Image();
    const QSize sheet = image.StoredPaper();
    CAppPrinter &printer = CAppPrinter::Instance();
    int dpiX = 0;
    int dpiY = 0;
    if (!printer.PreparePrinter(sheet.width(), sheet.height(), &dpiX, &dpiY)) {
        ShowMessage(QStringLiteral("未安装打印机！"), MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    const CTqbbData::Rect &margins = image.rectBound;
    WarnSmallMargins({margins.left, margins.top, margins.right, margins.bottom});
    const QPoint filled = LastFilledCell();
    // Must be set before a page is drawn: OnPrint finds the page's position from it and DrawBand
    // the page count for the texts.
    m_pages = m_pagination.CountPagesUpTo(image.nLpFact, filled.x(), filled.y());
    if (m_pages.width() * m_pages.height() == 0) {
        ShowMessage(NoPageReason(), MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    pInfo->SetMinPage(1);
    pInfo->SetMaxPage(m_pages.width() * m_pages.height());
    printer.SetPrintOrientation(image.IsLandscape());
    return DoPreparePrinting(pInfo);
}

QString ReportPrintJob::NoPageReason() const
{
    ReportPagination::Range body;
    if (!m_pagination.BodyRange(body))
        return QStringLiteral("报表的固定行、栏占满了整张表，没有可以打印的单元格！\n"
                              "请在“打印页面设置”中减少上、下边固定行数或左、右边固定栏数。");
    return QStringLiteral("纸张去掉页边距和固定行、栏以后放不下表格！\n"
                          "请在“打印页面设置”中改小页边距或固定行、栏，或改大纸张。");
}

bool ReportPrintJob::ShowsMoreThanGrid(int column, int row, const CReportCellFormat &format) const
{
    if (quint32(format.background) != ReportColors::kWindow || !m_doc.GetCellShowText(column, row, false, true).isEmpty())
        return true;
    for (int side = 0; side < 4; ++side) {
        if (!ReportRowsColumns::IsBlankSheetLine(format.sideStyles.at(side), format.sideColors.at(side)))
            return true;
    }
    return false;
}

// Column and row are maxima taken separately, so the result need not be a filled cell itself:
// texts at (5, 0) and (0, 9) give (5, 9).
QPoint ReportPrintJob::LastFilledCell() const
{
    const CTqbbData &image = m_doc.Image();
    QPoint last(-1, -1);
    for (int r = 0; r < image.nRowNum; ++r) {
        for (int c = 0; c < image.nColNum; ++c) {
            CReportCellFormat format;
            if (!m_doc.GetCellFormat(c, r, format) || !ShowsMoreThanGrid(c, r, format))
                continue;
            // A text in column 2 merged up to column 6 counts as reaching column 6; otherwise a
            // page holding only its tail would be left out.
            const bool acrossColumns = format.align.first >= ReportAlignment::kFirstMergeCode;
            const bool acrossRows = format.align.second >= ReportAlignment::kMergeRows;
            last.setX(qMax(last.x(), acrossColumns ? format.spanEnd.first : c));
            last.setY(qMax(last.y(), acrossRows ? format.spanEnd.second : r));
        }
    }
    return last;
}

void ReportPrintJob::OnBeginPrinting(PrintPainter *pDC, CPrintInfo *pInfo)
{
    Q_UNUSED(pInfo);
    // 508 dots per inch give 2 pixels per tenth of a millimetre. Both scales must be known before
    // the geometry is built from them.
    m_dScaleX = pDC->DotsPerInchX() / kTenthMmPerInch;
    m_dScaleY = pDC->DotsPerInchY() / kTenthMmPerInch;
    m_geometry = ReportGeometry(m_doc.Image(), m_doc.Image().nLpFact, m_dScaleX, m_dScaleY);
}

QRect ReportPrintJob::PrintableRect() const
{
    const CTqbbData &image = m_doc.Image();
    const CTqbbData::Rect &margins = image.rectBound;
    const int width = image.sizePaper.width() - margins.left - margins.right;
    const int length = image.sizePaper.height() - margins.top - margins.bottom;
    // Margins that use up the paper give an empty rectangle, and OnPrint then draws nothing.
    if (width <= 0 || length <= 0)
        return QRect();
    // Margins count from the sheet's edges, the device from its printable
    // area.
    const CAppPrinter &printer = CAppPrinter::Instance();
    // With a left margin of 200, a printer margin of 50 and a scale of 2, x is (200 - 50) * 2 =
    // 300. A margin smaller than the printer's gives a negative start.
    return QRect(int((margins.left - printer.MarginX()) * m_dScaleX), int((margins.top - printer.MarginY()) * m_dScaleY),
                 int(width * m_dScaleX), int(length * m_dScaleY));
}

// Ranges exclude their end. With 10 columns, one fixed on each side and a block from 3 to 5, the
// bands are 0-1, 3-5, 9-10; as strips they are 0-1, 3-4, 9-10, 0-1, 4-5, 9-10, the fixed ones
// repeated around each body column.
QList<ReportPrintJob::Band> ReportPrintJob::Bands(int fixedBefore, int first, int end, int fixedAfterStart,
                                                  int count, bool strips)
{
    // Without fixed cells after the block the trailing band is empty and never drawn, so the block
    // itself has to carry the closing lines.
    const bool after = fixedAfterStart < count;
    const auto around = [&](int from, int to) {
        return QList<Band>{{0, fixedBefore, false}, {from, to, !after}, {fixedAfterStart, count, true}};
    };
    if (!strips)
        return around(first, end);
    QList<Band> bands;
    for (int i = first; i < end; ++i)
        bands += around(i, i + 1);
    return bands;
}

void ReportPrintJob::OnPrint(PrintPainter *pDC, CPrintInfo *pInfo)
{
    const CTqbbData &image = m_doc.Image();
    const int page = pInfo->m_nCurPage;
    // An odd flag value numbers the pages across first, an even one down first.
    const QPoint position = PagePosition(page, m_pages, image.bIsRowFirst % 2 != 0);
    const QRect printable = PrintableRect();
    const ReportPagination::Range block = m_pagination.PageRange(position.x(), position.y());
    if (printable.isEmpty() || block.firstColumn >= block.endColumn || block.firstRow >= block.endRow)
        return;
    const CTqbbData::Rect &fixed = image.rectStatic;
    const QList<Band> columns = Bands(fixed.left, block.firstColumn, block.endColumn, image.nColNum - fixed.right,
                                      image.nColNum, m_doc.m_bPrintByColumns);
    const QList<Band> rows =
        Bands(fixed.top, block.firstRow, block.endRow, image.nRowNum - fixed.bottom, image.nRowNum, m_doc.m_bPrintByRows);
    // Bands are packed edge to edge from this corner, so the fixed ones adjoin the block even when
    // it comes from the middle of the sheet.
    int y = printable.y();
    for (const Band &rowBand : rows) {
        int x = printable.x();
        for (const Band &columnBand : columns) {
            DrawBand(*pDC, columnBand, rowBand, QPoint(x, y), page);
            x += m_geometry.ColumnsBetween(columnBand.first, columnBand.end);
        }
        y += m_geometry.RowsBetween(rowBand.first, rowBand.end);
    }
}

void ReportPrintJob::DrawBand(PrintPainter &dc, const Band &columns, const Band &rows, QPoint place, int page) const
{
    // A report without fixed rows or columns still gets bands for them, with first equal to end.
    if (columns.first >= columns.end || rows.first >= rows.end)
        return;
    ReportDevice device;
    device.printing = true;
    // The ratio of printer to screen pixels, times the zoom in percent: a zoom of 80 multiplies it
    // by 0.8.
    device.fontScale = m_dScaleY / ReportGeometry::kScreenPixelsPerUnit * m_doc.Image().nLpFact / 100.0;
    // At 508 dots per inch this is 2.5 * 2 = 5 pixels. Below about 102 the product truncates to 0,
    // hence the minimum of 1.
    device.lineUnit = qMax(1, int(kLineUnitTenths * m_dScaleX));
    device.pageNumber = page;
    device.pageCount = m_pages.width() * m_pages.height();
    ReportGridPainter::Area area;
    area.firstColumn = columns.first;
    area.firstRow = rows.first;
    area.origin = place;
    area.client = QRect(place, QSize(m_geometry.ColumnsBetween(columns.first, columns.end),
                                     m_geometry.RowsBetween(rows.first, rows.end)));
    area.drawRect = area.client;
    area.lastColumn = columns.last ? columns.end - 1 : -1;
    area.lastRow = rows.last ? rows.end - 1 : -1;
    area.showCurrent = false;
    ReportGridPainter painter(dc, m_doc, m_geometry, device, area);
    for (int r = rows.first; r < rows.end; ++r) {
        if (m_geometry.RowHeight(r) == 0)
            continue;
        for (int c = columns.first; c < columns.end; ++c) {
            CReportCellFormat format;
            if (m_geometry.ColumnWidth(c) == 0 || !m_doc.GetCellFormat(c, r, format))
                continue;
            const QRect rect = painter.CellRect(c, r);
            painter.DrawCell(c, r, rect, format, m_doc.GetCellShowText(c, r, true, true));
            // The lines come after DrawCell, which paints the background of the same rectangle.
            painter.DrawCellBorders(c, r, rect, format);
        }
    }
}
