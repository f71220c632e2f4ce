/*
 * Turns a list and its stored settings into pages in three stages. OnPreparePrinting loads and
 * checks the settings in tenths of a millimetre and sets the page range, OnBeginPrinting converts
 * them to device dots in m_device, and OnPrint draws a page from those, passing the y position
 * down from title to header, table and footer. Each stage reads what the one before left in the
 * members, so the order is fixed. RowsPerPage serves both units, but one call must not mix them.
 */
#include "CListPrintJob.h"

#include "CAppPrinter.h"
#include "core/MessageBox.h"
#include "text/Gbk.h"
#include "toolkit/lists/CTqListCtrl.h"
#include "toolkit/printing/PrintScale.h"
#include "ui/PrintPainter.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>

#include <utility>

namespace {

// Dots per tenth of a millimetre for one dot per inch.
constexpr double kTenthMmPerDot = 0.003937824;
constexpr int kTitleBytes = 255;
constexpr quint32 kWhiteBackground = 0xFFFFFF;
const QString kStoredLineBreak = QStringLiteral("\r\n");

// Takes a column format masked to 0 to 3; 3 has no case and prints left-aligned.
int alignFlag(int format)
{
    switch (format) {
    case 1: return PrintPainter::TA_RIGHT;
    case 2: return PrintPainter::TA_CENTER;
    default: return PrintPainter::TA_LEFT;
    }
}

} // namespace

CListPrintJob::CListPrintJob() = default;

CListPrintJob::~CListPrintJob() = default;

void CListPrintJob::PrepareColumns()
{
    m_set.Load(m_pDatabase);
    m_widths.clear();
    m_aligns.clear();
    m_titles.clear();
    if (m_pList) {
        const QAbstractItemModel *model = m_pList->CurrentView()->model();
        for (int column = 0; column < m_pList->GetColumnCount(); ++column) {
            m_widths.append(m_pList->GetColumnWidth(column));
            m_aligns.append(m_pList->GetColumnFormat(column) & 3);
            m_titles.append(Gbk::cutToWidth(model->headerData(column, Qt::Horizontal).toString(), kTitleBytes));
        }
    }
    // An empty text still splits into one empty line, so header and footer each take at least one
    // row height.
    m_headers = m_set.m_strTexts[CListPrintSet::Header].split(kStoredLineBreak);
    m_footers = m_set.m_strTexts[CListPrintSet::Footer].split(kStoredLineBreak);
}

// Scans once from left to right, so inserted numbers are not searched again. On page 2 of 5,
// "%0/%1" gives "2/5", "50% off" gives "50 off", and "%%0" gives "2", because the first sign is
// dropped and the second still forms a mark.
QString CListPrintJob::ReplacePlaceholders(const QString &text, int page, int pages)
{
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('%')) {
            result += text.at(i);
            continue;
        }
        // The sign itself never prints; the character after it is read
        // again unless it is a mark.
        if (i + 1 >= text.size())
            break;
        const QChar next = text.at(i + 1);
        if (next == QLatin1Char('0')) {
            result += QString::number(page);
            ++i;
        } else if (next == QLatin1Char('1')) {
            result += QString::number(pages);
            ++i;
        }
    }
    return result;
}

// Takes the margins, the title, the header and footer lines and one body row for the column titles
// off the length, then divides by the body height, which must not be 0. With the default sizes and
// one line each of header and footer, 2970 - 400 - 80 - 80 - 120 - 80 = 2210, and 2210 / 80 gives
// 27 rows. A negative rest counts as no rows.
int CListPrintJob::RowsPerPage(const std::array<int, CListPrintSet::AreaCount> &heights, int length, int top,
                               int bottom) const
{
    const qint64 available = qint64(length) - top - bottom - qint64(heights[CListPrintSet::Header]) * m_headers.size()
                             - qint64(heights[CListPrintSet::Footer]) * m_footers.size()
                             - heights[CListPrintSet::Title] - heights[CListPrintSet::Body];
    return int(qMax<qint64>(available / heights[CListPrintSet::Body], 0));
}

bool CListPrintJob::OnPreparePrinting(CPrintInfo *pInfo)
{
    PrepareColumns();
    const CListPrintSet &set = m_set;
    // Must come before RowsPerPage, which divides by the body height.
    for (int height : set.m_nHeights) {
        if (height <= 0) {
            ShowMessage(QStringLiteral("行高必须大于0！"), MsgButtons::Ok, MsgIcon::Stop);
            return false;
        }
    }
    if (!CheckPaperSize(set.m_nPaperWidth, set.m_nPaperLength))
        return false;
    const int rows = RowsPerPage(set.m_nHeights, set.m_nPaperLength, set.m_nMargins[1],
                                  set.m_nMargins[3]);
    if (rows < 1) {
        ShowMessage(QStringLiteral("纸张长度太小！"), MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    const int items = m_pList ? m_pList->GetItemCount() : 0;
    pInfo->SetMinPage(1);
    // Rounds up to whole pages: at 20 rows, 41 items give 40 / 20 + 1 = 3 and 40 items give 39 /
    // 20 + 1 = 2.
    pInfo->SetMaxPage((items - 1) / rows + 1);

    int width = set.m_nPaperWidth;
    int length = set.m_nPaperLength;
    // Load has exchanged the sides for landscape. The local copies go back to portrait order for
    // PreparePrinter, while m_set keeps the sides as printed for OnBeginPrinting.
    if (set.m_bLandscape)
        std::swap(width, length);
    int dpiX = 0;
    int dpiY = 0;
    CAppPrinter &printer = CAppPrinter::Instance();
    if (!printer.PreparePrinter(width, length, &dpiX, &dpiY)) {
        ShowMessage(QStringLiteral("未安装打印机！"), MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    WarnSmallMargins(m_set.m_nMargins);
    printer.SetPrintOrientation(set.m_bLandscape);
    return DoPreparePrinting(pInfo);
}

void CListPrintJob::OnBeginPrinting(PrintPainter *pDC, CPrintInfo *pInfo)
{
    Q_UNUSED(pInfo);
    // At 600 dpi this is about 2.363 dots, so a row height of 80 becomes 189 after truncation.
    const double sx = pDC->DotsPerInchX() * kTenthMmPerDot;
    const double sy = pDC->DotsPerInchY() * kTenthMmPerDot;
    // At 600 dpi the factor is 6, so a font height of 22 becomes 132 dots.
    const double fontScale = pDC->DotsPerInchX() * 0.01;
    const int marginX = CAppPrinter::Instance().MarginX();
    const int marginY = CAppPrinter::Instance().MarginY();
    DeviceLayout &d = m_device;
    for (int area = 0; area < CListPrintSet::AreaCount; ++area) {
        d.heights[area] = int(m_set.m_nHeights[area] * sy);
        d.fontHeights[area] = int(m_set.m_fonts[area].lfHeight * fontScale);
    }
    // A body row of at least one dot, so that rows can be counted.
    d.heights[CListPrintSet::Body] = qMax(d.heights[CListPrintSet::Body], 1);
    // The settings measure from the paper edge, but device coordinates start at the printer's own
    // margin, so that part comes off. With 200 set and 50 on the printer, 150 tenths remain to be
    // scaled.
    d.left = int((m_set.m_nMargins[0] - marginX) * sx);
    d.top = int((m_set.m_nMargins[1] - marginY) * sy);
    d.right = int((m_set.m_nMargins[2] - marginX) * sx);
    d.bottom = int((m_set.m_nMargins[3] - marginY) * sy);
    d.width = int((m_set.m_nPaperWidth - 2 * marginX) * sx);
    d.length = int((m_set.m_nPaperLength - 2 * marginY) * sy);

    const qint64 printable = d.width - d.left - d.right;
    qint64 sum = 0;
    for (int width : std::as_const(m_widths))
        sum += width;
    d.columns = m_widths;
    // Guards the division when there are no columns or all widths are 0. Widths 100, 200 and 100
    // on 2000 printable dots become 500, 1000 and 500; truncation can leave the last column
    // slightly short of the right edge.
    if (sum != 0) {
        for (int &width : d.columns)
            width = int(width * printable / sum);
    }
}

void CListPrintJob::SelectArea(PrintPainter *pDC, int area) const
{
    // A copy, because m_set must keep its height in the stored unit for the next run.
    LOGFONT font = m_set.m_fonts[area];
    font.lfHeight = m_device.fontHeights[area];
    pDC->SelectFont(font);
    pDC->SetTextColor(m_set.m_colors[area]);
}

void CListPrintJob::OnPrint(PrintPainter *pDC, CPrintInfo *pInfo)
{
    const int page = pInfo->m_nCurPage;
    const int pages = pInfo->GetMaxPage();
    const DeviceLayout &d = m_device;
    const int right = d.width - d.right;
    pDC->SaveState();
    pDC->SetBkColor(kWhiteBackground);

    const int titleHeight = d.heights[CListPrintSet::Title];
    SelectArea(pDC, CListPrintSet::Title);
    pDC->SetTextAlign(PrintPainter::TA_CENTER | PrintPainter::TA_TOP);
    pDC->ExtTextOut((d.left + right) / 2, d.top + (titleHeight - d.fontHeights[CListPrintSet::Title]) / 2,
                    PrintPainter::ETO_CLIPPED | PrintPainter::ETO_OPAQUE,
                    QRect(d.left, d.top, right - d.left, titleHeight), m_set.m_strTexts[CListPrintSet::Title]);

    const int tableTop = PrintLines(pDC, CListPrintSet::Header, m_headers, d.top + titleHeight, page, pages);
    // Counted in device dots here, with length and margins already reduced by the printer's own
    // margins.
    const int rows = RowsPerPage(d.heights, d.length, d.top, d.bottom);
    const int tableBottom = PrintTable(pDC, tableTop, rows, page);
    const int pen = GetPrintScale(pDC->Device());
    // The outer frame reaches one pen width below the table, so the footer starts two below it.
    PrintLines(pDC, CListPrintSet::Footer, m_footers, tableBottom + 2 * pen, page, pages);
    pDC->RestoreState();
}

int CListPrintJob::PrintLines(PrintPainter *pDC, int area, const QStringList &lines, int y, int page,
                              int pages) const
{
    const DeviceLayout &d = m_device;
    const int height = d.heights[area];
    const int right = d.width - d.right;
    SelectArea(pDC, area);
    pDC->SetTextAlign(PrintPainter::TA_LEFT | PrintPainter::TA_TOP);
    for (const QString &line : lines) {
        pDC->ExtTextOut(d.left, y + (height - d.fontHeights[area]) / 2, PrintPainter::ETO_CLIPPED,
                        QRect(d.left, y, right - d.left, height), ReplacePlaceholders(line, page, pages));
        y += height;
    }
    return y;
}

// Insets the cell so that the opaque text background does not paint over the ruled lines. With pen
// 2, a column from 100 to 300 gives x 106 and width 295 - 106 = 189.
QRect CListPrintJob::CellRect(int column, int rowTop, int pen) const
{
    int left = m_device.left;
    for (int i = 0; i < column; ++i)
        left += m_device.columns[i];
    const int right = left + m_device.columns[column];
    const int top = rowTop + pen;
    const int bottom = rowTop + m_device.heights[CListPrintSet::Body] - (pen + 4);
    return QRect(left + pen + 4, top, right - 5 - (left + pen + 4), bottom - top);
}

int CListPrintJob::PrintTable(PrintPainter *pDC, int top, int rows, int page) const
{
    const DeviceLayout &d = m_device;
    const int body = d.heights[CListPrintSet::Body];
    const int right = d.width - d.right;
    // Covers the column titles and the full number of rows even when the last page has fewer
    // items, which keeps the footer at the same height on each page.
    const int bottom = top + (rows + 1) * body;
    const int pen = GetPrintScale(pDC->Device());
    pDC->SetPen(pen, 0);
    pDC->FrameRectangle(QRect(d.left - pen, top - pen, right - d.left + 2 * pen, bottom - top + 2 * pen));
    pDC->FrameRectangle(QRect(d.left, top, right - d.left, bottom - top));
    for (int i = 1; i <= rows; ++i) {
        pDC->MoveTo(d.left, top + i * body);
        pDC->LineTo(right, top + i * body);
    }
    int x = d.left;
    for (int width : d.columns) {
        x += width;
        pDC->MoveTo(x, top);
        pDC->LineTo(x, bottom);
    }

    SelectArea(pDC, CListPrintSet::Body);
    const int textOffset = (body - d.fontHeights[CListPrintSet::Body]) / 2;
    const int options = PrintPainter::ETO_CLIPPED | PrintPainter::ETO_OPAQUE;
    pDC->SetTextAlign(PrintPainter::TA_CENTER | PrintPainter::TA_TOP);
    for (int column = 0; column < d.columns.size(); ++column) {
        const QRect cell = CellRect(column, top, pen);
        pDC->ExtTextOut(cell.x() + cell.width() / 2, cell.y() + textOffset, options, cell, m_titles.value(column));
    }
    const int items = m_pList ? m_pList->GetItemCount() : 0;
    for (int column = 0; column < d.columns.size(); ++column) {
        const int align = alignFlag(m_aligns.value(column));
        pDC->SetTextAlign(align | PrintPainter::TA_TOP);
        for (int row = 0; row < rows; ++row) {
            // Pages count from 1: with 20 rows, page 3 starts at item 40.
            const int item = (page - 1) * rows + row;
            if (item >= items)
                break;
            const QRect cell = CellRect(column, top + (row + 1) * body, pen);
            // The alignment decides which point of the text lies at x, so x must be the matching
            // middle, right or left of the cell.
            const int x = align == PrintPainter::TA_CENTER ? cell.x() + cell.width() / 2
                          : align == PrintPainter::TA_RIGHT ? cell.x() + cell.width()
                                                            : cell.x();
            pDC->ExtTextOut(x, cell.y() + textOffset, options, cell, m_pList->GetItemText(item, column));
        }
    }
    return bottom;
}
