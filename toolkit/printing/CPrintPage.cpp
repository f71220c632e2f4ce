/*
 * Runs a print job for a page made of print fields. OnFilePrint and OnFilePrintPreview both go
 * through OnPreparePrinting, which checks the paper, sets up the shared printer and fixes the page
 * range, and then through PrintPages, which calls the drawing steps page by page. OnPrint draws
 * the fields through PrintField. One CPrintInfo carries the range and the current page through
 * these steps. The paper size is kept as item 0 of the field group, and both sides must be
 * positive when a job starts.
 */
#include "CPrintPage.h"

#include "CAppPrinter.h"
#include "PrintTarget.h"
#include "core/MessageBox.h"
#include "db/CCsRecord.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"
#include "text/Gbk.h"
#include "toolkit/ModalRunner.h"
#include "toolkit/dialogs/CWinPosStore.h"
#include "ui/PrintPainter.h"
#include "util/DefaultLogFont.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

constexpr int kStartJobFailed = 61702;
// Tenths of a millimetre in one unit of a field's font height.
constexpr double kFieldHeightUnit = 2.5394735772853;
const QString kPaperSizeName = QStringLiteral("纸张尺寸");

// The integers at the start of a text as "%d%d..." reads them: white space
// before each, then an optional sign and digits; reading stops at the first
// that does not read.
QList<int> scanInts(const QString &text, int count)
{
    QList<int> values;
    qsizetype at = 0;
    // "2100 2970" gives both numbers, "2100x2970" only 2100, because the x does not read as a
    // number. Digits are limited to ASCII, and a number too large for int stops the reading like
    // any other text.
    while (values.size() < count) {
        while (at < text.size() && text.at(at).isSpace())
            ++at;
        qsizetype end = at;
        if (end < text.size() && (text.at(end) == QLatin1Char('-') || text.at(end) == QLatin1Char('+')))
            ++end;
        const qsizetype digits = end;
        while (end < text.size() && text.at(end).isDigit() && text.at(end).unicode() < 128)
            ++end;
        bool ok = false;
        const int value = text.mid(at, end - at).toInt(&ok);
        if (end == digits || !ok)
            break;
        values.append(value);
        at = end;
    }
    return values;
}

// The caption of the main window, as the printer's queue, the preview's
// title and a PDF file's title show the job: whole, as no queue of this
// platform limits it.
QString documentName()
{
    const QWidget *main = CWinPosStore::MainWindow();
    return main ? main->windowTitle() : QString();
}

// Device pixels per tenth of a millimetre along one side of the device.
double pixelsPerTenthMm(int pixels, int millimetres, int dpi)
{
    // 2480 pixels over 210 mm give 248 / 210, about 1.18. A device that reports no size falls back
    // to its resolution, where 300 / 254 gives about the same.
    return millimetres > 0 ? pixels * 0.1 / millimetres : dpi / 254.0;
}

} // namespace

CPrintPage::CPrintPage() = default;

CPrintPage::~CPrintPage() = default;

bool CPrintPage::CheckPaperSize(int width, int length)
{
    if (width > 0 && length > 0)
        return true;
    ShowMessage(QStringLiteral("纸张尺寸必须大于0！"), MsgButtons::Ok, MsgIcon::Stop);
    return false;
}

bool CPrintPage::OnPreparePrinting(CPrintInfo *pInfo)
{
    if (!CheckPaperSize(m_nPaperWidth, m_nPaperHeight))
        return false;
    int dpiX = 0;
    int dpiY = 0;
    if (!CAppPrinter::Instance().PreparePrinter(m_nPaperWidth, m_nPaperHeight, &dpiX, &dpiY)) {
        ShowMessage(QStringLiteral("未安装打印机！"), MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    pInfo->SetMinPage(1);
    pInfo->SetMaxPage(1);
    return DoPreparePrinting(pInfo);
}

bool CPrintPage::DoPreparePrinting(CPrintInfo *pInfo)
{
    // Raised because PrintPages passes both limits to qBound, which needs a minimum not above the
    // maximum.
    if (pInfo->m_nMaxPage < pInfo->m_nMinPage)
        pInfo->m_nMaxPage = pInfo->m_nMinPage;
    pInfo->m_nFromPage = pInfo->m_nMinPage;
    pInfo->m_nToPage = pInfo->m_nMaxPage;
    CAppPrinter &printer = CAppPrinter::Instance();
    // A direct job and a preview take the full range without asking; a false result from the
    // dialog ends the job here.
    if (!pInfo->m_bDirect && !pInfo->m_bPreview
        && !printer.RunPrintDialog(pInfo->m_nMinPage, pInfo->m_nMaxPage, &pInfo->m_nFromPage, &pInfo->m_nToPage))
        return false;
    // Both callers use the pointer right after this, so a null printer has to be refused here.
    return printer.Printer() != nullptr;
}

void CPrintPage::WarnSmallMargins(const std::array<int, 4> &margins)
{
    const CAppPrinter &printer = CAppPrinter::Instance();
    static const QString sides[4] = {QStringLiteral("左"), QStringLiteral("上"), QStringLiteral("右"),
                                     QStringLiteral("下")};
    const int limits[4] = {printer.MarginX(), printer.MarginY(), printer.MarginX(), printer.MarginY()};
    QString side;
    // The margins come as left, top, right, bottom. When several are too small only the last one
    // is named: left and right together give "右".
    for (int i = 0; i < 4; ++i) {
        if (margins[i] < limits[i])
            side = sides[i];
    }
    if (!side.isEmpty())
        ShowMessage(side + QStringLiteral("边纸边距太小！"), MsgButtons::Ok, MsgIcon::Stop);
}

void CPrintPage::OnFilePrint(int command)
{
    CPrintInfo info;
    info.m_bDirect = command == Cmd::FilePrintDirect;
    if (!OnPreparePrinting(&info))
        return;
    QPrinter *printer = CAppPrinter::Instance().Printer();
    printer->setDocName(documentName());
    PrintPages(*printer, info);
}

void CPrintPage::OnFilePrintPreview()
{
    CPrintInfo info;
    info.m_bPreview = true;
    if (!OnPreparePrinting(&info))
        return;
    // Drawn for the preview's pages and again when it prints.
    const auto paint = [this, info](QPrinter *target) {
        // The preview can ask for painting more than once; each run takes a fresh copy, because
        // PrintPages changes the page number in it and needs the continue flag as it was at the
        // start.
        CPrintInfo pageInfo = info;
        PrintPages(*target, pageInfo);
    };
    QPrinter *printer = CAppPrinter::Instance().Printer();
    printer->setDocName(documentName());
    QPrintPreviewDialog dialog(printer);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, paint);
    ModalRunner::current()->Run(dialog);
}

void CPrintPage::PrintPages(QPrinter &printer, CPrintInfo &info)
{
    PrintTarget target(printer);
    QPainter painter;
    if (!target.Begin(painter)) {
        ShowMessage(LoadResourceString(kStartJobFailed), MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    PrintPainter dc(&painter);
    OnBeginPrinting(&dc, &info);
    // The chosen range is held within the limits, and a range from 5 to 2 prints backwards with
    // step -1. The loop has no condition of its own: it ends once the page equal to `to` is
    // printed.
    const int from = qBound(info.m_nMinPage, info.m_nFromPage, info.m_nMaxPage);
    const int to = qBound(info.m_nMinPage, info.m_nToPage, info.m_nMaxPage);
    const int step = to < from ? -1 : 1;
    bool aborted = false;
    for (int page = from;; page += step) {
        info.m_nCurPage = page;
        // Called before NewPage, so a job that is stopped here leaves no blank page behind.
        OnPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting)
            break;
        info.m_rectDraw = QRect(0, 0, target.Device()->width(), target.Device()->height());
        if (page != from && !target.NewPage()) {
            aborted = true;
            break;
        }
        OnPrint(&dc, &info);
        if (page == to)
            break;
    }
    // Runs after a stopped or aborted job as well, to pair with OnBeginPrinting.
    OnEndPrinting(&dc, &info);
    if (!target.End(painter, aborted))
        ShowMessage(QStringLiteral("打印文件“%1”无法写入，打印未完成！\n%2").arg(target.FileName(), target.ErrorString()),
                    MsgButtons::Ok, MsgIcon::Stop);
}

void CPrintPage::OnPrint(PrintPainter *pDC, CPrintInfo *pInfo)
{
    Q_UNUSED(pInfo);
    for (const CPrintField &field : std::as_const(m_fields))
        PrintField(pDC, field);
}

void CPrintPage::PrintField(PrintPainter *pDC, CPrintField field) const
{
    const QPaintDevice *device = pDC->Device();
    const double sx = pixelsPerTenthMm(device->width(), device->widthMM(), pDC->DotsPerInchX());
    const double sy = pixelsPerTenthMm(device->height(), device->heightMM(), pDC->DotsPerInchY());
    LOGFONT font;
    DefaultLogFont(&font);
    // Converts the field's height to device pixels. With sy at 300 / 254, height 12 becomes 12 x
    // 2.539 x 1.181, which truncates to 35.
    font.lfHeight = int(field.m_nHeight * sy * kFieldHeightUnit);
    font.lfWeight = field.m_nWeight;
    font.lfItalic = quint8(field.m_nItalic);
    font.lfUnderline = quint8(field.m_nUnderline);
    font.lfFaceName = Gbk::cutToWidth(field.m_strFace, LOGFONT::kFaceBytes);
    const int x = int(field.m_nX * sx);
    const int y = int(field.m_nY * sy);

    pDC->SaveState();
    pDC->SelectFont(font);
    const int lineHeight = pDC->GetTextExtent(QStringLiteral("A")).height();
    QStringList lines;
    const int count = field.SplitLines(lines);
    // The block of lines is centred on the position: with y 500, three lines of height 40 start at
    // 460, 500 and 540, while a single line starts at 500 itself.
    const int top = y - (count - 1) * lineHeight / 2;
    for (int i = 0; i < count; ++i)
        pDC->TextOut(x, top + i * lineHeight, lines[i]);
    pDC->RestoreState();
}

void CPrintPage::LoadPaperSize(int group, CDatabase *db)
{
    // A size that could not be read (its box has shown) leaves the page's.
    CCsRecord row(db);
    if (row.Read(group, 0, row) != true)
        return;
    const QList<int> size = scanInts(row.m_strCsVal, 2);
    // A value with only one number changes the width alone.
    if (size.size() > 0)
        m_nPaperWidth = size[0];
    if (size.size() > 1)
        m_nPaperHeight = size[1];
}

void CPrintPage::SavePaperSize(int group, CDatabase *db) const
{
    CCsRecord row(db);
    // Insert leaves older rows in place, so the previous size is deleted first. The value, such as
    // "2100 2970", has the form LoadPaperSize scans.
    row.Delete(group, 0);
    row.Set(group, 0, kPaperSizeName, QStringLiteral("%1 %2").arg(m_nPaperWidth).arg(m_nPaperHeight));
    row.Insert(row);
}
