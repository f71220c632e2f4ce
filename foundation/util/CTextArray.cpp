/*
 * Blanks each element in place, so the list keeps its length.
 */
#include "CTextArray.h"

void CTextArray::Clear()
{
    for (QString &text : *this)
        text.clear();
}
