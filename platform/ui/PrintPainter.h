// The drawing calls that printing and owner-drawn windows make, in the
// manner of a Windows device context, over one QPainter: a LOGFONT, a text
// colour, a background colour, a text alignment and a pen are selected and
// stay until changed; text is written at a reference point or into a
// rectangle (clipped, filled first); lines and frames use the pen.
//
// Coordinates are device units of the painter's device (printer dots on a
// printer or PDF file, pixels on screen). Paper positions given in tenths
// of a millimetre go through ToDeviceX/ToDeviceY. A LOGFONT's height is in
// device units: positive names the cell height (ascent + descent), negative
// the character height, 0 a 12-point font. Face names such as "宋体" or
// "楷体_GB2312" go to Qt's font matching, with WenQuanYi Micro Hei behind
// them for the Chinese characters. The width GetTextExtent gives is the
// width TextOut draws.
//
// A painter on a printer or a PDF file is printing; the caller may say
// otherwise (a page drawn into an image for a test). The viewport origin
// shifts every later call by that many device units, as a device
// context's does: a point (x, y) lands at (x + origin.x, y + origin.y).
//
// Until a font is selected the painter's own font is used. The painter
// must outlive this object, which does not save or restore its state
// beyond what SaveState/RestoreState are asked for. GUI thread only.
#pragma once

#include "core/LogFont.h"

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

#include <utility>

class QPaintDevice;
class QPainter;

class PrintPainter
{
public:
    // Text alignment flags (a horizontal and a vertical one combined).
    enum TextAlign { TA_LEFT = 0, TA_TOP = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_BOTTOM = 8, TA_BASELINE = 24 };
    // Options of ExtTextOut.
    enum TextOption { ETO_OPAQUE = 2, ETO_CLIPPED = 4 };
    // Pen styles: solid, or dotted one unit on and one off.
    enum PenStyle { PS_SOLID = 0, PS_DOT = 2 };

    explicit PrintPainter(QPainter *painter);

    QPainter *Painter() const { return m_painter; }
    QPaintDevice *Device() const;

    bool IsPrinting() const { return m_bPrinting; }
    void SetPrinting(bool printing) { m_bPrinting = printing; }
    QPoint GetViewportOrg() const { return m_viewportOrg; }
    // Returns the origin before.
    QPoint SetViewportOrg(const QPoint &origin);

    // Dots per inch of the device across and down.
    int DotsPerInchX() const;
    int DotsPerInchY() const;
    // Tenths of a millimetre in device units (truncated).
    int ToDeviceX(int tenthsMm) const;
    int ToDeviceY(int tenthsMm) const;

    // Each returns what was selected before.
    LOGFONT SelectFont(const LOGFONT &font);
    const LOGFONT &Font() const { return m_state.font; }
    quint32 TextColor() const { return m_state.textColour; }
    quint32 BkColor() const { return m_state.bkColour; }
    quint32 SetTextColor(quint32 colour);
    quint32 SetBkColor(quint32 colour);
    int SetTextAlign(int align);
    // A pen of that width (at least 1), colour and style.
    void SetPen(int width, quint32 colour, int style = PS_SOLID);

    // Keeps and gives back font, colours, alignment and pen.
    void SaveState();
    void RestoreState();

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    // The outline of the rectangle with the pen; the inside is left.
    void FrameRectangle(const QRect &rect);
    void FillRect(const QRect &rect, quint32 colour);

    // The text at the reference point, placed by the alignment.
    void TextOut(int x, int y, const QString &text);
    // As TextOut; ETO_OPAQUE fills the rectangle with the background
    // colour first, ETO_CLIPPED keeps the text inside it.
    void ExtTextOut(int x, int y, int options, const QRect &rect, const QString &text);
    // Width and height (the font's cell height) of the text.
    QSize GetTextExtent(const QString &text) const;

    // The Qt font of a LOGFONT on a device. Fonts once made are kept, so a
    // font selected for every run of text costs a look-up.
    static QFont ToQFont(const LOGFONT &font, const QPaintDevice *device);

private:
    struct State
    {
        LOGFONT font;
        QFont qfont;
        quint32 textColour;
        quint32 bkColour;
        int align;
        int penWidth;
        quint32 penColour;
        int penStyle;
    };

    static QFont MakeQFont(const LOGFONT &font, const QPaintDevice *device);

    QPainter *m_painter;
    bool m_bPrinting;
    QPoint m_viewportOrg;
    State m_state;
    QPoint m_current;
    QList<State> m_saved;
};
