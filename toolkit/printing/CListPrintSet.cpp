/*
 * Moves a list's print settings between memory and the rows of SysCsTab. The constructor fills in
 * the defaults, Load lays the stored rows over them through TakeValue, and Save deletes the list's
 * rows and writes new ones. Since a value without a row is read back as its default, the
 * constructor and Save must use the same defaults, and changing one also changes lists that were
 * saved with the old one. m_nListKey picks the rows and must be set before either call.
 */
#include "CListPrintSet.h"

#include "db/CCsRecord.h"
#include "db/CTqDbRd.h"
#include "db/SqlHelpers.h"
#include "text/Gbk.h"
#include "util/DefaultLogFont.h"
#include "util/NumberText.h"

#include <utility>

namespace {

constexpr int kHeightCode = 0;
constexpr int kTextCode = 10;
constexpr int kMarginCode = 20;
constexpr int kPaperWidthCode = 30;
constexpr int kPaperLengthCode = 31;
constexpr int kColorCode = 40;
constexpr int kLandscapeCode = 50;
constexpr int kFontCodeStep = 100;
constexpr int kFaceMember = 13;
// The paper defaults must equal the initial values of m_nPaperWidth and m_nPaperLength in the
// class, because Save writes no row for a size that matches them.
constexpr int kDefaultPaperWidth = 2100;
constexpr int kDefaultPaperLength = 2970;
constexpr int kDefaultMargin = 200;
constexpr std::array<int, CListPrintSet::AreaCount> kDefaultHeights = {120, 80, 80, 80};
const QString kDefaultFooter = QStringLiteral("   第 %0/%1 页");

constexpr int kNumberMembers = 13;

// The numeric members of a font in declaration order.
std::array<qint32, kNumberMembers> numbersOf(const LOGFONT &font)
{
    // The position in this array is the member number in the stored code, so it must match the
    // cases of setFontMember; another order would misread fonts already saved.
    return {font.lfHeight,      font.lfWidth,        font.lfEscapement,    font.lfOrientation, font.lfWeight,
            font.lfItalic,      font.lfUnderline,    font.lfStrikeOut,     font.lfCharSet,     font.lfOutPrecision,
            font.lfClipPrecision, font.lfQuality,    font.lfPitchAndFamily};
}

void setFontMember(LOGFONT &font, int member, int value)
{
    switch (member) {
    case 0: font.lfHeight = value; break;
    case 1: font.lfWidth = value; break;
    case 2: font.lfEscapement = value; break;
    case 3: font.lfOrientation = value; break;
    case 4: font.lfWeight = value; break;
    case 5: font.lfItalic = quint8(value); break;
    case 6: font.lfUnderline = quint8(value); break;
    case 7: font.lfStrikeOut = quint8(value); break;
    case 8: font.lfCharSet = quint8(value); break;
    case 9: font.lfOutPrecision = quint8(value); break;
    case 10: font.lfClipPrecision = quint8(value); break;
    case 11: font.lfQuality = quint8(value); break;
    case 12: font.lfPitchAndFamily = quint8(value); break;
    // Members 14 to 99 of a stored code end here and change nothing.
    default: break;
    }
}

} // namespace

CListPrintSet::CListPrintSet()
{
    m_strTexts = {QString(), QString(), kDefaultFooter};
    for (int area = 0; area < AreaCount; ++area)
        m_fonts[area] = DefaultFont(area);
    m_colors.fill(0);
    m_nHeights = kDefaultHeights;
    m_nMargins.fill(kDefaultMargin);
}

// Header and footer change only the face, and the body keeps the base font. Save compares against
// these values to decide which members get a row.
LOGFONT CListPrintSet::DefaultFont(int area)
{
    LOGFONT font;
    DefaultLogFont(&font);
    if (area == Title) {
        font.lfHeight = 22;
        font.lfFaceName = QStringLiteral("黑体");
    } else if (area == Header || area == Footer) {
        font.lfFaceName = QStringLiteral("楷体_GB2312");
    }
    return font;
}

void CListPrintSet::Load(CDatabase *db)
{
    if (!db)
        return;
    CTqDbRd rd(0, 0, 2, db);
    if (!rd.Open(QStringLiteral("Select CsNa,CsVal From SysCsTab Where Cs=%1 And CsN=%2").arg(kGroup).arg(m_nListKey)))
        return;
    for (; !rd.IsEOF(); rd.MoveNext())
        TakeValue(ReadLeadingInt(rd.m_strValues[0]), rd.m_strValues[1]);
    // Waits until all rows are read: the query sets no order, so the landscape row may come before
    // or after the paper sizes.
    if (m_bLandscape)
        std::swap(m_nPaperWidth, m_nPaperLength);
}

void CListPrintSet::TakeValue(int code, const QString &value)
{
    const int number = StrToInt(value);
    if (code >= kHeightCode && code < kHeightCode + AreaCount) {
        m_nHeights[code - kHeightCode] = number;
    } else if (code >= kTextCode && code < kTextCode + 3) {
        m_strTexts[code - kTextCode] = value;
    } else if (code >= kMarginCode && code < kMarginCode + 4) {
        m_nMargins[code - kMarginCode] = number;
    } else if (code == kPaperWidthCode) {
        m_nPaperWidth = number;
    } else if (code == kPaperLengthCode) {
        m_nPaperLength = number;
    } else if (code >= kColorCode && code < kColorCode + AreaCount) {
        m_colors[code - kColorCode] = COLORREF(number);
    } else if (code == kLandscapeCode) {
        m_bLandscape = number != 0;
    } else if (code >= kFontCodeStep && code < kFontCodeStep * (AreaCount + 1)) {
        // Code 304 gives area 304 / 100 - 1 = 2, the footer, and member 4, the weight.
        LOGFONT &font = m_fonts[code / kFontCodeStep - 1];
        const int member = code % kFontCodeStep;
        if (member == kFaceMember)
            font.lfFaceName = Gbk::cutToWidth(value, LOGFONT::kFaceBytes);
        else
            setFontMember(font, member, number);
    }
}

void CListPrintSet::Save(CDatabase *db) const
{
    if (!db)
        return;
    // Must run before the inserts. A value that has returned to its default gets no new row, so
    // its old row has to go.
    ExecSql(db, QStringLiteral("Delete From SysCsTab Where Cs=%1 And CsN=%2").arg(kGroup).arg(m_nListKey));
    CCsRecord store(db);
    const auto insert = [&](int code, const QString &value) {
        CCsRecord row;
        row.Set(kGroup, m_nListKey, QString::number(code), value);
        store.Insert(row);
    };
    const auto insertUnlessDefault = [&](int code, qint64 value, qint64 defaultValue) {
        if (value != defaultValue)
            insert(code, QString::number(value));
    };
    for (int area = 0; area < AreaCount; ++area)
        insertUnlessDefault(kHeightCode + area, m_nHeights[area], kDefaultHeights[area]);
    // Written even when empty: without its row, a cleared footer would come back from Load as the
    // default page line.
    for (int i = 0; i < 3; ++i)
        insert(kTextCode + i, m_strTexts[i]);
    for (int i = 0; i < 4; ++i)
        insertUnlessDefault(kMarginCode + i, m_nMargins[i], kDefaultMargin);
    insertUnlessDefault(kPaperWidthCode, m_nPaperWidth, kDefaultPaperWidth);
    insertUnlessDefault(kPaperLengthCode, m_nPaperLength, kDefaultPaperLength);
    for (int area = 0; area < AreaCount; ++area)
        insertUnlessDefault(kColorCode + area, m_colors[area], 0);
    insertUnlessDefault(kLandscapeCode, m_bLandscape ? 1 : 0, 0);
    for (int area = 0; area < AreaCount; ++area) {
        // Areas 0 to 3 start at 100, 200, 300 and 400, the reverse of the split in TakeValue.
        const int base = kFontCodeStep * (area + 1);
        const LOGFONT defaultFont = DefaultFont(area);
        const auto numbers = numbersOf(m_fonts[area]);
        const auto defaults = numbersOf(defaultFont);
        for (int member = 0; member < kNumberMembers; ++member)
            insertUnlessDefault(base + member, numbers[member], defaults[member]);
        if (m_fonts[area].lfFaceName != defaultFont.lfFaceName)
            insert(base + kFaceMember, m_fonts[area].lfFaceName);
    }
}
