// One labelled box of a card: its text (a backslash starts a new line),
// its place in layout units, a border on each side (none, single or
// double), its text alignment and whether overlay printing prints its text.
// A plain value; drawing goes through the painter given.
#pragma once

#include "core/LogFont.h"

#include <QRect>
#include <QString>

class PrintPainter;

class CCardField
{
public:
    enum Border { NoBorder = 0, Single = 1, Double = 2 };
    // Text alignments as the painter takes them.
    enum Align { Left = 0, Right = 2, Centre = 6 };

    // The title band of a card: no borders, not printed in overlay.
    static CCardField TitleBand(const QString &text, int height);

    // Draws the box at `box` (device units): its borders (none in overlay
    // printing), then its lines of text, each centred down its share of
    // the box. `unit` is the device's line width.
    void Draw(PrintPainter *pDC, const QRect &box, const LOGFONT &font, quint32 colour, bool overlayPrinting,
              int unit) const;

    QString text;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int leftBorder = Single;
    int topBorder = Single;
    int rightBorder = NoBorder;
    int bottomBorder = NoBorder;
    int align = Centre;
    int print = 1;

private:
    void DrawBorders(PrintPainter *pDC, const QRect &box, int unit, QRect &textArea) const;
};
