// The layout of a card: labelled boxes (CCardField) under a title band,
// scaled to the card's size on screen and to the printable part of one
// sheet on paper, with the card's page settings (CardPrintSettings).
//
// The boxes are in layout units of their own; their bounds decide the
// scales. A card whose boxes have no width, or no height under the title,
// cannot be scaled: the layout says so (HasExtent) and neither draws nor
// prints it. GUI thread only.
#pragma once

#include "CCardField.h"

#include <QList>
#include <QMargins>
#include <QRect>

class CDatabase;
class CardPrintSettings;
struct CPrintInfo;

class CCardLayout
{
public:
    static constexpr int kInnerMargin = 10;
    static constexpr int kCardWidth = 790;
    static constexpr int kCardHeight = 470;

    CCardLayout();

    // The card's settings from the local parameter file: the stored title
    // (or `defaultTitle`) over a band of `titleHeight`, the stored card
    // size when both sides are stored, and the paper, margins, colours,
    // fonts and orientation.
    void LoadSettings(int cardNumber, int titleHeight, const QString &defaultTitle, CDatabase *local);
    // The bounds of the boxes and the screen scales; false (scales 0) when
    // the card has no extent.
    bool ComputeScreenScale();
    bool HasExtent() const;
    // Prepares the application's printer for the card (one page); false
    // with a message without a printer or without an extent.
    bool PreparePrinter(CPrintInfo *pInfo);
    // The card on the painter: on screen at the inner margins in pixels,
    // on paper at the page margins with the print scales.
    void Draw(PrintPainter *pDC, bool overlay) const;
    // The page setup dialog; true when it stored new settings.
    bool PageSetup(CDatabase *local);

    QList<CCardField> fields;
    CCardField title;
    QMargins inner{kInnerMargin, kInnerMargin, kInnerMargin, kInnerMargin};
    QMargins page{200, 200, 200, 200};
    int cardWidth = kCardWidth;
    int cardHeight = kCardHeight;
    int paperWidth = 2100;
    int paperHeight = 2970;
    quint32 titleColour = 0;
    quint32 bodyColour = 0;
    QRect bounds;
    LOGFONT titleFont;
    LOGFONT bodyFont;
    int landscape = 0;
    double screenScaleX = 0;
    double screenScaleY = 0;
    double printScaleX = 0;
    double printScaleY = 0;
    double unitsX = 1.0;
    double unitsY = 1.0;
    double fontFactor = 1.0;
    int cardNumber = 0;

private:
    void ComputeBounds();
    void TakeSettings(const CardPrintSettings &settings);
    int TitleHeight() const { return title.bottom - title.top; }
};
