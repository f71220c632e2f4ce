// What one print job carries from its preparation through its pages: the
// page limits and the range chosen, the page being printed, whether the
// job goes straight to the printer or to a preview, whether it goes on,
// and the printable area of the page in device units.
#pragma once

#include <QRect>

struct CPrintInfo
{
    static constexpr int kNoPageLimit = 0xFFFF;

    bool m_bDirect = false;
    bool m_bPreview = false;
    bool m_bContinuePrinting = true;
    int m_nMinPage = 1;
    int m_nMaxPage = kNoPageLimit;
    int m_nFromPage = 1;
    int m_nToPage = kNoPageLimit;
    int m_nCurPage = 1;
    QRect m_rectDraw;

    void SetMinPage(int page) { m_nMinPage = page; }
    void SetMaxPage(int page) { m_nMaxPage = page; }
    int GetMaxPage() const { return m_nMaxPage; }
};
