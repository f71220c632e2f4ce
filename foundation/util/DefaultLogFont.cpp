/*
 * Resets the whole font first, so no earlier field value survives.
 */
#include "DefaultLogFont.h"

void DefaultLogFont(LOGFONT *font)
{
    *font = LOGFONT{};
    font->lfHeight = 16;
    font->lfWeight = 400;
    font->lfCharSet = 134;
    font->lfPitchAndFamily = 32;
    font->lfFaceName = QStringLiteral("宋体");
}
