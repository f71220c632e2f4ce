/*
 * Derives a line width from the device's pixel and millimetre widths, with 1 as the fallback.
 */
#include "PrintScale.h"

#include <QPagedPaintDevice>

int GetPrintScale(const QPaintDevice *device)
{
    if (dynamic_cast<const QPagedPaintDevice *>(device) == nullptr)
        return 1;
    const int widthMM = device->widthMM();
    if (widthMM <= 0)
        return 1;
    // For example, 4800 pixels over 200 mm give 4800 / 800 = 6.
    const int scale = device->width() / (4 * widthMM);
    return scale > 0 ? scale : 1;
}
