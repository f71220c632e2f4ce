/*
 * Offers drawing calls in the style of Windows GDI on top of a QPainter. Font, pen, colours and
 * alignment are kept in one state record, which the setters change and SaveState and RestoreState
 * stack. Font and pen are passed to the painter at once, while text colour, background colour and
 * alignment are looked up when text is drawn. Sizes in tenths of a millimetre and fonts are worked
 * out for the resolution of the painter's device, so the same calls serve screen and paper.
 */
#include "PrintPainter.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace {

const QString kChineseFallback = QStringLiteral("WenQuanYi Micro Hei");
constexpr double kTenthsMmPerInch = 254.0;
constexpr int kDefaultPoints = 12;
// The pixel size at which the cell height of a face is measured.
constexpr int kProbePixels = 1000;

// The lowest byte is red, then green, then blue: 0x0000FF is pure red and 0xFF0000 pure blue.
QColor colourOf(quint32 colour)
{
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

// Falls back to 96 dots per inch without a device or when the device reports no positive value, so
// callers never compute with zero.
int dpiOf(const QPaintDevice *device, bool across)
{
    if (!device)
        return 96;
    const int dpi = across ? device->logicalDpiX() : device->logicalDpiY();
    return dpi > 0 ? dpi : 96;
}

// Counts every paged device as a printer, a PDF writer included.
bool isPrinter(const QPaintDevice *device)
{
    return dynamic_cast<const QPagedPaintDevice *>(device) != nullptr;
}

} // namespace

// The painter must already be active on a device, since its device and font are read here. The
// LOGFONT starts out blank and does not describe the painter's own font; that one is kept as a
// QFont, which is what RestoreState brings back.
PrintPainter::PrintPainter(QPainter *painter)
    : m_painter(painter), m_bPrinting(isPrinter(painter->device())),
      m_state{LOGFONT(), painter->font(), 0, 0xFFFFFF, TA_LEFT | TA_TOP, 1, 0, PS_SOLID}
{
    SetPen(1, 0);
}

QPoint PrintPainter::SetViewportOrg(const QPoint &origin)
{
    const QPoint previous = m_viewportOrg;
    // Translations add up in the painter, so only the difference is applied: going from (10, 10)
    // to (30, 15) moves by (20, 5). The origin is not part of the saved state.
    m_painter->translate(origin - previous);
    m_viewportOrg = origin;
    return previous;
}

QPaintDevice *PrintPainter::Device() const
{
    return m_painter->device();
}

int PrintPainter::DotsPerInchX() const
{
    return dpiOf(Device(), true);
}

int PrintPainter::DotsPerInchY() const
{
    return dpiOf(Device(), false);
}

// An inch is 254 tenths of a millimetre. At 600 dots per inch, 100 tenths give 236.2, cut to 236.
int PrintPainter::ToDeviceX(int tenthsMm) const
{
    return int(tenthsMm * DotsPerInchX() / kTenthsMmPerInch);
}

int PrintPainter::ToDeviceY(int tenthsMm) const
{
    return int(tenthsMm * DotsPerInchY() / kTenthsMmPerInch);
}

QFont PrintPainter::ToQFont(const LOGFONT &font, const QPaintDevice *device)
{
    // Fonts of the GUI thread; a few dozen at most in any window.
    static QHash<QString, QFont> made;
    constexpr qsizetype kMostKept = 512;
    // The key holds every field that MakeQFont reads and both resolutions, because the same
    // LOGFONT gives different pixel sizes on screen and printer. A new field used there must be
    // added here.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                            .arg(font.lfFaceName)
                            .arg(font.lfHeight)
                            .arg(font.lfWeight)
                            .arg(font.lfItalic)
                            .arg(font.lfUnderline)
                            .arg(font.lfStrikeOut)
                            .arg(dpiOf(device, true))
                            .arg(dpiOf(device, false));
    const auto found = made.constFind(key);
    if (found != made.constEnd())
        return *found;
    // A full cache is emptied as a whole. Fonts are handed out by value, so those already returned
    // are unaffected.
    if (made.size() >= kMostKept)
        made.clear();
    const QFont qfont = MakeQFont(font, device);
    made.insert(key, qfont);
    return qfont;
}

// The sign of the height chooses its meaning. A negative one is the character height in pixels, so
// -16 gives 16. A positive one is the height of the whole cell, and 0 asks for 12 points, which is
// 16 pixels at 96 dots per inch and 100 at 600.
QFont PrintPainter::MakeQFont(const LOGFONT &font, const QPaintDevice *device)
{
    QFont qfont;
    QStringList families;
    if (!font.lfFaceName.isEmpty())
        families.append(font.lfFaceName);
    families.append(kChineseFallback);
    qfont.setFamilies(families);
    // A weight of 0 or less means normal, 400; others are held within Qt's range of 1 to 1000.
    qfont.setWeight(QFont::Weight(qBound(1, font.lfWeight > 0 ? int(font.lfWeight) : 400, 1000)));
    qfont.setItalic(font.lfItalic != 0);
    qfont.setUnderline(font.lfUnderline != 0);
    qfont.setStrikeOut(font.lfStrikeOut != 0);
    if (font.lfHeight < 0) {
        qfont.setPixelSize(qMax(1, -int(font.lfHeight)));
    } else if (font.lfHeight > 0) {
        // The cell height is asked for: scale the character height by the
        // face's own proportion of the two.
        qfont.setPixelSize(kProbePixels);
        // If the cell is 1250 high at 1000 pixels, a wanted cell of 20 gives 20 * 1000 / 1250 = 16
        // pixels. The large probe size keeps rounding out of the proportion.
        const double cell = QFontMetricsF(qfont, const_cast<QPaintDevice *>(device)).height();
        const double pixels = cell > 0 ? font.lfHeight * kProbePixels / cell : font.lfHeight;
        qfont.setPixelSize(qMax(1, int(std::lround(pixels))));
    } else {
        qfont.setPixelSize(qMax(1, dpiOf(device, false) * kDefaultPoints / 72));
    }
    return qfont;
}

LOGFONT PrintPainter::SelectFont(const LOGFONT &font)
{
    const LOGFONT previous = m_state.font;
    m_state.font = font;
    m_state.qfont = ToQFont(font, Device());
    m_painter->setFont(m_state.qfont);
    return previous;
}

quint32 PrintPainter::SetTextColor(quint32 colour)
{
    const quint32 previous = m_state.textColour;
    // The painter's pen is left alone, as it belongs to the lines; TextOut puts this colour in for
    // the text alone.
    m_state.textColour = colour;
    return previous;
}

quint32 PrintPainter::SetBkColor(quint32 colour)
{
    const quint32 previous = m_state.bkColour;
    m_state.bkColour = colour;
    return previous;
}

int PrintPainter::SetTextAlign(int align)
{
    const int previous = m_state.align;
    m_state.align = align;
    return previous;
}

void PrintPainter::SetPen(int width, quint32 colour, int style)
{
    // Qt takes width 0 as a cosmetic pen that ignores scaling, so the least width is 1.
    m_state.penWidth = qMax(1, width);
    m_state.penColour = colour;
    m_state.penStyle = style;
    QPen pen(colourOf(colour));
    pen.setWidth(m_state.penWidth);
    if (style == PS_DOT)
        pen.setDashPattern({1.0, 1.0});
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    m_painter->setPen(pen);
}

void PrintPainter::SaveState()
{
    m_saved.append(m_state);
}

// Without a saved state this does nothing. Font and pen must be set on the painter again because
// it holds its own copies. The current position of MoveTo and LineTo stays as it is.
void PrintPainter::RestoreState()
{
    if (m_saved.isEmpty())
        return;
    m_state = m_saved.takeLast();
    m_painter->setFont(m_state.qfont);
    SetPen(m_state.penWidth, m_state.penColour, m_state.penStyle);
}

void PrintPainter::MoveTo(int x, int y)
{
    m_current = QPoint(x, y);
}

void PrintPainter::LineTo(int x, int y)
{
    const QPoint to(x, y);
    m_painter->drawLine(m_current, to);
    // The end becomes the next start, so successive calls draw a connected line.
    m_current = to;
}

void PrintPainter::FrameRectangle(const QRect &rect)
{
    m_painter->save();
    // Without this, a brush set on the painter would fill the frame.
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawRect(QRectF(rect.x(), rect.y(), rect.width(), rect.height()));
    m_painter->restore();
}

void PrintPainter::FillRect(const QRect &rect, quint32 colour)
{
    m_painter->fillRect(rect, colourOf(colour));
}

QSize PrintPainter::GetTextExtent(const QString &text) const
{
    // Measures with the font the painter really has, at the resolution of its device, as TextOut
    // does.
    const QFontMetrics metrics(m_painter->font(), Device());
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}

// Whole device units throughout, as the extent is measured, so that text
// placed by its right edge or centre lines up with text measured by hand.
void PrintPainter::TextOut(int x, int y, const QString &text)
{
    const QFontMetrics metrics(m_painter->font(), Device());
    const int width = metrics.horizontalAdvance(text);
    int left = x;
    // The Windows flags share bits: TA_CENTER (6) contains TA_RIGHT (2), and TA_BASELINE (24)
    // contains TA_BOTTOM (8). The wider value must be compared whole and first. With x 100 and a
    // width of 31, centred text starts at 85 and right-aligned text at 69.
    if ((m_state.align & TA_CENTER) == TA_CENTER)
        left = x - width / 2;
    else if (m_state.align & TA_RIGHT)
        left = x - width;
    // Qt draws from the baseline, so y is converted: with y 50, ascent 12 and descent 4, top
    // alignment gives 62 and bottom alignment 46.
    int baseline = y + metrics.ascent();
    if ((m_state.align & TA_BASELINE) == TA_BASELINE)
        baseline = y;
    else if (m_state.align & TA_BOTTOM)
        baseline = y - metrics.descent();
    m_painter->save();
    m_painter->setPen(colourOf(m_state.textColour));
    m_painter->drawText(QPoint(left, baseline), text);
    m_painter->restore();
}

void PrintPainter::ExtTextOut(int x, int y, int options, const QRect &rect, const QString &text)
{
    if (options & ETO_OPAQUE)
        FillRect(rect, m_state.bkColour);
    m_painter->save();
    // Intersecting keeps a clip the caller has already set, and the restore below ends this one.
    // The background is filled before it, over the whole rectangle.
    if (options & ETO_CLIPPED)
        m_painter->setClipRect(rect, Qt::IntersectClip);
    TextOut(x, y, text);
    m_painter->restore();
}
