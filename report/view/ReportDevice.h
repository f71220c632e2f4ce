// What drawing a report needs to know of its device, the screen or a
// printer: the scale of fonts, the width of one line unit, whether it
// prints (colours unchanged, page numbers filled in) and the page.
//
// Rectangles of report drawing follow the device context's habit: right and
// bottom lie just outside (a QRect's x() + width(), y() + height()).
#pragma once

#include <QRect>

struct ReportDevice
{
    bool printing = false;
    // Heights of fonts are multiplied by it (zoom on the screen).
    double fontScale = 1.0;
    // Device pixels of a thin line.
    int lineUnit = 1;
    int pageNumber = 0;
    int pageCount = 0;
};

inline int RightOf(const QRect &rect)
{
    return rect.x() + rect.width();
}

inline int BottomOf(const QRect &rect)
{
    return rect.y() + rect.height();
}

// A rectangle from its edges, right and bottom outside.
inline QRect EdgeRect(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}
