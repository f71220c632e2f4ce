/*
 * Fits a card, a title band above a set of fields, onto the screen or onto one printed page. The
 * room between the margins is divided by the fields' extent in layout units, which gives separate
 * scales across and down, and Draw multiplies the coordinates by them. ComputeScreenScale has to
 * run before drawing on screen and PreparePrinter before printing, and again after the fields,
 * sizes or margins change, because Draw only reads their results.
 */
#include "CCardLayout.h"

#include "CCardPageSetupDlg.h"
#include "CardPrintSettings.h"

#include "core/MessageBox.h"
#include "toolkit/printing/CAppPrinter.h"
#include "toolkit/printing/CPrintInfo.h"
#include "toolkit/printing/PrintScale.h"
#include "ui/PrintPainter.h"

#include <QPrinter>

#include <algorithm>
#include <utility>

namespace {

// Device pixels per 0.1 mm for one dot per inch.
constexpr double kDotsPerTenthMm = 0.003937824;

LOGFONT scaledFont(LOGFONT font, double factor)
{
    font.lfHeight = qint32(font.lfHeight * factor);
    return font;
}

} // namespace

CCardLayout::CCardLayout()
{
    const CardPrintSettings defaults;
    titleFont = defaults.titleFont;
    bodyFont = defaults.bodyFont;
}

void CCardLayout::TakeSettings(const CardPrintSettings &s)
{
    page = QMargins(s.marginLeft, s.marginTop, s.marginRight, s.marginBottom);
    paperWidth = s.paperWidth;
    paperHeight = s.paperHeight;
    titleColour = s.titleColour;
    bodyColour = s.bodyColour;
    titleFont = s.titleFont;
    bodyFont = s.bodyFont;
    landscape = s.landscape;
}

void CCardLayout::LoadSettings(int number, int titleHeight, const QString &defaultTitle, CDatabase *local)
{
    cardNumber = number;
    CardPrintSettings s;
    s.cardNumber = number;
    if (local)
        s.Load(local);
    title = CCardField::TitleBand(s.title.isEmpty() ? defaultTitle : s.title, titleHeight);
    // A stored size counts only when both sides are set; otherwise the card keeps the size it had.
    if (s.cardWidth != 0 && s.cardHeight != 0) {
        cardWidth = s.cardWidth;
        cardHeight = s.cardHeight;
    }
    TakeSettings(s);
}

void CCardLayout::ComputeBounds()
{
    if (fields.isEmpty()) {
        // An empty QRect has right() one less than left(), so HasExtent() turns it down and no
        // scale is divided by zero.
        bounds = QRect();
        return;
    }
    int l = fields.first().left, t = fields.first().top, r = fields.first().right, b = fields.first().bottom;
    for (const CCardField &f : fields) {
        l = std::min(l, f.left);
        t = std::min(t, f.top);
        r = std::max(r, f.right);
        b = std::max(b, f.bottom);
    }
    // Built from two corner points so that right() - left() is the exact difference; width() would
    // be one more.
    bounds = QRect(QPoint(l, t), QPoint(r, b));
}

// Extents in layout units: right - left across, title + bottom - top down.
bool CCardLayout::HasExtent() const
{
    return bounds.right() - bounds.left() > 0 && TitleHeight() + bounds.bottom() - bounds.top() > 0;
}

bool CCardLayout::ComputeScreenScale()
{
    ComputeBounds();
    screenScaleX = screenScaleY = 0;
    if (!HasExtent())
        return false;
    // A card 1000 wide with inner margins of 20 at each side and fields 480 across gives (1000 -
    // 40) / 480 = 2 pixels per unit.
    screenScaleX = double(cardWidth - inner.left() - inner.right()) / (bounds.right() - bounds.left());
    screenScaleY = double(cardHeight - inner.top() - inner.bottom()) / (TitleHeight() + bounds.bottom() - bounds.top());
    return true;
}

// The printer takes the paper upright; the margins are checked against
// its own border, side by side, and only the last side too small is told.
bool CCardLayout::PreparePrinter(CPrintInfo *pInfo)
{
    ComputeBounds();
    if (!HasExtent()) {
        ShowMessage(QStringLiteral("卡片上没有可打印的内容！"), MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    CAppPrinter &printer = CAppPrinter::Instance();
    int dpiX = 0;
    int dpiY = 0;
    // paperWidth and paperHeight are those of the page as it is read: a landscape page of 2970 by
    // 2100 is asked for as 2100 by 2970 and then turned.
    const int width = landscape ? paperHeight : paperWidth;
    const int height = landscape ? paperWidth : paperHeight;
    if (!printer.PreparePrinter(width, height, &dpiX, &dpiY)) {
        ShowMessage(QStringLiteral("未安装打印机！"), MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    printer.SetPrintOrientation(landscape != 0);
    const int borderX = printer.MarginX();
    const int borderY = printer.MarginY();
    QString side;
    const std::pair<int, const char *> sides[] = {{page.left() - borderX, "左"}, {page.top() - borderY, "上"},
                                                  {page.right() - borderX, "右"}, {page.bottom() - borderY, "下"}};
    for (const auto &[room, word] : sides) {
        if (room < 0)
            side = QString::fromUtf8(word);
    }
    // A margin too small is only told; preparation goes on.
    if (!side.isEmpty())
        ShowMessage(side + QStringLiteral("边纸边距太小！"), MsgButtons::Ok, MsgIcon::Stop);
    if (dpiX <= 0 || dpiY <= 0)
        dpiX = dpiY = printer.Printer()->resolution();
    printScaleX = double(paperWidth - page.left() - page.right()) / (bounds.right() - bounds.left());
    printScaleY = double(paperHeight - page.top() - page.bottom()) / (TitleHeight() + bounds.bottom() - bounds.top());
    // On a turned page the printer's vertical resolution runs across, hence the swap. At 600 dots
    // per inch a tenth of a millimetre is about 2.36 pixels; with 1900 tenths of room for 950
    // units, printScaleX goes from 2 to about 4.73 pixels per unit.
    unitsX = (landscape ? dpiY : dpiX) * kDotsPerTenthMm;
    unitsY = (landscape ? dpiX : dpiY) * kDotsPerTenthMm;
    printScaleX *= unitsX;
    printScaleY *= unitsY;
    fontFactor = (landscape ? dpiX : dpiY) * 0.01;
    pInfo->SetMaxPage(1);
    return true;
}

void CCardLayout::Draw(PrintPainter *pDC, bool overlay) const
{
    if (!HasExtent())
        return;
    const bool printing = pDC->IsPrinting();
    const int unit = printing ? GetPrintScale(pDC->Device()) : 1;
    const CAppPrinter &printer = CAppPrinter::Instance();
    // The printer's own border is taken off because its drawing area begins there; right and
    // bottom are 0 because the scales already allow for them.
    const QMargins margins = printing ? QMargins(page.left() - printer.MarginX(), page.top() - printer.MarginY(), 0, 0)
                                      : inner;
    const double sx = printing ? printScaleX : screenScaleX;
    const double sy = printing ? printScaleY : screenScaleY;
    const double factor = printing ? fontFactor : 1.0;
    const bool overlayPrinting = overlay && printing;
    // The printer's units are for paper only: the card on screen keeps its
    // place after a print.
    const int left = int(margins.left() * (printing ? unitsX : 1.0));
    const int top = int(margins.top() * (printing ? unitsY : 1.0));
    const QRect band(left, top, int((bounds.right() - bounds.left()) * sx), int(TitleHeight() * sy));
    title.Draw(pDC, band, scaledFont(titleFont, factor), titleColour, overlayPrinting, unit);
    const LOGFONT body = scaledFont(bodyFont, factor);
    for (const CCardField &f : fields) {
        // Each edge is scaled from the common origin, not as a width, so that two fields sharing
        // an edge land on the same pixel and their borders meet.
        const QRect box(QPoint(band.left() + int((f.left - bounds.left()) * sx),
                               band.bottom() + int((f.top - bounds.top()) * sy)),
                        QPoint(band.left() + int((f.right - bounds.left()) * sx),
                               band.bottom() + int((f.bottom - bounds.top()) * sy)));
        f.Draw(pDC, box, body, bodyColour, overlayPrinting, unit);
    }
}

bool CCardLayout::PageSetup(CDatabase *local)
{
    CCardPageSetupDlg dialog;
    CardPrintSettings &s = dialog.Settings();
    s.title = title.text;
    s.cardWidth = cardWidth;
    s.cardHeight = cardHeight;
    s.cardNumber = cardNumber;
    dialog.SetDatabase(local);
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    if (!s.title.isEmpty())
        title.text = s.title;
    // The scales are not recomputed here; the caller has to do so before the card's new size
    // shows.
    cardWidth = s.cardWidth;
    cardHeight = s.cardHeight;
    TakeSettings(s);
    return true;
}
