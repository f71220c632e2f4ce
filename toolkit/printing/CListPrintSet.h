// The print settings of one list: title, header and footer texts, the
// fonts, colours and row heights of the four areas (title, header, footer,
// body, in that order everywhere), margins, paper and orientation.
//
// Kept in SysCsTab of the year database, group 9002, one set of rows per
// list key (CsN), one row per value that differs from its default: CsNa is
// the value's code, CsVal its decimal text (or the text itself). Codes: 0-3
// row heights; 10-12 texts; 20-23 margins left, top, right, bottom; 30, 31
// paper width and length in portrait order; 40-43 colours; 50 landscape;
// 100 x (area + 1) + member for the fonts (LOGFONT members in declaration
// order, 13 the face name).
//
// Row heights, margins and paper are tenths of a millimetre; font heights
// are in units of 0.01 inch of the printer. After Load the paper is as
// printed (exchanged for landscape); Save takes it in portrait order.
// Header and footer texts may hold several lines separated by CR LF, and
// the marks %0 and %1 for the page and the number of pages.
#pragma once

#include "core/LogFont.h"
#include "toolkit/desktop/ColorUtil.h"

#include <QString>

#include <array>

class CDatabase;

class CListPrintSet
{
public:
    enum Area { Title = 0, Header = 1, Footer = 2, Body = 3, AreaCount = 4 };
    static constexpr int kGroup = 9002;

    CListPrintSet();

    // The default font of an area.
    static LOGFONT DefaultFont(int area);

    // Rows that are present replace the values; the others stay.
    void Load(CDatabase *db);
    // Replaces the list's rows by those of the values that differ from
    // their defaults (the texts always).
    void Save(CDatabase *db) const;

    std::array<QString, 3> m_strTexts;
    std::array<LOGFONT, AreaCount> m_fonts;
    std::array<COLORREF, AreaCount> m_colors;
    std::array<int, AreaCount> m_nHeights;
    // Left, top, right, bottom.
    std::array<int, 4> m_nMargins;
    int m_nPaperWidth = 2100;
    int m_nPaperLength = 2970;
    bool m_bLandscape = false;
    int m_nListKey = 0;

private:
    void TakeValue(int code, const QString &value);
};
