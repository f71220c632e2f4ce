/*
 * Keeps a card's page settings as rows of SysCsTab, one numbered item per row, under a fixed group
 * and the card's number. Load hands each row to TakeItem, which passes font items on to
 * SetFontItem; Save writes the same item numbers, so both sides must change together. The table
 * holds the paper upright, the object holds it as the page lies.
 */
#include "CardPrintSettings.h"

#include "db/CTqDbRd.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "util/DefaultLogFont.h"

#include <QStringList>

#include <utility>

namespace {

// A font item's key is its base plus the item number: the title font uses 100 to 113, the body
// font 200 to 213.
constexpr int kTitleFontBase = 100;
constexpr int kBodyFontBase = 200;
// Follows the thirteen numbers, which are items 0 to 12.
constexpr int kFaceItem = 13;

// The thirteen number members of a font, in LOGFONT order.
QList<int> fontNumbers(const LOGFONT &f)
{
    // The position in this list is the item number in SetFontItem; a different order would load
    // values into the wrong members.
    return {f.lfHeight,  f.lfWidth,     f.lfEscapement,   f.lfOrientation,  f.lfWeight,
            f.lfItalic,  f.lfUnderline, f.lfStrikeOut,    f.lfCharSet,      f.lfOutPrecision,
            f.lfClipPrecision, f.lfQuality, f.lfPitchAndFamily};
}

LOGFONT defaultFont(int height, const QString &face)
{
    LOGFONT font;
    DefaultLogFont(&font);
    font.lfHeight = height;
    font.lfFaceName = face;
    return font;
}

} // namespace

CardPrintSettings::CardPrintSettings()
    : titleFont(defaultFont(24, QStringLiteral("黑体"))), bodyFont(defaultFont(12, QStringLiteral("宋体")))
{
}

// The byte members keep only the low eight bits of the number; text that is no number gives 0, and
// an unknown item changes nothing.
void CardPrintSettings::SetFontItem(LOGFONT &font, int item, const QString &value)
{
    const int n = value.toInt();
    switch (item) {
    case 0: font.lfHeight = n; break;
    case 1: font.lfWidth = n; break;
    case 2: font.lfEscapement = n; break;
    case 3: font.lfOrientation = n; break;
    case 4: font.lfWeight = n; break;
    case 5: font.lfItalic = quint8(n); break;
    case 6: font.lfUnderline = quint8(n); break;
    case 7: font.lfStrikeOut = quint8(n); break;
    case 8: font.lfCharSet = quint8(n); break;
    case 9: font.lfOutPrecision = quint8(n); break;
    case 10: font.lfClipPrecision = quint8(n); break;
    case 11: font.lfQuality = quint8(n); break;
    case 12: font.lfPitchAndFamily = quint8(n); break;
    case kFaceItem: font.lfFaceName = value; break;
    default: break;
    }
}

void CardPrintSettings::TakeItem(int key, const QString &value)
{
    const int n = value.toInt();
    // Save writes the title as key 10, but any key up to 19 is taken for it, including the 0 of an
    // unreadable key.
    if (key <= 19) {
        title = value;
        return;
    }
    switch (key) {
    case 20: marginLeft = n; return;
    case 21: marginTop = n; return;
    case 22: marginRight = n; return;
    case 23: marginBottom = n; return;
    case 30: paperWidth = n; return;
    case 31: paperHeight = n; return;
    case 40: titleColour = quint32(n); return;
    case 41: bodyColour = quint32(n); return;
    case 50: landscape = n; return;
    case 60: cardWidth = n; return;
    case 61: cardHeight = n; return;
    default: break;
    }
    // Key 213 splits into 2 and 13, the face name of the body font. Other unknown keys are
    // ignored.
    if (key / 100 == 1)
        SetFontItem(titleFont, key % 100, value);
    else if (key / 100 == 2)
        SetFontItem(bodyFont, key % 100, value);
}

void CardPrintSettings::Load(CDatabase *db)
{
    CTqDbRd rd(0, 0, 2, db);
    const QString sql = QStringLiteral("Select RTrim(CsNA),RTrim(CsVal) From SysCsTab Where Cs=%1 And CsN=%2")
                            .arg(kGroup)
                            .arg(cardNumber);
    if (rd.Open(sql)) {
        for (; !rd.IsEOF(); rd.MoveNext())
            TakeItem(rd.m_strValues[0].toInt(), rd.m_strValues[1]);
    }
    // The rows come in no set order, so the orientation may be read before or after the paper;
    // turning has to wait until all are in.
    if (landscape)
        std::swap(paperWidth, paperHeight);
}

// The title and card size are written in every case, other numbers only when they differ from
// their default. An item left out keeps, on Load, whatever the object held before.
bool CardPrintSettings::Save(CDatabase *db) const
{
    QList<std::pair<int, QString>> items = {{10, title}};
    const auto number = [&items](int key, int value, int unless) {
        if (value != unless)
            items.append({key, QString::number(value)});
    };
    number(20, marginLeft, kDefaultMargin);
    number(21, marginTop, kDefaultMargin);
    number(22, marginRight, kDefaultMargin);
    number(23, marginBottom, kDefaultMargin);
    // Landscape A4, held as 2970 x 2100, is written as width 2100 and height 2970; Load turns it
    // back.
    number(30, landscape ? paperHeight : paperWidth, kDefaultPaperWidth);
    number(31, landscape ? paperWidth : paperHeight, kDefaultPaperHeight);
    // A colour with its top bit set is stored as a negative number, and the cast in TakeItem
    // restores the same bits.
    number(40, int(titleColour), 0);
    number(41, int(bodyColour), 0);
    number(50, landscape, 0);
    items.append({60, QString::number(cardWidth)});
    items.append({61, QString::number(cardHeight)});
    LOGFONT plain;
    DefaultLogFont(&plain);
    for (const auto &[base, font] : {std::pair{kTitleFontBase, titleFont}, std::pair{kBodyFontBase, bodyFont}}) {
        const QList<int> values = fontNumbers(font);
        const QList<int> defaults = fontNumbers(plain);
        for (int i = 0; i < values.size(); ++i)
            number(base + i, values[i], defaults[i]);
        if (font.lfFaceName != plain.lfFaceName)
            items.append({base + kFaceItem, font.lfFaceName});
    }
    ScopedTransaction transaction(db);
    // The old rows must go first: an item that is back at its default gets no new row, and its old
    // one would return with the next Load.
    bool ok = transaction.LockRows(QStringLiteral("card %1").arg(cardNumber))
              && ExecSql(db, QStringLiteral("Delete From SysCsTab Where Cs=%1 And CsN=%2").arg(kGroup).arg(cardNumber));
    for (const auto &[key, value] : std::as_const(items)) {
        // After the first failure the remaining inserts are skipped, and Finish receives false for
        // the whole replacement. Bound values let a title or face name contain quotes.
        ok = ok && ExecSql(db, QStringLiteral("Insert Into SysCsTab(Cs,CsN,CsNA,CsVal) Values(?,?,?,?)"),
                           {kGroup, cardNumber, QString::number(key), value});
    }
    return transaction.Finish(ok);
}
