// The page settings of a card: its title, the title and body fonts with
// their colours, the page margins and paper (tenths of a millimetre), the
// orientation and the card's size on screen (pixels). They are kept in the
// local parameter file, SysCsTab group 9003, one row per item under the
// card number (CsN), the item's key as CsNa; only items that differ from
// their defaults are written, and the stored paper is in portrait terms.
//
// A plain value; Load and Save run on the caller's connection.
#pragma once

#include "core/LogFont.h"

#include <QString>

class CDatabase;

class CardPrintSettings
{
public:
    static constexpr int kGroup = 9003;
    static constexpr int kDefaultMargin = 200;
    static constexpr int kDefaultPaperWidth = 2100;
    static constexpr int kDefaultPaperHeight = 2970;

    CardPrintSettings();

    // The card's rows override the defaults; a landscape record holds its
    // paper exchanged (in the page's orientation) afterwards.
    void Load(CDatabase *db);
    // Replaces the card's rows, all or nothing; the paper is written in
    // portrait terms.
    bool Save(CDatabase *db) const;

    QString title;
    LOGFONT titleFont;
    LOGFONT bodyFont;
    quint32 titleColour = 0;
    quint32 bodyColour = 0;
    int marginLeft = kDefaultMargin;
    int marginTop = kDefaultMargin;
    int marginRight = kDefaultMargin;
    int marginBottom = kDefaultMargin;
    int paperWidth = kDefaultPaperWidth;
    int paperHeight = kDefaultPaperHeight;
    int cardWidth = 0;
    int cardHeight = 0;
    int landscape = 0;
    int cardNumber = 0;

private:
    void TakeItem(int key, const QString &value);
    static void SetFontItem(LOGFONT &font, int item, const QString &value);
};
